// lumisplit-cli stack: lay share files on top of each other as printed
// transparencies would, and write the result as a 1-bit picture.

#include "cli/Cli.h"
#include "cli/LayerOptions.h"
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
    "Usage: lumisplit-cli stack [TRANSFORM] LAYER [[TRANSFORM] LAYER ...] [-o OUT.bmp]\n"
    "                           [--format bmp|png]\n"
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
    "\n"
    "A transform lays the layer that follows it flipped, turned or shifted, as\n"
    "the second secret of 'split --second' is shown\n"
    "(stack capa1.bmp --flip-h capa2.bmp):\n"
    "  --flip-h              mirrored left to right\n"
    "  --flip-v              mirrored top to bottom\n"
    "  --turn N              turned clockwise by N = 90, 180 or 270 degrees\n"
    "  --shift DX,DY         moved DX pixels to the right and DY down; what it\n"
    "                        uncovers is clear\n"
    "Transformed layers are held whole in memory (untransformed BMP layers are\n"
    "stacked a band of rows at a time).\n"
    "  -h, --help            show this help\n";

} // namespace

int RunStack(std::span<const std::string_view> args) {
    std::string output;
    std::optional<ShareFormat> format;
    std::vector<std::string> paths;
    std::vector<LayerTransform> transforms;
    std::optional<LayerTransform> pending; // for the next layer
    bool options = true;                   // until "--"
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
        } else if (options && TakeLayerTransform(args, i, pending, error)) {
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
            transforms.push_back(pending.value_or(LayerTransform{}));
            pending.reset();
        }
    }
    if (pending)
        return UsageError("stack: --" + StackOption(*pending) + " is not followed by a layer");
    if (paths.empty())
        return UsageError("stack: no layer given");
    if (paths.size() > kMaxLayers)
        return UsageError("stack: at most " + std::to_string(kMaxLayers) +
                          " layers can be stacked, " + std::to_string(paths.size()) + " given");

    const ShareFormat written = format.value_or(ShareFormat::kBmp);
    if (output.empty())
        output = WithFormatExtension("resultado.bmp", written);

    TerminalHost host("stack");
    const jobs::StackResult result = jobs::RunStack(
        {.layers = paths, .output = output, .format = written, .transforms = transforms}, host);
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
