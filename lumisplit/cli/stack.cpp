// lumisplit-cli stack: lay share files on top of each other as printed
// transparencies would, and write the result as a 1-bit picture.

#include "cli/Cli.h"
#include "cli/ShareFormat.h"
#include "cli/TerminalHost.h"
#include "jobs/KnownSets.h"
#include "jobs/StackJob.h"

#include <iostream>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

using jobs::kMaxLayers;

constexpr const char* kUsage =
    "Usage: lumisplit-cli stack LAYER [LAYER ...] [-o OUT.bmp] [--format bmp|png]\n"
    "\n"
    "Stacks one to nine shares (or any pictures) as printed transparencies would:\n"
    "a pixel of the result is black wherever any layer is black (in a BMP layer,\n"
    "value 0 at any depth).\n"
    "The result is a 1-bit picture the size of the first layer; every other\n"
    "layer must be at least that large. A single layer gives its black-and-white\n"
    "reading. Layers of other formats (PNG shares, say) are converted to black\n"
    "and white first, as 'lumisplit-cli bw' does.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT.bmp  where to write the result (default: resultado.bmp,\n"
    "                        or resultado.png with --format png)\n"
    "  --format FORMAT       bmp (default) or png: a 1-bit PNG result\n"
    "  -h, --help            show this help\n";

} // namespace

int RunStack(std::span<const std::string_view> args) {
    std::string output;
    std::optional<ShareFormat> format;
    std::vector<std::string> paths;
    bool options = true; // until "--"
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options && (arg == "-h" || arg == "--help")) {
            std::cout << kUsage;
            return kExitOk;
        }
        std::string error;
        if (options && TakeShareFormat(args, i, format, error)) {
            if (!error.empty())
                return UsageError("stack: " + error);
        } else if (options && (arg == "-o" || arg == "--output")) {
            if (i + 1 == args.size())
                return UsageError("stack: " + std::string(arg) + " needs a file name");
            output = args[++i];
        } else if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return UsageError("stack: unknown option '" + std::string(arg) + "'");
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.empty())
        return UsageError("stack: no layer given");
    if (paths.size() > kMaxLayers)
        return UsageError("stack: at most " + std::to_string(kMaxLayers) +
                          " layers can be stacked, " + std::to_string(paths.size()) + " given");

    const ShareFormat written = format.value_or(ShareFormat::kBmp);
    if (output.empty())
        output = WithFormatExtension("resultado.bmp", written);

    TerminalHost host("stack");
    const jobs::StackResult result =
        jobs::RunStack({.layers = paths, .output = output, .format = written}, host);
    if (result.Done()) {
        std::cout << "Wrote " << output << " (" << result.width << " x " << result.height << ", "
                  << paths.size() << (paths.size() == 1 ? " layer" : " layers") << ")\n";
        if (result.set)
            std::cout << (result.set->participants.size() == 1 ? "Share " : "Shares ")
                      << jobs::ParticipantList(result.set->participants) << " of set "
                      << result.set->setId << ", scheme " << result.set->scheme << ": "
                      << (result.set->qualified ? "a qualified group" : "a forbidden group")
                      << '\n';
    }
    return ReportEnd(result);
}

} // namespace lumisplit::cli
