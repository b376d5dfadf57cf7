#pragma once
// How much work this tool agrees to take on. Every limit is checked before the
// memory it guards is allocated.

#include <cstdint>

namespace lumisplit {

// The participants a scheme may have (one digit names each share file).
inline constexpr int kMinParticipants = 2;
inline constexpr int kMaxParticipants = 9;

// A basis pair: both matrices together at most 2 GiB at a byte per entry.
inline constexpr std::uint64_t kBasisPairBudgetBytes = std::uint64_t{2} << 30;

// The most subpixels (columns) per share that an n-row pair may have.
constexpr std::uint64_t SubpixelLimit(int n) {
    return kBasisPairBudgetBytes / (2 * static_cast<std::uint64_t>(n < 1 ? 1 : n));
}

// One picture's pixel buffer (stride x height): 1 GiB, enough for a 90000 x
// 90000 1-bit picture, and it stops a forged header from asking for absurd
// amounts of memory.
inline constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

// One share set: every share at most kMaxShareDimension pixels wide and high
// and at most kMaxPixelBytes of pixel data (which also keeps it within a BMP
// file's 32-bit size fields), and all n shares together at most
// kShareSetBudgetBytes of pixel data.
inline constexpr std::uint64_t kMaxShareDimension = 0x7FFFFFFF;
inline constexpr std::uint64_t kShareSetBudgetBytes = std::uint64_t{2} << 30;

// Bytes in whole MiB, rounded up, as the budget messages state them.
constexpr std::uint64_t WholeMiB(std::uint64_t bytes) {
    return (bytes + (std::uint64_t{1} << 20) - 1) >> 20;
}

// Stacking: the pixels of all layers and of the result together.
inline constexpr std::uint64_t kStackBudgetBytes = std::uint64_t{2} << 30;

// Aligning two shares: their bits, turned copies and the correlation's
// arrays (align/Align.h, AlignBytes), beside the pictures as read.
inline constexpr std::uint64_t kAlignBudgetBytes = std::uint64_t{1} << 30;

// The cover pictures of one split together (the two extended methods).
inline constexpr std::uint64_t kCoverBudgetBytes = std::uint64_t{2} << 30;
// A picture decoded for conversion to black and white: at most 2^28 pixels
// (16384 x 16384), and every copy alive while it is read (the decoder's
// image and the grey levels made of it) at most 2 GiB together, counted from
// its header before anything is decoded.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;
inline constexpr std::uint64_t kPictureDecodingBudgetBytes = std::uint64_t{2} << 30;

} // namespace lumisplit
