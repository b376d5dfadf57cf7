#pragma once
// Finding a sheet's four registration marks in a scan or photograph of it,
// and telling which corner of the printed share each one stands at.

#include "base/Failure.h"
#include "base/Progress.h"
#include "halftone/GreyImage.h"
#include "scan/MarkShape.h"

#include <array>
#include <optional>

namespace lumisplit::scan {

enum class Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
inline constexpr int kCorners = 4;

// The marks found, by Corner; a corner whose mark was not found is empty.
struct MarksFound {
    std::array<std::optional<MarkFound>, kCorners> at;

    int Count() const;
};

// The marks of the sheet in `page`. Paper that is lit unevenly is judged
// against its own neighbourhood. Refused only when told to stop (kStopped).
Result<MarksFound> FindMarks(const GreyImage& page, const Progress& progress);

} // namespace lumisplit::scan
