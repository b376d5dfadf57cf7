#pragma once
// Where one found share lies on another so that what they hide shows: the
// offset over every place where the second overlaps the first, by the cross-
// correlation of the two shares (FFTW), refined point by point.
//
// The signal compared is, for each point, whether it has the colour of its
// right-hand neighbour. Two shares of a qualified (2,2) group are, over the
// secret's white, equal, and over its black, each other's complement (as the
// random-grid and the XOR-form methods make them, and the expansion methods
// block by block); complementing both points of a pair keeps them equal or
// unequal, so at the right place the two shares' signals agree nearly
// everywhere, over the secret's black as over its white, whatever share of
// the secret is black. Shares that are not related (unrelated pictures, two
// shares of a forbidden group, whose pairs of points are independent) agree
// at no place more than chance lets them.

#include "align/BitGrid.h"
#include "base/Failure.h"
#include "base/Progress.h"
#include "imaging/BmpImage.h"

#include <cstdint>
#include <vector>

namespace lumisplit::align {

// How far the best place must stand above the next best, in standard
// deviations of the correlation over all places, to count as found. Two
// unrelated shares stand less than 2 apart (tests/align/AlignTest.cpp); a
// qualified pair by tens.
inline constexpr double kMarginFound = 5.0;

// How much more the two shares' differences must gather at the best place
// than where they are unrelated (Shows.h) for anything to show there.
// Unrelated pairs and forbidden groups stand at about 1 (0.8 to 1.2 in
// tests/align/AlignTest.cpp); qualified pairs from above 2 (a small corner
// of the secret) to over 10.
inline constexpr double kSpreadShows = 2.0;

// The second share must overlap the first by this many modules each way.
inline constexpr int kMinOverlapModules = 16;

struct AlignRequest {
    // Orientations of the second share tried; kAsIs alone unless asked.
    std::vector<Orientation> orientations{Orientation::kAsIs};
};

struct Alignment {
    // Where the second share's top-left pixel lies on the first, in the
    // first's pixels (top row first), after it was oriented.
    int dx = 0;
    int dy = 0;
    Orientation orientation = Orientation::kAsIs;
    int moduleA = 1; // the shares' module sides
    int moduleB = 1;
    double score = 0;     // the best place, in standard deviations above the mean
    double margin = 0;    // how far above the next best, in the same units
    double agreement = 0; // of the overlap's neighbour pairs, the part that agrees at that place
    double spread = 0;    // how the differences gather there, over chance (Shows.h)
    bool found = false;   // margin at least kMarginFound and spread at least kSpreadShows
};

// The memory alignment of two shares of these sizes takes, in bytes: the
// pictures' bits, turned copies and the correlation's arrays.
std::uint64_t AlignBytes(std::uint64_t widthA, std::uint64_t heightA, std::uint64_t widthB,
                         std::uint64_t heightB, std::size_t orientations);

// Refused (nameA, nameB named) when either share has fewer than
// kMinOverlapModules modules a side (kAlignShareTooSmall), when their modules
// differ (kAlignModulesDiffer), or when AlignBytes exceeds kAlignBudgetBytes
// (kAlignOverBudget), all before any large allocation. Told to stop, answers
// kStopped. Not found is no refusal: the caller reads `found`, and the
// margin and spread that decided it.
Result<Alignment> FindAlignment(const CBmpImage& a, const CBmpImage& b, const std::string& nameA,
                                const std::string& nameB, const AlignRequest& request,
                                const Progress& progress = {});

// The first share with the second laid on it where `at` says (black wherever
// either is black), in the first's frame: what lies outside it is cut off,
// where the second does not reach the first shows alone.
Result<CBmpImage> StackAligned(const CBmpImage& a, const CBmpImage& b, const Alignment& at);

} // namespace lumisplit::align
