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

// Whether the shares of n participants made by method with m subpixels are
// larger than the secret: only then is m a pixel expansion.
bool EnlargesShares(Method method, std::uint64_t m, int n);

// "Scheme: (2,3)-threshold, random basis column": the status bar's lasting part.
QString SchemeLine(const SchemeRequest& request);

// The size of each share the request would make of a picture of that size
// ("Shares of this picture: 480 x 640 pixels each"), or that it is known only
// once the optimal matrices are built; nothing for a request the core refuses
// (Encrypt says why).
std::optional<QString> PlannedSizeLine(const SchemeRequest& request, QSize picture);

// The figures of a share set written with m subpixels: "Pixel expansion
// m = 216, contrast 1/6 (classic); shares 120 x 90 pixels". Short: the
// status bar shows it beside the scheme line.
QString WrittenFiguresLine(const SchemeRequest& request, std::uint64_t m, Fraction contrast,
                           QSize share);

} // namespace lumisplit
