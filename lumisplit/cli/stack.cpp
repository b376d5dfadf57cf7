// lumisplit-cli stack: lay share files on top of each other as printed
// transparencies would, and write the result as a 1-bit picture.

#include "cli/Cli.h"
#include "cli/LayerOptions.h"
#include "cli/ShareFormat.h"
#include "cli/TerminalHost.h"
#include "jobs/KnownSets.h"
#include "jobs/StackJob.h"

#include <iostream>
#include <string>
#include <vector>

namespace lumisplit::cli {

namespace {

using jobs::kMaxLayers;

// Printed whole for -h or --help. Arguments are examined in order, so a help word placed after a
// refused option is never reached, because the refused option ends the run first.
constexpr const char* kUsage =
    "Usage: lumisplit-cli stack [TRANSFORM] LAYER [[TRANSFORM] LAYER ...] [-o OUT.bmp]\n"
    "                           [--format bmp|png] [--reveal or|xor|clean] [--block WxH]\n"
    "\n"
    "Stacks one to nine shares (or any pictures) as printed transparencies would:\n"
    "a pixel of the result is black wherever any layer is black (in a BMP layer,\n"
    "value 0 at any depth).\n"
    "The result is a 1-bit picture the size of the first layer; every other\n"
    "layer must be at least that large. A single layer gives its black-and-white\n"
    "reading. Layers of other formats (PNG shares, say) are converted to black\n"
    "and white first, as 'lumisplit-cli bw' does.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT.bmp  where to write the result (default: resultado.bmp,\n"
    "                        or resultado.png with --format png)\n"
    "  --format FORMAT       bmp (default) or png: a 1-bit PNG result\n"
    "  --reveal MODE         how the layers combine: or (default) as transparencies;\n"
    "                        xor, black where an odd number of layers is black:\n"
    "                        the exact secret of a (2,2) set split by the random\n"
    "                        column method (its shares are XORs of one random\n"
    "                        picture and the secret), elsewhere a picture that\n"
    "                        need not show the secret at all; clean, each block\n"
    "                        of the scheme's subpixels black where all of it is\n"
    "                        black in the or stack, else white: the clearest a\n"
    "                        qualified group of an expansion method shows (for\n"
    "                        the methods that keep the size, blocks are pixels\n"
    "                        and clean is or)\n"
    "  --block WxH           clean's block in pixels (default: from the set's\n"
    "                        description, share size over secret size; 1x1 for\n"
    "                        layers of no known set)\n"
    "\n"
    "A transform lays the layer that follows it flipped, turned or shifted, as\n"
    "the second secret of 'split --second' is shown\n"
    "(stack capa1.bmp --flip-h capa2.bmp):\n"
    "  --flip-h              mirrored left to right\n"
    "  --flip-v              mirrored top to bottom\n"
    "  --turn N              turned clockwise by N = 90, 180 or 270 degrees\n"
    "  --shift DX,DY         moved DX pixels to the right and DY down; what it\n"
    "                        uncovers is clear\n"
    "Transformed layers are held whole in memory (untransformed BMP layers are\n"
    "stacked a band of rows at a time).\n"
    "  -h, --help            show this help\n";

// Maps the --reveal word onto a Reveal by exact, case-sensitive match. On an unknown word it
// answers false and leaves `reveal` as it was, so the caller can quote the word in its message.
bool TakeReveal(std::string_view word, Reveal& reveal) {
    if (word == "or")
        reveal = Reveal::kOr;
    else if (word == "xor")
        reveal = Reveal::kXor;
    else if (word == "clean")
        reveal = Reveal::kClean;
    else
        return false;
    return true;
}

// "2x2": both sides 1 to kMaxBlockSide.
constexpr int kMaxBlockSide = 4096;
// Splits at the first 'x' and parses each side with the lambda. For "3x2" the width is 3 and the
// height 2, while "x2", "0x2", "3x" and "12345x1" are refused. With a second 'x', as in "2x2x2",
// the height text is "2x2", which fails the digits test.
bool TakeBlock(std::string_view text, RevealBlock& block) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    const auto side = [](std::string_view digits, int& value) {
        // Only up to four plain digits ever reach std::stoi, so it cannot overflow or throw on a
        // sign or a letter; the range test after it then refuses 4097 to 9999.
        if (digits.empty() || digits.size() > 4 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        value = std::stoi(std::string(digits));
        return value >= 1 && value <= kMaxBlockSide;
    };
    // On a false answer `block.width` may already hold a new value, but the caller stops with a
    // usage error, so the half-written block is never used.
    return side(text.substr(0, x), block.width) && side(text.substr(x + 1), block.height);
}

} // namespace

// Walks the arguments once, collecting layer paths together with the transform that came before
// each. It then checks the count, fills in the default output name, and hands everything to
// jobs::RunStack with a TerminalHost named for the command.
int RunStack(std::span<const std::string_view> args) {
    std::string output;
    std::optional<ShareFormat> format;
    std::vector<std::string> paths;
    std::vector<LayerTransform> transforms;
    // Set by a transform option and cleared by the next layer path, so each transform applies to
    // the one layer that follows it.
    std::optional<LayerTransform> pending; // for the next layer
    Reveal reveal = Reveal::kOr;
    // Zero marks --block as not given, since TakeBlock accepts only sides of 1 or more; the usage
    // text says the block then comes from the set's description.
    RevealBlock block{0, 0};
    // After "--" every argument, even one starting with '-', is taken as a layer path, so files
    // named like options can still be stacked.
    bool options = true; // until "--"
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options && (arg == "-h" || arg == "--help")) {
            std::cout << kUsage;
            return kExitOk;
        }
        std::string error;
        // A true answer means the word belonged to the format option; a non-empty error with it
        // means its value was refused.
        if (options && TakeShareFormat(args, i, format, error)) {
            if (!error.empty())
                return UsageError("stack: " + error);
        } else if (options && TakeLayerTransform(args, i, pending, error)) {
            if (!error.empty())
                return UsageError("stack: " + error);
        } else if (options && (arg == "-o" || arg == "--output")) {
            // Needed before args[++i], which would otherwise read past the end of the span.
            if (i + 1 == args.size())
                return UsageError("stack: " + std::string(arg) + " needs a file name");
            output = args[++i];
        } else if (options && (arg == "--reveal" || arg == "--block")) {
            if (i + 1 == args.size())
                return UsageError("stack: " + std::string(arg) + " needs a value");
            const std::string_view value = args[++i];
            // One branch serves both options: the conditional picks the parser and the wording of
            // the message, e.g. "stack: --block takes WxH, e.g. 2x2, not '0x2'".
            if (arg == "--reveal" ? !TakeReveal(value, reveal) : !TakeBlock(value, block))
                return UsageError("stack: " + std::string(arg) + " takes " +
                                  (arg == "--reveal" ? "or, xor or clean" : "WxH, e.g. 2x2") +
                                  ", not '" + std::string(value) + "'");
        } else if (options && arg == "--") {
            options = false;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return UsageError("stack: unknown option '" + std::string(arg) + "'");
        } else {
            // paths and transforms grow together, so transforms[i] always belongs to paths[i]; a
            // layer with no transform before it gets a default LayerTransform.
            paths.emplace_back(arg);
            transforms.push_back(pending.value_or(LayerTransform{}));
            pending.reset();
        }
    }
    // A transform with no layer after it would otherwise be dropped silently; StackOption names it
    // for the message.
    if (pending)
        return UsageError("stack: --" + StackOption(*pending) + " is not followed by a layer");
    if (paths.empty())
        return UsageError("stack: no layer given");
    // Checked after parsing so the message can give the full count given, against the limit of
    // nine the usage text states.
    if (paths.size() > kMaxLayers)
        return UsageError("stack: at most " + std::to_string(kMaxLayers) +
                          " layers can be stacked, " + std::to_string(paths.size()) + " given");

    // Without --format the result is BMP. The default name resultado.bmp goes through
    // WithFormatExtension, so --format png alone yields a .png name, while an explicit -o keeps
    // its name whatever the format.
    const ShareFormat written = format.value_or(ShareFormat::kBmp);
    if (output.empty())
        output = WithFormatExtension("resultado.bmp", written);

    TerminalHost host("stack");
    const jobs::StackResult result = jobs::RunStack({.layers = paths,
                                                     .output = output,
                                                     .format = written,
                                                     .transforms = transforms,
                                                     .reveal = reveal,
                                                     .block = block},
                                                    host);
    // The summary goes to stdout only for a finished job, e.g. "Wrote resultado.bmp (200 x 100, 2
    // layers)"; the size comes from the result, not the command line.
    if (result.Done()) {
        std::cout << "Wrote " << output << " (" << result.width << " x " << result.height << ", "
                  << paths.size() << (paths.size() == 1 ? " layer" : " layers") << ")\n";
        // Printed only when the job recognised the layers as shares of a set, saying whether the
        // participants found form a qualified or a forbidden group.
        if (result.set)
            std::cout << (result.set->participants.size() == 1 ? "Share " : "Shares ")
                      << jobs::ParticipantList(result.set->participants) << " of set "
                      << result.set->setId << ", scheme " << result.set->scheme << ": "
                      << (result.set->qualified ? "a qualified group" : "a forbidden group")
                      << '\n';
        // Printed only when the result was cleaned by blocks, giving the block size used, which
        // per the usage text may come from the set rather than from --block.
        if (result.cleanedBy)
            std::cout << "Cleaned by blocks of " << result.cleanedBy->width << " x "
                      << result.cleanedBy->height << " pixels\n";
    }
    // The exit status comes from ReportEnd for every outcome; a job that did not finish prints no
    // summary above.
    return ReportEnd(result);
}

} // namespace lumisplit::cli
