// The fast methods against the literal per-pixel ones: over many seeded
// splits, what every share shows at a secret pixel (or sampling block) of each
// colour must follow one distribution (chi-square, failing below p = 1e-6;
// fixed seeds keep it deterministic). Widths that are not multiples of 8 or
// 64, odd heights, several depths and pixel expansions.

#include "ShareTestSupport.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace lumisplit::test {
namespace {

struct NamedPair {
    const char* name;
    Pair (*make)();
};

const NamedPair kPairs[] = {
    {"p22", Pair22},                    // m = 2
    {"p2n3", [] { return Pair2N(3); }}, // m = 3, n = 3
    {"kn22", PairKN22},                 // m = 4
    {"nn4", [] { return PairNN(4); }},  // m = 8, n = 4
    {"p2n5", [] { return Pair2N(5); }}, // m = 10, n = 5: filler and sampling side 10
};

struct SecretShape {
    int width, height, depth;
};

const SecretShape kSecrets[] = {{67, 5, 1}, {13, 13, 24}, {21, 11, 8}, {30, 20, 4}};

constexpr int kRuns = 12;

// A secret pixel's colour and every share's block over it, as text.
using Outcomes = std::map<std::string, std::array<std::uint64_t, 2>>;

// Adds what the shares show over each unit of stride x stride secret pixels
// (the first pixel decides the colour) to column `which` of the outcomes.
void Tally(const CBmpImage& secret, const ShareSet& shares, int stride, Outcomes& outcomes,
           int which) {
    const int unitsWide = secret.Width() / stride;
    const int unitsHigh = secret.Height() / stride;
    const int side = shares[0].Width() / unitsWide;
    for (int y = 0; y < unitsHigh; ++y)
        for (int x = 0; x < unitsWide; ++x) {
            std::string key(1, secret.GetPixelBW(y * stride, x * stride) == 'w' ? 'w' : 'b');
            for (const CBmpImage& share : shares) {
                key += '|';
                for (int a = 0; a < side; ++a)
                    for (int b = 0; b < side; ++b)
                        key += ShareBlack(share, y * side + a, x * side + b) ? '#' : '.';
            }
            ++outcomes[key][static_cast<std::size_t>(which)];
        }
}

class SharesMatchLiteral : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SharesMatchLiteral, SameDistributionAsTheLiteralLoops) {
    const auto [method, pairIndex] = GetParam();
    const NamedPair& named = kPairs[pairIndex];
    std::uint64_t seed = 1;
    for (const SecretShape& shape : kSecrets) {
        SCOPED_TRACE(::testing::Message()
                     << shape.width << "x" << shape.height << " depth " << shape.depth);
        const CBmpImage secret = RandomPicture(shape.width, shape.height, shape.depth, ++seed);
        Pair pair = named.make();
        const int n = pair.S0.GetRows();
        const int m = pair.S0.GetCols();
        const int stride =
            method == kPixelSampling
                ? static_cast<int>(std::lround(std::sqrt(LiteralSmallestSquareMultiplier(m) * m)))
                : 1;
        if (stride > shape.width || stride > shape.height)
            continue; // smaller than one sampling block: refused, tested elsewhere
        std::vector<CBmpImage> covers;
        for (int p = 0; p < n; ++p) // larger than the secret, of mixed depths
            covers.push_back(
                RandomPicture(shape.width + p, shape.height + 2, p % 2 ? 8 : 1, seed * 100 + p));
        Outcomes outcomes;
        for (int run = 0; run < kRuns; ++run) {
            const SeededRandom fastRandom(seed * 1000 + run);
            const auto shares = Split(method, secret, pair, fastRandom, covers);
            ASSERT_TRUE(shares);
            Tally(secret, *shares, stride, outcomes, 0);
            Pair literal = named.make();
            SeededRandom literalRandom(seed * 1000 + kRuns + run);
            Tally(secret,
                  LiteralShares(method, secret, literal.S0, literal.S1, literalRandom, covers),
                  stride, outcomes, 1);
        }
        std::vector<std::array<std::uint64_t, 2>> table;
        for (const auto& [key, counts] : outcomes)
            table.push_back(counts);
        EXPECT_GT(SameDistributionPValue(table), 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(AllMethods, SharesMatchLiteral, EveryMethodWith(kPairs),
                         MethodAndEntryName(kPairs));

} // namespace
} // namespace lumisplit::test
