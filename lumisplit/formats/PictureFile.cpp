#include "formats/PictureFile.h"

#include "base/Limits.h"
#include "formats/DecodeWarnings.h"
#include "formats/Intact.h"
#include "halftone/Linear.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRgba64>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

namespace lumisplit {

namespace {

constexpr int kMax16 = 65535;

// Linear light of every 16-bit encoded value.
const std::vector<float>& LinearOf16() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kMax16 + 1);
        for (int v = 0; v <= kMax16; ++v)
            t[v] = static_cast<float>(DecodeSrgb(static_cast<double>(v) / kMax16));
        return t;
    }();
    return table;
}

std::uint8_t LevelOf16(unsigned value) {
    return static_cast<std::uint8_t>((value * 255 + kMax16 / 2) / kMax16);
}

// One pixel laid over white, then reduced to its luminance.
std::uint8_t GreyOf(QRgba64 pixel) {
    const unsigned alpha = pixel.alpha();
    const auto overWhite = [alpha](unsigned channel) {
        return (channel * alpha + kMax16 * (kMax16 - alpha) + kMax16 / 2) / kMax16;
    };
    const unsigned red = overWhite(pixel.red()), green = overWhite(pixel.green()),
                   blue = overWhite(pixel.blue());
    if (red == green && green == blue)
        return LevelOf16(red);
    const std::vector<float>& linear = LinearOf16();
    return LevelOfLinear(0.2126f * linear[red] + 0.7152f * linear[green] + 0.0722f * linear[blue]);
}

// The grey levels of row `y` of `image` into `out` (image.width() of them).
// One row at a time, so that no second copy of a large picture is ever made.
// False when the row's conversion finds no memory.
bool GreyRow(const QImage& image, const std::vector<std::uint8_t>& palette, int y,
             std::uint8_t* out) {
    const int width = image.width();
    if (!palette.empty()) {
        // Indices past the colour table are black, as Qt converts them.
        const uchar* in = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = in[x] < palette.size() ? palette[in[x]] : 0;
        return true;
    }
    if (image.format() == QImage::Format_Grayscale8) {
        const uchar* in = image.constScanLine(y);
        std::copy(in, in + width, out);
        return true;
    }
    if (image.format() == QImage::Format_Grayscale16) {
        const auto* in = reinterpret_cast<const quint16*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = LevelOf16(in[x]);
        return true;
    }
    QImage row(image.constScanLine(y), width, 1, image.bytesPerLine(), image.format());
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        row.setColorTable(image.colorTable());
    const QImage wide = row.convertToFormat(QImage::Format_RGBA64);
    if (wide.isNull())
        return false;
    const auto* in = reinterpret_cast<const QRgba64*>(wide.constScanLine(0));
    for (int x = 0; x < width; ++x)
        out[x] = GreyOf(in[x]);
    return true;
}

// `image` as stored, turned into `grey` (already of the upright size) as
// `turn` says: mirrored and flipped first, then a quarter turn clockwise,
// the order in which Qt composes its transformations. False when memory ran out.
bool FillUpright(const QImage& image, QImageIOHandler::Transformations turn, GreyImage& grey) {
    const int width = image.width(), height = image.height();
    const bool mirror = turn & QImageIOHandler::TransformationMirror;
    const bool flip = turn & QImageIOHandler::TransformationFlip;
    const bool quarter = turn & QImageIOHandler::TransformationRotate90;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    // A palette's grey levels once, rather than every pixel's colour.
    std::vector<std::uint8_t> palette;
    if (image.format() == QImage::Format_Indexed8)
        for (const QRgb colour : image.colorTable())
            palette.push_back(GreyOf(QRgba64::fromArgb32(colour)));
    for (int y = 0; y < height; ++y) {
        if (!GreyRow(image, palette, y, row.data()))
            return false;
        if (mirror)
            std::reverse(row.begin(), row.end());
        const int line = flip ? height - 1 - y : y;
        if (!quarter) {
            std::copy(row.begin(), row.end(), grey.Row(line));
            continue;
        }
        // A stored row becomes a column, the top row the rightmost.
        const int column = height - 1 - line;
        for (int x = 0; x < width; ++x)
            grey.Row(x)[column] = row[static_cast<std::size_t>(x)];
    }
    return true;
}

bool WithinBudget(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
               kMaxPicturePixels;
}

// Bytes a pixel of the decoder's image takes. When the header does not tell
// its form, GIF and WebP decode to 32-bit colour; other decoders may go to 16
// bits a channel.
std::uint64_t DecodedBytesPerPixel(QImage::Format form, const QByteArray& format) {
    if (form != QImage::Format_Invalid)
        return (QImage::toPixelFormat(form).bitsPerPixel() + 7) / 8;
    return format == "gif" || format == "webp" ? 4 : 8;
}

// The widest form Qt decodes to (32-bit float channels).
constexpr std::uint64_t kWidestBytesPerPixel = 16;

// The pixel form the decoder says it will make. Qt's JPEG plugin answers an
// uninitialised value for a header it could not read, so the answer is taken
// as a number and checked before it is used as a form.
QImage::Format ImageFormatOf(QImageReader& reader) {
    const QImage::Format said = reader.imageFormat();
    int number = 0;
    static_assert(sizeof number == sizeof said);
    std::memcpy(&number, &said, sizeof number);
    return number > QImage::Format_Invalid && number < QImage::NImageFormats
               ? static_cast<QImage::Format>(number)
               : QImage::Format_Invalid;
}

// Opens path by its bytes: a Linux file name need not be UTF-8, and a
// QString made of one names another file. False with errno set.
bool OpenByName(QFile& file, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
}

// Where a picture comes from: a file, or bytes already in memory.
struct Source {
    std::string name;
    const QByteArray* bytes = nullptr;

    // A fresh device at the start of the picture; null with `error` set
    // when the file cannot be opened.
    std::unique_ptr<QIODevice> Open(QString& error) const {
        if (!bytes) {
            auto file = std::make_unique<QFile>();
            if (!OpenByName(*file, name)) {
                error = QString::fromLocal8Bit(std::strerror(errno));
                return nullptr;
            }
            return file;
        }
        auto device = std::make_unique<QBuffer>(const_cast<QByteArray*>(bytes));
        if (!device->open(QIODevice::ReadOnly)) {
            error = device->errorString();
            return nullptr;
        }
        return device;
    }
};

// Words that say the data stopped, rather than that it is garbled.
bool SaysCutShort(const QString& words) {
    static const QStringList kSigns = {"premature end", "read error",  "unexpected end",
                                       "truncated",     "end of file", "ends early"};
    for (const QString& sign : kSigns)
        if (words.contains(sign, Qt::CaseInsensitive))
            return true;
    return false;
}

bool SaysNoMemory(const QString& words) {
    return words.contains("out of memory", Qt::CaseInsensitive);
}

// Whether an image of the size and form a header states could be had now:
// a decoder that gives up without a word after its header was read has most
// likely been refused the memory for its image.
bool CouldHold(const QSize& size, QImage::Format form) {
    if (!size.isValid())
        return true;
    const QImage probe(size, form == QImage::Format_Invalid ? QImage::Format_ARGB32 : form);
    return !probe.isNull();
}

bool SaysOverAllocationLimit(const QString& words) {
    return words.contains("allocation limit", Qt::CaseInsensitive);
}

// Our refusal of a broken picture, with the words of whoever found it.
Fault Refuse(const std::string& name, Breakage how, const QString& words, bool decoderSaid) {
    std::string detail;
    if (!words.isEmpty())
        detail = (decoderSaid ? "; the decoder says: " : "; ") + words.left(400).toStdString();
    return MakeFault(how == Breakage::kCutShort ? Failure::kPictureCutShort
                                                : Failure::kPictureCorrupt,
                     {name, detail});
}

// What a decoder said when it gave up, classified by its own words.
Fault RefuseDecoded(const std::string& name, const QString& words) {
    return Refuse(name, SaysCutShort(words) ? Breakage::kCutShort : Breakage::kDamaged, words,
                  true);
}

Fault OverBudget(const std::string& name, std::uint64_t width, std::uint64_t height,
                 std::uint64_t bytes) {
    return MakeFault(Failure::kPictureOverBudget,
                     {name, std::to_string(width), std::to_string(height),
                      std::to_string(WholeMiB(bytes)),
                      std::to_string(WholeMiB(kPictureDecodingBudgetBytes))});
}

Fault NoMemory(const std::string& name, std::int64_t width, std::int64_t height) {
    return MakeFault(Failure::kPictureNoMemory,
                     {name, std::to_string(width), std::to_string(height)});
}

Result<GreyImage> ReadGrey(const Source& source) {
    const std::string& name = source.name;
    // Every decoder remark from here on is ours to word, none reaches stderr.
    DecodeWarnings said;
    QString error;
    const std::unique_ptr<QIODevice> device = source.Open(error);
    if (!device)
        return MakeFault(Failure::kPictureCannotOpen, {name, error.toStdString()});
    // Each check reads the picture from its start on a device of its own.
    const auto findBreakage = [&](const QByteArray& format) -> std::optional<Broken> {
        QString unused;
        const std::unique_ptr<QIODevice> again = source.Open(unused);
        return again ? FindBreakage(*again, format) : std::nullopt;
    };
    QImageReader reader(device.get());
    // Turned upright row by row into the grey levels below, never as a copy.
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        // A known format whose header the decoder could not even get through.
        QString unused;
        const std::unique_ptr<QIODevice> again = source.Open(unused);
        const QByteArray format = again ? FormatOfSignature(again->peek(16)) : QByteArray();
        if (format.isEmpty())
            return MakeFault(Failure::kPictureUnsupported, {name, kReadableFormats});
        if (const std::optional<Broken> broken = findBreakage(format))
            return Refuse(name, broken->how, broken->words, false);
        return RefuseDecoded(name, said.All());
    }
    const QByteArray format = reader.format();
    const QSize stored = reader.size();
    if (stored.isValid() && !WithinBudget(stored.width(), stored.height()))
        return MakeFault(Failure::kPictureTooLarge,
                         {name, std::to_string(stored.width()), std::to_string(stored.height())});
    const QImageIOHandler::Transformations turn = reader.transformation();
    const QImage::Format form = ImageFormatOf(reader);
    // The decoder's image and our grey levels live together.
    std::uint64_t greyBytes = kMaxPicturePixels;
    if (stored.isValid()) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(stored.width()) *
                                     static_cast<std::uint64_t>(stored.height());
        greyBytes = pixels;
        const std::uint64_t bytes = pixels * DecodedBytesPerPixel(form, format) + greyBytes;
        if (bytes > kPictureDecodingBudgetBytes)
            return OverBudget(name, static_cast<std::uint64_t>(stored.width()),
                              static_cast<std::uint64_t>(stored.height()), bytes);
    }
    if (const std::optional<Broken> broken = findBreakage(format))
        return Refuse(name, broken->how, broken->words, false);
    // A decoder that allocates more than its header let us see stops here.
    reader.setAllocationLimit(static_cast<int>((kPictureDecodingBudgetBytes - greyBytes) >> 20));
    QImage image;
    if (!reader.read(&image)) {
        const QString words = said.All();
        if (SaysNoMemory(words) || !CouldHold(stored, form))
            return NoMemory(name, stored.width(), stored.height());
        if (SaysOverAllocationLimit(words) && stored.isValid())
            return OverBudget(name, static_cast<std::uint64_t>(stored.width()),
                              static_cast<std::uint64_t>(stored.height()),
                              greyBytes * (kWidestBytesPerPixel + 1));
        return RefuseDecoded(name, words);
    }
    if (image.isNull())
        return NoMemory(name, stored.width(), stored.height());
    if (const QString damage = said.Damage(); !damage.isEmpty())
        return RefuseDecoded(name, damage);
    if (!WithinBudget(image.width(), image.height()))
        return MakeFault(Failure::kPictureTooLarge,
                         {name, std::to_string(image.width()), std::to_string(image.height())});
    const bool quarter = turn & QImageIOHandler::TransformationRotate90;
    GreyImage grey{
        quarter ? image.height() : image.width(), quarter ? image.width() : image.height(), {}};
    try {
        grey.levels.resize(static_cast<std::size_t>(image.width()) *
                           static_cast<std::size_t>(image.height()));
    } catch (const std::bad_alloc&) {
        return NoMemory(name, image.width(), image.height());
    }
    if (!FillUpright(image, turn, grey))
        return NoMemory(name, image.width(), image.height());
    return grey;
}

} // namespace

std::optional<PictureSize> ReadPictureSize(const std::string& path) {
    DecodeWarnings quiet;
    QFile file;
    if (!OpenByName(file, path))
        return std::nullopt;
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    // Upright, as ReadGreyPicture hands it over.
    const bool quarter = reader.transformation() & QImageIOHandler::TransformationRotate90;
    return PictureSize{static_cast<std::uint64_t>(quarter ? size.height() : size.width()),
                       static_cast<std::uint64_t>(quarter ? size.width() : size.height())};
}

Result<GreyImage> ReadGreyPicture(const std::string& path) {
    return ReadGrey(Source{path, nullptr});
}

Result<GreyImage> ReadGreyPictureBytes(std::span<const std::uint8_t> bytes,
                                       const std::string& name) {
    const QByteArray held = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    return ReadGrey(Source{name, &held});
}

} // namespace lumisplit
