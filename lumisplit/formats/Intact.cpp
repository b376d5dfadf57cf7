/*
 * Judges whether a picture file was cut short or damaged. FormatOfSignature names the format from
 * its first bytes, and FindBreakage sends the device to that format's check. Each check reads only
 * the structure it needs: the stated length for WebP, the first directory for TIFF, the header
 * segments for JPEG, the pixel area or run-length codes for BMP, and every frame's rows for GIF.
 * It answers a Broken with words for the message, or nothing when it finds no fault or cannot
 * judge.
 */
#include "formats/Intact.h"

#include "base/Limits.h"

#include <cstdint>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace lumisplit {

namespace {

// Little-endian read of four bytes at `at`. Each byte is cast to uint8_t first, so a char with the
// top bit set does not sign-extend into the higher bits; the caller must keep at + 3 inside b.
std::uint32_t Le32(const QByteArray& b, int at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t Le16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Reads `bytes` bytes at `at` in either order: big-endian takes them first to last, little-endian
// last to first. For example, the pair 00 2A gives 42 big-endian.
std::uint64_t Unsigned(const QByteArray& b, int at, int bytes, bool bigEndian) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int index = bigEndian ? at + i : at + bytes - 1 - i;
        value = value << 8 | static_cast<std::uint8_t>(b[index]);
    }
    return value;
}

Broken CutShort(const QString& words) {
    return {Breakage::kCutShort, words};
}

// giflib reads through the device.
int ReadGif(GifFileType* gif, GifByteType* bytes, int count) {
    const qint64 got =
        static_cast<QIODevice*>(gif->UserData)->read(reinterpret_cast<char*>(bytes), count);
    return got < 0 ? 0 : static_cast<int>(got);
}

// Lets unique_ptr close the file through DGifCloseFile; the error code it reports is ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Every frame's codes decoded into one row buffer, up to the trailer: a read
// past the end means the file was cut, any other refusal that it is garbled.
std::optional<Broken> FindGifBreakage(QIODevice& device) {
    const auto broken = [](int error, const QString& where) {
        const bool cut = error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_EOF_TOO_SOON;
        const char* said = GifErrorString(error);
        return Broken{cut ? Breakage::kCutShort : Breakage::kDamaged,
                      where + ": " + QString::fromLatin1(said ? said : "unknown error")};
    };
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&device, ReadGif, &error));
    // A failed open carries giflib's error; when the device is already at its end, the open ran
    // out of data, so it is reported as cut short.
    if (!gif) {
        // giflib tells a short colour table only as a missing screen descriptor.
        if (device.atEnd())
            error = D_GIF_ERR_READ_FAILED;
        return broken(error, "the header");
    }
    std::vector<GifPixelType> row;
    // frame is one more than the images met so far, so messages before any image speak of "frame
    // 0".
    for (int frame = 1;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return broken(gif->Error, QString("after frame %1").arg(frame - 1));
        if (record == TERMINATE_RECORD_TYPE)
            return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return broken(gif->Error, QString("an extension after frame %1").arg(frame - 1));
            // Each extension's sub-blocks are read until giflib returns a null block, so a cut
            // inside an extension is caught too.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return broken(gif->Error,
                                  QString("an extension after frame %1").arg(frame - 1));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            return broken(D_GIF_ERR_WRONG_RECORD, QString("after frame %1").arg(frame - 1));
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return broken(gif->Error, QString("frame %1").arg(frame));
        const GifImageDesc& desc = gif->Image;
        // A frame with no area, or with more than kMaxPicturePixels, is called damaged before the
        // row buffer is sized from its width; the product is taken in 64 bits so it cannot
        // overflow.
        if (desc.Width <= 0 || desc.Height <= 0 ||
            static_cast<std::uint64_t>(desc.Width) * static_cast<std::uint64_t>(desc.Height) >
                kMaxPicturePixels)
            return Broken{Breakage::kDamaged, QString("frame %1 claims %2 x %3 pixels")
                                                  .arg(frame)
                                                  .arg(desc.Width)
                                                  .arg(desc.Height)};
        row.resize(static_cast<std::size_t>(desc.Width));
        // Reading every row forces the LZW codes to be decoded, so a cut or garbled stream is
        // named by the row where it fails, e.g. "frame 2, row 37 of 100".
        for (int y = 0; y < desc.Height; ++y)
            if (DGifGetLine(gif.get(), row.data(), desc.Width) == GIF_ERROR)
                return broken(
                    gif->Error,
                    QString("frame %1, row %2 of %3").arg(frame).arg(y + 1).arg(desc.Height));
        // Only the rows matter here; giflib would otherwise keep every frame's descriptor.
        ++frame;
    }
}

// The pixel rows, or the run-length codes up to their end-of-picture mark,
// must lie inside the file.
std::optional<Broken> FindBmpBreakage(QIODevice& device) {
    const qint64 size = device.size();
    const QByteArray head = device.read(54);
    // 26 bytes reach the short header's fields; the longer header needs 34 for its compression
    // field.
    if (head.size() < 26)
        return CutShort("the headers");
    const std::uint32_t offBits = Le32(head, 10), infoSize = Le32(head, 14);
    std::uint64_t width = 0, height = 0, bits = 0, compression = 0;
    // A 12-byte info header holds 16-bit width, height and bit count and has no compression field,
    // so compression stays 0.
    if (infoSize == 12) {
        width = Le16(head, 18);
        height = Le16(head, 20);
        bits = Le16(head, 24);
    } else {
        if (head.size() < 34)
            return CutShort("the headers");
        const auto signedHeight = static_cast<std::int32_t>(Le32(head, 22));
        // A negative width counts as 0, and a negative height, which marks rows stored top down,
        // is taken by its size.
        width = static_cast<std::int32_t>(Le32(head, 18)) < 0 ? 0 : Le32(head, 18);
        height = signedHeight < 0 ? 0 - static_cast<std::int64_t>(signedHeight)
                                  : static_cast<std::uint64_t>(signedHeight);
        bits = Le16(head, 28);
        compression = Le32(head, 30);
    }
    // These compression values store rows of a fixed stride, so where the pixel area ends follows
    // from the header alone.
    if (compression == 0 || compression == 3 || compression == 6) {
        // Each row is padded to four bytes: width 10 at 1 bit gives (10 + 31) / 32 * 4 = 4 bytes,
        // so 100 rows need 400 bytes after offBits.
        const std::uint64_t stride = (width * bits + 31) / 32 * 4;
        const std::uint64_t end = std::uint64_t{offBits} + stride * height;
        if (end > static_cast<std::uint64_t>(size))
            return CutShort(QString("%1 bytes of pixel rows, %2 in the file")
                                .arg(end - offBits)
                                .arg(size > offBits ? size - offBits : 0));
        return std::nullopt;
    }
    // Other compressions are not judged here.
    if (compression != 1 && compression != 2)
        return std::nullopt;
    // Run-length codes: pairs (count, value), or (0, escape): 0 ends a row,
    // 1 the picture, 2 moves by two bytes, more is a literal run.
    if (!device.seek(offBits))
        return CutShort("the run-length codes");
    const QByteArray codes = device.readAll();
    // Walks the codes from offBits to the end mark; running out of codes without meeting it means
    // the file was cut.
    for (qsizetype at = 0; at + 1 < codes.size();) {
        const auto count = static_cast<std::uint8_t>(codes[at]);
        const auto value = static_cast<std::uint8_t>(codes[at + 1]);
        at += 2;
        if (count != 0 || value == 0)
            continue;
        if (value == 1)
            return std::nullopt;
        if (value == 2) {
            at += 2;
            continue;
        }
        // A literal run of `value` pixels takes value bytes for compression 1, or half that
        // rounded up for compression 2, then a pad byte to an even count: 5 pixels under
        // compression 2 take 3 bytes plus 1.
        const qsizetype literal = compression == 1 ? value : (value + 1) / 2;
        at += literal + (literal & 1);
    }
    return CutShort("the run-length codes stop before their end mark");
}

// A RIFF file states its own length.
std::optional<Broken> FindWebpBreakage(QIODevice& device) {
    const qint64 size = device.size();
    const QByteArray head = device.read(12);
    if (head.size() < 12)
        return CutShort("the header");
    // The RIFF length at byte 4 leaves out the 8 bytes of the tag and the length itself, so a
    // stated 1000 needs a file of 1008 bytes; a longer file is accepted.
    const std::uint64_t stated = std::uint64_t{Le32(head, 4)} + 8;
    if (stated > static_cast<std::uint64_t>(size))
        return CutShort(QString("%1 of its %2 bytes are there").arg(size).arg(stated));
    return std::nullopt;
}

// The first directory, which says where everything else is, must lie inside
// the file: writers put it last, so a cut file loses it.
std::optional<Broken> FindTiffBreakage(QIODevice& device) {
    const qint64 size = device.size();
    const QByteArray head = device.read(16);
    if (head.size() < 8)
        return CutShort("the header");
    // 'M' in the first byte marks big-endian order. Version 43 in bytes 2 and 3 marks the form
    // with 8-byte offsets, read at byte 8 instead of 4.
    const bool bigEndian = head[0] == 'M';
    const bool big = Unsigned(head, 2, 2, bigEndian) == 43;
    if (big && head.size() < 16)
        return CutShort("the header");
    const std::uint64_t directory =
        big ? Unsigned(head, 8, 8, bigEndian) : Unsigned(head, 4, 4, bigEndian);
    if (directory < 8)
        return Broken{Breakage::kDamaged, "its first directory lies inside its header"};
    // The directory's first two bytes, its entry count, must fit. head holds at least 8 bytes
    // here, so size - 2 cannot wrap.
    if (directory > static_cast<std::uint64_t>(size) - 2)
        return CutShort(
            QString("its directory at byte %1 lies past its end at %2").arg(directory).arg(size));
    return std::nullopt;
}

// The segments ahead of the compressed data (tables, frame header) must lie
// inside the file: libjpeg, reaching the end among them, only says that a
// marker is missing. What follows the scan's start it checks itself.
std::optional<Broken> FindJpegBreakage(QIODevice& device) {
    // Only the first MiB is read. Headers that run beyond it with no scan start met get no
    // verdict, while a shorter file that ends among them was cut.
    const QByteArray bytes = device.read(1 << 20);
    // The walk starts after the two-byte start-of-image marker.
    qsizetype at = 2;
    while (true) {
        if (at + 2 > bytes.size())
            return bytes.size() < (1 << 20) ? std::optional(CutShort("inside its headers"))
                                            : std::nullopt;
        if (static_cast<std::uint8_t>(bytes[at]) != 0xFF)
            return std::nullopt; // not ours to judge: the decoder says what is wrong
        const auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // The scan start (0xDA) or the end of the image (0xD9) ends the walk; from there the
        // decoder does its own checking.
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // When a marker's length bytes are missing, the walk jumps to the end, where the first
        // test decides between cut and no verdict.
        if (at + 4 > bytes.size()) {
            at = bytes.size();
            continue;
        }
        // The 16-bit big-endian length counts itself but not the marker: at 2 with FF E0 00 10,
        // the walk moves to 2 + 2 + 16 = 20.
        at += 2 + (static_cast<std::uint8_t>(bytes[at + 2]) << 8 |
                   static_cast<std::uint8_t>(bytes[at + 3]));
    }
}

} // namespace

// Names the format from its first bytes. head must hold at least 12 bytes for WebP to be
// recognised, and an unknown start gives an empty array.
QByteArray FormatOfSignature(const QByteArray& head) {
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
        head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4)))
        return "tiff";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith("BM"))
        return "bmp";
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    return {};
}

// Other spellings of the same formats share a check; a format with no check here, PNG among them,
// gets no verdict.
std::optional<Broken> FindBreakage(QIODevice& device, const QByteArray& format) {
    if (format == "gif")
        return FindGifBreakage(device);
    if (format == "bmp" || format == "dib")
        return FindBmpBreakage(device);
    if (format == "webp")
        return FindWebpBreakage(device);
    if (format == "jpeg" || format == "jpg")
        return FindJpegBreakage(device);
    if (format == "tiff" || format == "tif")
        return FindTiffBreakage(device);
    return std::nullopt;
}

} // namespace lumisplit
