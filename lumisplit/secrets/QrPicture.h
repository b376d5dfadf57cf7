#pragma once
// A QR code as a secret picture: black modules on white, each a square of
// whole pixels, with the quiet zone a reader needs around it.

#include "base/Failure.h"
#include "imaging/BmpImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumisplit {

// How much of the code may be lost and still read: about 7, 15, 25, 30 %.
enum class QrCorrection { kL, kM, kQ, kH };

// "L", "M", "Q" or "H" (any case).
std::optional<QrCorrection> QrCorrectionFromToken(std::string_view token);
char QrCorrectionLetter(QrCorrection correction);

// White modules on every side, as readers expect.
inline constexpr int kQrQuietModules = 4;
// Pixels per QR module: enough for a code larger than any sheet.
inline constexpr int kMaxQrModulePixels = 64;

struct QrRequest {
    std::string text; // bytes, UTF-8 as given
    QrCorrection correction = QrCorrection::kM;
    int modulePixels = 1;
};

// The smallest QR code that holds the text at that correction. Refuses an
// empty text, a text past the largest code's capacity, and a module size
// outside 1 to kMaxQrModulePixels.
Result<CBmpImage> MakeQrPicture(const QrRequest& request);

} // namespace lumisplit
