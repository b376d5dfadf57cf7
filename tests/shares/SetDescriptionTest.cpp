// A share set's description: every field through its JSON and back, the
// refusals of a description from elsewhere, and the pixel hash that ties it to
// its shares.

#include "shares/SetDescription.h"

#include "ShareTestSupport.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xxhash.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// A well-formed hash text: the prefix and 32 hex digits, the length of a 128-bit digest. Digits
// '1', '2' and 'a' give three different hashes, and the lower-case 'a' run is what the capitals
// case below edits.
std::string HashOf(char digit) {
    return std::string(kPixelHashPrefix) + std::string(32, digit);
}

// A general set with every field filled, so a round trip that lost or changed any field fails the
// equality; its values are also the exact texts the Edited cases search for.
SetDescription GeneralSet() {
    SetDescription d;
    d.setId = "D813-550E";
    d.scheme = kSchemeGeneral;
    d.n = 3;
    d.k = 2;
    d.qualifiedSets = {{1, 2}, {2, 3}};
    d.method = kSmallestSquareWithFiller;
    d.construction = Construction::kOptimal;
    d.m = 6;
    d.contrast = {1, 6};
    d.secretWidth = 640;
    d.secretHeight = 480;
    d.shares = {{"capa1.png", 1920, 1440, HashOf('1')},
                {"capa2.png", 1920, 1440, HashOf('2')},
                {"capa3.png", 1920, 1440, HashOf('a')}};
    d.version = "1.4.0";
    d.date = "2026-12-13T06:30:00Z";
    return d;
}

// The description read back from its own text; a refusal fails the test.
SetDescription RoundTrip(const SetDescription& description) {
    // The name passed is only quoted in messages, as the refusal tests below check with another
    // one.
    const Result<SetDescription> back = ParseDescription(DescriptionText(description), "set.json");
    EXPECT_TRUE(back) << back.fault().Text();
    // A refusal yields a default description, so the caller's comparison fails instead of reading
    // a failed result.
    return back ? *back : SetDescription{};
}

TEST(SetDescriptionTest, EveryFieldComesBackExactly) {
    const SetDescription general = GeneralSet();
    EXPECT_EQ(RoundTrip(general), general);
    SetDescription keyed = GeneralSet();
    keyed.key = KeyOrigin{.setId = "A1B2-C3D4", .participant = 3, .use = 12};
    EXPECT_EQ(RoundTrip(keyed), keyed);
    // An empty setId must come back empty with the key still present, not as no key at all.
    keyed.key->setId.clear(); // a key of no known set
    EXPECT_EQ(RoundTrip(keyed), keyed);

    // Every scheme and method token maps back to its own value.
    SetDescription threshold = GeneralSet();
    // Threshold schemes go without qualified sets; with these fields fixed, each pass varies only
    // the scheme and method tokens.
    threshold.qualifiedSets.clear();
    threshold.k = 3;
    threshold.construction = Construction::kClassic;
    threshold.contrast = {0, 1};
    for (const SchemeTerm& scheme : kSchemeTerms) {
        // General is covered by the full set above, whose qualified sets these threshold passes
        // lack.
        if (scheme.value == kSchemeGeneral)
            continue;
        for (const MethodTerm& method : kMethodTerms) {
            threshold.scheme = scheme.value;
            threshold.method = method.value;
            EXPECT_EQ(RoundTrip(threshold), threshold) << scheme.token << " " << method.token;
        }
    }
    // A pair holding a second secret: its reveal transform, none when absent.
    for (const char* token : {"flip-h", "turn-270", "shift:-3,12"}) {
        SetDescription pair = GeneralSet();
        pair.reveal = TransformFromToken(token);
        EXPECT_EQ(RoundTrip(pair), pair) << token;
    }
    // With no reveal, the key is left out of the text altogether.
    EXPECT_EQ(DescriptionText(general).find("reveal"), std::string::npos);
}

TEST(SetDescriptionTest, ReadsAsTheCommandLineSaysIt) {
    // Tokens are spelled as the command line spells them, and the contrast is a quoted fraction,
    // not a number.
    const std::string text = DescriptionText(GeneralSet());
    for (const char* part :
         {"\"format\": 1", "\"scheme\": \"general\"", "\"method\": \"smallest-filler\"",
          "\"construction\": \"optimal\"", "\"contrast\": \"1/6\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// Replaces the one occurrence of `from` in the description's text.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = DescriptionText(GeneralSet());
    // Exactly one occurrence is required, so an edit cannot land in another field; a missing text
    // fails the test and leaves the text unedited.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct RefusalCase {
    const char* what;
    std::string text;
    Failure code;
};

// gtest prints a failing parameter through PrintTo, so a case shows its description rather than
// its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

// Each text breaks one rule of the baseline. 1e999 is valid JSON syntax but beyond any double, so
// it is refused as not JSON rather than malformed. The participant and qualified-set edits match
// the two-space indentation DescriptionText writes. Setting n to 4 against three listed shares
// makes the short share count.
std::vector<RefusalCase> RefusalCases() {
    const std::string good = DescriptionText(GeneralSet());
    // The last case appends kMaxDescriptionBytes spaces to a complete text, so it passes the limit
    // by the text's own length while staying valid JSON.
    return {
        {"not JSON", "lumisplit set", Failure::kDescriptionNotJson},
        {"cut short", good.substr(0, good.size() / 2), Failure::kDescriptionNotJson},
        {"a number beyond any float", Edited("\"m\": 6", "\"m\": 1e999"),
         Failure::kDescriptionNotJson},
        {"not an object", "[1, 2]", Failure::kDescriptionMalformed},
        {"a later format", Edited("\"format\": 1", "\"format\": 2"), Failure::kDescriptionFormat},
        {"no format", Edited("\"format\": 1,", ""), Failure::kDescriptionMalformed},
        {"n as text", Edited("\"n\": 3", "\"n\": \"3\""), Failure::kDescriptionMalformed},
        {"n negative", Edited("\"n\": 3", "\"n\": -3"), Failure::kDescriptionMalformed},
        {"n = 1", Edited("\"n\": 3", "\"n\": 1"), Failure::kDescriptionParticipants},
        {"n = 10", Edited("\"n\": 3", "\"n\": 10"), Failure::kDescriptionParticipants},
        {"k = 1", Edited("\"k\": 2", "\"k\": 1"), Failure::kDescriptionThreshold},
        {"k over n", Edited("\"k\": 2", "\"k\": 4"), Failure::kDescriptionThreshold},
        {"unknown scheme", Edited("\"general\"", "\"3-5\""), Failure::kDescriptionUnknownToken},
        {"unknown method", Edited("\"smallest-filler\"", "\"fastest\""),
         Failure::kDescriptionUnknownToken},
        {"unknown construction", Edited("\"optimal\"", "\"best\""),
         Failure::kDescriptionUnknownToken},
        {"unknown reveal",
         Edited("\"secretHeight\": 480", "\"secretHeight\": 480, \"reveal\": \"turn-45\""),
         Failure::kDescriptionUnknownToken},
        {"reveal not a text",
         Edited("\"secretHeight\": 480", "\"secretHeight\": 480, \"reveal\": 90"),
         Failure::kDescriptionMalformed},
        {"contrast not reduced", Edited("\"1/6\"", "\"2/12\""), Failure::kDescriptionMalformed},
        {"contrast over 1", Edited("\"1/6\"", "\"7/6\""), Failure::kDescriptionMalformed},
        {"contrast over nothing", Edited("\"1/6\"", "\"1/0\""), Failure::kDescriptionMalformed},
        {"contrast as a number", Edited("\"1/6\"", "0.1667"), Failure::kDescriptionMalformed},
        {"a participant beyond n", Edited("3\n    ]\n  ]", "4\n    ]\n  ]"),
         Failure::kDescriptionMalformed},
        {"an empty qualified set", Edited("[\n      2,\n      3\n    ]", "[]"),
         Failure::kDescriptionMalformed},
        {"a participant twice", Edited("[\n      2,\n      3\n    ]", "[2, 2]"),
         Failure::kDescriptionMalformed},
        {"fewer shares than n", Edited("\"n\": 3", "\"n\": 4"), Failure::kDescriptionShareCount},
        {"a share in another folder", Edited("\"capa1.png\"", "\"../capa1.png\""),
         Failure::kDescriptionShareName},
        {"a hidden share", Edited("\"capa1.png\"", "\".capa1.png\""),
         Failure::kDescriptionShareName},
        {"a share without a name", Edited("\"capa1.png\"", "\"\""), Failure::kDescriptionShareName},
        {"a share named twice", Edited("\"capa2.png\"", "\"capa1.png\""),
         Failure::kDescriptionMalformed},
        {"a width below 0", Edited("\"secretWidth\": 640", "\"secretWidth\": -640"),
         Failure::kDescriptionMalformed},
        {"m not whole", Edited("\"m\": 6", "\"m\": 6.5"), Failure::kDescriptionMalformed},
        {"a hash in capitals", Edited(std::string(32, 'a'), std::string(32, 'A')),
         Failure::kDescriptionMalformed},
        {"a control character in the id", Edited("D813-550E", "D813\\u0007"),
         Failure::kDescriptionMalformed},
        {"a date that is no time", Edited("2026-12-13T06:30:00Z", "yesterday"),
         Failure::kDescriptionMalformed},
        {"a key that is no object", Edited("\"version\"", "\"key\": 1, \"version\""),
         Failure::kDescriptionMalformed},
        {"a key beyond the shares",
         Edited("\"version\"",
                "\"key\": {\"setId\": \"\", \"participant\": 4, \"use\": 1}, \"version\""),
         Failure::kDescriptionMalformed},
        {"a key without its use",
         Edited("\"version\"", "\"key\": {\"setId\": \"\", \"participant\": 1}, \"version\""),
         Failure::kDescriptionMalformed},
        {"over 1 MiB", good + std::string(kMaxDescriptionBytes, ' '),
         Failure::kDescriptionTooLarge},
    };
}

// A threshold set of the command line's beyond 9 shares: m and the contrast
// as exact decimal texts, whatever their length.
SetDescription WideSet(int n, WideFigures figures) {
    // The short fields hold m = 0 and 0/1, while wide carries the exact decimal texts.
    SetDescription d = GeneralSet();
    d.scheme = kSchemeKN;
    d.n = n;
    d.k = 5;
    d.qualifiedSets.clear();
    d.method = kRandomBasisColumn;
    d.m = 0;
    d.contrast = {0, 1};
    d.wide = std::move(figures);
    d.shares.clear();
    for (int i = 0; i < n; ++i)
        d.shares.push_back({ShareName(i), 640, 480, HashOf('b')});
    return d;
}

TEST(SetDescriptionTest, WideSetsComeBackWithTheirExactFigures) {
    const SetDescription large =
        WideSet(64, {"261256912045890280088062", "44694460800/528860145841883158073"});
    // 261256912045890280088062 exceeds 2^64, so only the text form can hold this m.
    EXPECT_EQ(RoundTrip(large), large);
    // Figures that fit also come back in the short forms.
    SetDescription small = WideSet(12, {"18", "8/297"});
    // When the figures fit, the short fields are set as well, and both forms must come back.
    small.m = 18;
    small.contrast = {8, 297};
    EXPECT_EQ(RoundTrip(small), small);

    const std::string text = DescriptionText(large);
    // Unlike Edited, this works on the wide text and does not check that the text occurs only
    // once.
    auto edited = [&text](const std::string& from, const std::string& to) {
        std::string copy = text;
        const std::size_t at = copy.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return copy.replace(at, from.size(), to);
    };
    // Wide figures are tied here to at most 64 shares and to the random-column method. m must be a
    // quoted decimal above 0. The contrast must be a fraction of at most 1, which a 24-digit
    // numerator over a 21-digit denominator breaks.
    const RefusalCase refused[] = {
        {"n = 65", edited("\"n\": 64", "\"n\": 65"), Failure::kDescriptionParticipants},
        {"another method", edited("\"random-column\"", "\"square\""),
         Failure::kDescriptionMalformed},
        {"m of no columns", edited("\"261256912045890280088062\"", "\"0\""),
         Failure::kDescriptionMalformed},
        {"m as a number", edited("\"261256912045890280088062\"", "261"),
         Failure::kDescriptionMalformed},
        {"contrast over 1", edited("44694460800/", "944694460800000000000000/"),
         Failure::kDescriptionMalformed},
        {"contrast not a fraction", edited("44694460800/", "4469x/"),
         Failure::kDescriptionMalformed},
    };
    for (const RefusalCase& c : refused)
        EXPECT_EQ(ParseDescription(c.text, "set.json").failure(), c.code) << c.what;
}

class DescriptionRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DescriptionRefusalTest, IsRefusedWithItsCodeAndTheFileName) {
    const Result<SetDescription> parsed =
        ParseDescription(GetParam().text, "away/lumisplit-set.json");
    ASSERT_EQ(parsed.failure(), GetParam().code);
    // The message quotes the name passed in whole, folder included.
    EXPECT_NE(parsed.fault().Text().find("away/lumisplit-set.json"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Malformed, DescriptionRefusalTest, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ReadSetDescriptionTest, ReadsTheFileBesideTheShares) {
    TempDir dir;
    const std::string text = DescriptionText(GeneralSet());
    WriteFileBytes(dir.File(kSetDescriptionName), {text.begin(), text.end()});
    // ReadSetDescription takes the folder and looks for kSetDescriptionName inside it.
    const Result<std::optional<SetDescription>> found = ReadSetDescription(dir.path().string());
    ASSERT_TRUE(found) << found.fault().Text();
    EXPECT_EQ(*found, GeneralSet());
}

TEST(ReadSetDescriptionTest, AFolderWithoutOneSaysNothing) {
    TempDir dir;
    // A folder without a description is success with no value, not a failure.
    const Result<std::optional<SetDescription>> found = ReadSetDescription(dir.path().string());
    ASSERT_TRUE(found) << found.fault().Text();
    EXPECT_FALSE(*found);
}

struct PlaceCase {
    const char* what;
    std::function<void(const fs::path&)> make; // puts something at the description's path
    Failure code;
};

class ReadSetDescriptionRefusalTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ReadSetDescriptionRefusalTest, IsRefusedBeforeItsBytesAreRead) {
    TempDir dir;
    GetParam().make(dir.path() / kSetDescriptionName);
    const Result<std::optional<SetDescription>> found = ReadSetDescription(dir.path().string());
    EXPECT_EQ(found.failure(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadSetDescriptionRefusalTest,
    ::testing::Values(PlaceCase{"a folder", [](const fs::path& p) { fs::create_directory(p); },
                                Failure::kDescriptionCannotRead},
                      // A pipe would block a plain read forever.
                      PlaceCase{"a pipe",
                                [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                Failure::kDescriptionCannotRead},
                      PlaceCase{"a file over 1 MiB",
                                [](const fs::path& p) {
                                    // One '{' is followed by zero bytes up to one past the limit.
                                    // Without the size check it would be refused as not JSON, so
                                    // this code shows that the size is checked first.
                                    WriteFileBytes(p.string(), {'{'});
                                    fs::resize_file(p, kMaxDescriptionBytes + 1);
                                },
                                Failure::kDescriptionTooLarge},
                      PlaceCase{"a description refused",
                                [](const fs::path& p) {
                                    // An empty object is valid JSON under the limit, so it gets
                                    // past the file checks and is refused for its missing fields.
                                    WriteFileBytes(p.string(), {'{', '}'});
                                },
                                Failure::kDescriptionMalformed}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The hash written literally: every pixel through GetPixelBW, rows from the top.
std::string LiteralPixelHash(const CBmpImage& image) {
    // Width and height, each as eight little-endian bytes, open the stream.
    std::vector<unsigned char> bytes;
    for (std::uint64_t side :
         {static_cast<std::uint64_t>(image.Width()), static_cast<std::uint64_t>(image.Height())})
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<unsigned char>(side >> (8 * i)));
    // Rows run from Height() - 1 down, the top row first. Each row starts a new byte, pixels fill
    // it from the high bit, and any non-white pixel sets its bit. Width 9 gives two bytes a row,
    // with pixel 8 in the second byte's 0x80 bit.
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (x % 8 == 0)
                bytes.push_back(0);
            if (image.GetPixelBW(y, x) != 'w')
                bytes.back() |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
    XXH128_canonical_t digest;
    // The canonical form holds the digest's bytes big-endian, so the hex reads the same on any
    // machine.
    XXH128_canonicalFromHash(&digest, XXH3_128bits(bytes.data(), bytes.size()));
    return std::string(kPixelHashPrefix) + HexOf(digest.digest, sizeof digest.digest);
}

TEST(PixelHashTest, EqualsTheLiteralHashAtEveryWidthAndDepth) {
    // Widths around whole bytes, and one wider than the hash's chunk of pixels.
    for (int depth : {1, 2, 4, 8, 24})
        for (int width : {1, 7, 8, 9, 64, 65, 40001}) {
            // The 40001-pixel width gets two rows to keep the picture small; the narrower widths
            // get five.
            const int height = width > 100 ? 2 : 5;
            const CBmpImage picture = RandomPicture(width, height, depth, 7 + width);
            EXPECT_EQ(PixelHash(picture), LiteralPixelHash(picture))
                << width << " pixels at " << depth << " bits";
        }
}

// Pixels alone decide the hash: the bit depth must not change it, while one changed pixel or the
// size bytes at the stream's head must.
TEST(PixelHashTest, TheSamePixelsHashAlikeAtEveryDepthAndOnePixelMore) {
    // A fixed pattern, so every depth draws the same black pixels.
    const auto black = [](int r, int c) { return (r * 5 + c * c) % 3 == 0; };
    const std::string hash = PixelHash(MakePicture(13, 6, 1, black));
    // Depths 2 to 24 store the same pixels in more bits and must hash like the one-bit picture.
    for (int depth : {2, 4, 8, 24})
        EXPECT_EQ(PixelHash(MakePicture(13, 6, depth, black)), hash) << depth << " bits";

    CBmpImage changed = MakePicture(13, 6, 1, black);
    // Only the pixel at row 5, column 12 is rewritten, and the hash must differ.
    changed.SetPixelBW(5, 12, changed.GetPixelBW(5, 12) == 'w');
    EXPECT_NE(PixelHash(changed), hash);
    // The same bits in another shape are other pixels.
    EXPECT_NE(PixelHash(MakePicture(6, 13, 1, black)), hash);
}

} // namespace
} // namespace lumisplit::test
