// lumisplit-cli bw: a picture of any format to black and white, to look at
// before it is split.

#include "cli/Cli.h"
#include "cli/ConversionOptions.h"
#include "cli/TerminalHost.h"
#include "jobs/ConvertJob.h"

#include <iostream>
#include <string>

namespace lumisplit::cli {

namespace {

constexpr const char* kBwUsage =
    "Usage: lumisplit-cli bw PICTURE -o OUT.bmp [--threshold PERCENT|otsu | --dither METHOD]\n"
    "                        [--invert] [--width PX]\n"
    "\n"
    "Converts a picture (PNG, JPEG, TIFF, WebP, GIF, BMP, in grey or colour) to\n"
    "black and white and writes it as a 1-bit picture: BMP, or PNG when OUT ends\n"
    "in .png. Without --threshold or --dither the picture decides: two-tone\n"
    "pictures (text, logos) are cut at Otsu's level, others are dithered with\n"
    "Floyd-Steinberg; the choice is printed.\n"
    "\n"
    "Options:\n"
    "  -o OUT           the file to write (required)\n";

constexpr const char* kBwEnd =
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

} // namespace

// Parses one picture and one -o output, with conversion options in any order. It then converts
// through the job and prints the size and the conversion used.
int RunBw(std::span<const std::string_view> args) {
    std::string picture, output;
    ConversionOptions conversion;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string error;
        // Help is answered as soon as it is reached, even when later arguments are wrong.
        if (arg == "--help" || arg == "-h") {
            std::cout << kBwUsage << ConversionOptionsHelp("") << kBwEnd;
            return kExitOk;
        }
        // Conversion options are tried before anything else, and an error they report exits with
        // the usage status.
        if (TakeConversionOption(args, i, "", conversion, error)) {
            if (!error.empty())
                return UsageError("bw: " + error);
        } else if (arg == "-o") {
            // An empty file name after -o is refused like a missing one.
            if (i + 1 == args.size() || args[i + 1].empty())
                return UsageError("bw: -o needs a file name");
            if (!output.empty())
                return UsageError("bw: -o is given twice");
            output = args[++i];
        } else if (arg.size() > 1 && arg.front() == '-') {
            return UsageError("bw: unknown option '" + std::string(arg) + "'");
        } else if (picture.empty()) {
            picture = arg;
        } else {
            return UsageError("bw: only one picture, but '" + std::string(arg) + "' follows '" +
                              picture + "'");
        }
    }
    if (picture.empty())
        return UsageError("bw: no picture given");
    if (output.empty())
        return UsageError("bw: no output file given (-o OUT.bmp)");

    // Without any conversion option, a default BwOptions is used.
    const BwOptions options = conversion.options.value_or(BwOptions{});
    const jobs::ConvertResult result = jobs::RunConvert(
        {.picture = picture, .output = output, .choose = [&options](const GreyImage&) {
             return std::optional(options);
         }});
    // result.done holds what the conversion did. The line is printed only on success, and
    // ReportEnd follows either way.
    if (result.Done())
        std::cout << "Wrote " << output << " (" << result.width << " x " << result.height
                  << "): " << ConversionNote(options, *result.done) << '\n';
    return ReportEnd(result);
}

} // namespace lumisplit::cli
