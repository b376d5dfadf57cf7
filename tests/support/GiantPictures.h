#pragma once
// Pictures whose headers claim far more pixels than their files hold (sparse
// files): enough for a budget to weigh, never to read.

#include "support/BmpFixture.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumisplit::test {

// A BMP file whose header claims 1 GiB of pixels, without them on disk (a
// sparse file): enough to weigh, never to read.
inline void SaveGiantHeader(const std::string& path) {
    constexpr std::uint32_t kSide = 32768; // 8 bits: 1 GiB of pixels
    BmpFixture f;
    f.width = 1;
    f.height = 1;
    f.bits = 8;
    std::vector<std::uint8_t> bytes = MakeBmp(f);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(18, kSide);
    put32(22, kSide);
    put32(34, kSide * kSide);
    const std::uint32_t offBits =
        bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (bytes[13] << 24);
    bytes.resize(offBits);
    WriteFileBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    std::filesystem::resize_file(path, std::uintmax_t{offBits} + std::uintmax_t{kSide} * kSide);
}

// A PNG file of a side x side grey picture by its header, with no pixels: the
// header chunk, then an empty data chunk (the decoder reads up to one).
inline void SavePngHeader(const std::string& path, std::uint32_t side) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    auto put32 = [&bytes](std::uint32_t value) {
        for (int i = 3; i >= 0; --i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    auto chunk = [&](const std::string& typeAndData) {
        put32(static_cast<std::uint32_t>(typeAndData.size() - 4));
        bytes += typeAndData;
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : typeAndData) {
            crc ^= static_cast<unsigned char>(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        put32(crc ^ 0xFFFFFFFFu);
    };
    std::string header = "IHDR";
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int i = 3; i >= 0; --i)
            header.push_back(static_cast<char>(side >> (8 * i)));
    header += std::string("\x08\0\0\0\0", 5); // 8-bit grey, no interlace
    chunk(header);
    chunk("IDAT");
    WriteFileBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// A width x height picture at `bits` per pixel (negative height: stored top
// down) far larger than anything a test builds in memory: a sparse file of
// black (every byte 0) with a short run of random bytes every 64 KiB, so
// that every band of rows differs. The random bytes come from the seed.
inline void SaveSparsePicture(const std::string& path, std::int32_t width, std::int32_t height,
                              int bits, std::uint32_t seed) {
    BmpFixture f;
    f.bits = bits;
    f.width = 1;
    f.height = 1;
    std::vector<std::uint8_t> bytes = MakeBmp(f);
    const std::uint32_t offBits =
        bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (bytes[13] << 24);
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t dataLength = stride * rows;
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(2, static_cast<std::uint32_t>(offBits + dataLength));
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    put32(34, static_cast<std::uint32_t>(dataLength));
    bytes.resize(offBits);
    WriteFileBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    std::filesystem::resize_file(path, offBits + dataLength);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::uint32_t state = seed * 2654435761u + 1;
    std::vector<char> run(512);
    for (std::uint64_t at = 0; at + run.size() <= dataLength; at += 64 * 1024 + 13) {
        for (char& byte : run) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<char>(state >> 24);
        }
        file.seekp(static_cast<std::streamoff>(offBits + at));
        file.write(run.data(), static_cast<std::streamsize>(run.size()));
    }
}

} // namespace lumisplit::test
