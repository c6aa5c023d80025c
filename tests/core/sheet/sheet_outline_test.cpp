// The steps between a picture and a sheet's corners: the working copy, regions of a mask, the
// outline's hull and the quadrilateral fitted into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/sheet/convex_hull.h"
#include "core/sheet/quad_fit.h"
#include "core/sheet/regions.h"
#include "core/sheet/working_copy.h"

namespace marevisk {
namespace {

TEST(ConvexHullTest, KeepsOnlyTheOutermostCornersClockwise) {
    const std::vector<PointF> hull = ConvexHull(
        {{5, 5}, {0, 0}, {10, 0}, {3, 2}, {10, 10}, {0, 10}, {5, 0}, {0, 10}, {7, 9}, {10, 4}});
    const std::vector<PointF> expected{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(hull, expected);
    EXPECT_DOUBLE_EQ(PolygonArea(hull), 100);
}

TEST(ConvexHullTest, TooFewOrCollinearPoints) {
    EXPECT_TRUE(ConvexHull({}).empty());
    EXPECT_EQ(ConvexHull({{1, 1}, {1, 1}}).size(), 1u);
    EXPECT_EQ(ConvexHull({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), (std::vector<PointF>{{0, 0}, {3, 3}}));
}

std::vector<PointF> RegularPolygon(int n, double radius, double turn) {
    std::vector<PointF> points;
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2 * std::numbers::pi * i / n;
        points.push_back({100 + radius * std::cos(a), 100 + radius * std::sin(a)});
    }
    return ConvexHull(points);
}

TEST(LargestInscribedQuadTest, AQuadrilateralIsItsOwnBest) {
    const std::vector<PointF> hull = ConvexHull({{20, 30}, {200, 10}, {210, 150}, {15, 140}});
    const auto quad = LargestInscribedQuad(hull);
    ASSERT_TRUE(quad.has_value());
    const Quad expected{{{20, 30}, {200, 10}, {210, 150}, {15, 140}}};
    EXPECT_EQ(*quad, expected);
}

TEST(LargestInscribedQuadTest, DropsTheCornersThatAddLeast) {
    // A rectangle with its top-right corner cut off by a short diagonal: the cut's two ends
    // compete, and the one that keeps more area stays.
    const std::vector<PointF> hull = ConvexHull({{0, 0}, {90, 0}, {100, 4}, {100, 60}, {0, 60}});
    const auto quad = LargestInscribedQuad(hull);
    ASSERT_TRUE(quad.has_value());
    const Quad expected{{{0, 0}, {100, 4}, {100, 60}, {0, 60}}};
    EXPECT_EQ(*quad, expected);
}

TEST(LargestInscribedQuadTest, ARoundOutlineKeepsAboutTwoThirdsOfItsArea) {
    // What tells a disc from a sheet: the best quadrilateral fills 2/pi of a circle.
    const std::vector<PointF> circle = RegularPolygon(180, 50, 0.1);
    const auto quad = LargestInscribedQuad(circle);
    ASSERT_TRUE(quad.has_value());
    EXPECT_NEAR(SignedArea(*quad) / PolygonArea(circle), 2 / std::numbers::pi, 0.01);
    EXPECT_FALSE(LargestInscribedQuad(RegularPolygon(3, 50, 0)).has_value());
}

TEST(UprightCornersTest, TheUpperEdgeIsTheOneRunningMostNearlyRightwards) {
    const Quad level{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    for (int start = 0; start < 4; ++start) {
        const Quad turned{level[start], level[(start + 1) % 4], level[(start + 2) % 4],
                          level[(start + 3) % 4]};
        EXPECT_EQ(UprightCorners(turned), level) << start;
    }
    // A square turned 30 degrees clockwise: its upper edge runs right and down.
    const Quad turned{{{0, 0}, {34.64, 20}, {14.64, 54.64}, {-20, 34.64}}};
    EXPECT_EQ(UprightCorners({turned[2], turned[3], turned[0], turned[1]}), turned);
}

TEST(LabelRegionsTest, SideNeighboursJoinCornerNeighboursDoNot) {
    // 1 0 1 0 1     a U whose arms start as two regions and meet on the third row; a column of
    // 1 0 1 0 1     two on the right; and a lone pixel that touches the U only at a corner.
    // 1 1 1 0 0
    // 0 0 0 1 0
    const std::vector<std::uint8_t> mask{1, 0, 1, 0, 1, 1, 0, 1, 0, 1,
                                         1, 1, 1, 0, 0, 0, 0, 0, 1, 0};
    const Regions r = LabelRegions(mask, 5, 4);
    ASSERT_EQ(r.count(), 3);
    const std::vector<int> expected{1, 0, 1, 0, 2, 1, 0, 1, 0, 2, 1, 1, 1, 0, 0, 0, 0, 0, 3, 0};
    EXPECT_EQ(r.label, expected);
    EXPECT_EQ(r.area, (std::vector<int>{0, 7, 2, 1}));
    EXPECT_EQ(r.first, (std::vector<int>{0, 0, 4, 18}));
    EXPECT_EQ(r.bounds[1], (Rect{0, 0, 3, 3}));
    EXPECT_EQ(r.bounds[2], (Rect{4, 0, 1, 2}));
    EXPECT_EQ(r.bounds[3], (Rect{3, 3, 1, 1}));
}

// The same labels as a plain flood fill that numbers regions by their first pixel.
std::vector<int> FloodLabels(const std::vector<std::uint8_t>& mask, int w, int h) {
    std::vector<int> label(mask.size(), 0);
    int next = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start] || label[start]) continue;
        label[start] = ++next;
        std::vector<int> stack{start};
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : around) {
                const int n = ny * w + nx;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || !mask[n] || label[n]) continue;
                label[n] = next;
                stack.push_back(n);
            }
        }
    }
    return label;
}

TEST(LabelRegionsTest, AgreesWithAFloodFillOnSpeckledMasks) {
    std::uint32_t seed = 99;
    for (const int percent : {10, 45, 60, 85}) {
        for (const auto& [w, h] : {std::pair{37, 23}, std::pair{1, 40}, std::pair{64, 1}}) {
            std::vector<std::uint8_t> mask(std::size_t(w) * h);
            for (auto& m : mask) {
                seed = seed * 1664525u + 1013904223u;
                m = (seed >> 8) % 100 < std::uint32_t(percent);
            }
            const Regions r = LabelRegions(mask, w, h);
            const std::vector<int> expected = FloodLabels(mask, w, h);
            EXPECT_EQ(r.label, expected) << percent << "% of " << w << "x" << h;
            int total = 0;
            for (int l = 1; l <= r.count(); ++l) total += r.area[l];
            EXPECT_EQ(total, std::count(mask.begin(), mask.end(), 1));
        }
    }
}

TEST(ReduceForSearchTest, BlocksAreAveragedAndEdgeBlocksAreNarrower) {
    struct Row {
        int w, h, max_side;
        int cell, out_w, out_h;
    } rows[] = {
        {283, 410, 512, 1, 283, 410}, {4000, 3000, 512, 8, 500, 375}, {513, 10, 512, 2, 257, 5},
        {10, 1030, 512, 3, 4, 344},   {16384, 1, 512, 32, 512, 1},    {1, 1, 512, 1, 1, 1},
    };
    for (const Row& row : rows) {
        const WorkingCopy copy = ReduceForSearch(Image(row.w, row.h), row.max_side);
        EXPECT_EQ(copy.cell, row.cell) << row.w << "x" << row.h;
        EXPECT_EQ(copy.image.width, row.out_w) << row.w << "x" << row.h;
        EXPECT_EQ(copy.image.height, row.out_h) << row.w << "x" << row.h;
    }
    EXPECT_TRUE(ReduceForSearch(Image()).image.empty());

    // 5 x 3 in blocks of 2 (max side 3): columns {0,1}, {2,3}, {4}; rows {0,1}, {2}.
    Image img(5, 3, MakeArgb(0, 0, 0, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.row(y)[x] = MakeArgb(10 * x, 20 * y, 255 - x - y, 7);
    const WorkingCopy copy = ReduceForSearch(img, 3);
    ASSERT_EQ(copy.cell, 2);
    ASSERT_EQ(copy.image.width, 3);
    ASSERT_EQ(copy.image.height, 2);
    EXPECT_EQ(copy.image.at(0, 0), MakeArgb(5, 10, 254));   // mean of x 0..1, y 0..1
    EXPECT_EQ(copy.image.at(2, 0), MakeArgb(40, 10, 251));  // x 4 alone, y 0..1
    EXPECT_EQ(copy.image.at(1, 1), MakeArgb(25, 40, 251));  // x 2..3, y 2 alone (250.5 rounds up)
    EXPECT_EQ(copy.image.at(2, 1), MakeArgb(40, 40, 249));  // the corner pixel itself, opaque
}

}  // namespace
}  // namespace marevisk
