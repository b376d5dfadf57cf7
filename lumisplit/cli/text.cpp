// lumisplit-cli text: a secret picture made from words, drawn as letters or
// as a QR code, to split.

#include "base/AsciiCase.h"
#include "base/Utf8.h"
#include "cli/Cli.h"
#include "cli/TerminalHost.h"
#include "cli/TextOptions.h"
#include "jobs/WordsJob.h"
#include "print/PageLayout.h"
#include "print/Units.h"

#include <charconv>
#include <iostream>
#include <string>

namespace lumisplit::cli {

namespace {

// The help is printed in three parts: this text, then TextOptionsHelp() for the letter options,
// then kTextUsageEnd.
constexpr const char* kTextUsage =
    "Usage: lumisplit-cli text TEXT -o OUT.bmp|OUT.png [--font FAMILY] [--bold]\n"
    "                          [--height LENGTH [--module LENGTH] | --size PX]\n"
    "       lumisplit-cli text --qr TEXT -o OUT.bmp|OUT.png [--ec L|M|Q|H] [--size PX]\n"
    "\n"
    "Makes a secret picture from words: TEXT drawn in black letters on white, lines\n"
    "centred, with a margin of half a capital's height, one bit per pixel; or a QR\n"
    "code of TEXT, black modules on white with a quiet zone of 4 modules on every\n"
    "side, the smallest code that holds the text. Split it as any picture\n"
    "(lumisplit-cli split OUT.bmp ...), or straight from the words with split --text\n"
    "or --qr. A \\n in TEXT starts a new line (\\\\ is a backslash), as a real line\n"
    "break does.\n"
    "\n"
    "Options:\n"
    "  -o OUT           the picture to write: BMP, or 1-bit PNG for a name in .png\n"
    "Letters:\n"
    "  --size PX        the height of a capital letter in pixels, 6 to 4000\n"
    "                   (default 32)\n";

constexpr const char* kTextUsageEnd =
    "  --module LENGTH  the module --height is printed at (print's --module; default\n"
    "                   0.5mm). An expanding method prints every pixel as a block of\n"
    "                   modules: the letters come out larger by the block's side\n"
    "A QR code:\n"
    "  --qr TEXT        the text of the code (UTF-8, read back byte for byte)\n"
    "  --ec L|M|Q|H     error correction: about 7, 15 (default), 25 or 30 % of the\n"
    "                   code may be lost and still read; more makes a larger code\n"
    "  --size PX        pixels per QR module, 1 to 64 (default 1: print's module\n"
    "                   gives its size on paper)\n"
    "\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

bool EndsWithPictureExtension(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".bmp" || extension == ".png";
}

// std::from_chars takes an optional minus sign but no plus, spaces or trailing characters. "12px"
// fails the end check, and a number beyond int fails with result_out_of_range; both answer
// nullopt. "-5" passes here, so range tests must come later.
std::optional<int> WholeNumber(std::string_view value) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

// Everything ParseText gathers, kept as optionals so that a repeated option, or one that does not
// fit the chosen mode (letters or QR), can be told apart from an absent one.
struct TextArguments {
    std::optional<std::string> words; // drawn as letters
    std::optional<std::string> qr;
    std::string output;
    std::optional<QrCorrection> correction;
    // One option with two meanings: the capital height in pixels for letters, and pixels per
    // module for a QR code.
    std::optional<int> size;
    std::optional<double> moduleMm;
    TextOptions letters;
    // Records that TakeTextOption accepted at least one word, so the QR mode can refuse letter
    // options.
    bool lettersGiven = false;
};

// Fills arguments; answers a usage error, or empty.
std::string ParseText(std::span<const std::string_view> args, TextArguments& a) {
    // Options may come in any order. The loop only records values and refuses repeats; the rules
    // tying options together are checked after it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string error;
        // Letter options are offered to TakeTextOption before any other test, so words such as
        // --font are taken before they could be called unknown.
        if (TakeTextOption(args, i, a.letters, error)) {
            if (!error.empty())
                return error;
            a.lettersGiven = true;
            continue;
        }
        const bool takesValue =
            arg == "--qr" || arg == "-o" || arg == "--ec" || arg == "--size" || arg == "--module";
        // Checked for every value-taking option before the branches read args[++i], so "-o" as the
        // last word reports a missing value instead of reading past the span.
        if (takesValue && i + 1 == args.size())
            return std::string(arg) + " needs a value";
        if (arg == "--qr") {
            if (a.qr)
                return "--qr is given twice";
            // The value is taken as it stands, even when it begins with '-', so "--qr -x" encodes
            // "-x".
            a.qr = args[++i];
            if (!IsValidUtf8(*a.qr))
                return "--qr: the text given is not valid UTF-8";
        } else if (arg == "-o") {
            if (!a.output.empty())
                return "-o is given twice";
            a.output = args[++i];
            if (!EndsWithPictureExtension(a.output))
                return "-o: '" + a.output + "' must end in .bmp or .png";
        } else if (arg == "--ec") {
            const std::string_view value = args[++i];
            if (a.correction)
                return "--ec is given twice";
            a.correction = QrCorrectionFromToken(value);
            if (!a.correction)
                return "--ec: '" + std::string(value) + "' is not L, M, Q or H";
        } else if (arg == "--size") {
            const std::string_view value = args[++i];
            if (a.size)
                return "--size is given twice";
            a.size = WholeNumber(value);
            if (!a.size)
                return "--size: '" + std::string(value) + "' is not a whole number";
        } else if (arg == "--module") {
            const std::string_view value = args[++i];
            if (a.moduleMm)
                return "--module is given twice";
            a.moduleMm = MillimetresOf(value);
            // !(x > 0) also refuses a NaN, which a plain x <= 0 test would let through.
            if (!a.moduleMm || !(*a.moduleMm > 0))
                return "--module: '" + std::string(value) +
                       "' is not a length above 0 such as 0.5mm (a bare number is in mm)";
        } else if (arg.size() > 1 && arg.front() == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else if (a.words) {
            return "only one TEXT, but '" + std::string(arg) + "' follows it (quote a text " +
                   "of several words)";
        } else {
            a.words = std::string(arg);
            if (!IsValidUtf8(*a.words))
                return "TEXT: the text given is not valid UTF-8";
        }
    }
    // Letters and QR exclude each other; exactly one of TEXT and --qr must be given.
    if (a.words && a.qr)
        return "the text is drawn as letters (TEXT) or as a QR code (--qr), not both";
    if (!a.words && !a.qr)
        return "no text given (TEXT, or --qr TEXT)";
    if (a.output.empty())
        return "no output file given (-o OUT.bmp)";
    // The QR mode refuses every letter option, including --module, which only scales --height.
    if (a.qr && (a.lettersGiven || a.moduleMm))
        return "--font, --bold, --height and --module are for letters, not a QR code (--qr)";
    if (a.words && a.correction)
        return "--ec is for a QR code (--qr)";
    // --height and --size both fix the capital's size, one as a length and one in pixels, so only
    // one may be given.
    if (a.letters.height && a.size)
        return "--height and --size both give the letters' height: give one";
    if (a.moduleMm && !a.letters.height)
        return "--module is the module --height is printed at: give --height too";
    // Only the QR reading of --size is range-checked in this function, so --qr with --size 0 or -3
    // is refused; for letters the parsed number is passed on as it is.
    if (a.qr && a.size && (*a.size < 1 || *a.size > kMaxQrModulePixels))
        return "--size: '" + std::to_string(*a.size) + "' is not a whole number from 1 to " +
               std::to_string(kMaxQrModulePixels);
    return {};
}

int RunQrText(const TextArguments& a) {
    // Defaults fill what was not given: error correction M and one pixel per module.
    const QrRequest qr{*a.qr, a.correction.value_or(QrCorrection::kM), a.size.value_or(1)};
    const jobs::QrSecretResult result = jobs::RunQrSecret({qr, a.output});
    if (result.Done())
        std::cout << "Wrote " << a.output << " (" << result.side << " x " << result.side
                  << "): a QR code, error correction " << QrCorrectionLetter(qr.correction) << ", "
                  << qr.modulePixels << (qr.modulePixels == 1 ? " pixel" : " pixels")
                  << " per module\n";
    return ReportEnd(result);
}

int RunLetters(const TextArguments& a) {
    // WithLineBreaks turns the \n escapes of TEXT into line breaks before drawing; without
    // --module, the module length is print::kDefaultModuleMm.
    const TextRequest request = TextRequestOf(WithLineBreaks(*a.words), a.letters, a.size,
                                              a.moduleMm.value_or(print::kDefaultModuleMm));
    const jobs::TextSecretResult result = jobs::RunTextSecret({request, a.output});
    if (result.Done()) {
        std::cout << "Wrote " << a.output << " (" << result.width << " x " << result.height
                  << "): text in " << result.family << (a.letters.bold ? " bold" : "")
                  << ", capitals " << request.capPixels << " pixels high";
        if (a.letters.height)
            std::cout << " (" << print::FormatMillimetres(a.letters.height->value) << " at "
                      << print::FormatMillimetres(a.moduleMm.value_or(print::kDefaultModuleMm))
                      << " per pixel)";
        // The family drawn is compared with the one asked for, ignoring ASCII case, so "serif" met
        // by "Serif" is not reported; any other difference is reported as the font not being
        // installed.
        if (a.letters.family && LowerAscii(*a.letters.family) != LowerAscii(result.family))
            std::cout << "; the font " << *a.letters.family << " is not installed";
        std::cout << '\n';
    }
    return ReportEnd(result);
}

} // namespace

int RunText(std::span<const std::string_view> args) {
    // Help is looked for before parsing, so --help or -h anywhere, even as the value of --qr,
    // prints the help and ends with success.
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << kTextUsage << TextOptionsHelp() << kTextUsageEnd;
            return kExitOk;
        }
    TextArguments arguments;
    // Every parse error is prefixed with "text: " and reported as a usage error.
    if (const std::string error = ParseText(args, arguments); !error.empty())
        return UsageError("text: " + error);
    // ParseText has made sure exactly one of TEXT and --qr is set, so a.qr alone chooses the mode.
    return arguments.qr ? RunQrText(arguments) : RunLetters(arguments);
}

} // namespace lumisplit::cli
