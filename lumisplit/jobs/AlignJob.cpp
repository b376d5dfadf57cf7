/*
 * RunAlign refuses an output that names either share, loads the align module and both layers,
 * then, inside one host step, searches the requested orientations for the best place of the second
 * share on the first. It stops with a fault when the margin or the spread at that place is too
 * small, and otherwise stacks and writes the aligned pair. SearchedOrientations builds the
 * orientation list a request carries. Faults, the place found and whether a file was written all
 * collect in the one AlignResult that the step's lambda captures by reference.
 */
#include "jobs/AlignJob.h"

#include "jobs/Modules.h"
#include "jobs/Pictures.h"
#include "jobs/SameFile.h"

#include <cstdio>

namespace lumisplit::jobs {

namespace {

// Figures quoted in faults get one decimal, e.g. 2.345 becomes "2.3".
std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

// The order is as-is, then the three turns, then the plain flip, then the flipped turns only when
// both are asked. For example, flips yes and turns no give {kAsIs, kFlip}, and both yes give all
// eight.
std::vector<align::Orientation> SearchedOrientations(SearchFlips flips, SearchTurns turns) {
    using align::Orientation;
    std::vector<Orientation> tried{Orientation::kAsIs};
    if (turns == SearchTurns::kYes)
        tried.insert(tried.end(),
                     {Orientation::kTurn90, Orientation::kTurn180, Orientation::kTurn270});
    if (flips == SearchFlips::kYes)
        tried.push_back(Orientation::kFlip);
    if (flips == SearchFlips::kYes && turns == SearchTurns::kYes)
        tried.insert(tried.end(), {Orientation::kFlipTurn90, Orientation::kFlipTurn180,
                                   Orientation::kFlipTurn270});
    return tried;
}

AlignResult RunAlign(const AlignJobRequest& request, JobHost& host) {
    AlignResult result;
    // Checked before the module or any picture is loaded, so a write that would replace a share
    // never starts. An empty output skips the check because nothing is written.
    if (!request.output.empty())
        for (const std::string* share : {&request.first, &request.second})
            if (SameFile(*share, request.output)) {
                result.Take(MakeFault(Failure::kAlignOverwritesShare, {*share}));
                return result;
            }
    const Result<const align::AlignFunctions*> module = AlignModule();
    if (result.Refused(module))
        return result;
    Result<std::vector<CBmpImage>> read = ReadLayers({request.first, request.second});
    if (result.Refused(read))
        return result;
    const CBmpImage& first = (*read)[0];
    const CBmpImage& second = (*read)[1];
    // The lambda fills result from the host's step, possibly on a helper thread. RunStep returns
    // only once work has ended, so result is read only after that.
    host.RunStep(Step::kAlign, [&](const Progress& progress) {
        Result<align::Alignment> found = (*module)->findAlignment(
            first, second, request.first, request.second, {request.orientations}, progress);
        if (result.Refused(found))
            return;
        result.alignment = *found;
        // The margin is tested before found, so a place below kMarginFound is reported as showing
        // nothing, whatever found says. The alignment is kept in result either way.
        if (found->margin < align::kMarginFound) {
            result.Take(MakeFault(Failure::kAlignNothingShows,
                                  {request.first, request.second, OneDecimal(found->margin),
                                   OneDecimal(align::kMarginFound)}));
            return;
        }
        if (!found->found) {
            result.Take(MakeFault(Failure::kAlignEvenStack,
                                  {request.first, request.second, OneDecimal(found->spread),
                                   OneDecimal(align::kSpreadShows)}));
            return;
        }
        // With no output, or a stop asked, the alignment is the whole answer and no stack is made.
        if (request.output.empty() || progress.StopAsked())
            return;
        const Result<CBmpImage> stack = (*module)->stackAligned(first, second, *found);
        // True only when both the stack and its writing succeed; a refusal at either adds its
        // fault, or a cancel for kStopped.
        result.written = !result.Refused(stack) &&
                         !result.Refused(WritePicture(*stack, request.output, request.format));
    });
    // Keeps a cancel already taken from a kStopped fault and adds one the host saw.
    result.cancelled = result.cancelled || host.Cancelled();
    return result;
}

} // namespace lumisplit::jobs
