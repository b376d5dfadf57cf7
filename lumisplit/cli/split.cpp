#include "base/Numbers.h"
#include "cli/Cli.h"
#include "cli/ConversionOptions.h"
#include "cli/PrintOptions.h"
#include "cli/SchemeOptions.h"
#include "cli/ShareFormat.h"
#include "cli/TerminalProgress.h"
#include "formats/BwPictures.h"
#include "random/RandomSource.h"
#include "shares/RowBlocks.h"
#include "shares/ShareChecks.h"
#include "shares/Shares.h"
#include "shares/SplitBasis.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

constexpr const char* kSplitUsage =
    "Usage: lumisplit-cli split SECRET --scheme SCHEME [-n N] [-k K] [--sets SETS]\n"
    "                           [--construction C]\n"
    "                           [--method METHOD] [--cover FILE]... [-o DIR] [--seed S]\n"
    "                           [--threads N]\n"
    "                           [--format bmp|png] [conversion options]\n"
    "                           [--print OUT.pdf|OUT.svg|OUT.png [print options]]\n"
    "\n"
    "Splits a black-and-white picture into the shares capa1.bmp ... capaN.bmp,\n"
    "one per participant, and prints the path of each, then m and the contrast of\n"
    "the basis matrices on the last line. A BMP picture is taken as\n"
    "it stands: a pixel counts as black when its value is 0 (at 24 bits, all\n"
    "three bytes 0), as white otherwise. Pictures of other formats (PNG, JPEG,\n"
    "TIFF, WebP, GIF), and BMP pictures given a conversion option, are first\n"
    "converted to black and white as 'lumisplit-cli bw' does; what was chosen is\n"
    "told on stderr. Covers are converted the same way with the --cover-\n"
    "options.\n"
    "\n"
    "Options:\n";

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

constexpr const char* kSplitOptions =
    "  --cover FILE     a cover picture (methods 5 and 6 only): give exactly N, in\n"
    "                   participant order, each at least as large as the secret\n"
    "  -o DIR           the folder for the shares (default: the current folder; created\n"
    "                   if missing). Older shares there are replaced all together or,\n"
    "                   on failure, not at all.\n"
    "  --seed S         key the generator with S (0 to 2^64-1) instead of a fresh key\n"
    "                   from the system: the same S gives the same shares. Seeded\n"
    "                   shares are NOT secret: anyone who knows or guesses S can\n"
    "                   recompute them. For tests.\n"
    "  --threads N      split on N threads (1 to 256; default: every available core).\n"
    "                   The shares do not depend on N.\n"
    "  --print OUT      also lay the shares out for printing, as 'lumisplit-cli print'\n"
    "                   does, with its options --module, --dpi, --paper, --dot-gain,\n"
    "                   --no-marks and --title; the sheets name the scheme\n"
    "  --format FORMAT  bmp (default) or png: 1-bit PNG shares capa1.png ...\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

// More threads than any machine this runs on has cores gain nothing.
constexpr unsigned kMostThreads = 256;

struct SplitOptions {
    std::string secret;
    std::vector<std::string> covers;
    std::string folder;
    std::optional<std::uint64_t> seed;
    std::optional<unsigned> threads;
    ConversionOptions secretConversion;
    ConversionOptions coverConversion;
    std::optional<ShareFormat> format;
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
                                arg == "--seed" || arg == "--threads";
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
    if (options.secret.empty())
        return "no secret picture given";
    return {};
}

// The folders that -o makes, so that a split that fails can take them away again.
class CreatedFolders {
public:
    bool Create(const std::string& folder) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (fs::path p = fs::path(folder).lexically_normal(); !p.empty() && !fs::exists(p, ec);
             p = p.parent_path())
            m_folders.push_back(p); // innermost first
        fs::create_directories(folder, ec);
        if (ec) {
            std::cerr << "lumisplit-cli: split: cannot create the folder " << folder << ": "
                      << ec.message() << '\n';
            Remove();
            return false;
        }
        return true;
    }
    // Only empty folders go: whatever someone else put there stays.
    void Remove() {
        for (const std::filesystem::path& folder : m_folders) {
            std::error_code ec;
            std::filesystem::remove(folder, ec);
        }
        m_folders.clear();
    }

private:
    std::vector<std::filesystem::path> m_folders;
};

// A picture as the black and white the shares are made of; tells on stderr
// how it was converted, when it was.
std::optional<CBmpImage> ReadForSplit(const std::string& path,
                                      const ConversionOptions& conversion) {
    std::optional<BwPicture> picture = ReadBwPicture(path, conversion.options);
    if (!picture)
        return std::nullopt;
    if (picture->conversion)
        std::cerr << "lumisplit-cli: split: " << path << ": "
                  << ConversionNote(conversion.options.value_or(BwOptions{}), *picture->conversion)
                  << '\n';
    return std::move(picture->image);
}

// The covers, weighed from their headers before any is read (BMP covers; the
// other formats' reader has a pixel budget of its own). False once refused.
bool ReadCovers(const SplitOptions& options, std::vector<CBmpImage>& covers) {
    std::vector<BmpHeader> headers;
    for (const std::string& name : options.covers) {
        if (!TakenAsBmp(name))
            continue;
        const std::optional<BmpHeader> header = CBmpImage::ReadHeader(name);
        if (!header)
            return false; // reported
        headers.push_back(*header);
    }
    if (!CheckCoverBudget(headers))
        return false;
    for (const std::string& name : options.covers) {
        std::optional<CBmpImage> cover = ReadForSplit(name, options.coverConversion);
        if (!cover)
            return false;
        covers.push_back(std::move(*cover));
    }
    return true;
}

// The sheets of the shares, planned before anything is written so that a set
// that cannot be printed writes nothing; empty once refused.
std::optional<PrintJob> PlanSharePrint(const ShareSet& shares, const SchemeRequest& request,
                                       const PrintArgumentsResult& print) {
    std::vector<const CBmpImage*> pointers;
    std::vector<std::string> names;
    for (const CBmpImage& share : shares) {
        pointers.push_back(&share);
        names.push_back(share.m_strFileName);
    }
    return PlanPrint(pointers, names, print::SchemeLabel(request.scheme, request.n, request.k),
                     print.arguments);
}

} // namespace

int RunSplit(std::span<const std::string_view> args) {
    if (AsksForHelp(args)) {
        std::cout << kSplitUsage << SchemeOptionsHelp() << MethodHelp()
                  << "Conversion of the secret to black and white:\n"
                  << ConversionOptionsHelp("") << "Conversion of the covers:\n"
                  << ConversionOptionsHelp("cover-") << kSplitOptions;
        return kExitOk;
    }
    SchemeOptionsResult parsed = ParseSchemeOptions(args);
    if (!parsed.request)
        return UsageError("split: " + parsed.error);
    SchemeRequest& request = *parsed.request;
    const PrintArgumentsResult print = ParsePrintArguments(parsed.others, "--print");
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

    // The pictures first: they are quick to read, the basis of a large scheme is not.
    std::optional<CBmpImage> secret = ReadForSplit(options.secret, options.secretConversion);
    std::vector<CBmpImage> covers;
    if (!secret || !ReadCovers(options, covers))
        return kExitFailed;
    std::optional<SplitBasis> basis;
    {
        TerminalProgress progress("split: building the basis matrices");
        basis = BuildSplitBasis(request, *secret, progress.Callback());
    }
    if (!basis)
        return kExitFailed;

    std::unique_ptr<KeyedRandom> random;
    if (options.seed)
        random = std::make_unique<SeededRandom>(*options.seed);
    else
        random = std::make_unique<SystemRandom>();
    std::optional<ShareSet> shares;
    {
        TerminalProgress progress("split");
        shares = MakeShares({.method = request.method,
                             .secret = *secret,
                             .basis = basis->Columns(),
                             .covers = covers,
                             .threads = options.threads.value_or(AvailableThreads())},
                            *random, progress.Callback());
    }
    if (!shares)
        return kExitFailed;
    const ShareFormat format = options.format.value_or(ShareFormat::kBmp);
    for (CBmpImage& share : *shares)
        share.m_strFileName = WithFormatExtension(share.m_strFileName, format);
    std::optional<PrintJob> job;
    if (!print.arguments.output.empty() && !(job = PlanSharePrint(*shares, request, print)))
        return kExitFailed;

    CreatedFolders created;
    if (!options.folder.empty() && !created.Create(options.folder))
        return kExitFailed;
    if (!WriteShareSet(*shares, options.folder, WriterFor(format))) {
        created.Remove(); // nothing written on failure, folders included
        return kExitFailed;
    }
    for (const CBmpImage& share : *shares)
        std::cout << (options.folder.empty()
                          ? share.m_strFileName
                          : (std::filesystem::path(options.folder) / share.m_strFileName).string())
                  << '\n';
    std::cout << FiguresText(basis->Subpixels(), basis->contrast, request.construction) << '\n';
    if (job)
        return RunPrintJob(*job, print.arguments.output);
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailed;
}

} // namespace lumisplit::cli
