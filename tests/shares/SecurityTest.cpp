// Security and contrast measured on real splits, for every method and several
// access structures: a forbidden group of shares must look the same over white
// and black secret pixels (chi-square, failing below p = 1e-6; fixed seeds keep
// it deterministic), and a qualified group's stack must be darker over black.

#include "ShareTestSupport.h"
#include "basis/BasisPair.h"
#include "basis/BasisRequest.h"
#include "support/TestSupport.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace lumisplit::test {
namespace {

struct SchemeCase {
    const char* name;
    int scheme, n, k;
    std::vector<std::vector<int>> sets; // general only: the minimal qualified sets
};

const SchemeCase kSchemes[] = {
    {"s22", kScheme22, 2, 2, {}},
    {"s2n3", kScheme2N, 3, 2, {}},
    {"nn3", kSchemeNN, 3, 3, {}},
    {"kn23", kSchemeKN, 3, 2, {}},
    {"general", kSchemeGeneral, 3, 0, {{1, 2}, {2, 3}}},
};

bool Qualified(const SchemeCase& c, unsigned group) {
    if (c.scheme != kSchemeGeneral)
        return std::popcount(group) >= c.k;
    for (const auto& set : c.sets) {
        unsigned needed = 0;
        for (int member : set)
            needed |= 1u << (member - 1);
        if ((group & needed) == needed)
            return true;
    }
    return false;
}

CMatrix SetsMatrix(const SchemeCase& c) {
    CMatrix sets(static_cast<int>(c.sets.size()), c.n);
    for (std::size_t r = 0; r < c.sets.size(); ++r)
        for (int member : c.sets[r])
            sets.SetAt(static_cast<int>(r), member - 1, 1);
    return sets;
}

constexpr int kBlocksWide = 160, kBlocksHigh = 128;

class SecurityTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SecurityTest, ForbiddenGroupsSeeNothingQualifiedGroupsSeeTheSecret) {
    const int method = std::get<0>(GetParam());
    const SchemeCase& scheme = kSchemes[std::get<1>(GetParam())];
    const CMatrix sets = SetsMatrix(scheme);
    auto pair = BuildBasisPair(scheme.scheme, scheme.n, scheme.k, &sets);
    ASSERT_TRUE(pair);
    const int n = scheme.n;
    const int m = pair->S0.GetCols();

    // Sampling reads one pixel per block of the secret; the others one per pixel.
    const int sampling =
        method == kPixelSampling
            ? static_cast<int>(std::lround(std::sqrt(m * LiteralSmallestSquareMultiplier(m))))
            : 1;
    const CBmpImage secret =
        RandomPicture(kBlocksWide * sampling, kBlocksHigh * sampling, 1, 1000 + method);
    const std::vector<CBmpImage> covers = RandomCovers(n, secret.Width(), secret.Height(), 2000);
    const bool extended = method == kExtendedPreserveSize || method == kExtendedPreserveDetail;
    SeededRandom random(77);
    const auto shares = Split(method, secret, *pair, random, covers);
    ASSERT_TRUE(shares);
    const int side = method == kPixelSampling ? sampling : (*shares)[0].Width() / secret.Width();

    const SplitLooks looks = LooksOf(
        *shares, secret, {kBlocksWide, kBlocksHigh, sampling, side},
        [&](unsigned group) { return Qualified(scheme, group); }, extended ? covers : kNoCovers);
    ExpectNothingSeen(looks);
    ASSERT_FALSE(looks.stacks.empty());
    for (const auto& [group, s] : looks.stacks) {
        const StackGap gap = GapOf(s);
        EXPECT_GT(gap.gap, std::max(5 * gap.error, 1e-9))
            << "qualified group " << group << ": white " << gap.white << ", black " << gap.black;
    }
}

INSTANTIATE_TEST_SUITE_P(MethodsAndSchemes, SecurityTest, EveryMethodWith(kSchemes),
                         MethodAndEntryName(kSchemes));

} // namespace
} // namespace lumisplit::test
