#pragma once
// BMP pictures read and written a band of rows at a time, so that a job's
// memory does not grow with the picture. The reader checks a file as
// CBmpImage::Read() does (the same refusals, the same failure codes) and
// hands out rows as packed 1-bit black and white; the writer lays out a
// 1-bit picture exactly as CBmpImage::Write() writes a blank-made one, through
// AtomicFile, rows in any order.

#include "base/Failure.h"
#include "imaging/AtomicFile.h"
#include "imaging/BmpHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumisplit {

// A run of rows of a picture; row 0 is the bottom, as CBmpImage keeps them.
struct RowSpan {
    std::uint64_t first = 0, count = 0;
};

class BmpBandReader {
public:
    // The file's headers checked; refused as CBmpImage::Read() refuses it.
    static Result<BmpBandReader> Open(const std::string& path);
    BmpBandReader(BmpBandReader&& other) noexcept;
    BmpBandReader& operator=(BmpBandReader&&) = delete;
    BmpBandReader(const BmpBandReader&) = delete;
    BmpBandReader& operator=(const BmpBandReader&) = delete;
    ~BmpBandReader();

    std::uint64_t Width() const { return m_header.columns; }
    std::uint64_t Height() const { return m_header.rows; }
    unsigned Depth() const { return m_header.bits; }
    // Bytes per stored row in the file.
    std::uint64_t FileStride() const { return m_header.stride; }

    // Pixels [x0, x0 + columns) of rows `rows`, each packed as a 1-bit row
    // (most significant bit leftmost, 1 white), row rows.first + i at
    // out + i * outStride. x0 is a multiple of 8 and the span lies inside the
    // picture; the bits past `columns` in the last byte are unspecified.
    // A file cut short since it was opened is refused (kBmpPixelsCutShort).
    Outcome ReadRows(RowSpan rows, std::uint64_t x0, std::uint64_t columns, std::uint8_t* out,
                     std::size_t outStride);

private:
    BmpBandReader(std::string path, int fd, const BmpHeader& header)
        : m_path(std::move(path)), m_fd(fd), m_header(header) {}
    // The refusal of a file whose pixels can no longer be read whole.
    Outcome CutShort() const;

    std::string m_path;
    int m_fd = -1;
    BmpHeader m_header;
    std::vector<std::uint8_t> m_stored; // the rows as the file holds them
    std::vector<std::uint8_t> m_flags;  // a row piece's black flags, for depths above 1 bit
};

class BmpBandWriter {
public:
    // A width x height 1-bit picture (both at least 1, its pixels within
    // kMaxPixelBytes: the caller's sizes, checked before) to be written to
    // path, its headers written; refused as CBmpImage::Write() refuses it
    // (kFileNotRegular, kBmpWriteCannotOpen, kBmpWriteFailed,
    // kBmpWritePaletteFailed), the messages naming path.
    static Result<BmpBandWriter> Open(const std::string& path, std::uint64_t width,
                                      std::uint64_t height);

    std::uint64_t Stride() const { return m_stride; }
    // Bytes [byte0, byte0 + length) of each row of `rows`, row rows.first + i
    // from data + i * dataStride. Bytes never written read as 0, the padding
    // of every row included.
    Outcome WriteRows(RowSpan rows, std::uint64_t byte0, std::size_t length,
                      const std::uint8_t* data, std::size_t dataStride);
    // Whole stored rows, Stride() apart in data, their padding included.
    Outcome WriteWholeRows(RowSpan rows, const std::uint8_t* data);
    // Synced and renamed into place; the writer is done with after it.
    Outcome Finish();

private:
    BmpBandWriter(std::string path, AtomicFile file, std::uint64_t stride, std::uint64_t rows)
        : m_path(std::move(path)), m_file(std::move(file)), m_stride(stride), m_rows(rows) {}
    Outcome Failed(Failure code);

    std::string m_path;
    AtomicFile m_file;
    std::uint64_t m_stride = 0;
    std::uint64_t m_rows = 0;
};

} // namespace lumisplit
