// lumisplit-cli align: find where one found share lies on another so that
// what they hide shows, and write the stack at that place.

#include "cli/Cli.h"
#include "cli/ShareFormat.h"
#include "cli/TerminalHost.h"
#include "jobs/AlignJob.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

constexpr const char* kUsage =
    "Usage: lumisplit-cli align FIRST SECOND [-o STACK.bmp] [--format bmp|png]\n"
    "                           [--search flip,turn]\n"
    "\n"
    "Finds where the share SECOND lies on the share FIRST so that what they hide\n"
    "shows: the offset of SECOND's top-left pixel on FIRST, anywhere SECOND\n"
    "overlaps FIRST by at least 16 modules each way (offsets may be negative).\n"
    "Enlarged shares (every point drawn as k x k pixels) are recognised and\n"
    "compared module by module; both shares must have the same module.\n"
    "It prints the offset, the modules, a score and the margin: how many standard\n"
    "deviations of the correlation over all places the best stands above the\n"
    "next best. Below a margin of 5 no place is taken: 'no alignment shows\n"
    "anything' (exit status 1), as for two unrelated pictures or two shares of a\n"
    "forbidden group.\n"
    "\n"
    "Options:\n"
    "  -o, --output STACK.bmp  write the two shares stacked at the place found,\n"
    "                          in FIRST's frame (FIRST's size; what of SECOND\n"
    "                          lies outside it is cut off). Without -o nothing\n"
    "                          is written.\n"
    "  --format FORMAT         bmp (default) or png: a 1-bit PNG stack\n"
    "  --search WHAT           also try SECOND mirrored (flip), turned by quarter\n"
    "                          turns (turn), or both (flip,turn)\n"
    "  -h, --help              show this help\n";

// Rounds to one decimal for printing; for example, 12.345 gives "12.3".
std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// kAsIs breaks out of the switch to the fallback "as it is", which also covers any value not
// listed.
const char* OrientationText(align::Orientation orientation) {
    using align::Orientation;
    switch (orientation) {
    case Orientation::kAsIs:
        break;
    case Orientation::kTurn90:
        return "turned 90 degrees clockwise";
    case Orientation::kTurn180:
        return "turned 180 degrees";
    case Orientation::kTurn270:
        return "turned 90 degrees anticlockwise";
    case Orientation::kFlip:
        return "mirrored left to right";
    case Orientation::kFlipTurn90:
        return "mirrored left to right, then turned 90 degrees clockwise";
    case Orientation::kFlipTurn180:
        return "mirrored left to right, then turned 180 degrees";
    case Orientation::kFlipTurn270:
        return "mirrored left to right, then turned 90 degrees anticlockwise";
    }
    return "as it is";
}

// "flip", "turn", "flip,turn" or "turn,flip"; false for anything else.
bool TakeSearch(std::string_view words, jobs::SearchFlips& flips, jobs::SearchTurns& turns) {
    // Each comma-separated word is checked in turn, and a repeated word only sets its flag again.
    // An empty word before a comma (",turn", "flip,,turn") is refused. A trailing comma ("flip,")
    // just ends the loop and is accepted, and an empty argument sets nothing yet still answers
    // true.
    while (!words.empty()) {
        const std::size_t comma = words.find(',');
        const std::string_view word = words.substr(0, comma);
        if (word == "flip")
            flips = jobs::SearchFlips::kYes;
        else if (word == "turn")
            turns = jobs::SearchTurns::kYes;
        else
            return false;
        words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
    }
    return true;
}

} // namespace

int RunAlign(std::span<const std::string_view> args) {
    std::string output;
    std::optional<ShareFormat> format;
    auto flips = jobs::SearchFlips::kNo;
    auto turns = jobs::SearchTurns::kNo;
    std::vector<std::string> paths;
    // After "--", every argument, even one starting with '-', is taken as a path.
    bool options = true; // until "--"
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options && (arg == "-h" || arg == "--help")) {
            std::cout << kUsage;
            return kExitOk;
        }
        std::string error;
        // TakeShareFormat moves i onto the value itself, and any error it reports exits at once
        // with the usage status.
        if (options && TakeShareFormat(args, i, format, error)) {
            if (!error.empty())
                return UsageError("align: " + error);
        } else if (options && (arg == "-o" || arg == "--output")) {
            if (i + 1 == args.size())
                return UsageError("align: " + std::string(arg) + " needs a file name");
            // A later -o replaces an earlier one, whereas --format refuses a repeat.
            output = args[++i];
        } else if (options && arg == "--search") {
            // i is moved onto the value only after it parsed. TakeSearch may set one flag before
            // refusing a later word, which is harmless because the command then exits.
            if (i + 1 == args.size() || !TakeSearch(args[i + 1], flips, turns))
                return UsageError("align: --search takes flip, turn or flip,turn");
            ++i;
        } else if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return UsageError("align: unknown option '" + std::string(arg) + "'");
        } else {
            paths.emplace_back(arg);
        }
    }
    // Exactly two paths are needed; they are counted after the loop so that the message can say
    // how many were given.
    if (paths.size() != 2)
        return UsageError("align: two shares are needed, " + std::to_string(paths.size()) +
                          " given");

    TerminalHost host("align");
    // Without -o the job gets an empty output path. bmp is the default format, and the searched
    // orientations come from the --search flags.
    const jobs::AlignResult result =
        jobs::RunAlign({.first = paths[0],
                        .second = paths[1],
                        .output = output,
                        .format = format.value_or(ShareFormat::kBmp),
                        .orientations = jobs::SearchedOrientations(flips, turns)},
                       host);
    // Without a completed job and a found place nothing goes to stdout, and ReportEnd prints the
    // job's notes and failures and picks the status.
    if (result.Done() && result.alignment) {
        const align::Alignment& at = *result.alignment;
        // A module is square, so each side is printed twice as k x k pixels; agreement is a
        // fraction and is shown as a percentage.
        std::cout << "Offset: " << at.dx << ", " << at.dy << " (the top-left pixel of " << paths[1]
                  << " on " << paths[0] << ", " << OrientationText(at.orientation) << ")\n"
                  << "Modules: " << at.moduleA << " x " << at.moduleA << " pixels, " << at.moduleB
                  << " x " << at.moduleB << " pixels\n"
                  << "Score: " << OneDecimal(at.score) << ", margin " << OneDecimal(at.margin)
                  << " standard deviations over the next best; " << OneDecimal(100 * at.agreement)
                  << " % of neighbouring pairs agree there\n";
        if (result.written)
            std::cout << "Wrote " << output << '\n';
    }
    // Notes go to stderr even after a success, and the status also fails when stdout could not
    // take the printed lines.
    return ReportEnd(result);
}

} // namespace lumisplit::cli
