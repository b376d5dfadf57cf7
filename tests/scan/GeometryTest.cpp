// The arithmetic under reading a sheet: the perspective map from four point
// pairs, and how a refusal names the corners of the marks.

#include "scan/Homography.h"
#include "scan/ReadSheet.h"

#include <gtest/gtest.h>

namespace lumisplit::scan {
namespace {

struct MapCase {
    const char* name;
    std::array<PointF, 4> to; // where the corners of a 100 x 50 rectangle go
};

const MapCase kMaps[] = {
    {"Same", {{{0, 0}, {100, 0}, {0, 50}, {100, 50}}}},
    {"ShiftedAndScaled", {{{10, 20}, {310, 20}, {10, 170}, {310, 170}}}},
    {"Turned", {{{0, 0}, {99.6, 8.7}, {-4.4, 49.8}, {95.3, 58.5}}}},
    {"Perspective", {{{12, 6}, {1040, 22}, {3, 1158}, {1052, 1180}}}},
};

class HomographyTest : public testing::TestWithParam<MapCase> {};

// The four pairs it was made from map exactly, and the middle of the
// rectangle goes where the diagonals of the image cross, as a projective map keeps lines.
TEST_P(HomographyTest, TakesTheCornersAndKeepsLines) {
    const std::array<PointF, 4> from{{{0, 0}, {100, 0}, {0, 50}, {100, 50}}};
    const std::array<PointF, 4>& to = GetParam().to;
    const std::optional<Homography> map = Homography::FromPairs(from, to);
    ASSERT_TRUE(map);
    for (int i = 0; i < 4; ++i) {
        const PointF p = map->Map(from[i]);
        EXPECT_NEAR(p.x, to[i].x, 1e-6) << i;
        EXPECT_NEAR(p.y, to[i].y, 1e-6) << i;
    }
    // The diagonals to[0]-to[3] and to[1]-to[2] cross at the image of the middle.
    const PointF a = to[0], b = to[3], c = to[1], d = to[2];
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) /
                     ((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x));
    const PointF middle = map->Map({50, 25});
    EXPECT_NEAR(middle.x, a.x + t * (b.x - a.x), 1e-6);
    EXPECT_NEAR(middle.y, a.y + t * (b.y - a.y), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Maps, HomographyTest, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HomographyTest, RefusesThreePointsOnALine) {
    const std::array<PointF, 4> rectangle{{{0, 0}, {100, 0}, {0, 50}, {100, 50}}};
    const std::array<PointF, 4> collinear{{{0, 0}, {50, 0}, {100, 0}, {100, 50}}};
    const std::array<PointF, 4> onePoint{{{5, 5}, {5, 5}, {5, 5}, {5, 5}}};
    EXPECT_FALSE(Homography::FromPairs(rectangle, collinear));
    EXPECT_FALSE(Homography::FromPairs(collinear, rectangle));
    EXPECT_FALSE(Homography::FromPairs(rectangle, onePoint));
}

struct MissingCase {
    std::vector<Corner> missing;
    const char* said;
};

TEST(MarkNamesTest, SayWhichSideIsMissing) {
    using enum Corner;
    const MissingCase cases[] = {
        {{kBottomLeft, kBottomRight}, "the bottom ones are missing"},
        {{kTopLeft, kTopRight}, "the top ones are missing"},
        {{kTopRight, kBottomRight}, "the right ones are missing"},
        {{kTopLeft, kBottomLeft}, "the left ones are missing"},
        {{kBottomRight}, "the one at bottom right is missing"},
        {{kTopRight, kBottomLeft}, "the ones at top right and bottom left are missing"},
        {{kTopRight, kBottomLeft, kBottomRight},
         "the ones at top right, bottom left and bottom right are missing"},
    };
    for (const MissingCase& c : cases)
        EXPECT_EQ(MissingMarks(c.missing), c.said);
    EXPECT_EQ(CornerNames({kTopLeft, kTopRight}), "top left and top right");
}

} // namespace
} // namespace lumisplit::scan
