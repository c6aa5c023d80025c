/*
 * Tests the perspective map from an axis-aligned w×h rectangle onto a four-cornered quad. A table
 * of quads runs through parameterised checks that corners and inner points go there and back, that
 * straight lines stay straight, and that QuadToQuad sends corners to corners. Separate tests cover
 * the quads and sizes RectToQuad refuses, composition with Then and the identity, the layout of
 * matrix(), bounding boxes, level-line directions, and the Quad helpers. RectToQuad and inverted
 * return optionals, so each test asserts a value is present before it uses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/sheet/homography.h"

namespace marevisk {
namespace {

// One parameter row: a name used as the test suffix, the rectangle's size, and the quad that the
// rectangle's corners (0,0), (w,0), (w,h), (0,h) must land on, in that order. PrintTo makes gtest
// print only the name.
struct MapRow {
    const char* name;
    double w, h;
    Quad quad;
    friend void PrintTo(const MapRow& row, std::ostream* os) { *os << row.name; }
};

// Every row is clockwise on a y-down screen. The rows run from an identity map through pure
// scaling and an affine parallelogram to strong perspective, a quad turned half round (its first
// corner is bottom-right), and coordinates in the thousands that test precision.
const MapRow kMaps[] = {
    {"same_rectangle", 200, 100, {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}}},
    {"moved_and_scaled", 50, 80, {{{10, 20}, {110, 20}, {110, 180}, {10, 180}}}},
    {"parallelogram", 100, 60, {{{20, 10}, {140, 40}, {150, 110}, {30, 80}}}},
    {"receding_to_the_right", 300, 200, {{{90, 300}, {275, 262}, {283, 410}, {92, 410}}}},
    {"strong_perspective", 10, 10, {{{0, 0}, {400, 150}, {400, 170}, {0, 500}}}},
    {"turned_upside_down", 100, 100, {{{200, 200}, {100, 210}, {90, 90}, {210, 100}}}},
    {"far_from_the_origin",
     4000,
     3000,
     {{{9000, 7000}, {9900.5, 7100}, {9800, 7990}, {9050, 7800.25}}}},
};

class HomographyMaps : public testing::TestWithParam<MapRow> {};

TEST_P(HomographyMaps, TheRectanglesCornersOntoTheQuadAndBack) {
    const MapRow& row = GetParam();
    const auto map = Homography::RectToQuad(row.w, row.h, row.quad);
    ASSERT_TRUE(map.has_value());
    const auto back = map->inverted();
    ASSERT_TRUE(back.has_value());
    // The rectangle's corners in the same order as the quad's, so rect[i] pairs with quad[i].
    const PointF rect[4] = {{0, 0}, {row.w, 0}, {row.w, row.h}, {0, row.h}};
    for (int i = 0; i < 4; ++i) {
        const PointF there = map->map(rect[i]);
        EXPECT_NEAR(there.x, row.quad[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(there.y, row.quad[i].y, 1e-9) << "corner " << i;
        const PointF again = back->map(row.quad[i]);
        EXPECT_NEAR(again.x, rect[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(again.y, rect[i].y, 1e-9) << "corner " << i;
    }
}

// A perspective map keeps lines straight, so the rectangle's centre lands where the quad's
// diagonals cross, and the middle of an edge lands on that edge.
TEST_P(HomographyMaps, KeepsLinesStraight) {
    const MapRow& row = GetParam();
    const auto map = Homography::RectToQuad(row.w, row.h, row.quad);
    ASSERT_TRUE(map.has_value());
    const Quad& q = row.quad;
    // Where the diagonals q0-q2 and q1-q3 cross.
    const double d1x = q[2].x - q[0].x, d1y = q[2].y - q[0].y;
    const double d2x = q[3].x - q[1].x, d2y = q[3].y - q[1].y;
    // Solves q0 + t·d1 = q1 + s·d2 by cross products: t = cross(q1−q0, d2) / cross(d1, d2). For
    // same_rectangle, d1 = (200,100), d2 = (−200,100), giving t = 20000 / 40000 = 0.5 and the
    // crossing point (100,50).
    const double t = ((q[1].x - q[0].x) * d2y - (q[1].y - q[0].y) * d2x) / (d1x * d2y - d1y * d2x);
    const PointF centre = map->map({row.w / 2, row.h / 2});
    EXPECT_NEAR(centre.x, q[0].x + t * d1x, 1e-7);
    EXPECT_NEAR(centre.y, q[0].y + t * d1y, 1e-7);
    for (int i = 0; i < 4; ++i) {
        const PointF rect[4] = {{0, 0}, {row.w, 0}, {row.w, row.h}, {0, row.h}};
        const PointF a = rect[i], b = rect[(i + 1) % 4];
        // (a+b)/2 + 0.3·(b−a) is a + 0.8·(b−a), a point four fifths along the rectangle's edge i.
        // Perspective may slide its image along the quad's edge, but it must stay on that line.
        const PointF m =
            map->map({(a.x + b.x) / 2 + 0.3 * (b.x - a.x), (a.y + b.y) / 2 + 0.3 * (b.y - a.y)});
        const PointF p = q[i], r = q[(i + 1) % 4];
        // Signed distance from m to the line through p and r: the cross product of the edge with
        // (m − p), divided by the edge's length.
        const double off_line = ((r.x - p.x) * (m.y - p.y) - (r.y - p.y) * (m.x - p.x)) /
                                std::hypot(r.x - p.x, r.y - p.y);
        EXPECT_NEAR(off_line, 0, 1e-7) << "edge " << i;
    }
}

TEST_P(HomographyMaps, InteriorPointsGoThereAndBack) {
    const MapRow& row = GetParam();
    const auto map = Homography::RectToQuad(row.w, row.h, row.quad);
    ASSERT_TRUE(map.has_value());
    const auto back = map->inverted();
    ASSERT_TRUE(back.has_value());
    // Nine inner points at fixed fractions of the width and height. Each image must lie inside the
    // quad, and each must map back.
    for (double u : {0.1, 0.5, 0.77})
        for (double v : {0.05, 0.5, 0.9}) {
            const PointF p{u * row.w, v * row.h};
            const PointF there = map->map(p);
            EXPECT_TRUE(Contains(row.quad, there));
            const PointF again = back->map(there);
            // The tolerance grows with the rectangle because back-mapped coordinates are that
            // large. For far_from_the_origin, w = 4000 allows 4e-6.
            EXPECT_NEAR(again.x, p.x, 1e-9 * std::max(1.0, row.w));
            EXPECT_NEAR(again.y, p.y, 1e-9 * std::max(1.0, row.h));
        }
}

TEST_P(HomographyMaps, QuadToQuadIsTheWayThroughTheRectangle) {
    const MapRow& row = GetParam();
    // A unit square with corners clockwise from the top-left, so QuadToQuad must send quad[i] to
    // square[i].
    const Quad square{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const auto map = Homography::QuadToQuad(row.quad, square);
    ASSERT_TRUE(map.has_value());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(map->map(row.quad[i]).x, square[i].x, 1e-9);
        EXPECT_NEAR(map->map(row.quad[i]).y, square[i].y, 1e-9);
    }
}

// Each row's name becomes the test suffix, which is why the names use only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(Quads, HomographyMaps, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HomographyTest, RefusesWhatCannotBeASheet) {
    const struct {
        const char* name;
        double w, h;
        Quad quad;
    } rows[] = {
        {"anticlockwise_mirror", 10, 10, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
        {"dented", 10, 10, {{{0, 0}, {10, 0}, {3, 3}, {0, 10}}}},
        {"crossed_bow_tie", 10, 10, {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}}},
        {"three_corners_on_a_line", 10, 10, {{{0, 0}, {5, 0}, {10, 0}, {0, 10}}}},
        {"all_in_one_point", 10, 10, {{{3, 3}, {3, 3}, {3, 3}, {3, 3}}}},
        {"zero_width", 0, 10, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"negative_height", 10, -1, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"not_a_number", 10, 10, {{{0, 0}, {NAN, 0}, {10, 10}, {0, 10}}}},
    };
    // Every row must come back empty: a mirrored corner order, a dented or crossed outline,
    // collinear or coincident corners, a size that is not positive, or a NaN coordinate.
    for (const auto& row : rows)
        EXPECT_FALSE(Homography::RectToQuad(row.w, row.h, row.quad).has_value()) << row.name;
}

TEST(HomographyTest, ComposesInOrderAndTheIdentityChangesNothing) {
    const Quad q{{{10, 10}, {90, 20}, {80, 70}, {20, 60}}};
    const auto map = Homography::RectToQuad(100, 50, q);
    ASSERT_TRUE(map.has_value());
    const PointF p{37, 12};
    // A default Homography is expected to map p exactly onto itself, with no tolerance.
    EXPECT_EQ(Homography().map(p), p);
    const PointF direct = map->map(p);
    // Putting the identity on either side of map must not change the result beyond rounding.
    const PointF through = Then(Homography(), Then(*map, Homography())).map(p);
    EXPECT_NEAR(through.x, direct.x, 1e-12);
    EXPECT_NEAR(through.y, direct.y, 1e-12);
    // Composing map with its own inverse must return p.
    const PointF round = Then(*map, *map->inverted()).map(p);
    EXPECT_NEAR(round.x, p.x, 1e-9);
    EXPECT_NEAR(round.y, p.y, 1e-9);
}

TEST(HomographyTest, MatrixEntriesForAPlainMoveAndScale) {
    // (x, y) -> (2x + 10, 3y + 20): the QTransform this would be is (2, 0, 0, 0, 3, 0, 10, 20, 1).
    const auto map = Homography::RectToQuad(10, 10, {{{10, 20}, {30, 20}, {30, 50}, {10, 50}}});
    ASSERT_TRUE(map.has_value());
    // matrix() is row-major: the rows are [2 0 10; 0 3 20; 0 0 1], so the translation sits in the
    // last column. The scale comes from (10,0) landing 20 to the right of (0,0), and (0,10)
    // landing 30 below it.
    const std::array<double, 9> expected{2, 0, 10, 0, 3, 20, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(map->matrix()[i], expected[i], 1e-12) << i;
}

TEST(HomographyTest, BoundingBoxOfAMappedRectangle) {
    const Quad q{{{90, 300}, {283, 264}, {283, 410}, {92, 410}}};
    const auto map = Homography::RectToQuad(200, 120, q);
    ASSERT_TRUE(map.has_value());
    // The whole rectangle's box equals the quad's box: x from 90 to 283, y from 264 to 410.
    const RectF whole = map->mapBoundingBox({0, 0, 200, 120});
    EXPECT_NEAR(whole.x, 90, 1e-9);
    EXPECT_NEAR(whole.y, 264, 1e-9);
    EXPECT_NEAR(whole.x + whole.width, 283, 1e-9);
    EXPECT_NEAR(whole.y + whole.height, 410, 1e-9);
    // A part of the plane: its box holds the images of its corners and touches each extreme.
    const RectF part = map->mapBoundingBox({20, 10, 60, 30});
    const PointF corners[4] = {map->map({20, 10}), map->map({80, 10}), map->map({80, 40}),
                               map->map({20, 40})};
    // Starting values that the first corner always replaces.
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (const PointF& c : corners)
        l = std::min(l, c.x), t = std::min(t, c.y), r = std::max(r, c.x), b = std::max(b, c.y);
    EXPECT_NEAR(part.x, l, 1e-9);
    EXPECT_NEAR(part.y, t, 1e-9);
    EXPECT_NEAR(part.width, r - l, 1e-9);
    EXPECT_NEAR(part.height, b - t, 1e-9);
}

TEST(HomographyTest, LevelLinesRunAlongTheUpperAndLowerEdges) {
    const Quad q{{{90, 300}, {283, 264}, {283, 410}, {92, 410}}};
    const auto map = Homography::RectToQuad(193, 130, q);
    ASSERT_TRUE(map.has_value());
    for (double x : {0.0, 50.0, 193.0}) {
        // Along the top row the level direction matches the upper edge from (90,300) to (283,264),
        // which rises 36 over 193, about −10.6 degrees. Along the bottom row it matches the
        // horizontal lower edge.
        EXPECT_NEAR(map->levelDirectionDegreesAt({x, 0}), UpperEdgeDegrees(q), 1e-9) << x;
        EXPECT_NEAR(map->levelDirectionDegreesAt({x, 130}), 0, 1e-9) << x;  // along y = 410
    }
    // Half way down, the direction lies between the two edges'.
    const double middle = map->levelDirectionDegreesAt({96, 65});
    EXPECT_LT(middle, 0);
    EXPECT_GT(middle, UpperEdgeDegrees(q));
}

// For the trapezoid, each slanted side runs 20 across and 50·√0.84 down, so it is √(400 + 2100) =
// 50 long. The expected width of 80 is the mean of the 60-long top and the 100-long bottom.
TEST(QuadTest, NaturalSizeAndUpperEdge) {
    const Quad level{{{10, 10}, {110, 10}, {110, 60}, {10, 60}}};
    EXPECT_DOUBLE_EQ(NaturalSize(level).width, 100);
    EXPECT_DOUBLE_EQ(NaturalSize(level).height, 50);
    EXPECT_DOUBLE_EQ(UpperEdgeDegrees(level), 0);
    // A trapezoid: top 60 long, bottom 100; left and right edges 50 long.
    const Quad trapezoid{
        {{20, 0}, {80, 0}, {100, 50 * std::sqrt(0.84)}, {0, 50 * std::sqrt(0.84)}}};
    EXPECT_NEAR(NaturalSize(trapezoid).width, 80, 1e-9);
    EXPECT_NEAR(NaturalSize(trapezoid).height, 50, 1e-9);
    // Rising to the right is a negative angle on a y-down screen.
    EXPECT_NEAR(UpperEdgeDegrees({{{0, 10}, {10, 0}, {20, 10}, {10, 20}}}), -45, 1e-12);
    // The receding quad's upper edge rises 38 while it runs 185 to the right.
    EXPECT_NEAR(UpperEdgeDegrees({{{90, 300}, {275, 262}, {283, 410}, {92, 410}}}),
                -std::atan2(38, 185) * 180 / std::numbers::pi, 1e-12);
}

TEST(QuadTest, ContainsClampsAndScales) {
    const Quad q{{{10, 10}, {90, 20}, {80, 70}, {20, 60}}};
    EXPECT_TRUE(Contains(q, {50, 40}));
    EXPECT_TRUE(Contains(q, {10, 10}));  // a corner is on the outline
    // At y = 50 the left edge from (20,60) to (10,10) is at x = 18, so x = 12 lies outside.
    EXPECT_FALSE(Contains(q, {12, 50}));
    EXPECT_FALSE(Contains(q, {50, 5}));
    EXPECT_TRUE(IsConvexClockwise(q));
    // The same corners in reverse order run anticlockwise.
    EXPECT_FALSE(IsConvexClockwise({q[3], q[2], q[1], q[0]}));
    const Quad out{{{-5, 3}, {120, -1}, {130, 90}, {4, 80}}};
    // Each coordinate is clamped into [0,100]×[0,75]. For example, (−5,3) becomes (0,3) and
    // (130,90) becomes (100,75).
    const Quad clamped = ClampedInto(out, 100, 75);
    EXPECT_EQ(clamped[0], (PointF{0, 3}));
    EXPECT_EQ(clamped[1], (PointF{100, 0}));
    EXPECT_EQ(clamped[2], (PointF{100, 75}));
    EXPECT_EQ(clamped[3], (PointF{4, 75}));
    // Scales x by 0.5 and y by 2, then adds the offset. q[2] = (80,70) becomes (40 + 1, 140 − 1) =
    // (41,139).
    const Quad scaled = ScaledQuad(q, 0.5, 2, {1, -1});
    EXPECT_EQ(scaled[2], (PointF{41, 139}));
    // Doubling both axes multiplies the signed area by 2·2.
    EXPECT_DOUBLE_EQ(SignedArea(ScaledQuad(q, 2, 2)), 4 * SignedArea(q));
}

}  // namespace
}  // namespace marevisk
