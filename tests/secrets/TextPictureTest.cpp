// Words drawn as a secret picture: the letters' height and margin, lines,
// letters beyond ASCII, weight and a missing font, and the refusals (the
// ones that need no font, then the ones the layout finds).

#include "secrets/TextDrawing.h"
#include "secrets/TextInk.h"

#include <gtest/gtest.h>
#include <string>

namespace lumisplit::test {
namespace {

TextPicture Drawn(const TextRequest& request) {
    Result<TextPicture> drawn = DrawText(request);
    EXPECT_TRUE(drawn) << drawn.fault().Text();
    return drawn ? std::move(*drawn) : TextPicture{};
}

TEST(TextPicture, ACapitalIsAsHighAsAskedWithinItsMargin) {
    for (const int pixels : {6, 20, 32, 101}) {
        SCOPED_TRACE(pixels);
        const TextPicture picture = Drawn({.text = "HEH", .capPixels = pixels});
        const InkBox ink = InkOf(picture.image);
        EXPECT_NEAR(ink.Height(), pixels, 1);
        // The margin on every side, less at most a pixel of the ink's
        // rounding that fell under half.
        const int margin = TextMargin(pixels);
        for (const int gap : {ink.left, ink.top, picture.image.Width() - 1 - ink.right,
                              picture.image.Height() - 1 - ink.bottom}) {
            EXPECT_GE(gap, margin);
            EXPECT_LE(gap, margin + 1);
        }
    }
}

TEST(TextPicture, EveryLineIsARunOfInkedRows) {
    struct LineCase {
        const char* text;
        int lines;
    };
    for (const LineCase& c : {LineCase{"HELLO", 1}, LineCase{"N 52°\nE 13°", 2},
                              LineCase{"A\nB\nC", 3}, LineCase{"A\n\nB", 2}}) {
        SCOPED_TRACE(c.text);
        const TextPicture picture = Drawn({.text = c.text, .capPixels = 24});
        const std::vector<int> runs = InkRowRuns(picture.image);
        ASSERT_EQ(static_cast<int>(runs.size()), c.lines);
        for (const int run : runs)
            EXPECT_NEAR(run, 24, 1); // capitals and the degree sign, no descender
    }
}

// A letter the font has is drawn as its glyph: an accented letter is the
// plain one with a mark above (as wide, taller), a degree sign a small ring
// at the capitals' top. A missing glyph would be a box as tall as the line.
TEST(TextPicture, LettersBeyondAsciiAreDrawnAsTheirGlyphs) {
    struct Pair {
        const char* accented;
        const char* plain;
    };
    for (const Pair& c : {Pair{"é", "e"}, Pair{"Ñ", "N"}, Pair{"ü", "u"}, Pair{"Å", "A"}}) {
        SCOPED_TRACE(c.accented);
        const InkBox accented = InkOf(Drawn({.text = c.accented, .capPixels = 40}).image);
        const InkBox plain = InkOf(Drawn({.text = c.plain, .capPixels = 40}).image);
        EXPECT_NEAR(accented.Width(), plain.Width(), 2);
        EXPECT_GT(accented.Height(), plain.Height() + 3);
    }
    const CBmpImage degree = Drawn({.text = "H°", .capPixels = 40}).image;
    const CBmpImage alone = Drawn({.text = "H", .capPixels = 40}).image;
    EXPECT_GT(InkCount(degree), InkCount(alone));
    EXPECT_NEAR(InkOf(degree).Height(), InkOf(alone).Height(),
                1); // the ring stays at the capitals' top
    const CBmpImage ring = Drawn({.text = "°", .capPixels = 40}).image;
    EXPECT_LT(InkOf(ring).Height(), 20);
    EXPECT_GT(InkCount(ring), 0);
}

TEST(TextPicture, BoldHasMoreInkAndAMissingFamilyFallsBack) {
    const TextPicture regular = Drawn({.text = "Lumisplit", .capPixels = 30});
    const TextPicture bold =
        Drawn({.text = "Lumisplit", .weight = TextWeight::kBold, .capPixels = 30});
    EXPECT_GT(InkCount(bold.image), InkCount(regular.image) * 11 / 10);
    EXPECT_FALSE(regular.family.empty());

    const TextPicture missing =
        Drawn({.text = "Lumisplit", .family = "No Such Family 7", .capPixels = 30});
    EXPECT_FALSE(missing.family.empty());
    EXPECT_NE(missing.family, "No Such Family 7");
    EXPECT_GT(InkCount(missing.image), 0);
}

TEST(TextPicture, ThePrintedHeightIsWholePixelsOfTheModule) {
    EXPECT_EQ(TextPixelsOfHeight(16, 0.5), 32);
    EXPECT_EQ(TextPixelsOfHeight(10, 0.3), 33); // 33.3
    EXPECT_EQ(TextPixelsOfHeight(0, 0.5), 0);
    EXPECT_EQ(TextPixelsOfHeight(1e12, 0.5), kMaxTextPixels + 1); // refused as too high
    EXPECT_EQ(TextPixelsOfHeight(10, 0), std::nullopt);
    EXPECT_EQ(TextPixelsOfHeight(-1, 0.5), std::nullopt);
}

struct Refusal {
    const char* what;
    TextRequest request;
    Failure code;
};

TEST(TextPicture, RefusesWhatCannotBeDrawnBeforeAnyPicture) {
    const Refusal cases[] = {
        {"empty", {.text = ""}, Failure::kTextEmpty},
        {"blank", {.text = "  \n\t "}, Failure::kTextEmpty},
        {"an ideographic space, blank beyond ASCII", {.text = "\u3000"}, Failure::kTextEmpty},
        {"letters too low", {.text = "A", .capPixels = kMinTextPixels - 1}, Failure::kTextHeight},
        {"letters too high", {.text = "A", .capPixels = kMaxTextPixels + 1}, Failure::kTextHeight},
        {"too long", {.text = std::string(kMaxTextBytes + 1, 'x')}, Failure::kTextTooLong},
        {"not UTF-8", {.text = "caf\xe9"}, Failure::kTextNotUtf8},
        // 40000 columns of 4000-pixel capitals: refused from the layout alone.
        {"a picture past the limits",
         {.text = std::string(40, 'W'), .capPixels = kMaxTextPixels},
         Failure::kTextTooLarge},
        {"a picture past the most pixels, each side within",
         {.text = "WWWWWW\nWWWWWW\nWWWWWW\nWWWWWW", .capPixels = 3000}, // about 24000 x 19000
         Failure::kTextTooLarge},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<TextPicture> drawn = DrawText(c.request);
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.fault().code, c.code) << drawn.fault().Text();
    }
}

} // namespace
} // namespace lumisplit::test
