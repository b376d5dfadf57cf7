/*
 * Turns service-reported sizes into a Paper, naming A4 or Letter when close, describes papers for
 * messages, and checks that a sheet fits the queue's paper.
 */
#include "print/QueuePaper.h"

#include <cmath>

namespace lumisplit::print {

namespace {

constexpr double kRoundingMm = 0.5;

bool Near(double a, double b) {
    return std::abs(a - b) <= kRoundingMm;
}

} // namespace

Paper PaperOfHundredths(int width, int length) {
    const double w = width / 100.0;
    const double h = length / 100.0;
    // Both sides must match in the given order: a reported 20990 x 29700 is 209.9 x 297, within
    // 0.5 of a 210 x 297 paper.
    for (const Paper& known : {A4(), Letter()})
        if (Near(w, known.widthMm) && Near(h, known.heightMm))
            return known;
    return {FormatNumber(w) + "x" + FormatNumber(h) + " mm", w, h, false};
}

std::string DescribePaper(const Paper& paper) {
    // A paper named by its own size is not described twice.
    if (paper.name == FormatNumber(paper.widthMm) + "x" + FormatNumber(paper.heightMm) + " mm")
        return paper.name;
    return paper.name + " (" + FormatNumber(paper.widthMm) + " x " + FormatNumber(paper.heightMm) +
           " mm)";
}

Outcome CheckQueueHolds(const Queue& queue, const Paper& sheet) {
    // A queue that does not name its paper cannot be checked, so any sheet passes.
    if (!queue.paper)
        return {};
    // Widths are compared only with widths and heights with heights; a sheet turned sideways is
    // not tried.
    if (sheet.widthMm <= queue.paper->widthMm + kRoundingMm &&
        sheet.heightMm <= queue.paper->heightMm + kRoundingMm)
        return {};
    return MakeFault(Failure::kPrintQueuePaperTooSmall,
                     {DescribePaper(sheet), queue.name, DescribePaper(*queue.paper)});
}

} // namespace lumisplit::print
