/*
 * Builds threshold masks from rank permutations and applies them. MaskFromRanks turns each rank's
 * linear-light threshold into a stored level, so MaskInto compares raw levels without decoding any
 * pixel. BayerMask and BlueNoiseMask each build their mask once, on the first call, and return
 * that same mask afterwards.
 */
#include "halftone/Masks.h"

#include "halftone/Linear.h"

#include <algorithm>

namespace lumisplit {

ThresholdMask MaskFromRanks(const std::vector<int>& ranks, int size) {
    const std::array<float, 256>& linear = LinearOfLevels();
    const double cells = static_cast<double>(size) * size;
    ThresholdMask mask{size, std::vector<std::uint8_t>(ranks.size())};
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        // In the 8 x 8 Bayer mask, rank 0 gives 0.5 / 64 ≈ 0.0078 and cut 22, so levels 0 to 21
        // are black there. Rank 63 gives about 0.992 and cut 255.
        const float threshold = static_cast<float>((ranks[i] + 0.5) / cells);
        // The first level at least as light as the threshold; 255 is always white.
        mask.cuts[i] = static_cast<std::uint8_t>(
            std::lower_bound(linear.begin(), linear.end(), threshold) - linear.begin());
    }
    return mask;
}

const ThresholdMask& BayerMask() {
    static const ThresholdMask mask = [] {
        constexpr int kSize = 8, kBits = 3;
        std::vector<int> ranks(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Interleave the bits of x ^ y and y, most significant last.
                int rank = 0;
                for (int bit = 0; bit < kBits; ++bit) {
                    // Bit 0 is shifted in first and so ends highest. The top-left 2 x 2 block
                    // therefore gets ranks 0 and 32 in its first row (x = 0, 1) and 48 and 16 in
                    // its second (y = 1).
                    rank = (rank << 1) | (((x ^ y) >> bit) & 1);
                    rank = (rank << 1) | ((y >> bit) & 1);
                }
                ranks[y * kSize + x] = rank;
            }
        return MaskFromRanks(ranks, kSize);
    }();
    return mask;
}

const ThresholdMask& BlueNoiseMask() {
    static const ThresholdMask mask = [] {
        constexpr int kSize = 64;
        return MaskFromRanks(VoidAndClusterRanks(kSize), kSize);
    }();
    return mask;
}

void MaskInto(const GreyImage& picture, const ThresholdMask& mask, BwImage& out) {
    const int size = mask.size;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.Row(y);
        std::uint8_t* black = out.Row(y);
        const std::uint8_t* cuts = mask.cuts.data() + static_cast<std::size_t>(y % size) * size;
        // A whole mask row at a time, which the compiler turns into vector compares.
        for (int x0 = 0; x0 < picture.width; x0 += size) {
            // The last tile of a row may be partial: a width of 100 with size 8 ends with a tile
            // of 4 cells.
            const int count = std::min(size, picture.width - x0);
            for (int i = 0; i < count; ++i)
                black[x0 + i] = in[x0 + i] < cuts[i];
        }
    }
}

} // namespace lumisplit
