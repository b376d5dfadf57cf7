#pragma once
// What the main window's status bar says of the scheme: the one chosen, with
// its n and k and the method; the size of the shares it would make of the
// picture shown; and, once a set is written, its figures. The pixel expansion
// m is named so only for the methods that enlarge the shares: the others take
// one basis column per pixel, and m is then just how many columns there are.

#include "basis/Fraction.h"
#include "basis/SchemeRequest.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace lumisplit {

// "Scheme: (2,3)-threshold, random basis column", then the size of each
// share the request would make of a picture of that size ("; shares 480 x
// 640 pixels each"), when a picture is shown and the size is known before the
// basis is built.
QString PlannedLine(const SchemeRequest& request, std::optional<QSize> picture);

// The figures of a share set written with m subpixels: "pixel expansion
// m = 216, contrast 1/6 (classic construction); shares 120 x 90 pixels each".
QString WrittenFiguresLine(const SchemeRequest& request, std::uint64_t m, Fraction contrast,
                           QSize share);

// What the status bar says of an encryption that ended without shares.
QString EncryptionCancelledLine();
QString EncryptionFailedLine();

} // namespace lumisplit
