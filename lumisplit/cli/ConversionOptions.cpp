/*
 * Recognises the black-and-white conversion options under a prefix the caller picks, fills a
 * ConversionOptions record, and formats their help lines and the note on what was done. The
 * subcommand's parser calls TakeConversionOption once for each argument position. It moves i past
 * a value and keeps methodGiven and widthGiven across calls, so a second method or width is
 * caught. A bad value sets error but the call still answers true, so the caller must check error
 * after every call. ConversionOptionsHelp and ConversionNote only format text.
 */
#include "cli/ConversionOptions.h"

#include "base/Numbers.h"
#include "halftone/Resize.h"

namespace lumisplit::cli {

namespace {

constexpr int kWholePercent = 100;

} // namespace

bool TakeConversionOption(std::span<const std::string_view> args, std::size_t& i,
                          std::string_view prefix, ConversionOptions& into, std::string& error) {
    const std::string_view arg = args[i];
    const std::string name = "--" + std::string(prefix);
    // Each flag is an exact match on "--" + prefix + word, so with prefix "cover-" only
    // "--cover-dither" sets dither, and at most one flag is true.
    const bool threshold = arg == name + "threshold", dither = arg == name + "dither",
               invert = arg == name + "invert", width = arg == name + "width";
    if (!threshold && !dither && !invert && !width)
        return false;
    // The record is created on the first option recognised, even one whose value then fails, and
    // later calls add to the same record.
    BwOptions& options = into.options ? *into.options : into.options.emplace();
    // --invert takes no value, so i stays on the option itself.
    if (invert) {
        options.invert = true;
        return true;
    }
    // Checked before ++i, so args is never read past its end.
    if (i + 1 == args.size()) {
        error = std::string(arg) + " needs a value";
        return true;
    }
    const std::string_view value = args[++i];
    // Threshold and dither share one flag: "--threshold 50 --dither X" and a repeated --threshold
    // both fail on the second option.
    if (threshold || dither) {
        if (into.methodGiven) {
            error = "give one of " + name + "threshold and " + name + "dither, once";
            return true;
        }
        into.methodGiven = true;
    }
    // "otsu" is matched before any number parsing.
    if (threshold && value == "otsu") {
        options.method = BwMethod::kOtsu;
    } else if (threshold) {
        const std::optional<int> percent = ParseWhole<int>(value);
        // On a bad percentage the error is set, yet kThreshold and a percent of 0 are still
        // stored.
        if (!percent || *percent < 0 || *percent > kWholePercent)
            error = std::string(arg) + ": '" + std::string(value) +
                    "' is neither a percentage from 0 to 100 nor otsu";
        options.method = BwMethod::kThreshold;
        options.thresholdPercent = percent.value_or(0);
    } else if (dither) {
        const std::optional<BwMethod> method = DitherFromToken(value);
        if (!method)
            error = std::string(arg) + ": unknown method '" + std::string(value) + "' (use " +
                    DitherTokens() + ")";
        // An unknown token sets the error and leaves the method at kAuto.
        options.method = method.value_or(BwMethod::kAuto);
    } else {
        // Width keeps its own repeat flag, apart from methodGiven.
        if (into.widthGiven) {
            error = std::string(arg) + " is given twice";
            return true;
        }
        into.widthGiven = true;
        const std::optional<int> pixels = ParseWhole<int>(value);
        if (!pixels || *pixels < 1 || *pixels > kMaxConvertedWidth)
            error = std::string(arg) + ": '" + std::string(value) + "' is not a width from 1 to " +
                    std::to_string(kMaxConvertedWidth);
        options.width = pixels.value_or(0);
    }
    return true;
}

std::string ConversionOptionsHelp(std::string_view prefix) {
    // The column where the help texts start, as in the other options' help.
    constexpr std::size_t kTextColumn = 19;
    const std::string name = "  --" + std::string(prefix);
    std::string text;
    const auto entry = [&](const std::string& option, std::string_view first,
                           std::string_view second = {}) {
        std::string line = name + option;
        // The +2 keeps at least two blanks before the text: "  --dither METHOD" is 17 characters,
        // 17 + 2 = 19 is not past the column, so it is padded to 19. "  --cover-threshold
        // PERCENT|otsu" is longer, so it gets a line of its own and its text starts on the next
        // line.
        if (line.size() + 2 > kTextColumn) {
            text += line + "\n";
            line.clear();
        }
        line.resize(kTextColumn, ' ');
        text += line + std::string(first) + "\n";
        // A second line is indented to the same column, under the first.
        if (!second.empty())
            text += std::string(kTextColumn, ' ') + std::string(second) + "\n";
    };
    entry("threshold PERCENT|otsu", "black where the grey level is below PERCENT of white,",
          "or below the level Otsu's method finds");
    entry("dither METHOD", "halftone in linear light by METHOD:", DitherTokens());
    entry("invert", "swap black and white");
    entry("width PX", "scale to PX pixels wide first (height in proportion)");
    return text;
}

std::string ConversionNote(const BwOptions& asked, const BwResult& done) {
    std::string note = Describe(done);
    // Only when the user asked for auto does the note say which method auto picked. Otsu is called
    // two-tone, and any other method many tones.
    if (asked.method == BwMethod::kAuto)
        note = "auto chose " + note +
               (done.method == BwMethod::kOtsu ? " (a two-tone picture)" : " (many tones)");
    if (asked.invert)
        note += ", inverted";
    return note;
}

} // namespace lumisplit::cli
