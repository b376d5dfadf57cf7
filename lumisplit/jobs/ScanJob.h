#pragma once
// A printed share read back from a scan or photograph of its sheet (PNG,
// JPEG, TIFF, ...) and written as a 1-bit picture; where the share set's
// description is at hand, whether what was read is one of its shares.

#include "jobs/JobEnd.h"
#include "jobs/JobHost.h"

#include <optional>
#include <string>

namespace lumisplit::jobs {

struct ScanRequest {
    std::string page;   // the picture of the sheet
    std::string output; // the share read; never the page itself
    std::optional<double> moduleMm;
    // The folder of the set's description; empty: the output's folder, where
    // a description missing is no fault.
    std::optional<std::string> setFolder;
};

struct ScanResult : JobEnd {
    int columns = 0;
    int rows = 0;
    double moduleMm = 0;         // as measured on the page
    std::string descriptionPath; // when a description was read
    std::string setId;
    // Whether the share read is, pixel for pixel, one that the description
    // names (empty without a description), and which (from 0).
    std::optional<bool> matches;
    int participant = -1;
};

ScanResult RunScan(const ScanRequest& request, JobHost& host);

// The result for a person: what was read and whether it matches its set.
std::string ScanText(const ScanResult& result);

} // namespace lumisplit::jobs
