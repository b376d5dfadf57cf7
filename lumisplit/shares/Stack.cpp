#include "shares/Stack.h"

#include "imaging/PixelRows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumisplit {

namespace {

constexpr int kRowsPerProgress = 256;
// Pixels decoded per pass: a multiple of 8, so each pass fills whole bytes.
constexpr std::size_t kPackChunk = 1024;

// Eight black flags (0 or 1) as one byte, the first in the most significant bit.
std::uint8_t PackEight(const std::uint8_t* black) {
    if constexpr (std::endian::native == std::endian::little) {
        // The multiplication gathers bit 0 of every byte into the top byte, in order.
        std::uint64_t word;
        std::memcpy(&word, black, sizeof word);
        return static_cast<std::uint8_t>((word * 0x8040201008040201u) >> 56);
    }
    unsigned byte = 0;
    for (int k = 0; k < 8; ++k)
        byte = (byte << 1) | black[k];
    return static_cast<std::uint8_t>(byte);
}

// Columns [0, width) of stored row r of `layer` as packed 1-bit values, most
// significant bit first: 1 white, 0 black, like a 1-bit row.
void PackRow(const CBmpImage& layer, int r, int width, std::uint8_t* out) {
    const std::uint8_t* in = layer.Row(r);
    const auto columns = static_cast<std::size_t>(width);
    if (layer.biBitCount == 1) {
        std::memcpy(out, in, (columns + 7) / 8);
        return;
    }
    std::uint8_t black[kPackChunk];
    for (std::size_t c0 = 0; c0 < columns; c0 += kPackChunk) {
        const std::size_t count = std::min(kPackChunk, columns - c0);
        BlackFlags(in, layer.biBitCount, c0, count, black);
        // The last byte's bits past the row read as black (0), like a blank row.
        std::fill(black + count, black + (count + 7) / 8 * 8, std::uint8_t{1});
        for (std::size_t i = 0; i < count; i += 8)
            *out++ = static_cast<std::uint8_t>(~PackEight(black + i));
    }
}

} // namespace

Result<CBmpImage> StackLayers(const std::vector<const CBmpImage*>& layers,
                              const std::vector<std::string>& names, const Progress& progress,
                              Reveal reveal) {
    if (names.size() != layers.size())
        throw std::invalid_argument("StackLayers: names of another number of layers");
    if (layers.empty())
        return MakeFault(Failure::kStackNoLayers);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i])
            return MakeFault(Failure::kStackLayerMissing, {std::to_string(i + 1)});
        if (!layers[i]->HasPixels())
            return MakeFault(Failure::kStackLayerUnread, {std::to_string(i + 1), names[i]});
    }
    const int width = layers[0]->Width();
    const int height = layers[0]->Height();
    for (std::size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->Width() < width || layers[i]->Height() < height)
            return MakeFault(Failure::kStackLayerSmaller,
                             {std::to_string(i + 1), names[i], std::to_string(layers[i]->Width()),
                              std::to_string(layers[i]->Height()), std::to_string(width),
                              std::to_string(height)});

    Result<CBmpImage> blank = CBmpImage::Blank(height, width);
    if (!blank)
        return std::move(blank).fault();
    CBmpImage result = std::move(*blank);
    const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
    // Bits past the last column stay 0, as in a blank image.
    const auto lastMask =
        static_cast<std::uint8_t>(width % 8 == 0 ? 0xFFu : 0xFFu << (8 - width % 8));
    std::vector<std::uint8_t> packed(bytes);
    for (int r = 0; r < height; ++r) {
        // Bit 0 is black; the layers' rows combine as `reveal` says.
        std::uint8_t* out = result.Row(r);
        PackRow(*layers[0], r, width, out);
        for (std::size_t i = 1; i < layers.size(); ++i) {
            const std::uint8_t* in = layers[i]->Row(r);
            if (layers[i]->biBitCount != 1) {
                PackRow(*layers[i], r, width, packed.data());
                in = packed.data();
            }
            CombineRow(out, in, bytes, reveal);
        }
        if (bytes > 0)
            out[bytes - 1] &= lastMask;
        if (progress && ((r + 1) % kRowsPerProgress == 0 || r + 1 == height) &&
            !progress(static_cast<std::uint64_t>(r) + 1, static_cast<std::uint64_t>(height)))
            return CBmpImage(); // stopped
    }
    return result;
}

Outcome CheckStackBudget(const std::vector<BmpHeader>& layers) {
    if (layers.empty())
        return {};
    // Every size here comes from a checked header: at most 1 GiB each, 64 layers.
    std::uint64_t total = RowStride(layers[0].columns, 1).value_or(0) * layers[0].rows;
    for (const BmpHeader& layer : layers)
        total += layer.dataLength;
    if (total <= kStackBudgetBytes)
        return {};
    return MakeFault(Failure::kStackOverBudget,
                     {std::to_string(layers.size()), std::to_string(WholeMiB(total)),
                      std::to_string(WholeMiB(kStackBudgetBytes))});
}

} // namespace lumisplit
