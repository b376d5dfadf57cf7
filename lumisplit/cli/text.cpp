// lumisplit-cli text: a secret picture made from words, a QR code, to split.

#include "base/AsciiCase.h"
#include "base/Utf8.h"
#include "cli/Cli.h"
#include "cli/TerminalHost.h"
#include "jobs/WordsJob.h"

#include <charconv>
#include <iostream>
#include <string>

namespace lumisplit::cli {

namespace {

constexpr const char* kTextUsage =
    "Usage: lumisplit-cli text --qr TEXT -o OUT.bmp|OUT.png [--ec L|M|Q|H] [--size PX]\n"
    "\n"
    "Makes a secret picture from words: a QR code of TEXT, black modules on white\n"
    "with a quiet zone of 4 modules on every side, the smallest code that holds\n"
    "the text. Split it as any picture (lumisplit-cli split OUT.bmp ...); stacked,\n"
    "a qualified group shows a code a phone reads.\n"
    "\n"
    "Options:\n"
    "  --qr TEXT        the text of the code (UTF-8, read back byte for byte)\n"
    "  -o OUT           the picture to write: BMP, or 1-bit PNG for a name in .png\n"
    "  --ec L|M|Q|H     error correction: about 7, 15 (default), 25 or 30 % of the\n"
    "                   code may be lost and still read; more makes a larger code\n"
    "  --size PX        pixels per QR module, 1 to 64 (default 1: print's module\n"
    "                   gives its size on paper)\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

bool EndsWithPictureExtension(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".bmp" || extension == ".png";
}

} // namespace

int RunText(std::span<const std::string_view> args) {
    std::optional<std::string> text;
    std::string output;
    QrRequest qr;
    bool correctionGiven = false, sizeGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kTextUsage;
            return kExitOk;
        }
        const bool takesValue = arg == "--qr" || arg == "-o" || arg == "--ec" || arg == "--size";
        if (takesValue && i + 1 == args.size())
            return UsageError("text: " + std::string(arg) + " needs a value");
        if (arg == "--qr") {
            if (text)
                return UsageError("text: --qr is given twice");
            text = args[++i];
            if (!IsValidUtf8(*text))
                return UsageError("text: --qr: the text given is not valid UTF-8");
        } else if (arg == "-o") {
            if (!output.empty())
                return UsageError("text: -o is given twice");
            output = args[++i];
            if (!EndsWithPictureExtension(output))
                return UsageError("text: -o: '" + output + "' must end in .bmp or .png");
        } else if (arg == "--ec") {
            const std::string_view value = args[++i];
            const std::optional<QrCorrection> correction = QrCorrectionFromToken(value);
            if (correctionGiven || !correction)
                return UsageError(correctionGiven ? "text: --ec is given twice"
                                                  : "text: --ec: '" + std::string(value) +
                                                        "' is not L, M, Q or H");
            qr.correction = *correction;
            correctionGiven = true;
        } else if (arg == "--size") {
            const std::string_view value = args[++i];
            int pixels = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), pixels);
            if (sizeGiven)
                return UsageError("text: --size is given twice");
            if (error != std::errc() || end != value.data() + value.size() || pixels < 1 ||
                pixels > kMaxQrModulePixels)
                return UsageError("text: --size: '" + std::string(value) +
                                  "' is not a whole number from 1 to " +
                                  std::to_string(kMaxQrModulePixels));
            qr.modulePixels = pixels;
            sizeGiven = true;
        } else {
            return UsageError("text: unknown argument '" + std::string(arg) +
                              "' (a QR code's text follows --qr)");
        }
    }
    if (!text)
        return UsageError("text: no text given (--qr TEXT)");
    if (output.empty())
        return UsageError("text: no output file given (-o OUT.bmp)");
    qr.text = *text;
    const jobs::QrSecretResult result = jobs::RunQrSecret({qr, output});
    if (result.Done())
        std::cout << "Wrote " << output << " (" << result.side << " x " << result.side
                  << "): a QR code, error correction " << QrCorrectionLetter(qr.correction) << ", "
                  << qr.modulePixels << (qr.modulePixels == 1 ? " pixel" : " pixels")
                  << " per module\n";
    return ReportEnd(result);
}

} // namespace lumisplit::cli
