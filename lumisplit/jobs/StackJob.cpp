#include "jobs/StackJob.h"

#include "base/Report.h"
#include "jobs/Pictures.h"
#include "jobs/SameFile.h"
#include "shares/Shares.h"
#include "shares/Stack.h"

#include <filesystem>
#include <set>

namespace lumisplit::jobs {

StackResult RunStack(const StackRequest& request, JobHost& host) {
    StackResult result;
    FaultCapture capture(result);
    for (std::size_t i = 0; i < request.layers.size(); ++i)
        if (SameFile(request.layers[i], request.output)) {
            Report(Failure::kStackOverwritesLayer, {std::to_string(i + 1), request.layers[i]});
            return result;
        }
    // A share set whose writing was interrupted is first completed or undone,
    // so that its shares are never read half old, half new. Layers of one set
    // share a folder: each folder is looked at once.
    std::set<std::string> folders;
    for (const std::string& path : request.layers)
        folders.insert(std::filesystem::path(path).parent_path().string());
    for (const std::string& folder : folders)
        if (!RecoverShareSet(folder))
            return result;

    std::optional<std::vector<CBmpImage>> layers = ReadLayers(request.layers);
    if (!layers)
        return result;
    std::vector<const CBmpImage*> pointers;
    for (const CBmpImage& layer : *layers)
        pointers.push_back(&layer);
    bool written = false;
    host.RunStep(Step::kStack, [&](const Progress& progress) {
        std::optional<CBmpImage> stacked = StackLayers(pointers, request.output, progress);
        written = stacked && !progress.StopAsked() &&
                  WritePicture(*stacked, request.output, request.format);
        if (written) {
            result.width = stacked->Width();
            result.height = stacked->Height();
        }
    });
    result.cancelled = !written && host.Cancelled();
    return result;
}

} // namespace lumisplit::jobs
