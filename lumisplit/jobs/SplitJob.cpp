#include "jobs/SplitJob.h"

#include "basis/AccessStructure.h"
#include "basis/RequestCheck.h"
#include "basis/ThresholdWeights.h"
#include "jobs/KnownSets.h"
#include "jobs/Pictures.h"
#include "jobs/SameFile.h"
#include "jobs/WordsJob.h"
#include "print/SetId.h"
#include "random/RandomSource.h"
#include "secrets/QrPicture.h"
#include "shares/BandedSplit.h"
#include "shares/FreeSpace.h"
#include "shares/SecondSecret.h"
#include "shares/SetDescription.h"
#include "shares/ShareGeometry.h"
#include "shares/Shares.h"
#include "shares/SplitBasis.h"

#include <filesystem>
#include <memory>

namespace lumisplit::jobs {

namespace {

namespace fs = std::filesystem;

// The secret's size in pixels, known before its pixels are read.
struct SecretSize {
    std::uint64_t width = 0, height = 0;
};

// Fewer than one subpixel in this many darker over black: hard to see.
constexpr std::uint64_t kHardToSeeSubpixels = 10;
// A share set at least this large on disk is worth a question.
constexpr std::uint64_t kLargeShareSetBytes = 200'000'000;

// The folders a split makes, so that a split that fails can take them away again.
class MadeFolders {
public:
    Outcome Make(const std::string& folder) {
        std::error_code ec;
        for (fs::path p = fs::path(folder).lexically_normal(); !p.empty() && !fs::exists(p, ec);
             p = p.parent_path())
            m_folders.push_back(p); // innermost first
        fs::create_directories(folder, ec);
        if (ec) {
            Remove();
            return MakeFault(Failure::kSplitCannotMakeFolder, {folder, ec.message()});
        }
        return {};
    }
    // Only empty folders go: whatever someone else put there stays.
    void Remove() {
        for (const fs::path& folder : m_folders) {
            std::error_code ec;
            fs::remove(folder, ec);
        }
        m_folders.clear();
    }

private:
    std::vector<fs::path> m_folders;
};

// Refused when a file the split would write is one it reads.
Outcome OverwritesNoInput(const std::vector<std::string>& outputs,
                          const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        for (const std::string& output : outputs)
            if (SameFile(input, output))
                return MakeFault(Failure::kSplitOverwritesInput, {input, output});
    return {};
}

// The questions before a split that may not be worth it; false when the person stops.
bool WorthSplitting(const SplitBasis& basis, const SecretSize& secret, Method method,
                    JobHost& host) {
    const std::uint64_t m = basis.Subpixels();
    // The contrast as a count of the m subpixels: (h - l) of the weakest
    // group (its denominator divides m).
    const std::uint64_t contrast = m / static_cast<std::uint64_t>(basis.contrast.denominator) *
                                   static_cast<std::uint64_t>(basis.contrast.numerator);
    const int n = basis.Participants();
    // Wide schemes come from the command line alone, which prints their
    // contrast exactly: their m counts proportions, not subpixels.
    if (!basis.wide && contrast != 0 && contrast * kHardToSeeSubpixels < m &&
        !host.GoOn({.kind = SplitQuestion::Kind::kLowContrast,
                    .method = method,
                    .shares = n,
                    .m = m,
                    .contrastSubpixels = contrast}))
        return false;
    const std::uint64_t bytes = ShareSetFileBytes(method, n, m, secret.width, secret.height);
    return bytes < kLargeShareSetBytes || host.GoOn({.kind = SplitQuestion::Kind::kLargeSet,
                                                     .method = method,
                                                     .shares = n,
                                                     .bytes = bytes});
}

// What the set says of itself; WriteShareSet adds its shares and the date.
SetDescription DescribeSet(const SplitRequest& request, const SplitResult& result,
                           const SecretSize& secret) {
    const SchemeRequest& scheme = request.scheme;
    SetDescription set;
    set.setId = result.setId;
    set.scheme = scheme.scheme;
    if (IsWideRequest(scheme)) { // no table of its 2^n groups
        set.n = scheme.n;
        set.k = ThresholdOf(scheme);
    } else {
        const AccessStructure structure = AcceptedStructure(scheme);
        set.n = structure.n;
        set.k = structure.threshold.value_or(2); // general: none, and 2 reads as no threshold
    }
    if (scheme.scheme == kSchemeGeneral)
        for (int r = 0; r < scheme.qualifiedSets.GetRows(); ++r) {
            std::vector<int>& members = set.qualifiedSets.emplace_back();
            for (int p = 0; p < scheme.qualifiedSets.GetCols(); ++p)
                if (scheme.qualifiedSets.GetAt(r, p) == 1)
                    members.push_back(p + 1);
        }
    set.method = scheme.method;
    set.construction = scheme.construction;
    set.m = result.m;
    set.contrast = result.contrast;
    set.wide = result.wide;
    set.secretWidth = secret.width;
    set.secretHeight = secret.height;
    set.secretKind = request.qr     ? SecretKind::kQrCode
                     : request.text ? SecretKind::kText
                                    : SecretKind::kPicture;
    set.reveal = request.reveal;
    return set;
}

// What the set takes on disk: its BMP shares, and the description with its
// records as they will be written (every hash and date of one length).
std::uint64_t SetFileBytes(const SetDescription& description, const SplitResult& result,
                           const std::vector<std::string>& names) {
    const int n = static_cast<int>(names.size());
    const ShareSize size = ShareDimensions(description.method, result.m, n, description.secretWidth,
                                           description.secretHeight);
    SetDescription described = description;
    for (const std::string& name : names)
        described.shares.push_back(
            {.file = name,
             .width = size.width,
             .height = size.height,
             .pixelHash = std::string(kPixelHashPrefix) + std::string(32, '0')});
    described.date = UtcNow();
    return ShareSetFileBytes(description.method, n, result.m, description.secretWidth,
                             description.secretHeight) +
           DescriptionText(described).size();
}

// A secret split a band of rows at a time, never read whole: a BMP file
// taken as it stands, by a method that goes by bands, into BMP shares that
// are not also laid out for printing (the sheets need the shares whole).
bool SplitsFromFile(const SplitRequest& request) {
    // Wide schemes draw by weight classes, which the bands do not (yet) take.
    return SplitsByBands(request.scheme.method) && !IsWideRequest(request.scheme) &&
           !request.reveal && !request.key && !request.secretConversion &&
           TakenAsBmp(request.secret) && request.format == ShareFormat::kBmp &&
           request.printOutput.empty();
}

std::unique_ptr<KeyedRandom> RandomFor(const SplitRequest& request) {
    if (request.seed)
        return std::make_unique<SeededRandom>(*request.seed);
    return std::make_unique<SystemRandom>();
}

// The picture of the words alone: the font the text module chose is no
// concern of the split.
Result<CBmpImage> DrawnText(const TextRequest& request) {
    Result<TextPicture> drawn = DrawTextSecret(request);
    if (!drawn)
        return std::move(drawn).fault();
    return std::move(drawn->image);
}

// A second secret is made for two participants by the size-preserving
// method alone: refused otherwise, before anything is read.
Outcome SecondSecretRefusal(const SplitRequest& request) {
    if (!request.reveal)
        return {};
    const SchemeRequest& scheme = request.scheme;
    if (IsWideRequest(scheme)) // no table of its groups
        return MakeFault(Failure::kSplitSecondScheme, {"(" + std::to_string(ThresholdOf(scheme)) +
                                                       "," + std::to_string(scheme.n) + ")"});
    const AccessStructure structure = AcceptedStructure(scheme);
    if (structure.n != 2 || structure.threshold != 2)
        return MakeFault(Failure::kSplitSecondScheme, {structure.name});
    if (scheme.method != kRandomBasisColumn)
        return MakeFault(Failure::kSplitSecondMethod, {TermOf(scheme.method).token});
    return {};
}

// Each secret of a pair of two: half the contrast 1/2 of a single one.
constexpr Fraction kSecondSecretContrast{1, 4};

} // namespace

std::vector<std::string> SharePaths(const std::string& folder, int n, ShareFormat format) {
    std::vector<std::string> paths;
    for (int i = 0; i < n && i < kMaxWideParticipants; ++i) {
        const std::string name = WithFormatExtension(ShareName(i), format);
        paths.push_back((fs::path(folder) / name).string());
    }
    return paths;
}

SplitResult RunSplit(const SplitRequest& request, JobHost& host) {
    SplitResult result;
    const SchemeRequest& scheme = request.scheme;
    if (std::optional<Fault> refusal = request.participants == ParticipantRange::kWideThresholds
                                           ? WideRequestRefusal(scheme)
                                           : RequestRefusal(scheme)) {
        result.Take(std::move(*refusal));
        return result;
    }
    if (result.Refused(SecondSecretRefusal(request)))
        return result;
    const int n = scheme.scheme == kScheme22 ? 2 : scheme.n;
    if (request.key && (request.key->participant < 1 || request.key->participant > n)) {
        result.Take(MakeFault(Failure::kSplitKeyParticipant,
                              {std::to_string(request.key->participant), std::to_string(n)}));
        return result;
    }
    std::vector<std::string> outputs = SharePaths(request.folder, n, request.format);
    outputs.push_back(DescriptionPath(request.folder));
    std::vector<std::string> inputs = request.covers;
    const bool fromWords = request.qr || request.text;
    if (!fromWords)
        inputs.push_back(request.secret);
    if (request.reveal)
        inputs.push_back(request.secondSecret);
    if (request.key) // the key is only ever read: a set written over it is refused
        inputs.push_back(request.key->file);
    if (result.Refused(OverwritesNoInput(outputs, inputs)))
        return result;
    result.secretPath = request.secret;

    // The pictures first: they are quick to read, the basis of a large scheme is not.
    // A module a later step needs is loaded first: missing, it refuses the split
    // before anything is read or written.
    if (result.Refused(FormatReady(request.format)) ||
        (!request.printOutput.empty() && result.Refused(PrintReady())))
        return result;
    // A secret split by bands is only weighed here, from its headers.
    const bool byBands = !fromWords && SplitsFromFile(request);
    std::optional<BwPicture> secret;
    SecretSize secretSize;
    if (fromWords) {
        Result<CBmpImage> made = request.qr ? MakeQrPicture(*request.qr) : DrawnText(*request.text);
        if (result.Refused(made))
            return result;
        secret.emplace(BwPicture{std::move(*made), std::nullopt});
        secretSize = {static_cast<std::uint64_t>(secret->image.Width()),
                      static_cast<std::uint64_t>(secret->image.Height())};
    } else if (byBands) {
        const Result<BmpHeader> header = CBmpImage::ReadHeader(request.secret);
        if (result.Refused(header))
            return result;
        secretSize = {header->columns, header->rows};
        secret.emplace(); // no pixels: the counts' methods never look at them
    } else {
        Result<BwPicture> read = ReadPicture(request.secret, request.secretConversion);
        if (result.Refused(read))
            return result;
        secret = std::move(*read);
        secretSize = {static_cast<std::uint64_t>(secret->image.Width()),
                      static_cast<std::uint64_t>(secret->image.Height())};
        result.secretConversion = secret->conversion;
    }
    std::optional<BwPicture> second;
    if (request.reveal) {
        Result<BwPicture> read = ReadPicture(request.secondSecret, request.secretConversion);
        if (result.Refused(read))
            return result;
        second = std::move(*read);
        result.secondConversion = second->conversion;
        const std::string firstName = request.qr ? std::string("the QR code") : request.secret;
        if (result.Refused(CheckSecondSecret({.first = secret->image,
                                              .second = second->image,
                                              .reveal = *request.reveal,
                                              .firstName = firstName,
                                              .secondName = request.secondSecret})))
            return result;
    }
    std::optional<CBmpImage> keyShare;
    std::optional<KnownShare> keySet;
    if (request.key) {
        Result<CBmpImage> read = ReadKeyShare(request.key->file);
        if (result.Refused(read))
            return result;
        keyShare = std::move(*read);
        keySet = IdentifyShares({request.key->file}, result).front();
    }
    std::vector<BwPicture> covers;
    std::vector<std::string> coverNames; // the files the refusals name
    const bool extended = UsesCovers(scheme.method);
    if (extended && !request.covers.empty()) {
        Result<std::vector<BwPicture>> read = ReadCovers(request.covers, request.coverConversion);
        if (result.Refused(read))
            return result;
        covers = std::move(*read);
        coverNames = request.covers;
    }

    std::optional<SplitBasis> basis;
    host.RunStep(Step::kBuildBasis, [&](const Progress& progress) {
        Result<SplitBasis> built = BuildSplitBasis(scheme, secret->image, progress);
        if (!result.Refused(built))
            basis = std::move(*built);
    });
    if (host.Cancelled() || !basis) {
        result.cancelled = result.cancelled || host.Cancelled();
        return result;
    }
    result.m = basis->Subpixels();
    result.contrast = request.reveal ? kSecondSecretContrast : basis->contrast;
    result.wide = basis->wide;
    std::uint64_t keyUses = 0;
    if (request.key) {
        if (!KeyedMethod(scheme.method) || basis->wide) {
            result.Take(
                MakeFault(Failure::kSplitKeyMethod, {std::string(TermOf(scheme.method).token)}));
            return result;
        }
        if (std::optional<Fault> refusal =
                KeySchemeRefusal(*keySet, scheme, *basis, request.key->participant - 1)) {
            result.Take(std::move(*refusal));
            return result;
        }
    }
    if (!WorthSplitting(*basis, secretSize, scheme.method, host)) {
        result.cancelled = true;
        return result;
    }
    if (request.key) {
        keyUses = KeyUsesSoFar(request.key->file) + 1;
        if (!host.GoOn({.kind = SplitQuestion::Kind::kKeyReuse,
                        .method = scheme.method,
                        .shares = n,
                        .keyUses = keyUses})) {
            result.cancelled = true;
            return result;
        }
    }
    if (extended && request.covers.empty()) {
        const std::optional<std::vector<std::string>> chosen = host.CoverFiles(n);
        if (!chosen) {
            result.cancelled = true;
            return result;
        }
        if (result.Refused(OverwritesNoInput(outputs, *chosen)))
            return result;
        Result<std::vector<BwPicture>> read = ReadCovers(*chosen, request.coverConversion);
        if (result.Refused(read))
            return result;
        covers = std::move(*read);
        coverNames = *chosen;
    }
    std::vector<CBmpImage> coverImages;
    for (BwPicture& cover : covers) {
        result.coverConversions.push_back(cover.conversion);
        coverImages.push_back(std::move(cover.image));
    }

    ShareSet shares; // none: refused or stopped, or made by bands as they are written
    if (!byBands)
        host.RunStep(Step::kMakeShares, [&](const Progress& progress) {
            const std::unique_ptr<KeyedRandom> random = RandomFor(request);
            std::optional<ShareKey> key;
            if (keyShare)
                key.emplace(ShareKey{*keyShare, request.key->file, request.key->participant - 1});
            Result<ShareSet> made =
                request.reveal ? MakeSecondSecretShares({.first = secret->image,
                                                         .second = second->image,
                                                         .reveal = *request.reveal,
                                                         .threads = request.threads},
                                                        *random, progress)
                               : MakeShares({.method = scheme.method,
                                             .secret = secret->image,
                                             .secretName = request.qr ? std::string("the QR code")
                                                           : request.text ? std::string("the text")
                                                                          : request.secret,
                                             .basis = basis->Columns(),
                                             .covers = coverImages,
                                             .coverNames = coverNames,
                                             .threads = request.threads,
                                             .key = key ? &*key : nullptr},
                                            *random, progress);
            if (!result.Refused(made))
                shares = std::move(*made);
        });
    if (host.Cancelled() || (!byBands && shares.empty())) {
        result.cancelled = host.Cancelled();
        return result;
    }
    std::vector<std::string> names; // bare, as the set's folder holds them
    for (int i = 0; i < n; ++i)
        names.push_back(WithFormatExtension(ShareName(static_cast<int>(i)), request.format));
    {
        SystemRandom random;
        result.setId = print::NewSetId(random);
    }

    // Planned before anything is written, so that a set that cannot be
    // printed writes nothing.
    const std::vector<const CBmpImage*> pointers = PointersTo(shares);
    std::optional<PlannedSheets> sheets;
    if (!request.printOutput.empty()) {
        Result<PlannedSheets> planned = PlanShareSheets(
            pointers, names,
            {print::SchemeLabel(scheme.scheme, scheme.n, scheme.k), result.setId, {}, 0},
            request.sheets, request.printOutput);
        if (result.Refused(planned))
            return result;
        sheets = std::move(*planned);
        result.printedSize = print::PrintedSize(sheets->plan);
        result.notes.insert(result.notes.end(), sheets->notes.begin(), sheets->notes.end());
    }

    MadeFolders made;
    if (request.makeFolder && !request.folder.empty() && result.Refused(made.Make(request.folder)))
        return result;
    SetDescription description = DescribeSet(request, result, secretSize);
    if (request.key)
        description.key = KeyOrigin{.setId = keySet->set ? keySet->set->setId : std::string(),
                                    .participant = request.key->participant,
                                    .use = keyUses};
    // PNG shares are compressed: their size is not known before they are written.
    if (request.format == ShareFormat::kBmp &&
        result.Refused(CheckFreeSpace(request.folder, SetFileBytes(description, result, names)))) {
        made.Remove();
        return result;
    }
    ShareSetWrite written;
    // By bands the shares are made as they are written: one step, named for
    // the making, which is most of the work.
    host.RunStep(byBands ? Step::kMakeShares : Step::kWriteShares, [&](const Progress& progress) {
        if (!byBands) {
            written = WriteShareSet(shares, names, request.folder, WriterFor(request.format),
                                    progress, description);
            return;
        }
        const std::unique_ptr<KeyedRandom> random = RandomFor(request);
        const PatternCounts& counts = std::get<PatternCounts>(basis->columns);
        written = WriteShareSetFiles(
            [&](const std::vector<std::string>& paths, const Progress& told) {
                return SplitByBands(
                    {.secret = request.secret, .counts = counts, .threads = request.threads},
                    *random, paths, told);
            },
            names, request.folder, progress, description);
    });
    result.notes.insert(result.notes.end(), written.notes.begin(), written.notes.end());
    result.failures.insert(result.failures.end(), written.faults.begin(), written.faults.end());
    if (!written) {
        made.Remove(); // nothing written on failure, folders included
        result.cancelled = host.Cancelled();
        return result;
    }
    if (request.key) {
        // The set stands: a count that cannot be written is told, not a failure.
        if (Outcome counted = WriteKeyUses(request.key->file, keyUses); !counted)
            result.Take(std::move(counted).fault());
        result.keyUses = keyUses;
    }
    outputs.pop_back(); // the description: the shares are what the caller lists
    result.shares = outputs;
    if (const auto* counts = std::get_if<PatternCounts>(&basis->columns))
        result.counts = *counts;
    if (sheets) {
        Result<std::vector<std::string>> printed =
            WriteShareSheets(*sheets, pointers, request.printOutput);
        if (!result.Refused(printed))
            result.printed = std::move(*printed);
    }
    return result;
}

} // namespace lumisplit::jobs
