// Long work told to stop through its progress: every method, the stacking,
// the writing of a share set and the basis build answer empty without a
// fault, and leave no file behind; stopping mid-way does the same.

#include "ShareTestSupport.h"
#include "basis/BasisPair.h"
#include "basis/BasisRequest.h"
#include "shares/Stack.h"
#include "support/TestSupport.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumisplit::test {
namespace {

namespace fs = std::filesystem;

// Stops at once, or after the first report.
struct StopCase {
    // Names the instance in gtest output; the flag picks when stopping starts.
    const char* name;
    bool afterFirstReport;
};

class StopTest : public ::testing::TestWithParam<StopCase> {
protected:
    // A progress that asks to stop as the case says.
    Progress Stopping() {
        // AtOnce sets the flag before any work; otherwise the first progress report sets it, so
        // work stops part way through.
        m_stop.store(!GetParam().afterFirstReport);
        // The Progress reads m_stop, which lives in the fixture and so outlasts each call made
        // within the test.
        return Progress([this](std::uint64_t, std::uint64_t) { m_stop.store(true); }, m_stop);
    }

private:
    std::atomic<bool> m_stop{false};
};

TEST_P(StopTest, EveryMethodAnswersEmpty) {
    const CBmpImage secret = RandomPicture(24, 16, 1, 7);
    const std::vector<CBmpImage> covers = RandomCovers(2, 24, 16, 40);
    // Walks every method from the first value to the last, taking the enum's values as
    // consecutive.
    for (int method = kRandomBasisColumn; method <= kExtendedPreserveDetail; ++method) {
        BasisPair pair = Pair22();
        SeededRandom random(3);
        const auto shares = MakeShares({.method = static_cast<Method>(method),
                                        .secret = secret,
                                        .basis = pair,
                                        .covers = covers},
                                       random, Stopping());
        // Stopping is not a fault: the call succeeds and hands back an empty set.
        ASSERT_TRUE(shares) << "method " << method << ": " << shares.fault().Text();
        EXPECT_TRUE(shares->empty()) << "method " << method;
    }
}

TEST_P(StopTest, StackingAnswersEmpty) {
    // Tall pictures give the stacking rows left to skip once it stops.
    const CBmpImage first = RandomPicture(8, 600, 1, 1);
    const CBmpImage second = RandomPicture(8, 600, 1, 2);
    const Result<CBmpImage> stacked =
        StackLayers({&first, &second}, {"capa1.bmp", "capa2.bmp"}, Stopping());
    ASSERT_TRUE(stacked) << stacked.fault().Text();
    // A stopped stack is an image with no pixels, not a failure.
    EXPECT_FALSE(stacked->HasPixels());
}

TEST_P(StopTest, WritingLeavesTheFolderAsItWas) {
    TempDir dir;
    // A file already named like the first share must survive the stopped write unchanged.
    WriteFileBytes(dir.File("capa1.bmp"), {'o', 'l', 'd'});
    BasisPair pair = PairNN(3);
    SeededRandom random(1);
    const CBmpImage secret = RandomPicture(9, 4, 1, 5);
    // The shares are made without stopping; only the write is told to stop.
    auto shares =
        MakeShares({.method = kRandomBasisColumn, .secret = secret, .basis = pair}, random);
    ASSERT_TRUE(shares);
    const ShareSetWrite written =
        WriteShareSet(*shares, ShareNames(*shares), dir.path().string(), {}, Stopping());
    EXPECT_TRUE(written.stopped);
    EXPECT_TRUE(written.faults.empty());
    EXPECT_TRUE(written.notes.empty());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // No share file, whole or partial, may be left, and the old file keeps its three bytes.
    EXPECT_EQ(names, std::vector<std::string>{"capa1.bmp"});
    EXPECT_EQ(ReadFileBytes(dir.File("capa1.bmp")), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST_P(StopTest, BasisBuildAnswersEmpty) {
    for (const int scheme : {kSchemeKN, kSchemeGeneral}) {
        const CMatrix sets = MatrixOf({{1, 1, 0, 0}, {0, 0, 1, 1}});
        const Result<BasisPair> pair = test::BuildBasisPair(scheme, 4, 3, &sets, Stopping());
        EXPECT_FALSE(pair);
        // Unlike the other work, a stopped basis build comes back as a kStopped failure, not as an
        // empty success.
        EXPECT_EQ(pair.failure(), Failure::kStopped);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
                         ::testing::Values(StopCase{"AtOnce", false},
                                           StopCase{"AfterTheFirstReport", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumisplit::test
