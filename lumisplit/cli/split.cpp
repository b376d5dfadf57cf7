/*
 * Turns the split command line into one jobs::RunSplit request and reports what it made. Parsing
 * runs in three layers, each given only what the one before left: ParseSchemeOptions takes the
 * scheme, ParsePrintArguments takes the --print options, and ParseSplitOptions fills SplitOptions
 * and the request's method. RunSplit then checks the rules that span layers: covers against the
 * method, print options against --print, and the reveal token. It then builds the QR or text
 * secret and calls the job. Output follows a fixed order: conversion notes on stderr, share paths
 * and the figures line on stdout, reveal instructions, the print size, sheet paths, and a key-use
 * warning.
 */
#include "base/Numbers.h"
#include "base/Utf8.h"
#include "cli/Cli.h"
#include "cli/ConversionOptions.h"
#include "cli/LayerOptions.h"
#include "cli/PrintOptions.h"
#include "cli/SchemeOptions.h"
#include "cli/ShareFormat.h"
#include "cli/TerminalHost.h"
#include "cli/TextOptions.h"
#include "jobs/SplitJob.h"
#include "print/PageLayout.h"
#include "shares/RowBlocks.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

constexpr const char* kSplitUsage =
    "Usage: lumisplit-cli split SECRET|--qr TEXT [--ec L|M|Q|H]|--text TEXT [--font F]\n"
    "                           [--bold] [--height LENGTH|--size PX]\n"
    "                           --scheme SCHEME [-n N] [-k K] [--sets SETS]\n"
    "                           [--construction C]\n"
    "                           [--method METHOD] [--cover FILE]...\n"
    "                           [--key SHARE [--key-participant P]] [-o DIR] [--seed S]\n"
    "                           [--threads N]\n"
    "                           [--format bmp|png] [conversion options]\n"
    "                           [--second SECRET2 --reveal TRANSFORM]\n"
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
    "--qr' makes it (one pixel per QR module); with --text TEXT the secret is TEXT\n"
    "drawn in letters, as 'lumisplit-cli text' draws it. Neither text is written\n"
    "anywhere: the set's description says only that the secret was a QR code or\n"
    "text.\n"
    "\n"
    "The secret, when it is not a picture file:\n"
    "  --qr TEXT        a QR code of TEXT (UTF-8, read back byte for byte)\n"
    "  --ec L|M|Q|H     its error correction: about 7, 15 (default), 25 or 30 %\n"
    "  --text TEXT      TEXT drawn in letters (\\n starts a line)\n"
    "  --size PX        the height of a capital letter in pixels, 6 to 4000\n"
    "                   (default 32)\n";

// Its first line still belongs to the text options printed just before it. The second line heads
// SchemeOptionsHelp().
constexpr const char* kSchemeHeading =
    "  --height also takes print's --module when given with --print.\n"
    "The scheme:\n";

// The --method lines, one entry per method of the vocabulary.
std::string MethodHelp() {
    // The default is named by kRandomBasisColumn's token, so the help follows the vocabulary, not
    // a fixed word.
    std::string text = "  --method METHOD  how each secret pixel becomes subpixels (default " +
                       std::string(TermOf(kRandomBasisColumn).token) + "):\n";
    // Every method's help text starts at this column.
    constexpr std::size_t kHelpColumn = 40;
    for (const MethodTerm& term : kMethodTerms) {
        // Each entry begins with 21 spaces, the method's number and its token.
        std::string line =
            "                     " + std::to_string(term.value) + " " + std::string(term.token);
        // The line is padded to column 40 but always keeps one space after the token. A
        // 30-character line grows to 40; a 45-character one grows to 46.
        line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
        std::string_view help = term.help;
        // Each '\n' in the help ends one output line. Later pieces are indented by 40 spaces, so
        // help "a\nb" prints the entry line with "a", then 40 spaces and "b".
        for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;) {
            text += line + std::string(help.substr(0, end)) + "\n";
            line.assign(kHelpColumn, ' ');
            help.remove_prefix(end + 1);
        }
        // This writes the last piece, or the whole help when it holds no '\n'.
        text += line + std::string(help) + "\n";
    }
    return text;
}

// These are the share options, printed after the conversion options of the secret.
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

// This describes the two-secret pair. RunSplit turns --reveal's token into a LayerTransform.
constexpr const char* kSecondOptions =
    "A second secret in the same pair of shares (scheme 2-2, method random-column):\n"
    "  --second FILE    a second secret, of the first's size, converted as the first\n"
    "  --reveal T       how share 2 is laid on share 1 to show it: flip-h, flip-v,\n"
    "                   turn-90, turn-180, turn-270 (clockwise; 90 and 270 need a\n"
    "                   square secret) or shift:DX,DY (DX to the right, DY down).\n"
    "                   'lumisplit-cli stack capa1.bmp --flip-h capa2.bmp' shows it.\n"
    "                   Each secret shows at contrast 1/4, half that of a single\n"
    "                   one. Each share alone shows nothing, and neither stack's\n"
    "                   darkness tells the other secret; but pairs of pixels the\n"
    "                   transform links carry a trace of the other secret.\n";

// This heading is followed by ConversionOptionsHelp("cover-"), the cover-prefixed copies of the
// conversion options.
constexpr const char* kCoverOptions =
    "Covers (methods 5 and 6 only), and how they become black and white:\n"
    "  --cover FILE     a cover picture: give exactly N, in participant order, each\n"
    "                   at least as large as the secret\n";

// These are the key options. ParseSplitOptions joins --key-participant into the KeyRequest.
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

// This is the last piece of the help.
constexpr const char* kPrintAndHelp =
    "Printing:\n"
    "  --print OUT      also lay the shares out for printing, as 'lumisplit-cli print'\n"
    "                   does, with its options --module, --dpi, --paper, --dot-gain,\n"
    "                   --no-marks and --title; the sheets name the scheme\n"
    "\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

// The module the letters' --height is printed at: print's --module, or its default.
double ModuleMillimetres(const print::PrintOptions& layout) {
    // Without --module, which includes every run without --print, the letters use
    // kDefaultModuleMm.
    if (!layout.module)
        return print::kDefaultModuleMm;
    // The module goes through its dot count at layout.dpi and back to millimetres. Six dots at 300
    // dpi give 6/300 of an inch, expressed in millimetres.
    return layout.module->Dots(layout.dpi) * print::kMillimetresPerInch / layout.dpi;
}

// More threads than any machine this runs on has cores gain nothing.
constexpr unsigned kMostThreads = 256;

// This holds what ParseSplitOptions reads. An empty string or empty optional means the option was
// not given, and RunSplit fills defaults: kBmp for format, AvailableThreads() for threads.
struct SplitOptions {
    std::string secret;
    std::optional<std::string> qr;
    std::optional<QrCorrection> correction;
    std::optional<std::string> text;
    TextOptions letters;
    // letters cannot show by itself whether a text option appeared, so this flag records that any
    // TakeTextOption call succeeded.
    bool lettersGiven = false;
    std::optional<int> size;
    // Covers are kept in command-line order, which is participant order; RunSplit checks their
    // count against n.
    std::vector<std::string> covers;
    std::string folder;
    std::optional<std::uint64_t> seed;
    std::optional<unsigned> threads;
    // The two conversion sets are filled by TakeConversionOption with the prefixes "" and
    // "cover-".
    ConversionOptions secretConversion;
    ConversionOptions coverConversion;
    std::optional<ShareFormat> format;
    std::string second;
    std::optional<std::string> reveal;
    std::optional<jobs::KeyRequest> key;
    // This is kept apart from key until parsing ends, then copied into it.
    std::optional<int> keyParticipant;
};

// Fills options, and the request's method, from the arguments left over by
// the scheme options; answers a usage error, or empty.
std::string ParseSplitOptions(const std::vector<std::string_view>& args, SplitOptions& options,
                              SchemeRequest& request) {
    // request.method cannot show whether --method was given, so a flag tracks it; folderGiven does
    // the same for -o.
    bool methodGiven = false, folderGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string error;
        // A true answer means the helper claimed the argument. A non-empty error then ends
        // parsing; otherwise the loop moves on. The plain conversion options are tried before the
        // cover-prefixed ones.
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
        if (TakeTextOption(args, i, options.letters, error)) {
            if (!error.empty())
                return error;
            options.lettersGiven = true;
            continue;
        }
        const bool takesValue = arg == "--method" || arg == "--cover" || arg == "-o" ||
                                arg == "--seed" || arg == "--threads" || arg == "--qr" ||
                                arg == "--ec" || arg == "--text" || arg == "--size" ||
                                arg == "--second" || arg == "--reveal" || arg == "--key" ||
                                arg == "--key-participant";
        // The value check runs before any branch reads args[++i].
        if (takesValue && i + 1 == args.size())
            return std::string(arg) + " needs a value";
        if (arg == "--method") {
            // The method is parsed before the twice check, so a bad name on a second --method is
            // reported as unknown.
            const std::optional<Method> method = MethodFromText(args[++i]);
            if (!method)
                return "unknown method '" + std::string(args[i]) +
                       "' (use 0 to 6 or a name from --help)";
            if (methodGiven)
                return "--method is given twice";
            methodGiven = true;
            request.method = *method;
        } else if (arg == "--second") {
            if (!options.second.empty())
                return "--second is given twice";
            options.second = args[++i];
            // --second "" is refused, since an empty second means none was given.
            if (options.second.empty())
                return "--second needs a picture file";
        } else if (arg == "--reveal") {
            if (options.reveal)
                return "--reveal is given twice";
            options.reveal = args[++i];
        } else if (arg == "--cover") {
            // --cover may repeat; each one adds a participant's cover.
            options.covers.emplace_back(args[++i]);
        } else if (arg == "--key") {
            if (options.key)
                return "--key is given twice";
            options.key = jobs::KeyRequest{.file = std::string(args[++i])};
        } else if (arg == "--key-participant") {
            if (options.keyParticipant)
                return "--key-participant is given twice";
            // Only the form of the number is checked here; whether P fits the scheme is left to
            // the job.
            options.keyParticipant = ParseWhole<int>(args[++i]);
            if (!options.keyParticipant)
                return "--key-participant: '" + std::string(args[i]) + "' is not a share number";
        } else if (arg == "--qr") {
            if (options.qr)
                return "--qr is given twice";
            options.qr = args[++i];
            if (!IsValidUtf8(*options.qr))
                return "--qr: the text given is not valid UTF-8";
        } else if (arg == "--text") {
            if (options.text)
                return "--text is given twice";
            // Line breaks are turned into text before the UTF-8 check, so the check covers the
            // text as it will be drawn.
            options.text = WithLineBreaks(args[++i]);
            if (!IsValidUtf8(*options.text))
                return "--text: the text given is not valid UTF-8";
        } else if (arg == "--size") {
            if (options.size)
                return "--size is given twice";
            // The 6 to 4000 range from the help is not enforced here.
            options.size = ParseWhole<int>(args[++i]);
            if (!options.size)
                return "--size: '" + std::string(args[i]) + "' is not a whole number";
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
            // An empty folder would read as "not given", so -o "" is refused.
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
            // ParseWhole accepts 0 and anything up to unsigned's limit, so the range of 1 to
            // kMostThreads is checked here.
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
    // This counts the secret's sources. A picture with --qr counts 2 and is refused. The message
    // mentions --text only when text is one of them.
    if ((options.qr ? 1 : 0) + (options.text ? 1 : 0) + (options.secret.empty() ? 0 : 1) > 1)
        return options.text ? "the secret is a picture, a QR code (--qr) or text (--text), one "
                              "of them"
                            : "the secret is a picture or a QR code (--qr), not both";
    // --font, --bold, --height and --size make sense only for a secret drawn in letters.
    if ((options.lettersGiven || options.size) && !options.text)
        return "--font, --bold, --height and --size are for a secret drawn in letters (--text)";
    if (options.letters.height && options.size)
        return "--height and --size both give the letters' height: give one";
    // Generated secrets take no conversion options, since they are black and white already.
    if (options.text && options.secretConversion.options)
        return "drawn text is black and white already: it takes no conversion options";
    if (options.correction && !options.qr)
        return "--ec is for a QR code's secret (--qr)";
    if (options.qr && options.secretConversion.options)
        return "a QR code is black and white already: it takes no conversion options";
    if (options.secret.empty() && !options.qr && !options.text)
        return "no secret picture given (SECRET, --qr TEXT or --text TEXT)";
    // Exactly one of the two given makes the sides differ. --second b.png alone gives false !=
    // true, so it answers "--second needs --reveal".
    if (options.second.empty() != !options.reveal)
        return options.reveal ? "--reveal needs --second" : "--second needs --reveal";
    if (options.key && !options.second.empty())
        return "--key and --second do not go together (a pair with a second secret has no key)";
    if (options.keyParticipant && !options.key)
        return "--key-participant is for a key share (--key)";
    // Without --key-participant the key keeps KeyRequest's own participant value.
    if (options.key && options.keyParticipant)
        options.key->participant = *options.keyParticipant;
    return {};
}

// Where the second secret shows, and what its pairs of pixels tell.
void SayHowToReveal(const LayerTransform& reveal, const std::vector<std::string>& shares) {
    // This reads shares[0] and shares[1], so it needs at least two share paths.
    std::cout << "Second secret: lay " << shares[1] << " " << TransformToken(reveal) << " on "
              << shares[0] << " (lumisplit-cli stack " << shares[0] << " --" << StackOption(reveal)
              << " " << shares[1] << "); each secret at contrast 1/4\n";
    // The note goes to stderr, so stdout keeps only paths and figures.
    std::cerr << "lumisplit-cli: split: Note: each share alone shows nothing, and neither "
                 "stack's darkness tells the other secret, but pairs of its pixels do: a "
                 "pixel p of the straight stack and the pixel share 2 moves p to are both "
                 "white for about 1/32 of the pairs over the second secret's black there and "
                 "3/32 over its white (for secrets of random pixels); the transformed stack "
                 "likewise for the first secret.\n";
}

} // namespace

// This runs the split subcommand and answers an exit status. Help comes first; then the three
// parsing layers; then the rules across them; then one jobs::RunSplit call and the report.
int RunSplit(std::span<const std::string_view> args) {
    if (AsksForHelp(args)) {
        // The help pieces print in this order; the kSchemeHeading and kCoverOptions texts depend
        // on what precedes and follows them.
        std::cout << kSplitUsage << TextOptionsHelp() << kSchemeHeading << SchemeOptionsHelp()
                  << MethodHelp() << "Conversion of the secret to black and white:\n"
                  << ConversionOptionsHelp("") << kShareOptions << kSecondOptions << kCoverOptions
                  << ConversionOptionsHelp("cover-") << kKeyOptions << kPrintAndHelp;
        return kExitOk;
    }
    SchemeOptionsResult parsed = ParseSchemeOptions(args);
    if (!parsed.request)
        return UsageError("split: " + parsed.error);
    SchemeRequest& request = *parsed.request;
    // The print options are taken from what the scheme options left, with "--print" as their
    // output option.
    PrintArgumentsResult print = ParsePrintArguments(parsed.others, "--print");
    if (!print.error.empty())
        return UsageError("split: " + print.error);
    // Print options without --print are refused, naming the first one given: "--dpi 600" alone
    // answers "--dpi needs --print".
    if (print.arguments.output.empty() && !print.given.empty())
        return UsageError("split: " + std::string(print.given.front()) + " needs --print");
    SplitOptions options;
    if (const std::string error = ParseSplitOptions(print.others, options, request); !error.empty())
        return UsageError("split: " + error);
    // Covers and cover conversion are allowed only for the methods UsesCovers names.
    const bool extended = UsesCovers(request.method);
    if (!extended && !options.covers.empty())
        return UsageError("split: --cover is only for the methods extended-size and "
                          "extended-detail");
    if (!extended && options.coverConversion.options)
        return UsageError("split: the --cover- options are only for the methods extended-size "
                          "and extended-detail");
    // Exactly n covers are needed, n being the scheme's participant count.
    if (extended && options.covers.size() != static_cast<std::size_t>(request.n))
        return UsageError("split: this method needs one --cover per participant (" +
                          std::to_string(request.n) + "), but " +
                          std::to_string(options.covers.size()) + " were given");

    std::optional<LayerTransform> reveal;
    if (options.reveal) {
        // An unknown transform is refused with exit 1, not 2, because the token's form is checked
        // only here and not by the parser.
        reveal = TransformFromToken(*options.reveal);
        if (!reveal)
            return Refused(MakeFault(Failure::kSplitRevealUnknown, {*options.reveal}));
    }

    // The default queue's paper is looked up only when sheets will be printed.
    if (!print.arguments.output.empty())
        TakeDefaultQueuesPaper(print.arguments);
    TerminalHost host("split");
    std::optional<QrRequest> qr;
    if (options.qr)
        qr = QrRequest{*options.qr, options.correction.value_or(QrCorrection::kM), 1};
    std::optional<TextRequest> text;
    // The text request gets the module in millimetres, so a --height in print's module unit can be
    // converted.
    if (options.text)
        text = TextRequestOf(*options.text, options.letters, options.size,
                             ModuleMillimetres(print.arguments.layout));
    // The folder is created if missing, and threads default to every available core.
    const jobs::SplitResult result =
        jobs::RunSplit({.secret = options.secret,
                        .qr = qr,
                        .text = text,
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
                        .secondSecret = options.second,
                        .reveal = reveal,
                        .key = options.key},
                       host);
    // How each picture became black and white, before anything else is said.
    if (result.secretConversion)
        std::cerr << "lumisplit-cli: split: " << options.secret << ": "
                  << ConversionNote(options.secretConversion.options.value_or(BwOptions{}),
                                    *result.secretConversion)
                  << '\n';
    // The second secret is converted with the first's options, as --second's help says.
    if (result.secondConversion)
        std::cerr << "lumisplit-cli: split: " << options.second << ": "
                  << ConversionNote(options.secretConversion.options.value_or(BwOptions{}),
                                    *result.secondConversion)
                  << '\n';
    // The cover notes are indexed like options.covers, in participant order.
    for (std::size_t i = 0; i < result.coverConversions.size(); ++i)
        if (result.coverConversions[i])
            std::cerr << "lumisplit-cli: split: " << options.covers[i] << ": "
                      << ConversionNote(options.coverConversion.options.value_or(BwOptions{}),
                                        *result.coverConversions[i])
                      << '\n';
    for (const std::string& share : result.shares)
        std::cout << share << '\n';
    // Wide results use WideFiguresText; otherwise m and the contrast are reported.
    if (!result.shares.empty())
        std::cout << (result.wide ? WideFiguresText(*result.wide, request.construction)
                                  : FiguresText(result.m, result.contrast, request.construction))
                  << '\n';
    // Reveal instructions follow the figures, only when shares were written.
    if (!result.shares.empty() && reveal)
        SayHowToReveal(*reveal, result.shares);
    // The print size and paper are said only on success with a size to report.
    if (result.Done() && !result.printedSize.empty()) {
        std::cerr << "lumisplit-cli: split: " << result.printedSize << '\n';
        ReportPaper("split", print.arguments);
    }
    for (const std::string& sheet : result.printed)
        std::cout << sheet << '\n';
    // The count reads "1 time" or "N times".
    if (result.keyUses)
        std::cerr << "lumisplit-cli: split: " << jobs::kKeyReuseWarning << '\n'
                  << "lumisplit-cli: split: " << options.key->file << " has now been used as a key "
                  << *result.keyUses << (*result.keyUses == 1 ? " time" : " times") << ".\n";
    // ReportEnd turns the result into the exit status.
    return ReportEnd(result);
}

} // namespace lumisplit::cli
