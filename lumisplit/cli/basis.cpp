/*
 * Prints or checks the basis matrices S0 and S1 of an access structure, or prints a table of m and
 * contrast for each (k,n). Arguments go through the shared scheme parser first, and what it leaves
 * over may only be --json or --verify. Wide threshold schemes take PrintWeights, which works from
 * per-weight column counts. Other schemes build the matrices under a progress line, can verify
 * every group, and print text or JSON. The matrix and weight paths flush stdout and fail with
 * status 1 when the output could not be written or a check failed.
 */
#include "base/Limits.h"
#include "base/Numbers.h"
#include "basis/BasisPair.h"
#include "basis/General.h"
#include "basis/ThresholdWeights.h"
#include "basis/Verify.h"
#include "cli/Cli.h"
#include "cli/ContrastTable.h"
#include "cli/SchemeOptions.h"
#include "cli/TerminalProgress.h"

#include <algorithm>
#include <bit>
#include <iostream>
#include <string>

namespace lumisplit::cli {

namespace {

constexpr const char* kBasisUsage =
    "Usage: lumisplit-cli basis --scheme SCHEME [-n N] [-k K] [--sets SETS]\n"
    "                           [--construction C] [--json] [--verify]\n"
    "       lumisplit-cli basis --table [--up-to N]\n"
    "\n"
    "Builds the basis matrices S0 (white secret pixels) and S1 (black secret pixels)\n"
    "of an access structure exactly as a split uses them, and prints them: one row\n"
    "per participant, one column per subpixel, 1 for black.\n"
    "\n"
    "Options:\n";

constexpr const char* kBasisOptions =
    "  --json           print one JSON object with n, m, the construction, the contrast\n"
    "                   (\"a/b\") and S0 and S1 (each an array of row strings of 0 and 1,\n"
    "                   row 0 first)\n"
    "  --verify         check every group of participants: a qualified group must see\n"
    "                   more black subpixels in S1 than in S0, any other group the\n"
    "                   same columns in both; then prints m and the contrast; exit\n"
    "                   status 1 when the check fails\n"
    "  --table          print m and the contrast of the classic and the optimal\n"
    "                   construction for every (k,n) scheme up to n = 9 (Markdown)\n"
    "  --up-to N        with --table: up to n = N instead, at most 64 (beyond 9 by\n"
    "                   weight, \"-\" where classic is not offered)\n"
    "  --help           show this text\n"
    "\n"
    "Threshold schemes of more than 9 participants are printed as the columns of\n"
    "each weight w (how many participants are black) on either side, every pattern\n"
    "of weight w equally often: what the random-column method draws from.\n"
    "Qualified groups: at least k participants for the threshold schemes (k = 2 for\n"
    "2-2 and 2-n, k = N for n-n); for general, every group holding a chosen set.\n"
    "Exit status: 0 success, 1 refused or check failed, 2 wrong command line.\n";

// Builds one row from '0' and '1' characters, and spaced puts a blank between columns. For
// example, 3 columns give length 5 (3*2-1), while 0 columns give an empty string instead of a size
// that would wrap below zero.
std::string RowText(const CMatrix& m, int r, bool spaced) {
    const auto cols = static_cast<std::size_t>(m.GetCols());
    const std::size_t step = spaced ? 2 : 1;
    std::string text(cols == 0 ? 0 : cols * step - (step - 1), ' ');
    const std::uint8_t* row = m.RowData(r);
    for (std::size_t c = 0; c < cols; ++c)
        text[c * step] = row[c] != 0 ? '1' : '0';
    return text;
}

void PrintText(const char* name, const CMatrix& m) {
    std::cout << name << '\n';
    for (int r = 0; r < m.GetRows(); ++r)
        std::cout << "  " << RowText(m, r, true) << '\n';
}

void PrintJsonMatrix(const char* name, const CMatrix& m) {
    std::cout << "  \"" << name << "\": [";
    // The first row opens with a newline and each later one with a comma and a newline, so the
    // array never ends in a comma.
    for (int r = 0; r < m.GetRows(); ++r)
        std::cout << (r > 0 ? ",\n    \"" : "\n    \"") << RowText(m, r, false) << '"';
    std::cout << "\n  ]";
}

// group is a bitmask of participants, and a threshold scheme qualifies a group by size alone; for
// example, 0b1011 has 3 members and qualifies when k is at most 3.
bool IsQualified(const SchemeRequest& request, std::uint32_t group) {
    if (request.scheme != kSchemeGeneral)
        return std::popcount(group) >= request.k;
    return IsQualifiedGroup(request.qualifiedSets, group);
}

// A wide threshold scheme: its columns by weight, never its matrices.
int PrintWeights(const SchemeRequest& request, bool json, bool verify) {
    const Result<BuiltWeights> built = BuildWeightCounts(request);
    if (!built)
        return Refused(built.fault());
    const WeightCounts& counts = built->counts;
    // Checked again from the counts alone, as --verify checks the matrices.
    const bool passed = !verify || WeightContrast(counts).has_value();
    if (json) {
        std::cout << "{\n  \"n\": " << counts.n << ",\n  \"k\": " << counts.k << ",\n  \"m\": \""
                  << CountText(counts.m) << "\",\n  \"construction\": \""
                  << ConstructionToken(request.construction) << "\",\n  \"contrast\": \""
                  << built->contrast.text << "\",\n  \"weights\": [";
        for (std::size_t w = 0; w < counts.white.size(); ++w)
            std::cout << (w > 0 ? ",\n    " : "\n    ") << "{\"w\": " << w << ", \"S0\": \""
                      << CountText(counts.white[w]) << "\", \"S1\": \""
                      << CountText(counts.black[w]) << "\"}";
        std::cout << "\n  ]";
        if (verify)
            std::cout << ",\n  \"verified\": " << (passed ? "true" : "false");
        std::cout << "\n}\n";
    } else {
        std::cout << "n = " << counts.n << ", k = " << counts.k << ", m = " << CountText(counts.m)
                  << "\nColumns by weight w (the black participants), S0 (white) and S1 (black):\n";
        for (std::size_t w = 0; w < counts.white.size(); ++w)
            if (NarrowCount(counts.white[w]) != 0 || NarrowCount(counts.black[w]) != 0)
                std::cout << "  w = " << w << ": " << CountText(counts.white[w]) << " | "
                          << CountText(counts.black[w]) << '\n';
        if (verify)
            std::cout << (passed ? "Check passed: every group of fewer than k sees the same "
                                   "weights in S0 and S1, and every group of k or more sees "
                                   "more white columns in S0.\n"
                                 : "Check FAILED.\n");
        std::cout << WideFiguresText({CountText(counts.m), built->contrast.text},
                                     request.construction)
                  << '\n';
    }
    std::cout.flush();
    // A failed write fails the command even when the check passed.
    if (!std::cout) {
        std::cerr << "lumisplit-cli: basis: the output could not be written\n";
        return kExitFailed;
    }
    return passed ? kExitOk : kExitFailed;
}

} // namespace

int RunBasis(std::span<const std::string_view> args) {
    if (AsksForHelp(args)) {
        std::cout << kBasisUsage << SchemeOptionsHelp() << kBasisOptions;
        return kExitOk;
    }
    // --table anywhere switches to the table, which then allows only "--table --up-to N" in that
    // order. For example, "--up-to N --table" is refused because args[1] is not --up-to.
    if (std::ranges::find(args, "--table") != args.end()) {
        int largestN = kMaxParticipants;
        const bool upTo = args.size() == 3 && args[1] == "--up-to";
        if (args.size() != 1 && !upTo)
            return UsageError("basis: --table takes no other argument than --up-to N");
        if (upTo) {
            const std::optional<int> n = ParseWhole<int>(args[2]);
            // The range check uses kMaxWideParticipants, so --up-to may go past the default
            // largest n, kMaxParticipants.
            if (args[0] != "--table" || !n || *n < kMinParticipants || *n > kMaxWideParticipants)
                return UsageError("basis: --up-to takes a whole number from " +
                                  std::to_string(kMinParticipants) + " to " +
                                  std::to_string(kMaxWideParticipants));
            largestN = *n;
        }
        return PrintContrastTable(std::cout, largestN) ? kExitOk : kExitFailed;
    }
    // Scheme options are parsed first, and anything they do not take lands in parsed.others for
    // the loop below.
    SchemeOptionsResult parsed = ParseSchemeOptions(args);
    if (!parsed.request)
        return UsageError("basis: " + parsed.error);
    bool json = false;
    bool verify = false;
    // Repeats of --json or --verify are accepted silently.
    for (std::string_view arg : parsed.others) {
        if (arg == "--json")
            json = true;
        else if (arg == "--verify")
            verify = true;
        else
            return UsageError("basis: unknown argument '" + std::string(arg) + "'");
    }
    const SchemeRequest& request = *parsed.request;
    // Wide requests never build matrices, so they return here before the progress-reporting build.
    if (IsWideRequest(request))
        return PrintWeights(request, json, verify);

    // The lambda scopes the TerminalProgress, so its line is ended by the destructor before
    // anything is printed on stdout.
    const Result<BuiltPair> built = [&request] {
        TerminalProgress progress("basis: building the basis matrices");
        return BuildPairWithContrast(request, progress.Callback());
    }();
    if (!built)
        return Refused(built.fault());
    const BasisPair& pair = built->pair;

    // check stays empty without --verify, which leaves the JSON without its verification fields
    // and the text without a check line.
    std::optional<PairVerdict> check;
    if (verify)
        check = VerifyBasisPair(
            pair, [&request](std::uint32_t group) { return IsQualified(request, group); });

    // Rows are participants and columns are subpixels, both read from S0.
    const int n = pair.S0.GetRows();
    const int m = pair.S0.GetCols();
    if (json) {
        std::cout << "{\n  \"n\": " << n << ",\n  \"m\": " << m << ",\n  \"construction\": \""
                  << ConstructionToken(request.construction) << "\",\n  \"contrast\": \""
                  << FractionText(built->contrast) << "\",\n";
        PrintJsonMatrix("S0", pair.S0);
        std::cout << ",\n";
        PrintJsonMatrix("S1", pair.S1);
        if (check) {
            std::cout << ",\n  \"verified\": " << (check->passed ? "true" : "false");
            // smallestContrast is printed only when the verifier produced one.
            if (check->smallestContrast)
                std::cout << ",\n  \"smallestContrast\": " << *check->smallestContrast;
        }
        std::cout << "\n}\n";
    } else {
        std::cout << "n = " << n << ", m = " << m << '\n';
        PrintText("S0 (white):", pair.S0);
        PrintText("S1 (black):", pair.S1);
        if (check) {
            if (check->passed)
                std::cout << "Check passed: every qualified group sees at least "
                          << check->smallestContrast.value_or(0)
                          << " more black subpixels in S1 than in S0, and every other group "
                             "sees the same columns in both.\n";
            else
                std::cout << "Check FAILED: " << check->failure << ".\n";
            // The figures line appears only with --verify, and only in text mode.
            std::cout << FiguresText(static_cast<std::uint64_t>(built->pair.S0.GetCols()),
                                     built->contrast, request.construction)
                      << '\n';
        }
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "lumisplit-cli: basis: the output could not be written\n";
        return kExitFailed;
    }
    // Status 1 comes only from a check that ran and failed; without --verify, a built pair that
    // was written exits 0.
    return check && !check->passed ? kExitFailed : kExitOk;
}

} // namespace lumisplit::cli
