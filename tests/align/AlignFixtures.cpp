/*
 * Builds inputs for the alignment tests: a fixed secret, real share sets split with a seeded
 * random source, and shares laid as if found on a larger scan. Found maps each output pixel back
 * to a share point by floor division by the module, so one loop yields both shift and enlargement.
 * Points the share does not reach are filled with noise that depends only on seed and place.
 * Enlarged is Found without a shift, and Picture turns a grid back into a BMP for the aligner.
 */
#include "align/AlignFixtures.h"

#include "shares/ShareTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace lumisplit::test {

namespace {

bool NoiseAt(std::uint64_t seed, int x, int y) {
    // A point's colour from its place alone, so that enlarged noise keeps
    // the module grid.
    std::uint64_t h = seed * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(x) << 32) ^
                      static_cast<std::uint32_t>(y);
    // The xor-shifts and multiplies spread high input bits into the low ones, because only bit 0
    // decides the colour.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return (h & 1) != 0;
}

// Rounds toward minus infinity, unlike C++ division. Floor(-1, 3) gives -(1 + 2) / 3 = -1 where -1
// / 3 gives 0, so pixels just left of or above the share fall outside it and not on point 0.
int Floor(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

CBmpImage AlignSecret(int width, int height) {
    return MakePicture(width, height, 1, [&](int row, int column) {
        // The picture's rows count from the bottom, so y is turned round.
        const int y = height - 1 - row; // from the top
        // Bars take rows 4 to 7 of every 16, over the first 18 columns of every 24; the block
        // fills the lower right quarter.
        const bool bar = y % 16 >= 4 && y % 16 < 8 && column % 24 < 18;
        const bool block = column > width / 2 && y > height / 2;
        return bar || block;
    });
}

ShareSet SplitForAlign(int method, int participants, const CBmpImage& secret, std::uint64_t seed) {
    Pair pair = participants == 2 ? Pair22() : PairNN(participants);
    SeededRandom random(seed);
    Result<ShareSet> shares = Split(method, secret, pair, random);
    // A failed split fails the calling test with the split's own text and gives an empty set.
    EXPECT_TRUE(shares) << shares.fault().Text();
    return shares ? std::move(*shares) : ShareSet();
}

align::BitGrid Found(const CBmpImage& share, int dx, int dy, int module, std::uint64_t seed) {
    const align::BitGrid points = align::GridOf(share);
    align::BitGrid found(share.Width() * module, share.Height() * module);
    for (int y = 0; y < found.Height(); ++y)
        for (int x = 0; x < found.Width(); ++x) {
            // With module 3 and dx 0, output columns 0 to 2 read share column 0 and 3 to 5 read
            // column 1.
            const int sx = Floor(x + dx, module);
            const int sy = Floor(y + dy, module);
            const bool inside = sx >= 0 && sy >= 0 && sx < points.Width() && sy < points.Height();
            if (inside ? points.Black(sx, sy) : NoiseAt(seed, sx, sy))
                found.SetBlack(x, y);
        }
    return found;
}

align::BitGrid Enlarged(const CBmpImage& share, int module) {
    return Found(share, 0, 0, module, 0);
}

align::BitGrid Noise(int width, int height, std::uint64_t seed) {
    align::BitGrid noise(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (NoiseAt(seed, x, y))
                noise.SetBlack(x, y);
    return noise;
}

CBmpImage Picture(const align::BitGrid& grid) {
    Result<CBmpImage> picture = align::PictureOf(grid);
    EXPECT_TRUE(picture);
    return std::move(*picture);
}

} // namespace lumisplit::test
