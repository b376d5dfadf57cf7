#pragma once
// The calibration sheet: a known test secret, split once as a (2,2) set, its
// share 1 printed at several module sizes and dot-gain allowances on the left
// half of the sheet and share 2 at the same places on the right half. The
// sheet is printed twice on film and the second copy laid over the first,
// shifted by half a page so that its right-hand marks cover the left-hand
// ones: every patch then shows the secret, and a person picks the settings
// that look best on their printer.

#include "base/Failure.h"
#include "print/Page.h"
#include "print/Units.h"

namespace lumisplit::print {

// Refuses a paper too small for the patches.
Result<Page> CalibrationPage(int dpi, const Paper& paper);

// The module sizes and dot-gain allowances the patches try, in millimetres;
// each is snapped to whole printer dots, so some coincide at a low resolution
// and appear once.
inline constexpr double kCalibrationModulesMm[] = {0.25, 0.35, 0.5, 0.7};
inline constexpr double kCalibrationGainsMm[] = {0, 0.04, 0.08};

} // namespace lumisplit::print
