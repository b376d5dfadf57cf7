/*
 * Draws text as a QR code picture through libqrencode. The request's text, pixels per module and
 * correction are checked first. The text is then appended in byte mode, behind a UTF-8 ECI header
 * when it holds any byte above 0x7F, and encoded at the smallest version that fits. Each module
 * becomes a square of modulePixels pixels inside a light quiet border. The unique_ptr deleters
 * free libqrencode's input and code on every return.
 */
#include "secrets/QrPicture.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <qrencode.h>

namespace lumisplit {

namespace {

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct InputFree {
    void operator()(QRinput* input) const { QRinput_free(input); }
};

// The Extended Channel Interpretation that names UTF-8.
constexpr unsigned kUtf8Eci = 26;

QRecLevel LevelOf(QrCorrection correction) {
    switch (correction) {
    case QrCorrection::kL:
        return QR_ECLEVEL_L;
    case QrCorrection::kM:
        return QR_ECLEVEL_M;
    case QrCorrection::kQ:
        return QR_ECLEVEL_Q;
    case QrCorrection::kH:
        return QR_ECLEVEL_H;
    }
    // Reached only for a value outside the four enumerators.
    return QR_ECLEVEL_M;
}

// What the largest code (version 40) holds as bytes at each correction.
int ByteCapacity(QrCorrection correction) {
    switch (correction) {
    case QrCorrection::kL:
        return 2953;
    case QrCorrection::kM:
        return 2331;
    case QrCorrection::kQ:
        return 1663;
    case QrCorrection::kH:
        return 1273;
    }
    // Zero for a value outside the four enumerators.
    return 0;
}

} // namespace

// Case does not matter: "q" gives kQ, while "", "QQ" or "X" give nothing.
std::optional<QrCorrection> QrCorrectionFromToken(std::string_view token) {
    if (token.size() != 1)
        return std::nullopt;
    switch (std::toupper(static_cast<unsigned char>(token[0]))) {
    case 'L':
        return QrCorrection::kL;
    case 'M':
        return QrCorrection::kM;
    case 'Q':
        return QrCorrection::kQ;
    case 'H':
        return QrCorrection::kH;
    default:
        return std::nullopt;
    }
}

char QrCorrectionLetter(QrCorrection correction) {
    // Indexes the letters by the enumerator's value, so kL to kH must be 0 to 3 in that order.
    return "LMQH"[static_cast<int>(correction)];
}

Result<CBmpImage> MakeQrPicture(const QrRequest& request) {
    if (request.text.empty())
        return MakeFault(Failure::kQrEmpty, {});
    if (request.modulePixels < 1 || request.modulePixels > kMaxQrModulePixels)
        return MakeFault(Failure::kQrModulePixels, {std::to_string(request.modulePixels),
                                                    std::to_string(kMaxQrModulePixels)});
    // Byte mode for every character: the text is whatever was typed, and a
    // reader hands back the same bytes. Text beyond ASCII says it is UTF-8
    // (ECI 26), or readers guess another encoding and show other letters.
    const std::unique_ptr<QRinput, InputFree> input(QRinput_new2(0, LevelOf(request.correction)));
    // QRinput_new2 was given version 0, which lets libqrencode choose the smallest version that
    // holds the text; a null input is reported with errno's message.
    if (!input)
        return MakeFault(Failure::kQrCannotEncode, {std::strerror(errno)});
    // Any byte of 0x80 or above, as every byte of a multibyte UTF-8 character is, brings in the
    // ECI header.
    const bool ascii = std::all_of(request.text.begin(), request.text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if ((!ascii && QRinput_appendECIheader(input.get(), kUtf8Eci) != 0) ||
        QRinput_append(input.get(), QR_MODE_8, static_cast<int>(request.text.size()),
                       reinterpret_cast<const unsigned char*>(request.text.data())) != 0)
        return MakeFault(Failure::kQrCannotEncode, {std::strerror(errno)});
    const std::unique_ptr<QRcode, QrFree> code(QRcode_encodeInput(input.get()));
    if (!code) {
        // ERANGE or EINVAL from the encoder is reported as text too long, with its length, the
        // correction letter and that level's version-40 byte capacity; any other errno as a
        // failure to encode.
        if (errno == ERANGE || errno == EINVAL)
            return MakeFault(Failure::kQrTooLong,
                             {std::to_string(request.text.size()),
                              std::string(1, QrCorrectionLetter(request.correction)),
                              std::to_string(ByteCapacity(request.correction))});
        return MakeFault(Failure::kQrCannotEncode, {std::strerror(errno)});
    }
    // A 21-module code with a quiet border of 4 modules would span 29 modules, and at 4 pixels per
    // module a side of 116 pixels.
    const int modules = code->width + 2 * kQrQuietModules;
    const int side = modules * request.modulePixels;
    Result<CBmpImage> blank = CBmpImage::Blank(side, side);
    if (!blank)
        return std::move(blank).fault();
    CBmpImage& picture = *blank;
    for (int y = 0; y < side; ++y) {
        // The first kQrQuietModules * modulePixels pixel rows give a negative row, so they stay
        // light; the same holds for columns and for the far border.
        const int row = y / request.modulePixels - kQrQuietModules;
        for (int x = 0; x < side; ++x) {
            const int column = x / request.modulePixels - kQrQuietModules;
            const bool inside =
                row >= 0 && row < code->width && column >= 0 && column < code->width;
            // Bit 0 of each of libqrencode's bytes says whether the module is dark.
            const bool dark =
                inside && (code->data[static_cast<std::size_t>(row) * code->width + column] & 1);
            picture.SetPixelBW(side - 1 - y, x, dark ? 1 : 0); // stored bottom row first
        }
    }
    return std::move(*blank);
}

} // namespace lumisplit
