// Share sizes, block layouts and pixel rules of the seven methods, with the
// examples worked out for each of them.

#include "ShareTestSupport.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <set>

namespace lumisplit::test {
namespace {

// Each listed multiplier is the smallest factor that makes m times it a perfect square. For
// example, 12 × 3 = 36; 360 = 2^3·3^2·5 needs 2·5 = 10 to reach 3600 = 60^2; and 20160 =
// 2^6·3^2·5·7 needs 35. The table also pins m = 0 to 0.
TEST(SmallestSquareMultiplierTest, KnownValuesAndTheDefinitionUpTo3000) {
    struct Case {
        int m, multiplier;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 1}, Case{8, 2}, Case{12, 3},
                          Case{16, 1}, Case{360, 10}, Case{20160, 35}})
        EXPECT_EQ(SmallestSquareMultiplier(c.m), c.multiplier) << "m = " << c.m;
    // Every m from 1 to 3000 is checked against LiteralSmallestSquareMultiplier. ASSERT stops at
    // the first mismatch instead of reporting thousands.
    for (int m = 1; m <= 3000; ++m)
        ASSERT_EQ(SmallestSquareMultiplier(m), LiteralSmallestSquareMultiplier(m)) << "m = " << m;
}

// The argument is a zero-based participant index, so index 8 names the ninth participant's file.
TEST(ShareNameTest, OneDigitPerParticipant) {
    EXPECT_EQ(ShareName(0), "capa1.bmp");
    EXPECT_EQ(ShareName(8), "capa9.bmp");
}

// One row of the size table: a method, the pair to split with, the secret's size and the size
// every share must have.
struct SizeCase {
    const char* what;
    int method;
    // A function rather than a Pair, so each run builds its own pair when the case starts.
    Pair (*pair)();
    int width, height;           // the secret
    int shareWidth, shareHeight; // every share
};

// These wrappers fix the argument, because the table's pair field takes a function with no
// parameters.
Pair Nn3() {
    return PairNN(3);
}
Pair Nn4() {
    return PairNN(4);
}
Pair TwoN3() {
    return Pair2N(3);
}

// The table's numbers trace as follows. Random column and preserve size keep the secret's size.
// Sampling cuts the secret to whole blocks: 10 x 7 with 4 x 4 blocks gives 8 x 4. Square expansion
// uses a side equal to m, so 5 x 3 at m = 4 gives 20 x 12. With filler, the side is the smallest
// square not below m: m = 8 gives 3. Without filler, the side is the root of m times its square
// multiplier: m = 8 gives 4 and m = 3 gives 3. Preserve detail: t = 7 needs multiplier 7, giving
// side 7 and 70 x 49.
const SizeCase kSizes[] = {
    {"random column keeps the size", kRandomBasisColumn, Pair22, 10, 7, 10, 7},
    {"sampling (2,2) drops the odd last row", kPixelSampling, Pair22, 10, 7, 10, 6},
    {"sampling m = 8: 4 x 4 blocks", kPixelSampling, Nn4, 10, 7, 8, 4},
    {"sampling, multiples of s keep the size", kPixelSampling, Nn4, 12, 8, 12, 8},
    {"square (2,2) 3 x 2", kSquareSubpixelExpansion, Pair22, 3, 2, 6, 4},
    {"square m = 4: 4 x 4 blocks", kSquareSubpixelExpansion, PairKN22, 5, 3, 20, 12},
    {"square m = 3, one pixel", kSquareSubpixelExpansion, TwoN3, 1, 1, 3, 3},
    {"filler (2,2)", kSmallestSquareWithFiller, Pair22, 10, 7, 20, 14},
    {"filler m = 3: side 2", kSmallestSquareWithFiller, TwoN3, 10, 7, 20, 14},
    {"filler m = 8: side 3", kSmallestSquareWithFiller, Nn4, 10, 7, 30, 21},
    {"no filler (2,2)", kSmallestSquareWithoutFiller, Pair22, 10, 7, 20, 14},
    {"no filler m = 3: side 3", kSmallestSquareWithoutFiller, TwoN3, 10, 7, 30, 21},
    {"no filler m = 8: side 4", kSmallestSquareWithoutFiller, Nn4, 10, 7, 40, 28},
    {"preserve size", kExtendedPreserveSize, Pair22, 10, 7, 10, 7},
    {"preserve detail t = 4: side 2", kExtendedPreserveDetail, Pair22, 10, 7, 20, 14},
    {"preserve detail t = 7: side 7", kExtendedPreserveDetail, Nn3, 10, 7, 70, 49},
};

class ShareSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Every method must yield one 1-bit share per participant, at the table's size.
TEST_P(ShareSizeTest, OneBitSharesNamedInParticipantOrder) {
    const SizeCase& c = GetParam();
    Pair pair = c.pair();
    // The participant count is the row count of S0, so it also fixes how many covers and shares
    // there are.
    const int n = pair.S0.GetRows();
    const CBmpImage secret = RandomPicture(c.width, c.height, 1, 3);
    const std::vector<CBmpImage> covers = RandomCovers(n, c.width, c.height, 10);
    // A fixed seed keeps every run of a case identical.
    SeededRandom random(1);
    const auto shares = Split(c.method, secret, pair, random, covers);
    // This stops the case before a failed result is dereferenced below.
    ASSERT_TRUE(shares);
    ASSERT_EQ(shares->size(), static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
        const CBmpImage& share = (*shares)[static_cast<std::size_t>(p)];
        EXPECT_EQ(share.biBitCount, 1);
        EXPECT_EQ(share.Width(), c.shareWidth);
        EXPECT_EQ(share.Height(), c.shareHeight);
    }
}

// Cases are named by index, because the `what` texts hold spaces and punctuation that gtest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(Methods, ShareSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Pixel rows of one block of a share, '#' black and '.' white.
std::vector<std::string> Block(const CBmpImage& share, int side, int by, int bx) {
    std::vector<std::string> rows;
    // Block (by, bx) spans rows by·side to by·side + side − 1. For example, side 2 and block (1,
    // 2) read rows 2–3 and columns 4–5.
    for (int a = 0; a < side; ++a) {
        std::string row;
        for (int b = 0; b < side; ++b)
            row += ShareBlack(share, by * side + a, bx * side + b) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The secret is read through GetPixelBW, so 1-bit and 24-bit secrets must give the same rule:
// equal share pixels over white, different over black.
TEST(RandomBasisColumnTest, TwoTwoSharesAgreeOnWhiteAndDifferOnBlack) {
    // Widths around the 64 pixels of a word, at 1 bit and at 24.
    for (const int width : {4, 63, 64, 65, 130})
        for (const int depth : {1, 24}) {
            const CBmpImage secret = RandomPicture(width, 3, depth, 5);
            Pair pair = Pair22();
            SeededRandom random(1);
            const auto shares = Split(kRandomBasisColumn, secret, pair, random);
            ASSERT_TRUE(shares);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool same =
                        ShareBlack((*shares)[0], y, x) == ShareBlack((*shares)[1], y, x);
                    // ASSERT ends the whole loop at the first wrong pixel, naming the width and
                    // depth that failed.
                    ASSERT_EQ(same, secret.GetPixelBW(y, x) == 'w')
                        << width << " wide, depth " << depth << ": " << y << "," << x;
                }
        }
}

// For three participants, the number of black pixels across the three shares at a point is even
// over white (0 or 2) and odd over black (1 or 3).
TEST(RandomBasisColumnTest, NnThreeBlackCountParityFollowsTheSecret) {
    const CBmpImage secret = RandomPicture(9, 5, 24, 6);
    Pair pair = PairNN(3);
    SeededRandom random(2);
    const auto shares = Split(kRandomBasisColumn, secret, pair, random);
    ASSERT_TRUE(shares);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            int black = 0;
            for (const CBmpImage& share : *shares)
                black += ShareBlack(share, y, x) ? 1 : 0;
            EXPECT_EQ(black % 2, secret.GetPixelBW(y, x) == 'w' ? 0 : 1) << y << "," << x;
        }
}

TEST(PixelSamplingTest, OnlyEachBlocksFirstPixelIsRead) {
    // First pixel of every 2 x 2 block white, all the rest (and the unsampled
    // last row) black: every block uses S0, whose (2,2) rows are equal.
    const CBmpImage secret = MakePicture(10, 7, 1, [](int r, int c) { return r % 2 || c % 2; });
    Pair pair = Pair22();
    SeededRandom random(3);
    const auto shares = Split(kPixelSampling, secret, pair, random);
    ASSERT_TRUE(shares);
    // Only rows 0–5 are compared, since the (2,2) sampling share of a 7-row secret is 6 rows tall.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(ShareBlack((*shares)[0], y, x), ShareBlack((*shares)[1], y, x));
}

TEST(PixelSamplingTest, BlocksRepeatTheRowOfSubpixels) {
    // m = 2: the two subpixels in the first row and again in the second; m = 8:
    // positions 0 to 7 in the first two rows and again in the last two.
    struct Case {
        Pair (*pair)();
        int side;
    };
    for (const Case& c : {Case{Pair22, 2}, Case{Nn4, 4}}) {
        Pair pair = c.pair();
        // The secret is an exact 3 x 2 grid of blocks, so no row or column is dropped.
        const CBmpImage secret = RandomPicture(3 * c.side, 2 * c.side, 1, 7);
        SeededRandom random(4);
        const auto shares = Split(kPixelSampling, secret, pair, random);
        ASSERT_TRUE(shares);
        // The row of subpixels holds m positions, read from the column count of S0.
        const int m = pair.S0.GetCols();
        for (const CBmpImage& share : *shares)
            for (int by = 0; by < 2; ++by)
                for (int bx = 0; bx < 3; ++bx) {
                    const auto rows = Block(share, c.side, by, bx);
                    std::string flat;
                    for (const auto& row : rows)
                        flat += row;
                    // The block is flattened row by row. With m = 2 in a 2 x 2 block, positions
                    // 0–1 must equal 2–3. With m = 8 in a 4 x 4 block, positions 0–7 must equal
                    // 8–15.
                    EXPECT_EQ(flat.substr(0, m), flat.substr(m, m));
                }
    }
}

// With (2,2), each secret pixel becomes a 2 x 2 block whose rows are identical and hold one black
// and one white.
TEST(SquareSubpixelExpansionTest, TwoTwoBlocksAreStripesEqualOnWhiteComplementaryOnBlack) {
    const CBmpImage secret = RandomPicture(3, 2, 1, 8);
    Pair pair = Pair22();
    SeededRandom random(5);
    const auto shares = Split(kSquareSubpixelExpansion, secret, pair, random);
    ASSERT_TRUE(shares);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto first = Block((*shares)[0], 2, y, x);
            const auto second = Block((*shares)[1], 2, y, x);
            for (const auto& block : {first, second}) {
                EXPECT_EQ(block[0], block[1]); // vertical stripes
                EXPECT_TRUE(block[0] == "#." || block[0] == ".#") << block[0];
            }
            // The two shares' stripes match over white and differ over black.
            EXPECT_EQ(first[0] == second[0], secret.GetPixelBW(y, x) == 'w');
        }
}

// Two-of-three on a single pixel gives each share a 3 x 3 block of three identical rows, each with
// exactly one black subpixel.
TEST(SquareSubpixelExpansionTest, OnePixelTwoOfThreeGivesOneBlackStripePerShare) {
    const CBmpImage secret = RandomPicture(1, 1, 1, 9);
    Pair pair = Pair2N(3);
    SeededRandom random(6);
    const auto shares = Split(kSquareSubpixelExpansion, secret, pair, random);
    ASSERT_TRUE(shares);
    for (const CBmpImage& share : *shares) {
        const auto block = Block(share, 3, 0, 0);
        EXPECT_EQ(block[0], block[1]);
        EXPECT_EQ(block[1], block[2]);
        EXPECT_EQ(std::count(block[0].begin(), block[0].end(), '#'), 1);
    }
}

TEST(SmallestSquareTest, FillerRowIsFreshBitsWithoutFillerRepeatsTheFirstRow) {
    // A white secret, (2,2): the first block row is the permuted row of S0,
    // the same in both shares; with filler the second row is fresh bits, drawn
    // apart for each share; without, it repeats the first.
    const CBmpImage white = MakePicture(16, 16, 1, [](int, int) { return false; });
    Pair pair = Pair22();
    SeededRandom random(1);
    // Both splits draw from the same generator, so the second continues the first's stream instead
    // of repeating it.
    const auto filled = Split(kSmallestSquareWithFiller, white, pair, random);
    const auto repeated = Split(kSmallestSquareWithoutFiller, white, pair, random);
    ASSERT_TRUE(filled && repeated);
    // This collects the second block row of each filled share, one set per share.
    std::set<std::string> fillerRows[2];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const auto first = Block((*filled)[0], 2, y, x);
            const auto second = Block((*filled)[1], 2, y, x);
            // Over a white secret, the first rows match across shares and hold one black subpixel.
            EXPECT_EQ(first[0], second[0]);
            EXPECT_TRUE(first[0] == "#." || first[0] == ".#") << first[0];
            fillerRows[0].insert(first[1]);
            fillerRows[1].insert(second[1]);
            for (const CBmpImage& share : *repeated) {
                const auto rows = Block(share, 2, y, x);
                EXPECT_EQ(rows[0], rows[1]);
                EXPECT_TRUE(rows[0] == "#." || rows[0] == ".#") << rows[0];
            }
        }
    // Across 256 blocks, every 2-pixel pattern must appear in each share's filler row, which shows
    // those rows are not fixed.
    const std::set<std::string> everyRow{"..", ".#", "#.", "##"};
    EXPECT_EQ(fillerRows[0], everyRow);
    EXPECT_EQ(fillerRows[1], everyRow);
}

TEST(SmallestSquareTest, SquareSubpixelCountsDrawNoFillerAndMatchTheMethodWithout) {
    // m = 4 and m = 9 fill their square exactly: both methods give one layout.
    const Pair nine{MatrixOf({{0, 0, 0, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1, 1}}),
                    MatrixOf({{0, 0, 0, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 0, 0, 0}})};
    // Four and nine subpixels fill 2 x 2 and 3 x 3 exactly, so with-filler and without-filler have
    // the same side.
    for (const Pair& original : {PairKN22(), nine}) {
        const CBmpImage secret = RandomPicture(6, 3, 1, 11);
        // Separate copies of the pair and two generators with the same seed start both splits from
        // the same state, so their shares can be compared pixel for pixel.
        Pair a = original, b = original;
        SeededRandom ra(7), rb(7);
        const auto withFiller = Split(kSmallestSquareWithFiller, secret, a, ra);
        const auto without = Split(kSmallestSquareWithoutFiller, secret, b, rb);
        ASSERT_TRUE(withFiller && without);
        EXPECT_TRUE(SameShares(*withFiller, *without));
    }
}

// With three subpixels, the with-filler square is 2 x 2: positions 0–2 hold the row and position 3
// is filler. The without-filler square is 3 x 3.
TEST(SmallestSquareTest, ThreeSubpixelsFillerInTheLastPositionEqualRowsWithout) {
    // (2,3), m = 3: every row of S0 and S1 holds one black subpixel.
    const CBmpImage secret = RandomPicture(8, 6, 1, 12);
    Pair a = Pair2N(3), b = Pair2N(3);
    SeededRandom random(8);
    const auto withFiller = Split(kSmallestSquareWithFiller, secret, a, random);
    const auto without = Split(kSmallestSquareWithoutFiller, secret, b, random);
    ASSERT_TRUE(withFiller && without);
    for (int p = 0; p < 3; ++p) {
        std::set<char> filler;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const auto block = Block((*withFiller)[p], 2, y, x);
                // The first row plus the first pixel of the second row are the three row
                // subpixels, exactly one of them black.
                const std::string columns = block[0] + block[1].substr(0, 1);
                EXPECT_EQ(std::count(columns.begin(), columns.end(), '#'), 1);
                // The fourth pixel is filler, and over 48 blocks it must take both colours in each
                // share.
                filler.insert(block[1][1]);
                const auto rows = Block((*without)[p], 3, y, x);
                EXPECT_EQ(rows[0], rows[1]);
                EXPECT_EQ(rows[1], rows[2]);
            }
        EXPECT_EQ(filler, (std::set<char>{'#', '.'})) << "share " << p + 1;
    }
}

// One expected outcome: the secret's and both covers' colours, and the exact set of two-share
// patterns that may appear.
struct InnocentCase {
    const char* what;
    bool secretBlack, cover1White, cover2White;
    std::set<std::string> shares; // share 1 and 2: '#' black, '.' white
};

class ExtendedPreserveSizeTest : public ::testing::TestWithParam<InnocentCase> {};

TEST_P(ExtendedPreserveSizeTest, EveryColumnOfTheExtendedMatrixShowsUp) {
    // (2,2): S0 has the columns (0,0) and (1,1), S1 (0,1) and (1,0); innocent
    // column j is black for every participant but j, who shows their cover.
    const InnocentCase& c = GetParam();
    constexpr int kSide = 16;
    const CBmpImage secret = MakePicture(kSide, kSide, 1, [&](int, int) { return c.secretBlack; });
    std::vector<CBmpImage> covers;
    // The covers come at depths 8 and 24, and cover 2 is one pixel wider than the secret. The
    // split must still succeed and read their colours.
    covers.push_back(MakePicture(kSide, kSide, 8, [&](int, int) { return !c.cover1White; }));
    covers.push_back(MakePicture(kSide + 1, kSide, 24, [&](int, int) { return !c.cover2White; }));
    Pair pair = Pair22();
    SeededRandom random(3);
    const auto shares = Split(kExtendedPreserveSize, secret, pair, random, covers);
    ASSERT_TRUE(shares);
    // Each pixel contributes its pattern across both shares, for example "#." for share 1 black
    // and share 2 white.
    std::set<std::string> seen;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::string got;
            for (const CBmpImage& share : *shares)
                got += ShareBlack(share, y, x) ? '#' : '.';
            seen.insert(got);
        }
    // Set equality requires every listed pattern to appear somewhere and no other to appear.
    EXPECT_EQ(seen, c.shares);
}

// A worked trace of the first case: a white secret uses S0, giving ".." and "##". Innocent column
// 1 shows cover 1 white for participant 1, giving ".#", and column 2 gives "#.". With a black
// secret, S1 gives ".#" and "#.". A black cover 2 turns innocent column 2 into "##".
INSTANTIATE_TEST_SUITE_P(
    Columns, ExtendedPreserveSizeTest,
    ::testing::Values(
        InnocentCase{"white secret, white covers", false, true, true, {"..", "##", ".#", "#."}},
        InnocentCase{"black secret, white covers", true, true, true, {".#", "#."}},
        InnocentCase{"black secret, cover 2 black", true, true, false, {".#", "#.", "##"}},
        InnocentCase{"black secret, black covers", true, false, false, {".#", "#.", "##"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ExtendedPreserveSizeTest, TheNinthParticipantShowsTheirCoverInTheirInnocentColumn) {
    // (9,9) over black: the basis columns have odd weight; innocent column j
    // is black for all but participant j + 1, whose cover is white only for
    // participant 9. So all black but share 9 comes from that column alone.
    const CBmpImage secret = MakePicture(512, 64, 1, [](int, int) { return true; });
    std::vector<CBmpImage> covers;
    for (int p = 0; p < 9; ++p)
        covers.push_back(MakePicture(512, 64, 1, [p](int, int) { return p != 8; }));
    Pair pair = PairNN(9);
    SeededRandom random(4);
    const auto shares = Split(kExtendedPreserveSize, secret, pair, random, covers);
    ASSERT_TRUE(shares);
    int ninthWhite = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 512; ++x) {
            // Bit p is set when share p + 1 is black at this pixel.
            unsigned pattern = 0;
            for (int p = 0; p < 9; ++p)
                pattern |= (ShareBlack((*shares)[static_cast<std::size_t>(p)], y, x) ? 1u : 0u)
                           << p;
            // 0xFF sets bits 0–7 only: shares 1 to 8 black, share 9 white. Its count of eight is
            // the one even pattern allowed.
            if (pattern == 0xFFu)
                ++ninthWhite;
            else
                ASSERT_EQ(std::popcount(pattern) % 2, 1) << y << "," << x;
        }
    // Among 32768 pixels, at least one must have drawn participant 9's innocent column.
    EXPECT_GT(ninthWhite, 0);
}

TEST(ExtendedPreserveDetailTest, WhiteSubpixelsAreIZeroTimesTheZerosOfTheExtendedRow) {
    // Every row of S0 and S1 of (2,2) and of (3,3) holds exactly m/2 zeros; the
    // innocent part adds one zero where the participant's cover is white.
    struct Case {
        Pair (*pair)();
        int side, multiplier;
    };
    // With (2,2), the block is 2 x 2: four subpixels, one per extended column, multiplier 1. With
    // three participants, the block is 7 x 7: each of seven extended columns appears seven times.
    for (const Case& c : {Case{Pair22, 2, 1}, Case{Nn3, 7, 7}}) {
        Pair pair = c.pair();
        const int n = pair.S0.GetRows();
        const int m = pair.S0.GetCols();
        const CBmpImage secret = RandomPicture(6, 5, 1, 13);
        const std::vector<CBmpImage> covers = RandomCovers(n, 6, 5, 20);
        SeededRandom random(9);
        const auto shares = Split(kExtendedPreserveDetail, secret, pair, random, covers);
        ASSERT_TRUE(shares);
        for (int p = 0; p < n; ++p)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x) {
                    const auto rows = Block((*shares)[p], c.side, y, x);
                    int white = 0;
                    for (const auto& row : rows)
                        white += static_cast<int>(std::count(row.begin(), row.end(), '.'));
                    // For (2,2) with m = 2, a white cover gives 1 + 1 = 2 zeros, so 2 of the 4
                    // block pixels are white. A black cover gives 1. For the second case, the
                    // count is multiplied by 7.
                    const int zeros = m / 2 + (covers[p].GetPixelBW(y, x) == 'w' ? 1 : 0);
                    EXPECT_EQ(white, c.multiplier * zeros) << p << " " << y << "," << x;
                }
    }
}

} // namespace
} // namespace lumisplit::test
