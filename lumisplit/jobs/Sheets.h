#pragma once
// Shares laid out on sheets for printing, planned once for every printing
// path (split --print, print, the desktop program's export and printer).

#include "imaging/BmpImage.h"
#include "print/Page.h"
#include "print/PageLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace lumisplit::jobs {

struct SheetsRequest {
    print::PrintOptions layout;
    std::string title; // a first label line on every sheet; may be empty
};

// What the sheets of one run say of their set.
struct SheetLabels {
    std::string scheme;       // "(2,3)"
    std::string setId;        // every sheet of the run carries it
    std::vector<int> numbers; // each share's number in its set, from 1; empty: 1, 2, ... in order
    int count = 0;            // the shares in the set; 0: as many as are printed
};

struct PlannedSheets {
    print::SheetPlan plan;
    std::vector<print::ShareLabel> labels; // one per share
    std::vector<Fault> notes;              // the file names whose labels had bytes replaced
};

// What a run of sheets says it holds, as a PDF's title and a print job's:
// "Set K7QF-2M9A, scheme (2,3): shares 1, 3 of 3". All labels of a run
// share the set, scheme and count.
std::string DocumentTitle(const std::vector<print::ShareLabel>& labels);

// Whether sheets can be written: the print module, which renders them, is
// asked for here so that a job can refuse before it writes anything.
Outcome PrintReady();

// Plans one sheet per share; names label them (their file names). With an
// output file, its pages are checked to be writable in its format (the print
// module included). After a refusal nothing is written.
Result<PlannedSheets> PlanShareSheets(const std::vector<const CBmpImage*>& shares,
                                      const std::vector<std::string>& names,
                                      const SheetLabels& labels, const SheetsRequest& request,
                                      const std::string& output);

// Writes the planned sheets to output (its format by the extension): the
// paths written, or the failure (nothing left behind).
Result<std::vector<std::string>> WriteShareSheets(const PlannedSheets& sheets,
                                                  const std::vector<const CBmpImage*>& shares,
                                                  const std::string& output);

// The calibration sheet, planned before it is printed or written.
struct CalibrationSheet {
    print::Page page;
    std::string printedSize; // "modules 0.254 to 0.677 mm on A4"
};

// Refuses a paper too small for the patches.
Result<CalibrationSheet> PlanCalibrationSheet(int dpi, const print::Paper& paper);

// Writes the sheet to output (its format by the extension): the path
// written, or the failure (nothing left behind).
Result<std::vector<std::string>> WriteCalibrationSheet(const CalibrationSheet& sheet,
                                                       const std::string& output);

} // namespace lumisplit::jobs
