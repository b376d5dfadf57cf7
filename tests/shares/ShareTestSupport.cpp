/*
 * Builds the inputs and reference outputs for the share tests: BMP pictures made in memory and
 * read back through CBmpImage, basis matrix pairs for several schemes, and a per-pixel reference
 * of each splitting method in LiteralShares. The statistical part works on tallies per block.
 * LooksOf counts what each forbidden group of shares shows over white and over black secret
 * pixels, and how dark each qualified group's stack is. ExpectNothingSeen runs a chi-square
 * independence test on the forbidden tallies, and GapOf turns a stack tally into a mean difference
 * with its standard error.
 */
#include "ShareTestSupport.h"

#include "basis/ColumnEdits.h"
#include "support/BmpFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace lumisplit::test {

// Pixels are packed into rows with the most significant bit first, and MakeBmp turns the fixture
// into bytes that are parsed back, so the image goes through the same reader as a file.
CBmpImage MakePicture(int width, int height, int depth,
                      const std::function<bool(int, int)>& black) {
    BmpFixture f;
    f.bits = depth;
    f.width = width;
    f.height = height;
    if (depth != 24) {
        // Index 0 is black and every other entry is white, so any non-zero index reads as white; a
        // 2-bit picture gets 4 entries, three of them white.
        f.palette.assign(std::size_t{1} << depth, 0xFFFFFF);
        f.palette[0] = 0;
    }
    // Bytes per row before padding, rounded up: width 5 at depth 2 is 10 bits, so 2 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 7) / 8;
    // White values run from 1 up to this value, so at depth 1 white is always 1.
    const std::uint32_t maxValue = depth == 24 ? 255 : (1u << depth) - 1;
    for (int r = 0; r < height; ++r) {
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int c = 0; c < width; ++c) {
            // Any non-zero value is white; vary it to catch readers that
            // compare with the largest value only.
            const std::uint32_t value =
                black(r, c) ? 0 : 1 + static_cast<std::uint32_t>(r * 7 + c * 3) % maxValue;
            // Only the byte at c % 3 within the pixel is set: column 0 sets its first byte, column
            // 1 its second, column 2 its third.
            if (depth == 24) {
                // (v, 0, 0), (0, v, 0), (0, 0, v): one non-zero byte is enough.
                row[3 * static_cast<std::size_t>(c) + static_cast<std::size_t>(c % 3)] =
                    static_cast<std::uint8_t>(value);
                continue;
            }
            const std::size_t bit = static_cast<std::size_t>(c) * static_cast<std::size_t>(depth);
            // Example at depth 4: column 0 has bit 0 and shift 4 (high nibble), and column 1 has
            // bit 4 and shift 0 (low nibble).
            const unsigned shift = 8 - depth - static_cast<unsigned>(bit % 8);
            row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (value << shift));
        }
        f.rows.push_back(std::move(row));
    }
    CBmpImage image;
    // A failed read is reported to the running test, but the image is still returned as it stands.
    EXPECT_TRUE(image.ReadBytes(MakeBmp(f), "picture.bmp"));
    return image;
}

CBmpImage RandomPicture(int width, int height, int depth, std::uint64_t seed) {
    SeededRandom random(seed);
    // One draw per pixel in row-major order, so the same seed and size give the same picture; a
    // true bit marks black.
    std::vector<bool> black(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < black.size(); ++i)
        black[i] = random.Bit();
    // The lambda refers to black, which is valid because MakePicture calls it only during this
    // call.
    return MakePicture(width, height, depth, [&](int r, int c) {
        return black[static_cast<std::size_t>(r) * width + c];
    });
}

std::vector<CBmpImage> RandomCovers(int n, int width, int height, std::uint64_t firstSeed) {
    std::vector<CBmpImage> covers;
    for (int p = 0; p < n; ++p)
        covers.push_back(
            RandomPicture(width, height, 1, firstSeed + static_cast<std::uint64_t>(p)));
    return covers;
}

CMatrix MatrixOf(const std::vector<std::vector<int>>& rows) {
    // The column count comes from the first row, so every later row needs at least that many
    // entries; an empty list gives a 0 x 0 matrix.
    CMatrix matrix(static_cast<int>(rows.size()),
                   rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (int r = 0; r < matrix.GetRows(); ++r)
        for (int c = 0; c < matrix.GetCols(); ++c)
            matrix.SetAt(r, c, rows[r][c]);
    return matrix;
}

Pair Pair22() {
    return {MatrixOf({{0, 1}, {0, 1}}), MatrixOf({{0, 1}, {1, 0}})};
}

namespace {
// Columns from codes: row l holds bit l of the code.
CMatrix FromCodes(int n, const std::vector<int>& codes) {
    // Example: n = 2 and code 2 give the column (0, 1), because bit 0 of 2 is 0 and bit 1 is 1.
    CMatrix matrix(n, static_cast<int>(codes.size()));
    for (int c = 0; c < matrix.GetCols(); ++c)
        for (int l = 0; l < n; ++l)
            matrix.SetAt(l, c, (codes[c] >> l) & 1);
    return matrix;
}
} // namespace

Pair PairNN(int n) {
    std::vector<int> even, odd;
    // Each code goes to one side by the parity of its set bits, so each matrix gets 2^(n-1)
    // columns; for n = 2, S0 gets codes 0 and 3 and S1 gets codes 1 and 2.
    for (int code = 0; code < (1 << n); ++code)
        (std::popcount(static_cast<unsigned>(code)) % 2 == 0 ? even : odd).push_back(code);
    return {FromCodes(n, even), FromCodes(n, odd)};
}

Pair Pair2N(int n) {
    std::vector<int> black, white;
    for (int code = 0; code < (1 << n); ++code)
        if (std::popcount(static_cast<unsigned>(code)) == n / 2)
            black.push_back(code);
    // As many all-white as all-black columns hold the same weight per row as S1.
    const int ones = static_cast<int>(black.size()) * (n / 2) / n;
    white.assign(black.size() - static_cast<std::size_t>(ones), 0);
    white.insert(white.end(), static_cast<std::size_t>(ones), (1 << n) - 1);
    return {FromCodes(n, white), FromCodes(n, black)};
}

Pair PairKN22() {
    return {MatrixOf({{0, 1, 0, 1}, {0, 1, 0, 1}}), MatrixOf({{0, 1, 1, 0}, {1, 0, 0, 1}})};
}

// Returns the smallest i below m that makes m * i a perfect square, or else m itself. Examples: m
// = 2 gives 2, m = 4 gives 1, m = 8 gives 2, and m = 1 skips the loop and gives 1.
int LiteralSmallestSquareMultiplier(int m) {
    for (int i = 1; i < m; ++i) {
        // The test needs sqrt of an exact square to come out exact in double, which holds for
        // small integer products.
        const double r = std::sqrt(static_cast<double>(m) * i);
        if (r == std::floor(r))
            return i;
    }
    return m;
}

namespace {

int Root(int value) {
    // Truncates, so the result is exact only when value is a perfect square.
    return static_cast<int>(std::sqrt(static_cast<double>(value)));
}

ShareSet Blank(int n, int height, int width) {
    ShareSet shares;
    for (int i = 0; i < n; ++i)
        shares.emplace_back(height, width);
    return shares;
}

// The innocent block and the extended matrix of one secret pixel.
void FillExtended(const CBmpImage& secret, const CMatrix& S0, const CMatrix& S1,
                  const std::vector<CBmpImage>& covers, int y, int x, CMatrix& B, CMatrix& E) {
    // n and m come from S0 alone, so S1 must have the same shape. B must be n x n, E must be n x
    // (m + n), and covers must hold at least n pictures that cover position (y, x).
    const int n = S0.GetRows();
    const int m = S0.GetCols();
    const CMatrix& M = secret.GetPixelBW(y, x) == 'w' ? S0 : S1;
    // Row p of B is all ones when cover p is black here; otherwise it has a 0 only on the
    // diagonal, giving share p one white column among the n added.
    for (int p = 0; p < n; ++p)
        for (int j = 0; j < n; ++j)
            B.SetAt(p, j, covers[p].GetPixelBW(y, x) == 'b' ? 1 : (j == p ? 0 : 1));
    for (int p = 0; p < n; ++p) {
        for (int j = 0; j < m; ++j)
            E.SetAt(p, j, M.GetAt(p, j));
        for (int j = 0; j < n; ++j)
            E.SetAt(p, m + j, B.GetAt(p, j));
    }
}

} // namespace

ShareSet LiteralShares(int method, const CBmpImage& secret, CMatrix& S0, CMatrix& S1,
                       RandomSource& random, const std::vector<CBmpImage>& covers) {
    // S0 and S1 are non-const because PermuteCols shuffles the chosen matrix in place. Each
    // shuffle starts from the previous order and stays in the caller's matrices. The order of
    // random draws fixes which shares a seed produces.
    const int n = S0.GetRows();
    const int m = S0.GetCols();
    const int W = secret.Width();
    const int H = secret.Height();
    switch (method) {
    case kRandomBasisColumn: {
        ShareSet shares = Blank(n, H, W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const CMatrix& M = secret.GetPixelBW(y, x) == 'w' ? S0 : S1;
                // One column index below m per pixel, shared by all n shares, so together they
                // show one column of the basis matrix.
                const int r = static_cast<int>(random.Below(static_cast<std::uint32_t>(m)));
                for (int i = 0; i < n; ++i)
                    shares[i].SetPixelBW(y, x, M.GetAt(i, r) != 0 ? 1 : 0);
            }
        return shares;
    }
    case kPixelSampling: {
        // Block side s with s * s a multiple of m: m = 2 gives s = 2, m = 3 gives s = 3, and m = 4
        // gives s = 2.
        const int s = Root(m * LiteralSmallestSquareMultiplier(m));
        // The share size is cut to whole s x s blocks: a 7 x 5 secret with s = 2 gives 6 x 4
        // shares.
        ShareSet shares = Blank(n, H / s * s, W / s * s);
        for (int y = 0; y + s <= H; y += s)
            for (int x = 0; x + s <= W; x += s) {
                // Only the block's top-left secret pixel is read, and cell q of the block takes
                // column q % m.
                CMatrix& M = secret.GetPixelBW(y, x) == 'w' ? S0 : S1;
                PermuteCols(M, random);
                for (int p = 0; p < n; ++p)
                    for (int q = 0; q < s * s; ++q)
                        shares[p].SetPixelBW(y + q / s, x + q % s, M.GetAt(p, q % m) == 1);
            }
        return shares;
    }
    case kSquareSubpixelExpansion: {
        ShareSet shares = Blank(n, m * H, m * W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                CMatrix& M = secret.GetPixelBW(y, x) == 'w' ? S0 : S1;
                PermuteCols(M, random);
                // Each secret pixel becomes an m x m block in which every row repeats the m
                // permuted columns in order.
                for (int a = 0; a < m; ++a)
                    for (int p = 0; p < n; ++p)
                        for (int b = 0; b < m; ++b)
                            shares[p].SetPixelBW(m * y + a, m * x + b, M.GetAt(p, b) != 0 ? 1 : 0);
            }
        return shares;
    }
    case kSmallestSquareWithFiller: {
        // The smallest square with at least m cells: m = 3 gives s = 2, which leaves one cell for
        // a random filler bit.
        const int s = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m))));
        ShareSet shares = Blank(n, s * H, s * W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                CMatrix& M = secret.GetPixelBW(y, x) == 'w' ? S0 : S1;
                PermuteCols(M, random);
                for (int p = 0; p < n; ++p) {
                    for (int q = 0; q < m; ++q)
                        shares[p].SetPixelBW(s * y + q / s, s * x + q % s, M.GetAt(p, q) == 1);
                    // Filler bits are drawn for each share after its m basis cells, so the filler
                    // differs from share to share.
                    for (int q = m; q < s * s; ++q)
                        shares[p].SetPixelBW(s * y + q / s, s * x + q % s, random.Bit() ? 1 : 0);
                }
            }
        return shares;
    }
    case kSmallestSquareWithoutFiller: {
        // Same side as pixel sampling, but every secret pixel is expanded: for m = 3 the nine
        // cells hold columns 0, 1, 2 three times.
        const int s = Root(m * LiteralSmallestSquareMultiplier(m));
        ShareSet shares = Blank(n, s * H, s * W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                CMatrix& M = secret.GetPixelBW(y, x) == 'w' ? S0 : S1;
                PermuteCols(M, random);
                for (int p = 0; p < n; ++p)
                    for (int q = 0; q < s * s; ++q)
                        shares[p].SetPixelBW(s * y + q / s, s * x + q % s, M.GetAt(p, q % m) == 1);
            }
        return shares;
    }
    case kExtendedPreserveSize: {
        ShareSet shares = Blank(n, H, W);
        // E and B are reused for every pixel; FillExtended rewrites all of their entries each
        // time.
        CMatrix E(n, m + n), B(n, n);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                FillExtended(secret, S0, S1, covers, y, x, B, E);
                const int c = static_cast<int>(random.Below(static_cast<std::uint32_t>(m + n)));
                for (int p = 0; p < n; ++p)
                    shares[p].SetPixelBW(y, x, E.GetAt(p, c) == 1 ? 1 : 0);
            }
        return shares;
    }
    case kExtendedPreserveDetail: {
        const int t = m + n;
        // For n = 2 and m = 2, t = 4 is already square, so s = 2 and each extended column appears
        // once per block.
        const int s = Root(t * LiteralSmallestSquareMultiplier(t));
        ShareSet shares = Blank(n, s * H, s * W);
        CMatrix E(n, t), B(n, n);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                FillExtended(secret, S0, S1, covers, y, x, B, E);
                PermuteCols(E, random);
                for (int p = 0; p < n; ++p)
                    for (int q = 0; q < s * s; ++q)
                        shares[p].SetPixelBW(s * y + q / s, s * x + q % s, E.GetAt(p, q % t) == 1);
            }
        return shares;
    }
    }
    // A method number outside the cases above gives an empty share set.
    return {};
}

namespace {

// Regularised lower incomplete gamma P(a, x) by its series (x < a + 1).
double GammaSeries(double a, double x) {
    // Each term is the previous one times x / (a + i). The loop stops once a term falls below
    // 1e-15 of the sum, or after 100000 terms.
    double term = 1.0 / a, sum = term;
    for (int i = 1; i < 100000; ++i) {
        term *= x / (a + i);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15)
            break;
    }
    // The prefactor x^a e^-x / Gamma(a) is formed through logarithms, so large a or x do not
    // overflow.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Regularised upper incomplete gamma Q(a, x) by its continued fraction (x >= a + 1).
double GammaFraction(double a, double x) {
    const double tiny = 1e-300;
    // tiny replaces near-zero denominators so the recurrences never divide by zero; b starts at x
    // + 1 - a and grows by 2 each step.
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        // h is the running product of the ratios, and it has converged once a factor differs from
        // 1 by less than 1e-15.
        if (std::fabs(delta - 1.0) < 1e-15)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

} // namespace

double ChiSquareTail(double chi2, double df) {
    if (chi2 <= 0)
        return 1.0;
    const double a = df / 2, x = chi2 / 2;
    // The tail is Q(df/2, chi2/2). Example: chi2 = 3.84 and df = 1 give a = 0.5 and x = 1.92,
    // which is not below 1.5, so the fraction is used and gives about 0.05.
    return x < a + 1 ? 1.0 - GammaSeries(a, x) : GammaFraction(a, x);
}

double SameDistributionPValue(const std::vector<std::array<std::uint64_t, 2>>& counts) {
    double rowTotal[2] = {0, 0};
    for (const auto& cell : counts) {
        rowTotal[0] += static_cast<double>(cell[0]);
        rowTotal[1] += static_cast<double>(cell[1]);
    }
    const double total = rowTotal[0] + rowTotal[1];
    // With no counts over white or none over black there is nothing to compare, and the result
    // shows no difference.
    if (rowTotal[0] == 0 || rowTotal[1] == 0)
        return 1.0;
    std::vector<std::array<double, 2>> cells;
    std::array<double, 2> pooled{0, 0};
    for (const auto& cell : counts) {
        const double column = static_cast<double>(cell[0] + cell[1]);
        // A category is pooled when column times the smaller row total over the grand total is
        // under 5. With row totals 11 and 12, a column of 20 (9.6) stays, while columns of 1 and 2
        // (0.48, 0.96) are pooled.
        if (column * std::min(rowTotal[0], rowTotal[1]) / total < 5) {
            pooled[0] += static_cast<double>(cell[0]);
            pooled[1] += static_cast<double>(cell[1]);
        } else {
            cells.push_back({static_cast<double>(cell[0]), static_cast<double>(cell[1])});
        }
    }
    // The pooled category is kept even if its own expected count is still under 5.
    if (pooled[0] + pooled[1] > 0)
        cells.push_back(pooled);
    if (cells.size() < 2)
        return 1.0;
    double chi2 = 0;
    for (const auto& cell : cells) {
        const double column = cell[0] + cell[1];
        for (int r = 0; r < 2; ++r) {
            // Every expected count is positive: kept columns pass the threshold, the pooled one is
            // non-empty, and both row totals are non-zero.
            const double expected = column * rowTotal[r] / total;
            chi2 += (cell[r] - expected) * (cell[r] - expected) / expected;
        }
    }
    // A 2 x K table has (2 - 1)(K - 1) = K - 1 degrees of freedom.
    return ChiSquareTail(chi2, static_cast<double>(cells.size() - 1));
}

::testing::AssertionResult SameShares(const ShareSet& a, const ShareSet& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " shares against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const CBmpImage& x = a[i];
        const CBmpImage& y = b[i];
        if (x.Width() != y.Width() || x.Height() != y.Height())
            return ::testing::AssertionFailure()
                   << "share " << i << ": " << x.Width() << "x" << x.Height() << " against "
                   << y.Width() << "x" << y.Height();
        // Whole Stride bytes are compared, so padding past the last pixel must match too.
        for (int r = 0; r < x.Height(); ++r)
            if (std::memcmp(x.Row(r), y.Row(r), x.Stride()) != 0)
                return ::testing::AssertionFailure() << "share " << i << " differs in row " << r;
    }
    return ::testing::AssertionSuccess();
}

SplitLooks LooksOf(const ShareSet& shares, const CBmpImage& secret, const LookShape& shape,
                   const std::function<bool(unsigned group)>& qualified,
                   const std::vector<CBmpImage>& covers) {
    const int n = static_cast<int>(shares.size());
    const int side = shape.side;
    const int area = side * side;
    SplitLooks looks;
    // block[p] holds share p's current side x side block as '0'/'1' characters in row-major order.
    std::vector<std::string> block(static_cast<std::size_t>(n));
    for (int by = 0; by < shape.blocksHigh; ++by)
        for (int bx = 0; bx < shape.blocksWide; ++bx) {
            // The shares need at least blocksHigh * side rows and blocksWide * side columns, and
            // the secret must contain every sampled position.
            const int y = by * shape.sampling, x = bx * shape.sampling;
            const int colour = secret.GetPixelBW(y, x) == 'w' ? 0 : 1;
            for (int p = 0; p < n; ++p) {
                std::string& bits = block[static_cast<std::size_t>(p)];
                bits.clear();
                for (int a = 0; a < side; ++a)
                    for (int b = 0; b < side; ++b)
                        bits += ShareBlack(shares[static_cast<std::size_t>(p)], by * side + a,
                                           bx * side + b)
                                    ? '1'
                                    : '0';
            }
            std::string coverLook; // forbidden groups may see the covers, not the secret
            // One GetPixelBW character per cover, in cover order, taken at the same secret
            // position.
            for (const CBmpImage& cover : covers)
                coverLook += cover.GetPixelBW(y, x);
            // Bit p of group stands for share p, and the empty group 0 is skipped: for n = 3,
            // groups 1 to 7 are visited.
            for (unsigned group = 1; group < (1u << n); ++group) {
                if (qualified(group)) {
                    int black = 0;
                    // A subpixel of the stack is black when it is black in any share of the group.
                    for (int q = 0; q < area; ++q) {
                        bool any = false;
                        for (int p = 0; p < n; ++p)
                            any =
                                any ||
                                ((group >> p & 1) &&
                                 block[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)] ==
                                     '1');
                        black += any ? 1 : 0;
                    }
                    // Index 0 counts blocks, 1 sums the black subpixels and 2 sums their squares,
                    // as GapOf reads them.
                    auto& s = looks.stacks[group][static_cast<std::size_t>(colour)];
                    s[0] += 1;
                    s[1] += black;
                    s[2] += double{1} * black * black;
                    continue;
                }
                // Whole blocks when small; else each block's black count and
                // first positions.
                std::string look = coverLook;
                // Two shares with side 2 give 8 bits, which stay whole. With side 3 they give 18
                // bits, so each share shrinks to its count and first four bits, such as "5:1010",
                // which limits the number of distinct looks.
                const bool whole = area * std::popcount(group) <= 16;
                for (int p = 0; p < n; ++p) {
                    if (!(group >> p & 1))
                        continue;
                    const std::string& bits = block[static_cast<std::size_t>(p)];
                    look += whole ? bits
                                  : std::to_string(std::count(bits.begin(), bits.end(), '1')) +
                                        ":" + bits.substr(0, 4);
                    look += '|';
                }
                ++looks.forbidden[group][look][static_cast<std::size_t>(colour)];
            }
        }
    return looks;
}

void ExpectNothingSeen(const SplitLooks& looks) {
    for (const auto& [group, table] : looks.forbidden) {
        std::vector<std::array<std::uint64_t, 2>> counts;
        for (const auto& [look, count] : table)
            counts.push_back(count);
        // Each look is one category of a 2 x K table with rows for white and black.
        EXPECT_GT(SameDistributionPValue(counts), 1e-6)
            << "forbidden group " << group << " tells white from black";
    }
}

StackGap GapOf(const std::array<std::array<double, 3>, 2>& s) {
    // s[colour] holds the count, sum and sum of squares from LooksOf; each colour needs a non-zero
    // count.
    const double meanWhite = s[0][1] / s[0][0], meanBlack = s[1][1] / s[1][0];
    const double varWhite = s[0][2] / s[0][0] - meanWhite * meanWhite;
    const double varBlack = s[1][2] / s[1][0] - meanBlack * meanBlack;
    // Standard error of the difference of two independent means: sqrt(varWhite / nWhite + varBlack
    // / nBlack).
    return {meanBlack - meanWhite, std::sqrt(varWhite / s[0][0] + varBlack / s[1][0]), meanWhite,
            meanBlack};
}

} // namespace lumisplit::test
