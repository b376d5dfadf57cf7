// Figures of the optimal construction, as Markdown: first-solve times (median
// and worst) of random structures by participant count and density, with how
// many were solved and how many kept as counts only past the matrices' bound
// on m; then m and the contrast at alpha* for every (k,n) against the
// smallest m known, and for twenty general structures against the classic
// construction (and one dense structure kept as counts only). The engine
// remembers answers, so every structure is timed on its first solve only.
//   build/bin/bench_optimal [STRUCTURES_PER_ROW]      (default 50)

#include "RandomStructures.h"
#include "basis/Optimal.h"
#include "basis/PatternCounts.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace lumisplit;

// m, marked when the pair is kept as counts only (past the matrices' bound).
std::string MText(std::uint64_t m) {
    return std::to_string(m) + (m > kMostOptimalMatrixColumns ? " (counts only)" : "");
}

void TimeRandomStructures(int perRow) {
    // m is a multiple of alpha*'s denominator: where it is that denominator,
    // no other scheme at alpha* has fewer columns.
    std::cout << "| n | density | structures | solved | counts only | of which m = denominator "
                 "of alpha* | largest m | median ms | worst ms |\n"
                 "|---|---|---|---|---|---|---|---|---|\n";
    for (int n = 7; n <= 9; ++n)
        for (test::Density density : {test::Density::kSparse, test::Density::kDense}) {
            std::vector<double> times;
            int solved = 0, countsOnly = 0, smallest = 0;
            std::uint64_t largest = 0;
            for (const AccessStructure& s : test::RandomStructures(
                     n, density, perRow, 1000u * static_cast<unsigned>(n) + 17u)) {
                const auto start = std::chrono::steady_clock::now();
                const Result<BuiltCounts> counts = BuildOptimalCounts(s);
                times.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
                if (!counts)
                    continue;
                ++solved;
                if (counts->counts.m > kMostOptimalMatrixColumns) {
                    ++countsOnly;
                    smallest +=
                        counts->counts.m == static_cast<std::uint64_t>(counts->contrast.denominator)
                            ? 1
                            : 0;
                }
                largest = std::max(largest, counts->counts.m);
            }
            std::sort(times.begin(), times.end());
            std::cout << "| " << n << " | " << test::DensityName(density) << " | " << perRow
                      << " | " << solved << " | " << countsOnly << " | " << smallest << " | "
                      << largest << " | " << static_cast<int>(times[times.size() / 2]) << " | "
                      << static_cast<int>(times.back()) << " |\n";
        }
}

// The smallest m published at the optimal contrast, where we know one: (n,n)
// needs 2^(n-1); the others are those the tests hold the engine to.
std::string KnownM(int k, int n) {
    if (k == n)
        return std::to_string(1 << (n - 1));
    const struct {
        int k, n, m;
    } known[] = {{2, 3, 3},  {2, 4, 6},  {3, 4, 6},  {3, 5, 8},  {4, 5, 15},
                 {4, 6, 36}, {5, 6, 30}, {3, 9, 56}, {5, 9, 200}};
    for (const auto& c : known)
        if (c.k == k && c.n == n)
            return std::to_string(c.m);
    return "-";
}

void ThresholdTable() {
    std::cout << "\n| (k,n) | contrast | m | smallest m known |\n|---|---|---|---|\n";
    for (int n = 2; n <= 9; ++n)
        for (int k = 2; k <= n; ++k) {
            const Result<BuiltCounts> counts =
                BuildPatternCounts(ThresholdRequest(n, k, Construction::kOptimal));
            std::cout << "| (" << k << "," << n << ") | "
                      << (counts ? FractionText(counts->contrast) : counts.fault().Text()) << " | "
                      << (counts ? MText(counts->counts.m) : "-") << " | " << KnownM(k, n)
                      << " |\n";
        }
}

SchemeRequest General(int n, const std::string& sets, Construction construction) {
    SchemeRequest request;
    request.scheme = kSchemeGeneral;
    request.n = n;
    request.construction = construction;
    request.qualifiedSets = CMatrix(0, n);
    std::stringstream all(sets);
    for (std::string part; std::getline(all, part, ';');) {
        std::vector<int> row(static_cast<std::size_t>(n), 0);
        std::stringstream members(part);
        for (int p; members >> p;)
            row[static_cast<std::size_t>(p - 1)] = 1;
        request.qualifiedSets.InsertRow(request.qualifiedSets.GetRows(), row.data());
    }
    return request;
}

std::string Figures(const Result<BuiltCounts>& counts) {
    if (!counts)
        return "refused | -";
    return MText(counts->counts.m) + " | " + FractionText(counts->contrast);
}

void GeneralTable() {
    const struct {
        int n;
        const char* sets;
    } structures[] = {
        {3, "1 2;2 3"},
        {4, "1 2;2 3;3 4"},
        {4, "1 2;1 3;1 4"},
        {4, "1 2;2 3;3 4;1 4"},
        {4, "1 2;3 4"},
        {4, "1 2 3;1 2 4;1 3 4"},
        {3, "1;2 3"},
        {5, "1 2 3;3 4 5"},
        {4, "1 2 3;2 3 4;1 4"},
        {5, "1 2;2 3 4;4 5;1 5"},
        {5, "1 2;2 3;3 4;4 5"},
        {6, "1 2 3;4 5 6"},
        {6, "1 2;1 3;1 4;1 5;1 6"},
        {7, "1 2 3;1 4 5;1 6 7;2 4 6;2 5 7;3 4 7;3 5 6"},
        {7, "1 2;2 3;3 4;4 5;5 6;6 7"},
        {8, "1 2 3 4;5 6 7 8;1 5;2 6 7"},
        {9, "1 2;2 3 4;5 6 7 8 9;1 9"},
        {9, "1 2 3;4 5 6;7 8 9;1 5 9;3 5 7"},
        {9, "2 4 6 7 8 9;4 5 7;2 3 8;1 6"},
        {9, "1 2 3;2 3 4;3 4 5;4 5 6;5 6 7;6 7 8;7 8 9;8 9 1;9 1 2"},
        // A dense one, whose pair is kept as counts only.
        {9, "2 3 4 8;1 2 6 8 9;1 3 6 7;2 4 6 7 9;1 2 8 9;1 2 7 8 9;1 5 8 9;3 4 6 8 9;1 3 8 9;"
            "4 6 7;1 3 4;1 3 7;1 3 4 5 9;4 5 6;4 5 7 8;2 3 4 6 8;5 8 9;3 5 6 9;1 2 5 6 8;"
            "1 3 6 7 9;2 8 9;3 5 6 8;1 2 6 9;6 8 9;1 4 6;2 3 4 6 7;2 4 5 6 9;1 4 7 9;"
            "1 2 4 7 8;3 5 8 9;1 4 6 7 9;1 2 4 8;1 2 4 5 8;1 3 4 5"},
    };
    std::cout << "\n| n | minimal qualified sets | classic m | classic contrast | optimal m | "
                 "optimal contrast |\n|---|---|---|---|---|---|\n";
    for (const auto& s : structures)
        std::cout << "| " << s.n << " | " << s.sets << " | "
                  << Figures(BuildPatternCounts(General(s.n, s.sets, Construction::kClassic)))
                  << " | "
                  << Figures(BuildPatternCounts(General(s.n, s.sets, Construction::kOptimal)))
                  << " |\n";
}

} // namespace

int main(int argc, char** argv) {
    const int perRow = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    TimeRandomStructures(perRow);
    ThresholdTable();
    GeneralTable();
    return 0;
}
