#include "formats/MonoImage.h"

#include <algorithm>

namespace lumisplit {

QImage MonoImage(const CBmpImage& image) {
    QImage mono(image.Width(), image.Height(), QImage::Format_Mono);
    if (mono.isNull())
        return mono;
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const int height = image.Height();
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y; // BMP rows run bottom up
        uchar* out = mono.scanLine(y);
        if (image.biBitCount == 1) {
            // The same layout: bit 0 black, leftmost pixel in the highest bit.
            std::copy(image.Row(row), image.Row(row) + (image.Width() + 7) / 8, out);
            continue;
        }
        for (int x = 0; x < image.Width(); ++x)
            mono.setPixel(x, y, image.GetPixelBW(row, x) == 'w' ? 1 : 0);
    }
    return mono;
}

} // namespace lumisplit
