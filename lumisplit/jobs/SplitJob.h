#pragma once
// The split: a secret picture (and covers) in, a share set written out, and
// optionally its sheets for printing. The one sequence under both programs:
// read and convert the pictures, weigh every budget, build the basis, ask
// whether to go on, make the shares, weigh the disk's free space, write the
// set as one transaction, print. A BMP secret split by random column into BMP
// shares is never read whole: its shares are made and written a band of rows
// at a time, within the same transaction.

#include "basis/Fraction.h"
#include "basis/PatternCounts.h"
#include "basis/SchemeRequest.h"
#include "basis/ThresholdWeights.h"
#include "halftone/Halftone.h"
#include "imaging/LayerTransform.h"
#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"
#include "jobs/KeyUse.h"
#include "jobs/ShareFormat.h"
#include "jobs/Sheets.h"
#include "secrets/QrPicture.h"
#include "secrets/TextPicture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

// How many participants a split takes: 2 to 9, or, on the command line,
// threshold schemes by the random basis column method up to 64.
enum class ParticipantRange { kUpToNine, kWideThresholds };

struct SplitRequest {
    std::string secret; // the picture file; unused when the secret is made from words
    std::optional<QrRequest> qr;
    std::optional<TextRequest> text; // drawn as letters (at most one of qr and text)
    SchemeRequest scheme;            // with the method
    // The extended methods' covers, one per participant; none: asked of the
    // host once the basis is built.
    std::vector<std::string> covers;
    std::string folder;      // where the set goes; empty: the current folder
    bool makeFolder = false; // create it when missing (and remove it again on failure)
    ShareFormat format = ShareFormat::kBmp;
    std::optional<std::uint64_t> seed;         // reproducible, NOT secret shares
    unsigned threads = 0;                      // 0: every core
    std::optional<BwOptions> secretConversion; // also for a BMP secret when given
    std::optional<BwOptions> coverConversion;
    // Also lay the shares out for printing into this file (.pdf, .svg, .png).
    std::string printOutput;
    SheetsRequest sheets;
    ParticipantRange participants = ParticipantRange::kUpToNine;
    // A second secret (a picture file, converted as the first), shown when
    // share 2 is laid on share 1 transformed by `reveal`: scheme 2-2, method
    // random column, both secrets of one size. Each shows at contrast 1/4.
    std::string secondSecret;
    std::optional<LayerTransform> reveal;
    // Keep this share of an earlier set as one participant's share.
    std::optional<KeyRequest> key;
};

struct SplitResult : JobEnd {
    std::vector<std::string> shares; // the paths written, in participant order
    std::uint64_t m = 0;
    Fraction contrast;
    std::optional<WideFigures> wide;          // beyond 9 participants: m and the contrast exactly
    std::string setId;                        // printed on the sheets
    std::optional<BwResult> secretConversion; // how the secret became black and white
    std::optional<BwResult> secondConversion; // and the second secret
    std::vector<std::optional<BwResult>> coverConversions;
    std::string printedSize;          // "module 0.339 mm, each share 163 x 217 mm on A4"
    std::vector<std::string> printed; // the sheet files written
    std::string secretPath;           // the picture split (for the lab)
    // The column counts the shares were drawn from, when the method drew from
    // counts (for the lab's figures).
    std::optional<PatternCounts> counts;
    std::optional<std::uint64_t> keyUses; // with a key: its uses, this one included
};

SplitResult RunSplit(const SplitRequest& request, JobHost& host);

// The files a split of request would write (shares, in participant order),
// as paths: the folder joined with each share's name.
std::vector<std::string> SharePaths(const std::string& folder, int n, ShareFormat format);

} // namespace lumisplit::jobs
