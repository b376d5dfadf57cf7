// A set read while a split rewrites it: every share a stack lays together
// comes from the same split, whatever format the set is written in.

#include "jobs/SplitJob.h"
#include "shares/ShareTestSupport.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumisplit::test {
namespace {

constexpr int kSide = 512;
constexpr int kStacks = 200;

class SetReadTest : public ::testing::TestWithParam<jobs::ShareFormat> {};

// The stacked picture's share of black pixels.
double BlackShare(const std::string& path) {
    CBmpImage stacked;
    EXPECT_TRUE(stacked.Read(path));
    int black = 0;
    for (int row = 0; row < stacked.Height(); ++row)
        for (int column = 0; column < stacked.Width(); ++column)
            black += ShareBlack(stacked, row, column) ? 1 : 0;
    return static_cast<double>(black) / (stacked.Width() * stacked.Height());
}

// As people meet it: one program splits again and again while another stacks.
TEST_P(SetReadTest, StackNeverLaysAShareOfOneSplitOnAShareOfAnother) {
    TempDir dir;
    // Over a white secret both shares of one (2,2) set are the same picture,
    // so they stack to half black; shares of two splits stack to three quarters.
    ASSERT_TRUE(
        MakePicture(kSide, kSide, 1, [](int, int) { return false; }).Write(dir.File("white.bmp")));
    const std::string format = GetParam() == jobs::ShareFormat::kBmp ? "bmp" : "png";
    const std::string cli = std::string("'") + LUMISPLIT_CLI + "'";
    const std::string split = cli + " split '" + dir.File("white.bmp") +
                              "' --scheme 2-2 --format " + format + " -o '" + dir.File("set") +
                              "' >/dev/null";
    ASSERT_EQ(RunCommand(split).exitCode, 0);
    const std::string stop = dir.File("stop");
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        while (::access(stop.c_str(), F_OK) != 0)
            if (std::system(split.c_str()) != 0)
                ::_exit(1);
        ::_exit(0);
    }
    const std::vector<std::string> layers = jobs::SharePaths(dir.File("set"), 2, GetParam());
    const std::string stack =
        cli + " stack '" + layers[0] + "' '" + layers[1] + "' -o '" + dir.File("r.bmp") + "'";
    int mixed = 0;
    for (int i = 0; i < kStacks; ++i) {
        const CommandResult result = RunCommand(stack);
        if (result.exitCode != 0) {
            ADD_FAILURE() << result.err;
            break;
        }
        mixed += BlackShare(dir.File("r.bmp")) > 0.625 ? 1 : 0;
    }
    std::ofstream(stop).put('\n');
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(mixed, 0) << "of " << kStacks << " stacks";
}

INSTANTIATE_TEST_SUITE_P(Formats, SetReadTest,
                         ::testing::Values(jobs::ShareFormat::kBmp, jobs::ShareFormat::kPng),
                         [](const auto& info) {
                             return info.param == jobs::ShareFormat::kBmp ? "Bmp" : "Png";
                         });

} // namespace
} // namespace lumisplit::test
