// Columns drawn from pattern counts: exactly uniform over the m columns of a
// side, so each pattern turns up in proportion to its count (chi-square,
// failing below p = 1e-6; fixed seeds keep it deterministic), whether the
// counts take the bit-plane form, a table or the runs of columns.

#include "shares/ColumnDraw.h"

#include "ShareTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace lumisplit::test {
namespace {

constexpr double kStrict = 1e-6;

// P-value that observed[i] follow the weights.
double Fit(const std::vector<std::uint64_t>& observed, const std::vector<double>& weights) {
    double total = 0, weightTotal = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        total += static_cast<double>(observed[i]);
        weightTotal += weights[i];
    }
    double chi2 = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double expected = total * weights[i] / weightTotal;
        chi2 += (static_cast<double>(observed[i]) - expected) *
                (static_cast<double>(observed[i]) - expected) / expected;
    }
    return ChiSquareTail(chi2, static_cast<double>(observed.size() - 1));
}

TEST(BoundedDrawTest, UniformBelowEveryKindOfBound) {
    // Powers of two, small and large odd bounds, and bounds beyond 32 bits
    // (their draws counted in 16 equal ranges).
    const SeededRandom random(1);
    for (const std::uint64_t bound : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3},
                                      std::uint64_t{8}, std::uint64_t{360}, std::uint64_t{4099},
                                      (std::uint64_t{1} << 33) + 3, (std::uint64_t{3} << 62) + 1}) {
        SCOPED_TRACE(bound);
        ChaChaStream stream = random.Stream(bound);
        BoundedDraw draw(bound);
        const std::uint64_t buckets = std::min<std::uint64_t>(bound, 16);
        std::vector<std::uint64_t> counts(buckets);
        for (int i = 0; i < 40000; ++i) {
            const std::uint64_t value = draw.Next(stream);
            ASSERT_LT(value, bound);
            __extension__ using Wide = unsigned __int128;
            ++counts[static_cast<std::size_t>(static_cast<Wide>(value) * buckets / bound)];
        }
        if (buckets > 1) {
            EXPECT_GT(Fit(counts, std::vector<double>(buckets, 1.0)), kStrict);
        }
    }
}

struct CountsCase {
    const char* name;
    PatternCounts counts;
};

const CountsCase kCounts[] = {
    // The (2,2) pair: the bit-plane form.
    {"bitplanes", {2, 4, {{0, 2}, {3, 2}}, {{1, 2}, {2, 2}}}},
    // Uneven counts: a table of 6 columns after dividing by 2.
    {"table", {2, 12, {{0, 2}, {1, 4}, {3, 6}}, {{1, 6}, {2, 6}}}},
    // Over 2^32 columns, the smallest run a single one: the runs of columns.
    {"runs",
     {3,
      (std::uint64_t{1} << 40) + 1,
      {{0, std::uint64_t{1} << 39}, {5, (std::uint64_t{1} << 39) + 1}},
      {{1, 1}, {6, std::uint64_t{1} << 40}}}},
    // Past 2^56 columns, where 2^8 times m no longer fits 64 bits (as an
    // optimal pair kept as counts only may be): the runs of columns still.
    {"runsPastTheTables",
     {2,
      (std::uint64_t{1} << 60) + 1,
      {{0, std::uint64_t{1} << 59}, {1, 1}, {3, std::uint64_t{1} << 59}},
      {{1, (std::uint64_t{1} << 59) + 1}, {2, std::uint64_t{1} << 59}}}},
};

class CountsDrawTest : public ::testing::TestWithParam<CountsCase> {};

TEST_P(CountsDrawTest, PatternsTurnUpInProportionToTheirCounts) {
    const PatternCounts& counts = GetParam().counts;
    for (const bool black : {false, true}) {
        SCOPED_TRACE(black ? "black" : "white");
        const CBmpImage secret = MakePicture(256, 256, 1, [black](int, int) { return black; });
        const auto shares = MakeShares(
            {.method = kRandomBasisColumn, .secret = secret, .basis = counts}, SeededRandom(2));
        ASSERT_TRUE(shares);
        const std::vector<PatternCount>& side = black ? counts.black : counts.white;
        std::map<unsigned, std::size_t> index;
        std::vector<double> weights;
        for (const PatternCount& entry : side) {
            index[entry.pattern] = weights.size();
            weights.push_back(static_cast<double>(entry.count));
        }
        std::vector<std::uint64_t> observed(side.size());
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                unsigned pattern = 0;
                for (int p = 0; p < counts.n; ++p)
                    pattern |= (ShareBlack((*shares)[static_cast<std::size_t>(p)], y, x) ? 1u : 0u)
                               << p;
                const auto found = index.find(pattern);
                ASSERT_NE(found, index.end()) << "pattern " << pattern;
                ++observed[found->second];
            }
        EXPECT_GT(Fit(observed, weights), kStrict);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CountsDrawTest, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumisplit::test
