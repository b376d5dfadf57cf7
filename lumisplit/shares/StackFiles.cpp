#include "shares/StackFiles.h"

#include "imaging/BmpBands.h"
#include "imaging/PixelRows.h"
#include "shares/RowHash.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lumisplit {

namespace {

// The bands of every layer and of the result together: what the stack holds
// besides the program itself. Small enough to stay in the cache from the read
// through the hash and the stack to the write, and the same pages serve every
// band.
constexpr std::uint64_t kBandBytes = std::uint64_t{1} << 20;
// A row whose stored bytes in some layer exceed this is stacked in pieces of
// kPieceColumns (a multiple of 64: whole bytes at every depth; at 24 bits
// such a piece is kPieceBytes).
constexpr std::uint64_t kPieceBytes = std::uint64_t{4} << 20;
constexpr std::uint64_t kPieceColumns = kPieceBytes * 8 / 24 / 64 * 64;

std::uint64_t PackedBytes(std::uint64_t columns) {
    return (columns + 7) / 8;
}

// One layer's piece of the band, as packed 1-bit rows.
struct LayerBand {
    BmpBandReader reader;
    std::vector<std::uint8_t> rows;
    std::size_t stride = 0;
    std::optional<RowHash> hash;
};

} // namespace

Result<StackedFiles> StackBmpFiles(const StackFilesRequest& request, const Progress& progress) {
    const std::vector<std::string>& names = request.layers;
    if (names.empty())
        return MakeFault(Failure::kStackNoLayers);
    std::vector<LayerBand> layers;
    for (const std::string& name : names) {
        Result<BmpBandReader> reader = BmpBandReader::Open(name);
        if (!reader)
            return std::move(reader).fault();
        layers.push_back({std::move(*reader), {}, 0, std::nullopt});
    }
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].reader.Width() == 0)
            return MakeFault(Failure::kStackLayerUnread, {std::to_string(i + 1), names[i]});
    const std::uint64_t width = layers[0].reader.Width();
    const std::uint64_t height = layers[0].reader.Height();
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const BmpBandReader& layer = layers[i].reader;
        if (layer.Width() < width || layer.Height() < height)
            return MakeFault(Failure::kStackLayerSmaller,
                             {std::to_string(i + 1), names[i], std::to_string(layer.Width()),
                              std::to_string(layer.Height()), std::to_string(width),
                              std::to_string(height)});
    }

    // Whole rows in bands of many when every layer's row is small, else one
    // row at a time in pieces.
    std::uint64_t widest = 0, tallest = 0, widestStored = 0, rowBytes = *RowStride(width, 1);
    for (const LayerBand& layer : layers) {
        widest = std::max(widest, layer.reader.Width());
        tallest = std::max(tallest, layer.reader.Height());
        widestStored = std::max(widestStored, layer.reader.FileStride());
        // Rows deeper than 1 bit pass through a copy as stored first.
        const std::uint64_t stored = layer.reader.Depth() == 1 ? 0 : layer.reader.FileStride();
        rowBytes += stored + *RowStride(layer.reader.Width(), 1);
    }
    const bool pieces = widestStored > kPieceBytes;
    const std::uint64_t pieceColumns = pieces ? kPieceColumns : widest;
    const std::uint64_t bandRows =
        pieces ? 1 : std::clamp<std::uint64_t>(kBandBytes / rowBytes, 1, tallest);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        LayerBand& layer = layers[i];
        // Whole rows at a stored row's stride: 1-bit layers are read straight in.
        layer.stride = static_cast<std::size_t>(pieces ? PackedBytes(pieceColumns)
                                                       : *RowStride(layer.reader.Width(), 1));
        layer.rows.resize(static_cast<std::size_t>(bandRows) * layer.stride);
        if (std::find(request.hashed.begin(), request.hashed.end(), i) != request.hashed.end())
            layer.hash.emplace(layer.reader.Width(), layer.reader.Height());
    }
    // Whole rows lie in the band as in the file, their padding 0. They are
    // stacked onto the first layer's band, which the first layer sets the
    // size of, once its hash has read it.
    const auto resultStride =
        static_cast<std::size_t>(pieces ? PackedBytes(pieceColumns) : *RowStride(width, 1));
    std::vector<std::uint8_t> result(pieces ? static_cast<std::size_t>(bandRows) * resultStride
                                            : 0);
    std::uint8_t* const onto = pieces ? result.data() : layers[0].rows.data();

    Result<BmpBandWriter> writer = BmpBandWriter::Open(request.output, width, height);
    if (!writer)
        return std::move(writer).fault();
    // From the top down: the order PixelHash reads rows in. The file takes
    // each band where it belongs.
    for (std::uint64_t top = tallest; top > 0;) {
        const std::uint64_t first = top > bandRows ? top - bandRows : 0;
        for (std::uint64_t x0 = 0; x0 < widest; x0 += pieceColumns) {
            for (LayerBand& layer : layers) {
                const std::uint64_t w = layer.reader.Width(), h = layer.reader.Height();
                if (first >= h || x0 >= w)
                    continue;
                const RowSpan rows{first, std::min(top, h) - first};
                const std::uint64_t columns = std::min(pieceColumns, w - x0);
                if (Outcome read =
                        layer.reader.ReadRows(rows, x0, columns, layer.rows.data(), layer.stride);
                    !read)
                    return std::move(read).fault();
                if (layer.hash)
                    for (std::uint64_t r = rows.count; r-- > 0;)
                        layer.hash->Add(layer.rows.data() + r * layer.stride,
                                        static_cast<std::size_t>(columns));
            }
            if (first >= height || x0 >= width)
                continue;
            const RowSpan rows{first, std::min(top, height) - first};
            const std::uint64_t columns = std::min(pieceColumns, width - x0);
            const auto bytes = static_cast<std::size_t>(PackedBytes(columns));
            // Bits past the last column stay 0, as in a blank picture.
            const auto lastMask = static_cast<std::uint8_t>(
                x0 + columns < width || columns % 8 == 0 ? 0xFFu : 0xFFu << (8 - columns % 8));
            for (std::uint64_t r = 0; r < rows.count; ++r) {
                // Bit 0 is black; the layers' rows combine as the request's reveal says.
                std::uint8_t* out = onto + r * resultStride;
                if (pieces)
                    std::copy_n(layers[0].rows.data() + r * layers[0].stride, bytes, out);
                for (std::size_t i = 1; i < layers.size(); ++i) {
                    CombineRow(out, layers[i].rows.data() + r * layers[i].stride, bytes,
                               request.reveal);
                }
                out[bytes - 1] &= lastMask;
                // The first layer's own padding, read with its rows, goes.
                std::fill(out + bytes, out + resultStride, std::uint8_t{0});
            }
            if (Outcome written = pieces
                                      ? writer->WriteRows(rows, x0 / 8, bytes, onto, resultStride)
                                      : writer->WriteWholeRows(rows, onto);
                !written)
                return std::move(written).fault();
        }
        top = first;
        if (progress && !progress(tallest - top, tallest)) {
            StackedFiles stopped;
            stopped.stopped = true;
            return stopped; // the writer's temporary goes with it
        }
    }
    if (Outcome finished = writer->Finish(); !finished)
        return std::move(finished).fault();
    StackedFiles stacked{width, height, std::vector<std::string>(layers.size()), false};
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].hash)
            stacked.hashes[i] = layers[i].hash->Digest();
    return stacked;
}

} // namespace lumisplit
