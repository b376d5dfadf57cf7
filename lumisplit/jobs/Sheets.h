#pragma once
// Shares laid out on sheets for printing, planned once for every printing
// path (split --print, print, the desktop program's export and printer).

#include "imaging/BmpImage.h"
#include "print/PageLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

struct SheetsRequest {
    print::PrintOptions layout;
    std::string title; // a first label line on every sheet; may be empty
};

struct PlannedSheets {
    print::SheetPlan plan;
    std::vector<print::ShareLabel> labels; // one per share
};

// Plans one sheet per share; names label them (their file names), scheme is
// the scheme's text ("(2,3)") and setId the id every sheet carries. With an
// output file, its pages are checked to be writable in its format. Empty
// after a refusal (reported): nothing is written then.
std::optional<PlannedSheets> PlanShareSheets(const std::vector<const CBmpImage*>& shares,
                                             const std::vector<std::string>& names,
                                             const std::string& scheme, const std::string& setId,
                                             const SheetsRequest& request,
                                             const std::string& output);

// Writes the planned sheets to output (its format by the extension): the
// paths written, or empty after a failure (reported, nothing left behind).
std::optional<std::vector<std::string>>
WriteShareSheets(const PlannedSheets& sheets, const std::vector<const CBmpImage*>& shares,
                 const std::string& output);

} // namespace lumisplit::jobs
