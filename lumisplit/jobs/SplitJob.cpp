#include "jobs/SplitJob.h"

#include "basis/AccessStructure.h"
#include "basis/RequestCheck.h"
#include "jobs/Pictures.h"
#include "jobs/SameFile.h"
#include "print/SetId.h"
#include "random/RandomSource.h"
#include "shares/SetDescription.h"
#include "shares/ShareGeometry.h"
#include "shares/Shares.h"
#include "shares/SplitBasis.h"

#include <filesystem>
#include <memory>

namespace lumisplit::jobs {

namespace {

namespace fs = std::filesystem;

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
bool WorthSplitting(const SplitBasis& basis, const CBmpImage& secret, Method method,
                    JobHost& host) {
    const std::uint64_t m = basis.Subpixels();
    // The contrast as a count of the m subpixels: (h - l) of the weakest
    // group (its denominator divides m).
    const std::uint64_t contrast = m / static_cast<std::uint64_t>(basis.contrast.denominator) *
                                   static_cast<std::uint64_t>(basis.contrast.numerator);
    const int n = basis.Participants();
    if (contrast != 0 && contrast * kHardToSeeSubpixels < m &&
        !host.GoOn({.kind = SplitQuestion::Kind::kLowContrast,
                    .method = method,
                    .shares = n,
                    .m = m,
                    .contrastSubpixels = contrast}))
        return false;
    const std::uint64_t bytes =
        ShareSetFileBytes(method, n, m, static_cast<std::uint64_t>(secret.Width()),
                          static_cast<std::uint64_t>(secret.Height()));
    return bytes < kLargeShareSetBytes || host.GoOn({.kind = SplitQuestion::Kind::kLargeSet,
                                                     .method = method,
                                                     .shares = n,
                                                     .bytes = bytes});
}

// What the set says of itself; WriteShareSet adds its shares and the date.
SetDescription DescribeSet(const SplitRequest& request, const SplitResult& result,
                           const CBmpImage& secret) {
    const SchemeRequest& scheme = request.scheme;
    SetDescription set;
    set.setId = result.setId;
    set.scheme = scheme.scheme;
    const AccessStructure structure = AcceptedStructure(scheme);
    set.n = structure.n;
    set.k = structure.threshold.value_or(2); // general: none, and 2 reads as no threshold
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
    set.secretWidth = static_cast<std::uint64_t>(secret.Width());
    set.secretHeight = static_cast<std::uint64_t>(secret.Height());
    return set;
}

} // namespace

std::vector<std::string> SharePaths(const std::string& folder, int n, ShareFormat format) {
    std::vector<std::string> paths;
    for (int i = 0; i < n && i < kMaxParticipants; ++i) {
        const std::string name = WithFormatExtension(ShareName(i), format);
        paths.push_back((fs::path(folder) / name).string());
    }
    return paths;
}

SplitResult RunSplit(const SplitRequest& request, JobHost& host) {
    SplitResult result;
    const SchemeRequest& scheme = request.scheme;
    if (std::optional<Fault> refusal = RequestRefusal(scheme)) {
        result.Take(std::move(*refusal));
        return result;
    }
    const int n = AcceptedStructure(scheme).n;
    std::vector<std::string> outputs = SharePaths(request.folder, n, request.format);
    outputs.push_back(DescriptionPath(request.folder));
    std::vector<std::string> inputs{request.secret};
    inputs.insert(inputs.end(), request.covers.begin(), request.covers.end());
    if (result.Refused(OverwritesNoInput(outputs, inputs)))
        return result;
    result.secretPath = request.secret;

    // The pictures first: they are quick to read, the basis of a large scheme is not.
    // A module a later step needs is loaded first: missing, it refuses the split
    // before anything is read or written.
    if (result.Refused(FormatReady(request.format)) ||
        (!request.printOutput.empty() && result.Refused(PrintReady())))
        return result;
    Result<BwPicture> secret = ReadPicture(request.secret, request.secretConversion);
    if (result.Refused(secret))
        return result;
    result.secretConversion = secret->conversion;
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
    result.contrast = basis->contrast;
    if (!WorthSplitting(*basis, secret->image, scheme.method, host)) {
        result.cancelled = true;
        return result;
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

    ShareSet shares; // none: refused or stopped
    host.RunStep(Step::kMakeShares, [&](const Progress& progress) {
        std::unique_ptr<KeyedRandom> random;
        if (request.seed)
            random = std::make_unique<SeededRandom>(*request.seed);
        else
            random = std::make_unique<SystemRandom>();
        Result<ShareSet> made = MakeShares({.method = scheme.method,
                                            .secret = secret->image,
                                            .secretName = request.secret,
                                            .basis = basis->Columns(),
                                            .covers = coverImages,
                                            .coverNames = coverNames,
                                            .threads = request.threads},
                                           *random, progress);
        if (!result.Refused(made))
            shares = std::move(*made);
    });
    if (host.Cancelled() || shares.empty()) {
        result.cancelled = host.Cancelled();
        return result;
    }
    std::vector<std::string> names; // bare, as the set's folder holds them
    for (std::size_t i = 0; i < shares.size(); ++i)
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
    ShareSetWrite written;
    const SetDescription description = DescribeSet(request, result, secret->image);
    host.RunStep(Step::kWriteShares, [&](const Progress& progress) {
        written = WriteShareSet(shares, names, request.folder, WriterFor(request.format), progress,
                                description);
    });
    result.notes.insert(result.notes.end(), written.notes.begin(), written.notes.end());
    result.failures.insert(result.failures.end(), written.faults.begin(), written.faults.end());
    if (!written) {
        made.Remove(); // nothing written on failure, folders included
        result.cancelled = host.Cancelled();
        return result;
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
