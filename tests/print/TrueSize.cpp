/*
 * Each page is checked against the share at the same index. Every share pixel is sampled at its
 * module's centre, lone black modules have their width measured, and the picture's black dots are
 * totalled against the share's; the first page's scale bar is then measured. Discrepancies pile up
 * as lines rather than stopping at the first.
 */
#include "print/TrueSize.h"

#include <cmath>
#include <sstream>

namespace lumisplit::test {

namespace {

// Share pixel (row from the top, column).
bool Black(const CBmpImage& share, int row, int column) {
    // Row 0 from the top reads stored row Height() - 1, so the image's own rows count from the
    // bottom: in a 40-row share, row 0 reads stored row 39.
    return share.GetPixelBW(share.Height() - 1 - row, column) == 'b';
}

} // namespace

std::string TrueSizeMismatches(const std::vector<Raster>& pages, const print::SheetPlan& plan,
                               const std::vector<CBmpImage>& shares, int rasterDpi,
                               double barDots) {
    std::ostringstream out;
    // Pages and shares pair by index, so a count mismatch ends the check here with only that line.
    if (pages.size() != shares.size()) {
        out << pages.size() << " pages for " << shares.size() << " shares\n";
        return out.str();
    }
    const int module = plan.moduleDots;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const CBmpImage& share = shares[p];
        const Raster& page = pages[p];
        long blackModules = 0;
        for (int row = 0; row < share.Height(); ++row)
            for (int column = 0; column < share.Width(); ++column) {
                const bool black = Black(share, row, column);
                blackModules += black;
                // Sampling the module's centre keeps a small offset from flipping the reading:
                // with picture.x 100 and 6-dot modules, column 2 samples x = 100 + 12 + 3 = 115.
                const int x = plan.picture.x + column * module + module / 2;
                const int y = plan.picture.y + row * module + module / 2;
                if (page.Black(x, y) != black) {
                    out << "sheet " << p + 1 << ": module " << row << "," << column << " is "
                        << (black ? "white" : "black") << '\n';
                    // A module of the wrong colour is reported once, and its width is not
                    // measured.
                    continue;
                }
                // A lone black module measures exactly one module across.
                const bool lone = black && (column == 0 || !Black(share, row, column - 1)) &&
                                  (column + 1 == share.Width() || !Black(share, row, column + 1));
                // Only a module with white or the sheet's edge on both sides has a run that is
                // exactly its own width, since black neighbours would join the run; one dot of
                // rounding is allowed either way.
                if (lone && std::abs(page.RunAcross(x, y) - module) > 1)
                    out << "sheet " << p + 1 << ": module " << row << "," << column << " is "
                        << page.RunAcross(x, y) << " dots across, not " << module << '\n';
            }
        const long black =
            page.BlackIn(plan.picture.x, plan.picture.y, plan.picture.x + share.Width() * module,
                         plan.picture.y + share.Height() * module);
        // For example, 1200 black modules of 6 dots want 43200 black dots, and the 0.5 % bound
        // allows 216 either way.
        const double wanted = static_cast<double>(blackModules) * module * module;
        if (std::abs(black / wanted - 1.0) > 0.005)
            out << "sheet " << p + 1 << ": " << black << " black dots, the share has " << wanted
                << '\n';
    }
    // At 600 dpi, 2.5 mm is about 59 dots, so this row lies about 56 dots below the footer's top.
    const int barRow = plan.footer.y + print::MillimetresToDots(2.5, rasterDpi) - 3;
    const int bar = pages[0].RunAcross(plan.footer.x + 100, barRow);
    if (std::abs(bar - barDots) > 1)
        out << "the scale bar is " << bar << " dots, not " << barDots << '\n';
    return out.str();
}

} // namespace lumisplit::test
