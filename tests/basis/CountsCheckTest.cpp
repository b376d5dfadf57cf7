// The exact check over pattern counts against the verifier over the
// matrices, as an oracle: on pairs that pass and on every pair one subpixel
// away from them (most of which leak or lose a gap), both must give the same
// contrast or both refuse.

#include "RandomStructures.h"
#include "basis/AccessStructure.h"
#include "basis/Construction.h"
#include "basis/Optimal.h"
#include "basis/PatternCounts.h"

#include <gtest/gtest.h>
#include <string>

namespace lumisplit {
namespace {

using test::GeneralRequest;

struct CheckCase {
    std::string name;
    SchemeRequest request;
};

// Small pairs of both constructions: thresholds, a path, a star and two
// disjoint sets (a structure with two forbidden halves).
std::vector<CheckCase> Cases() {
    return {
        {"TwoOfThreeClassic", ThresholdRequest(3, 2, Construction::kClassic)},
        {"ThreeOfFourOptimal", ThresholdRequest(4, 3, Construction::kOptimal)},
        {"FourOfFourClassic", ThresholdRequest(4, 4, Construction::kClassic)},
        {"PathOptimal", GeneralRequest(4, {{1, 2}, {2, 3}, {3, 4}}, Construction::kOptimal)},
        {"StarClassic", GeneralRequest(4, {{1, 2}, {1, 3}, {1, 4}}, Construction::kClassic)},
        {"TwoHalvesOptimal", GeneralRequest(5, {{1, 2}, {3, 4, 5}}, Construction::kOptimal)},
    };
}

class CountsCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CountsCheckTest, AgreesWithTheVerifierOnThePairAndEveryPairOneSubpixelAway) {
    const SchemeRequest& request = GetParam().request;
    const Result<BuiltPair> built = BuildPairWithContrast(request);
    ASSERT_TRUE(built) << built.fault().Text();
    const std::vector<bool> qualified = AcceptedStructure(request).qualified;
    EXPECT_EQ(CountsContrast(CountPatterns(built->pair), qualified), built->contrast);
    int refused = 0;
    for (int side = 0; side < 2; ++side) {
        BasisPair edited = built->pair;
        CMatrix& matrix = side == 0 ? edited.S0 : edited.S1;
        for (int r = 0; r < matrix.GetRows(); ++r)
            for (int c = 0; c < matrix.GetCols(); ++c) {
                matrix.SetAt(r, c, 1 - matrix.GetAt(r, c));
                const std::optional<Fraction> verified = VerifiedContrast(edited, qualified);
                EXPECT_EQ(CountsContrast(CountPatterns(edited), qualified), verified)
                    << "side " << side << ", row " << r << ", column " << c;
                refused += verified ? 0 : 1;
                matrix.SetAt(r, c, 1 - matrix.GetAt(r, c));
            }
    }
    // The edits reach the refusals, not only other passing pairs.
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CountsCheckTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace lumisplit
