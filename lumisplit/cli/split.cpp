#include "base/Numbers.h"
#include "base/Utf8.h"
#include "cli/Cli.h"
#include "cli/ConversionOptions.h"
#include "cli/PrintOptions.h"
#include "cli/SchemeOptions.h"
#include "cli/ShareFormat.h"
#include "cli/TerminalHost.h"
#include "jobs/SplitJob.h"
#include "shares/RowBlocks.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

constexpr const char* kSplitUsage =
    "Usage: lumisplit-cli split SECRET|--qr TEXT [--ec L|M|Q|H] --scheme SCHEME [-n N] [-k K]\n"
    "                           [--sets SETS]\n"
    "                           [--construction C]\n"
    "                           [--method METHOD] [--cover FILE]...\n"
    "                           [--key SHARE [--key-participant P]] [-o DIR] [--seed S]\n"
    "                           [--threads N]\n"
    "                           [--format bmp|png] [conversion options]\n"
    "                           [--print OUT.pdf|OUT.svg|OUT.png [print options]]\n"
    "\n"
    "Splits a picture, the secret, into share pictures capa1.bmp ... capaN.bmp,\n"
    "one per participant: printed on transparencies, any qualified group of\n"
    "shares stacked shows the secret, any other group nothing of it. Prints the\n"
    "path of each share, then m and the contrast of the basis matrices on the\n"
    "last line. A BMP picture is taken as it stands: a pixel counts as black when\n"
    "its value is 0 (at 24 bits, all three bytes 0), as white otherwise.\n"
    "Pictures of other formats (PNG, JPEG, TIFF, WebP, GIF, in colour or grey),\n"
    "and BMP pictures given a conversion option, are first converted to black\n"
    "and white as 'lumisplit-cli bw' does; what was chosen is told on stderr.\n"
    "With --qr TEXT the secret is a QR code of TEXT, made as 'lumisplit-cli text\n"
    "--qr' makes it (one pixel per QR module).\n"
    "\n"
    "The secret, when it is not a picture file:\n"
    "  --qr TEXT        a QR code of TEXT (UTF-8, read back byte for byte)\n"
    "  --ec L|M|Q|H     its error correction: about 7, 15 (default), 25 or 30 %\n"
    "The scheme:\n";

// The --method lines, one entry per method of the vocabulary.
std::string MethodHelp() {
    std::string text = "  --method METHOD  how each secret pixel becomes subpixels (default " +
                       std::string(TermOf(kRandomBasisColumn).token) + "):\n";
    constexpr std::size_t kHelpColumn = 40;
    for (const MethodTerm& term : kMethodTerms) {
        std::string line =
            "                     " + std::to_string(term.value) + " " + std::string(term.token);
        line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
        std::string_view help = term.help;
        for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;) {
            text += line + std::string(help.substr(0, end)) + "\n";
            line.assign(kHelpColumn, ' ');
            help.remove_prefix(end + 1);
        }
        text += line + std::string(help) + "\n";
    }
    return text;
}

constexpr const char* kShareOptions =
    "The shares:\n"
    "  -o DIR           the folder for the shares (default: the current folder; created\n"
    "                   if missing). Older shares there are replaced all together or,\n"
    "                   on failure, not at all.\n"
    "  --format FORMAT  bmp (default) or png: 1-bit PNG shares capa1.png ...\n"
    "  --seed S         key the generator with S (0 to 2^64-1) instead of a fresh key\n"
    "                   from the system: the same S gives the same shares. Seeded\n"
    "                   shares are NOT secret: anyone who knows or guesses S can\n"
    "                   recompute them. For tests.\n"
    "  --threads N      split on N threads (1 to 256; default: every available core).\n"
    "                   The shares do not depend on N.\n";

constexpr const char* kCoverOptions =
    "Covers (methods 5 and 6 only), and how they become black and white:\n"
    "  --cover FILE     a cover picture: give exactly N, in participant order, each\n"
    "                   at least as large as the secret\n";

constexpr const char* kKeyOptions =
    "A key (methods random-column, sampling, square, smallest-filler, smallest):\n"
    "  --key SHARE      keep SHARE, a 1-bit BMP share of an earlier set, as share P\n"
    "                   of the new set and make the other shares to match it: every\n"
    "                   qualified group with share P shows the new secret. SHARE is\n"
    "                   only read; its uses are counted in SHARE.uses beside it.\n"
    "                   Sheets made with the same key show, laid on each other\n"
    "                   without the key, where their secrets differ.\n"
    "  --key-participant P\n"
    "                   which share of the new set the key is (default 1)\n";

constexpr const char* kPrintAndHelp =
    "Printing:\n"
    "  --print OUT      also lay the shares out for printing, as 'lumisplit-cli print'\n"
    "                   does, with its options --module, --dpi, --paper, --dot-gain,\n"
    "                   --no-marks and --title; the sheets name the scheme\n"
    "\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

// More threads than any machine this runs on has cores gain nothing.
constexpr unsigned kMostThreads = 256;

struct SplitOptions {
    std::string secret;
    std::optional<std::string> qr;
    std::optional<QrCorrection> correction;
    std::vector<std::string> covers;
    std::string folder;
    std::optional<std::uint64_t> seed;
    std::optional<unsigned> threads;
    ConversionOptions secretConversion;
    ConversionOptions coverConversion;
    std::optional<ShareFormat> format;
    std::optional<jobs::KeyRequest> key;
    std::optional<int> keyParticipant;
};

// Fills options, and the request's method, from the arguments left over by
// the scheme options; answers a usage error, or empty.
std::string ParseSplitOptions(const std::vector<std::string_view>& args, SplitOptions& options,
                              SchemeRequest& request) {
    bool methodGiven = false, folderGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string error;
        if (TakeConversionOption(args, i, "", options.secretConversion, error) ||
            TakeConversionOption(args, i, "cover-", options.coverConversion, error)) {
            if (!error.empty())
                return error;
            continue;
        }
        if (TakeShareFormat(args, i, options.format, error)) {
            if (!error.empty())
                return error;
            continue;
        }
        const bool takesValue = arg == "--method" || arg == "--cover" || arg == "-o" ||
                                arg == "--seed" || arg == "--threads" || arg == "--qr" ||
                                arg == "--ec" || arg == "--key" || arg == "--key-participant";
        if (takesValue && i + 1 == args.size())
            return std::string(arg) + " needs a value";
        if (arg == "--method") {
            const std::optional<Method> method = MethodFromText(args[++i]);
            if (!method)
                return "unknown method '" + std::string(args[i]) +
                       "' (use 0 to 6 or a name from --help)";
            if (methodGiven)
                return "--method is given twice";
            methodGiven = true;
            request.method = *method;
        } else if (arg == "--cover") {
            options.covers.emplace_back(args[++i]);
        } else if (arg == "--key") {
            if (options.key)
                return "--key is given twice";
            options.key = jobs::KeyRequest{.file = std::string(args[++i])};
        } else if (arg == "--key-participant") {
            if (options.keyParticipant)
                return "--key-participant is given twice";
            options.keyParticipant = ParseWhole<int>(args[++i]);
            if (!options.keyParticipant)
                return "--key-participant: '" + std::string(args[i]) + "' is not a share number";
        } else if (arg == "--qr") {
            if (options.qr)
                return "--qr is given twice";
            options.qr = args[++i];
            if (!IsValidUtf8(*options.qr))
                return "--qr: the text given is not valid UTF-8";
        } else if (arg == "--ec") {
            if (options.correction)
                return "--ec is given twice";
            options.correction = QrCorrectionFromToken(args[++i]);
            if (!options.correction)
                return "--ec: '" + std::string(args[i]) + "' is not L, M, Q or H";
        } else if (arg == "-o") {
            if (folderGiven)
                return "-o is given twice";
            folderGiven = true;
            options.folder = args[++i];
            if (options.folder.empty())
                return "-o needs a folder name";
        } else if (arg == "--seed") {
            if (options.seed)
                return "--seed is given twice";
            options.seed = ParseWhole<std::uint64_t>(args[++i]);
            if (!options.seed)
                return "--seed: '" + std::string(args[i]) + "' is not a number from 0 to 2^64-1";
        } else if (arg == "--threads") {
            if (options.threads)
                return "--threads is given twice";
            options.threads = ParseWhole<unsigned>(args[++i]);
            if (!options.threads || *options.threads < 1 || *options.threads > kMostThreads)
                return "--threads: '" + std::string(args[i]) + "' is not a number from 1 to " +
                       std::to_string(kMostThreads);
        } else if (arg.size() > 1 && arg.front() == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else if (options.secret.empty()) {
            options.secret = arg;
        } else {
            return "only one secret picture, but '" + std::string(arg) + "' follows '" +
                   options.secret + "'";
        }
    }
    if (options.qr && !options.secret.empty())
        return "the secret is a picture or a QR code (--qr), not both";
    if (options.correction && !options.qr)
        return "--ec is for a QR code's secret (--qr)";
    if (options.qr && options.secretConversion.options)
        return "a QR code is black and white already: it takes no conversion options";
    if (options.keyParticipant && !options.key)
        return "--key-participant is for a key share (--key)";
    if (options.key && options.keyParticipant)
        options.key->participant = *options.keyParticipant;
    if (options.secret.empty() && !options.qr)
        return "no secret picture given (SECRET or --qr TEXT)";
    return {};
}

} // namespace

int RunSplit(std::span<const std::string_view> args) {
    if (AsksForHelp(args)) {
        std::cout << kSplitUsage << SchemeOptionsHelp() << MethodHelp()
                  << "Conversion of the secret to black and white:\n"
                  << ConversionOptionsHelp("") << kShareOptions << kCoverOptions
                  << ConversionOptionsHelp("cover-") << kKeyOptions << kPrintAndHelp;
        return kExitOk;
    }
    SchemeOptionsResult parsed = ParseSchemeOptions(args);
    if (!parsed.request)
        return UsageError("split: " + parsed.error);
    SchemeRequest& request = *parsed.request;
    PrintArgumentsResult print = ParsePrintArguments(parsed.others, "--print");
    if (!print.error.empty())
        return UsageError("split: " + print.error);
    if (print.arguments.output.empty() && !print.given.empty())
        return UsageError("split: " + std::string(print.given.front()) + " needs --print");
    SplitOptions options;
    if (const std::string error = ParseSplitOptions(print.others, options, request); !error.empty())
        return UsageError("split: " + error);
    const bool extended = UsesCovers(request.method);
    if (!extended && !options.covers.empty())
        return UsageError("split: --cover is only for the methods extended-size and "
                          "extended-detail");
    if (!extended && options.coverConversion.options)
        return UsageError("split: the --cover- options are only for the methods extended-size "
                          "and extended-detail");
    if (extended && options.covers.size() != static_cast<std::size_t>(request.n))
        return UsageError("split: this method needs one --cover per participant (" +
                          std::to_string(request.n) + "), but " +
                          std::to_string(options.covers.size()) + " were given");

    if (!print.arguments.output.empty())
        TakeDefaultQueuesPaper(print.arguments);
    TerminalHost host("split");
    std::optional<QrRequest> qr;
    if (options.qr)
        qr = QrRequest{*options.qr, options.correction.value_or(QrCorrection::kM), 1};
    const jobs::SplitResult result =
        jobs::RunSplit({.secret = options.secret,
                        .qr = qr,
                        .scheme = request,
                        .covers = options.covers,
                        .folder = options.folder,
                        .makeFolder = true,
                        .format = options.format.value_or(ShareFormat::kBmp),
                        .seed = options.seed,
                        .threads = options.threads.value_or(AvailableThreads()),
                        .secretConversion = options.secretConversion.options,
                        .coverConversion = options.coverConversion.options,
                        .printOutput = print.arguments.output,
                        .sheets = {print.arguments.layout, print.arguments.title},
                        .participants = jobs::ParticipantRange::kWideThresholds,
                        .key = options.key},
                       host);
    // How each picture became black and white, before anything else is said.
    if (result.secretConversion)
        std::cerr << "lumisplit-cli: split: " << options.secret << ": "
                  << ConversionNote(options.secretConversion.options.value_or(BwOptions{}),
                                    *result.secretConversion)
                  << '\n';
    for (std::size_t i = 0; i < result.coverConversions.size(); ++i)
        if (result.coverConversions[i])
            std::cerr << "lumisplit-cli: split: " << options.covers[i] << ": "
                      << ConversionNote(options.coverConversion.options.value_or(BwOptions{}),
                                        *result.coverConversions[i])
                      << '\n';
    for (const std::string& share : result.shares)
        std::cout << share << '\n';
    if (!result.shares.empty())
        std::cout << (result.wide ? WideFiguresText(*result.wide, request.construction)
                                  : FiguresText(result.m, result.contrast, request.construction))
                  << '\n';
    if (result.Done() && !result.printedSize.empty()) {
        std::cerr << "lumisplit-cli: split: " << result.printedSize << '\n';
        ReportPaper("split", print.arguments);
    }
    for (const std::string& sheet : result.printed)
        std::cout << sheet << '\n';
    if (result.keyUses)
        std::cerr << "lumisplit-cli: split: " << jobs::kKeyReuseWarning << '\n'
                  << "lumisplit-cli: split: " << options.key->file << " has now been used as a key "
                  << *result.keyUses << (*result.keyUses == 1 ? " time" : " times") << ".\n";
    return ReportEnd(result);
}

} // namespace lumisplit::cli
