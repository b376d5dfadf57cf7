// Stacks and splits a band of rows at a time, over pictures far larger than a
// band (sparse files): the same bytes as the whole-picture path, and the same
// pixel hashes.

#include "ShareTestSupport.h"
#include "imaging/BmpImage.h"
#include "random/RandomSource.h"
#include "shares/BandedSplit.h"
#include "shares/SetDescription.h"
#include "shares/Stack.h"
#include "shares/StackFiles.h"
#include "support/GiantPictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

// Dimensions of a sparse picture to save: width, height whose sign gives the row order, and bits
// per pixel.
struct Picture {
    std::int32_t width, height; // negative height: stored top down
    int bits;
};

// Loads a whole picture into memory for the reference path; a failed read is recorded as a test
// failure and the empty image is returned.
CBmpImage ReadWhole(const std::string& path) {
    CBmpImage image;
    EXPECT_TRUE(image.Read(path)) << path;
    return image;
}

struct StackCase {
    const char* name;
    Picture first, second; // the second at least as large as the first
};

// Many bands of whole rows; a deep top-down first layer; rows too wide for a
// band, stacked in pieces (4.5 MB per stored row at 24 bits).
const StackCase kStackCases[] = {
    {"ManyBandsOfWholeRows", {16003, 9000, 1}, {16040, 9100, 1}},
    {"DeepTopDownLayer", {3001, -5000, 8}, {3001, 5000, 4}},
    {"RowsInPieces", {1500001, 3, 24}, {1500050, -4, 1}},
};

class StackBandsTest : public ::testing::TestWithParam<StackCase> {};

// Stacks two sparse layer files band by band, then stacks the same layers read whole, and requires
// the two outputs to match byte for byte along with each layer's pixel hash.
TEST_P(StackBandsTest, SameBytesAndHashesAsTheWholePictures) {
    const StackCase& c = GetParam();
    TempDir dir;
    const std::vector<std::string> layers{dir.File("a.bmp"), dir.File("b.bmp")};
    SaveSparsePicture(layers[0], c.first.width, c.first.height, c.first.bits, 1);
    SaveSparsePicture(layers[1], c.second.width, c.second.height, c.second.bits, 2);

    // Hashed lists the layer indices whose pixel hashes the banded pass must report, here both.
    const Result<StackedFiles> banded =
        StackBmpFiles({.layers = layers, .output = dir.File("banded.bmp"), .hashed = {0, 1}});
    ASSERT_TRUE(banded) << banded.fault().Text();

    std::vector<CBmpImage> whole;
    for (const std::string& layer : layers)
        whole.push_back(ReadWhole(layer));
    const Result<CBmpImage> stacked = StackLayers({&whole[0], &whole[1]}, layers);
    ASSERT_TRUE(stacked);
    ASSERT_TRUE(stacked->Write(dir.File("whole.bmp")));
    EXPECT_EQ(banded->width, static_cast<std::uint64_t>(stacked->Width()));
    EXPECT_EQ(banded->height, static_cast<std::uint64_t>(stacked->Height()));
    // Whole files are compared, so the banded writer must produce the same header and row padding
    // as writing the stacked picture at once.
    EXPECT_TRUE(ReadFileBytes(dir.File("banded.bmp")) == ReadFileBytes(dir.File("whole.bmp")));
    EXPECT_EQ(banded->hashes[0], PixelHash(whole[0]));
    EXPECT_EQ(banded->hashes[1], PixelHash(whole[1]));
}

INSTANTIATE_TEST_SUITE_P(Layers, StackBandsTest, ::testing::ValuesIn(kStackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each bad layer list must fail with the code the whole-picture path uses, and out.bmp must not
// exist afterwards, so no partial output survives a refusal.
TEST(StackBands, RefusesAsTheWholePicturesAreRefusedAndWritesNothing) {
    TempDir dir;
    SaveSparsePicture(dir.File("big.bmp"), 300, 200, 1, 3);
    SaveSparsePicture(dir.File("small.bmp"), 300, 100, 1, 4);
    // A zero-byte file, refused as empty, unlike the header with width 0 below, which is refused
    // as an unreadable layer.
    WriteFileBytes(dir.File("empty.bmp"), {});
    BmpFixture none;
    none.width = 0;
    const std::vector<std::uint8_t> noPixels = MakeBmp(none);
    WriteFileBytes(dir.File("none.bmp"), {noPixels.begin(), noPixels.end()});
    const struct {
        std::vector<std::string> layers;
        Failure code;
    } cases[] = {
        {{}, Failure::kStackNoLayers},
        {{"big.bmp", "empty.bmp"}, Failure::kBmpEmpty},
        {{"big.bmp", "none.bmp"}, Failure::kStackLayerUnread},
        {{"big.bmp", "small.bmp"}, Failure::kStackLayerSmaller},
    };
    // Every case aims at the same out.bmp, so the existence check after each refusal catches a
    // file that case left.
    for (const auto& c : cases) {
        std::vector<std::string> layers;
        for (const std::string& name : c.layers)
            layers.push_back(dir.File(name));
        const Result<StackedFiles> stacked =
            StackBmpFiles({.layers = layers, .output = dir.File("out.bmp")});
        ASSERT_FALSE(stacked);
        EXPECT_EQ(stacked.fault().code, c.code) << stacked.fault().Text();
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
    }
}

// A secret's size and a function building the basis pair it is split with.
struct SplitCase {
    const char* name;
    Picture secret;
    Pair (*pair)();
};

// Affine columns (n,n), drawn columns from a table (2,3), participants past
// eight (2,9); secrets of 1, 8 (top down) and 24 bits, each of several bands.
const SplitCase kSplitCases[] = {
    {"AffineSeveralBands", {8195, 13000, 1}, [] { return PairNN(3); }},
    {"TabledTopDownDeep", {3001, -9000, 8}, [] { return Pair2N(3); }},
    {"NineShares", {1001, 8000, 24}, [] { return Pair2N(9); }},
};

class SplitBandsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBandsTest, SameSharesAsTheWholeSecretForTheSameSeed) {
    const SplitCase& c = GetParam();
    TempDir dir;
    const std::string secret = dir.File("secret.bmp");
    SaveSparsePicture(secret, c.secret.width, c.secret.height, c.secret.bits, 5);
    Pair pair = c.pair();
    const PatternCounts counts = CountPatterns(pair);
    // One seed feeds both the banded split on 2 threads and the whole split on 1, so equal shares
    // show the draws follow the seed and pixel position, not how work is divided.
    const SeededRandom random(11);
    std::vector<std::string> paths;
    for (int p = 0; p < counts.n; ++p)
        paths.push_back(dir.File("banded" + std::to_string(p) + ".bmp"));
    // SplitByBands reports a list of faults and one record per share rather than a Result, so both
    // lists are checked.
    const WrittenShares banded =
        SplitByBands({.secret = secret, .counts = counts, .threads = 2}, random, paths, {});
    ASSERT_TRUE(banded.faults.empty()) << banded.faults[0].Text();
    ASSERT_EQ(banded.records.size(), paths.size());

    const CBmpImage whole = ReadWhole(secret);
    const Result<ShareSet> shares = MakeShares(
        {.method = kRandomBasisColumn, .secret = whole, .basis = std::cref(counts), .threads = 1},
        random);
    ASSERT_TRUE(shares);
    // Each whole share is written to the same whole.bmp in turn and compared with that
    // participant's banded share before being overwritten.
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const std::string path = dir.File("whole.bmp");
        ASSERT_TRUE((*shares)[p].Write(path));
        EXPECT_TRUE(ReadFileBytes(paths[p]) == ReadFileBytes(path)) << "share " << p + 1;
        EXPECT_EQ(banded.records[p].pixelHash, PixelHash((*shares)[p])) << "share " << p + 1;
        EXPECT_EQ(banded.records[p].width, static_cast<std::uint64_t>(whole.Width()));
    }
}

INSTANTIATE_TEST_SUITE_P(Secrets, SplitBandsTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing secret gives one open fault and no failed share index; a directory given as the second
// share path gives one write fault naming index 1, and the first share's file must not remain.
TEST(SplitBands, AnUnreadableSecretOrShareIsRefusedByName) {
    TempDir dir;
    const PatternCounts counts = CountPatterns(Pair22());
    const SeededRandom random(1);
    SaveSparsePicture(dir.File("secret.bmp"), 100, 100, 1, 6);
    std::filesystem::create_directory(dir.File("folder"));
    const std::vector<std::string> fine{dir.File("s1.bmp"), dir.File("s2.bmp")};

    const WrittenShares missing =
        SplitByBands({.secret = dir.File("missing.bmp"), .counts = counts}, random, fine, {});
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_EQ(missing.faults[0].code, Failure::kBmpCannotOpen);
    EXPECT_FALSE(missing.failedShare);

    const WrittenShares folder = SplitByBands({.secret = dir.File("secret.bmp"), .counts = counts},
                                              random, {fine[0], dir.File("folder")}, {});
    ASSERT_EQ(folder.faults.size(), 1u);
    EXPECT_EQ(folder.faults[0].code, Failure::kBmpWriteCannotOpen);
    EXPECT_EQ(folder.failedShare, std::optional<std::size_t>(1));
    EXPECT_FALSE(std::filesystem::exists(fine[0]));
}

} // namespace
} // namespace lumisplit::test
