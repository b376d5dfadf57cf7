// lumisplit-cli stack: lay share files on top of each other as printed
// transparencies would, and write the result as a 1-bit picture.

#include "shares/Stack.h"

#include "cli/Cli.h"
#include "cli/ShareFormat.h"
#include "formats/BwPictures.h"
#include "formats/MonoPng.h"
#include "formats/PictureFile.h"
#include "imaging/BmpImage.h"
#include "imaging/PixelRows.h"
#include "shares/Shares.h"

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

constexpr std::size_t kMaxLayers = 9;

constexpr const char* kUsage =
    "Usage: lumisplit-cli stack LAYER.bmp [LAYER.bmp ...] [-o OUT.bmp] [--format bmp|png]\n"
    "\n"
    "Stacks one to nine BMP pictures as printed transparencies would: a pixel of\n"
    "the result is black wherever any layer is black (value 0 at any depth).\n"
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

    // A share set whose writing was interrupted is first completed or undone,
    // so that its shares are never read half old, half new.
    // Layers of one set share a folder: each folder is looked at once.
    std::set<std::string> folders;
    for (const std::string& path : paths)
        folders.insert(std::filesystem::path(path).parent_path().string());
    for (const std::string& folder : folders)
        if (!RecoverShareSet(folder))
            return kExitFailed;

    // What the layers need is known from their headers before any is read. A
    // layer of another format is held as a 1-bit picture once decoded (its
    // decoding has a pixel budget of its own); one whose format does not tell
    // its size is weighed by that budget when it is read.
    std::vector<BmpHeader> headers;
    for (const std::string& path : paths) {
        if (TakenAsBmp(path)) {
            const std::optional<BmpHeader> header = CBmpImage::ReadHeader(path);
            if (!header)
                return kExitFailed; // reported
            headers.push_back(*header);
        } else if (const std::optional<PictureSize> size = ReadPictureSize(path)) {
            BmpHeader decoded;
            decoded.columns = size->width;
            decoded.rows = size->height;
            decoded.dataLength = RowStride(size->width, 1).value_or(0) * size->height;
            headers.push_back(decoded);
        }
    }
    if (!CheckStackBudget(headers))
        return kExitFailed;

    std::vector<CBmpImage> layers;
    layers.reserve(paths.size());
    std::vector<const CBmpImage*> pointers;
    for (const std::string& path : paths) {
        std::optional<BwPicture> layer = ReadBwPicture(path, std::nullopt);
        if (!layer)
            return kExitFailed; // the reader has said why; nothing is written
        pointers.push_back(&layers.emplace_back(std::move(layer->image)));
    }
    std::optional<CBmpImage> result = StackLayers(pointers, output);
    if (!result)
        return kExitFailed;
    if (!(written == ShareFormat::kPng ? WriteMonoPng(*result, output)
                                       : static_cast<bool>(result->Write())))
        return kExitFailed;
    std::cout << "Wrote " << output << " (" << result->Width() << " x " << result->Height() << ", "
              << paths.size() << (paths.size() == 1 ? " layer" : " layers") << ")\n";
    return kExitOk;
}

} // namespace lumisplit::cli
