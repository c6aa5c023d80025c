// Which region shapes pass for a sheet, drawn as masks.
#include "core/sheet/sheet_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/sheet/regions.h"

namespace marevisk {
namespace {

// Every shape is drawn on a 200×150 mask.
constexpr int kW = 200, kH = 150;

// A shape drawn as a predicate, sampled at pixel centres, together with whether JudgeSheetShape is
// expected to accept it.
struct ShapeRow {
    const char* name;
    std::function<bool(double x, double y)> inside;  // at a pixel's centre
    bool sheet;
    friend void PrintTo(const ShapeRow& row, std::ostream* os) { *os << row.name; }
};

// Uses Contains, so points on the outline count as inside.
bool InQuad(const Quad& q, double x, double y) {
    return Contains(q, {x, y});
}

// A clockwise tilted quad shared by two rows.
const Quad kTilted{{{40, 30}, {160, 20}, {170, 120}, {35, 130}}};

const ShapeRow kShapes[] = {
    {"tilted_quadrilateral", [](double x, double y) { return InQuad(kTilted, x, y); }, true},
    {"strong_perspective",
     [](double x, double y) {
         // The left edge is 60 tall and the right edge 120, a strong perspective squeeze.
         return InQuad({{{30, 50}, {170, 20}, {170, 140}, {30, 110}}}, x, y);
     },
     true},
    {"quadrilateral_with_two_fingers_over_its_top",
     [](double x, double y) {
         // Two discs of radius 9 near the top edge of kTilted bite notches out of it. The shape
         // must still pass.
         const bool finger = std::hypot(x - 60, y - 30) < 9 || std::hypot(x - 140, y - 24) < 9;
         return InQuad(kTilted, x, y) && !finger;
     },
     true},
    {"cut_by_the_right_and_bottom_edges",
     [](double x, double y) {
         // The quad reaches past x = 200 and y = 150, so the mask's borders cut it off. It must
         // still pass.
         return InQuad({{{60, 60}, {260, 40}, {260, 200}, {70, 200}}}, x, y);
     },
     true},
    {"disc", [](double x, double y) { return std::hypot(x - 100, y - 75) < 60; }, false},
    {"triangle",
     [](double x, double y) {
         // The fourth corner (60,75) is the midpoint of the side from (20,140) to (100,10), so
         // this quad fills a triangle.
         return InQuad({{{100, 10}, {180, 140}, {20, 140}, {60, 75}}}, x, y);
     },
     false},
    {"thin_bar", [](double x, double y) { return x > 10 && x < 190 && y > 70 && y < 82; }, false},
    {"dome_down_to_the_bottom_edge",  // rounded shoulders: a torso
     [](double x, double y) {
         // A half ellipse with radii 70 and 45 above y = 80, on a 140-wide block that runs to the
         // bottom of the mask.
         return (y >= 80 && std::abs(x - 100) < 70) ||
                std::hypot((x - 100) / 70, (y - 80) / 45) < 1;
     },
     false},
    {"cross",
     [](double x, double y) {
         // Two bars 40 wide cross at (100,75).
         return (std::abs(x - 100) < 20 && y > 10 && y < 140) ||
                (std::abs(y - 75) < 20 && x > 20 && x < 180);
     },
     false},
    {"ring_frame",  // a window frame: four-cornered hull, hollow inside
     [](double x, double y) {
         // A 140×110 frame with an 80×60 hole.
         const bool outer = x > 30 && x < 170 && y > 20 && y < 130;
         const bool inner = x > 60 && x < 140 && y > 45 && y < 105;
         return outer && !inner;
     },
     false},
};

class SheetShapeTest : public testing::TestWithParam<ShapeRow> {};

TEST_P(SheetShapeTest, PassesOnlySheetLikeRegions) {
    std::vector<std::uint8_t> mask(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) mask[y * kW + x] = GetParam().inside(x + 0.5, y + 0.5);
    const Regions regions = LabelRegions(mask, kW, kH);
    ASSERT_GE(regions.count(), 1);
    // Labels start at 1, and area[0] is not a region. The strict comparison keeps the lower label
    // on a tie.
    int biggest = 1;
    for (int l = 1; l <= regions.count(); ++l)
        if (regions.area[l] > regions.area[biggest]) biggest = l;
    const auto shape =
        JudgeSheetShape(TraceOutline(regions, biggest, kW), regions.area[biggest], kW, kH);
    EXPECT_EQ(shape.has_value(), GetParam().sheet);
    if (shape) {
        // An accepted shape carries a clockwise convex quad and a quality in (0.85, 1].
        EXPECT_TRUE(IsConvexClockwise(shape->quad));
        EXPECT_GT(shape->quality, 0.85);
        EXPECT_LE(shape->quality, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, SheetShapeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// corners lists, row by row, the top and bottom corners at the left end x and at the right end x +
// 1. For example, row 0 spans x 1..2 and gives (1,0), (1,1), (3,0), (3,1). edges first lists each
// row's two ends at mid-height, then each column's top and bottom ends at mid-width. Column 3 is
// empty and adds nothing.
TEST(TraceOutlineTest, RowEndsAndColumnEnds) {
    // . X X .
    // X X X .     one region
    // . . X .
    const std::vector<std::uint8_t> mask{0, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0};
    const Regions regions = LabelRegions(mask, 4, 3);
    const RegionOutline outline = TraceOutline(regions, 1, 4);
    const std::vector<PointF> corners{{1, 0}, {1, 1}, {3, 0}, {3, 1}, {0, 1}, {0, 2},
                                      {3, 1}, {3, 2}, {2, 2}, {2, 3}, {3, 2}, {3, 3}};
    EXPECT_EQ(outline.corners, corners);
    const std::vector<PointF> edges{{1, 0.5}, {3, 0.5}, {0, 1.5}, {3, 1.5}, {2, 2.5}, {3, 2.5},
                                    {0.5, 1}, {0.5, 2}, {1.5, 0}, {1.5, 2}, {2.5, 0}, {2.5, 3}};
    EXPECT_EQ(outline.edges, edges);
}

}  // namespace
}  // namespace marevisk
