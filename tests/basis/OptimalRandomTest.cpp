// The optimal construction over many random structures and over renumberings
// of the same structure: never refused, exact at alpha*, and the same contrast
// and m however the participants are numbered.

#include "RandomStructures.h"
#include "basis/CanonicalForm.h"
#include "basis/Optimal.h"
#include "basis/PatternCounts.h"
#include "basis/Verify.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace lumisplit {
namespace {

using test::Density;
using test::GeneralRequest;

// 1000 structures: 167 or 166 of each participant count and density, in
// batches of at most 42 so that each CTest entry stays short.
struct Batch {
    int n;
    Density density;
    int first, count; // of the structures drawn for n and density
};

constexpr int kBatchSize = 42;

std::vector<Batch> Batches() {
    std::vector<Batch> batches;
    for (int n = 7; n <= 9; ++n)
        for (Density density : {Density::kSparse, Density::kDense}) {
            const int total = n == 9 ? 166 : 167;
            for (int first = 0; first < total; first += kBatchSize)
                batches.push_back({n, density, first, std::min(kBatchSize, total - first)});
        }
    return batches;
}

std::uint64_t Seed(int n, Density density) {
    return 7919u * static_cast<std::uint64_t>(n) + (density == Density::kDense ? 1u : 0u);
}

// The pair's contrast by the verifier, independent of the engine's own check.
std::optional<Fraction> VerifierContrast(const OptimalPair& optimal, const AccessStructure& s) {
    const PairVerdict verdict =
        VerifyBasisPair(optimal.pair, [&s](std::uint32_t g) { return s.qualified[g]; });
    EXPECT_TRUE(verdict.passed) << verdict.failure;
    if (!verdict.passed || !verdict.smallestContrast)
        return std::nullopt;
    return MakeFraction(*verdict.smallestContrast, optimal.pair.S0.GetCols());
}

class OptimalRandomTest : public testing::TestWithParam<Batch> {};

// Every structure is solved at alpha* and its counts pass the exact check.
// Where the matrices exist (m up to the bound the engine builds) the
// verifier over them agrees; past it, the pair is refused for its size
// alone, naming the bound, m and the method that takes the structure. Past
// the time bound the engine would answer kOptimalNoSolution; an inexact
// scheme kPairUnverified: neither may happen.
TEST_P(OptimalRandomTest, EveryStructureIsSolvedAtTheOptimalContrast) {
    const Batch& b = GetParam();
    const std::vector<AccessStructure> all =
        test::RandomStructures(b.n, b.density, b.first + b.count, Seed(b.n, b.density));
    for (int i = b.first; i < b.first + b.count; ++i) {
        const AccessStructure& s = all[static_cast<std::size_t>(i)];
        SCOPED_TRACE(s.name);
        const Result<BuiltCounts> counts = BuildOptimalCounts(s);
        ASSERT_TRUE(counts) << counts.fault().Text();
        EXPECT_EQ(CountsContrast(counts->counts, s.qualified), counts->contrast);
        const Result<OptimalPair> optimal = BuildOptimalPair(s);
        if (counts->counts.m > kMostOptimalMatrixColumns) {
            ASSERT_FALSE(optimal);
            EXPECT_EQ(optimal.fault().code, Failure::kOptimalTooManyColumns);
            const std::string text = optimal.fault().Text();
            for (const std::string& named : {std::to_string(kMostOptimalMatrixColumns) + " that",
                                             std::to_string(counts->counts.m) + " columns",
                                             std::string("random basis column method")})
                EXPECT_NE(text.find(named), std::string::npos) << text;
            continue;
        }
        ASSERT_TRUE(optimal) << optimal.fault().Text();
        EXPECT_EQ(VerifierContrast(*optimal, s), optimal->contrast);
        EXPECT_EQ(CountPatterns(optimal->pair), counts->counts);
    }
}

INSTANTIATE_TEST_SUITE_P(Structures, OptimalRandomTest, testing::ValuesIn(Batches()),
                         [](const testing::TestParamInfo<Batch>& info) {
                             const Batch& b = info.param;
                             return std::string(test::DensityName(b.density)) + "N" +
                                    std::to_string(b.n) + "From" + std::to_string(b.first);
                         });

std::vector<AccessStructure> RenumberingCases() {
    std::vector<AccessStructure> cases = {
        AcceptedStructure(GeneralRequest(9, {{2, 4, 6, 7, 8, 9}, {4, 5, 7}, {2, 3, 8}, {1, 6}})),
        AcceptedStructure(GeneralRequest(8, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7, 8}})),
        AcceptedStructure(GeneralRequest(7, {{1, 2, 3}, {1, 4}, {5, 6, 7}, {2, 5}})),
        AcceptedStructure(ThresholdRequest(6, 3, Construction::kOptimal)),
    };
    // The first random structure of each kind that has a scheme within the bound on m.
    for (int n = 7; n <= 9; ++n)
        for (Density density : {Density::kSparse, Density::kDense})
            for (const AccessStructure& s :
                 test::RandomStructures(n, density, 10, Seed(n, density) + 99))
                if (BuildOptimalCounts(s)) {
                    cases.push_back(s);
                    break;
                }
    return cases;
}

TEST(OptimalRenumberingTest, TwentyRenumberingsGiveTheSameContrastAndM) {
    std::mt19937_64 random(2024);
    const std::vector<AccessStructure> cases = RenumberingCases();
    ASSERT_EQ(cases.size(), 10u);
    for (const AccessStructure& s : cases) {
        SCOPED_TRACE(s.name);
        const Result<BuiltCounts> first = BuildOptimalCounts(s);
        ASSERT_TRUE(first) << first.fault().Text();
        for (int r = 0; r < 20; ++r) {
            std::vector<int> place(static_cast<std::size_t>(s.n));
            std::iota(place.begin(), place.end(), 0);
            std::shuffle(place.begin(), place.end(), random);
            const AccessStructure renumbered = test::RenumberedStructure(s, place);
            const Result<BuiltCounts> counts = BuildOptimalCounts(renumbered);
            ASSERT_TRUE(counts) << counts.fault().Text();
            EXPECT_EQ(counts->contrast, first->contrast);
            EXPECT_EQ(counts->counts.m, first->counts.m);
            // Numbered back for this numbering, not the first one's.
            EXPECT_EQ(CountsContrast(counts->counts, renumbered.qualified), first->contrast);
        }
    }
}

TEST(OptimalRenumberingTest, TheStructureOnceRefusedHasItsOptimalContrast) {
    const Result<BuiltCounts> counts = BuildOptimalCounts(RenumberingCases().front());
    ASSERT_TRUE(counts) << counts.fault().Text();
    EXPECT_EQ(counts->contrast, (Fraction{1, 37}));
}

} // namespace
} // namespace lumisplit
