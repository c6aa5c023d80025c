// The window layer paints on-sheet text with QTransform; the plain homography must agree with
// QTransform::quadToQuad entry for entry and point for point.
#include <gtest/gtest.h>

#include <QPolygonF>
#include <QTransform>

#include "core/sheet/homography.h"

namespace marevisk {
namespace {

TEST(SheetQTransformTest, SameMapAsQuadToQuad) {
    // Three cases, from a quad near a rectangle to a 10 by 10 square stretched into a tall
    // tapering quad, where the perspective terms weigh most.
    const struct {
        double w, h;
        Quad quad;
    } rows[] = {
        {193, 130, {{{90, 300}, {283, 260.36}, {283, 410}, {92, 410}}}},
        {100, 60, {{{20, 10}, {140, 40}, {150, 110}, {30, 80}}}},
        {10, 10, {{{0, 0}, {400, 150}, {400, 170}, {0, 500}}}},
    };
    for (const auto& row : rows) {
        const auto map = Homography::RectToQuad(row.w, row.h, row.quad);
        ASSERT_TRUE(map.has_value());
        QPolygonF from, to;
        // Corners run top-left, top-right, bottom-right, bottom-left, the order each quad lists
        // its points in.
        from << QPointF(0, 0) << QPointF(row.w, 0) << QPointF(row.w, row.h) << QPointF(0, row.h);
        for (const PointF& p : row.quad) to << QPointF(p.x, p.y);
        QTransform qt;
        ASSERT_TRUE(QTransform::quadToQuad(from, to, qt));
        const auto& m = map->matrix();
        // The homography's matrix is read row by row, so it is transposed here into QTransform's
        // row-vector layout, where m13 and m23 hold the perspective terms and m31 and m32 the
        // translation.
        const QTransform ours(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
        // quadToQuad need not leave m33 at 1, so its entries are divided by it; ours are compared
        // as they stand.
        const double scale = qt.m33();
        EXPECT_NEAR(ours.m11(), qt.m11() / scale, 1e-9);
        EXPECT_NEAR(ours.m12(), qt.m12() / scale, 1e-9);
        // Perspective terms are tiny, so their tolerance is tighter; translations run to hundreds
        // of pixels, so theirs is looser.
        EXPECT_NEAR(ours.m13(), qt.m13() / scale, 1e-12);
        EXPECT_NEAR(ours.m21(), qt.m21() / scale, 1e-9);
        EXPECT_NEAR(ours.m22(), qt.m22() / scale, 1e-9);
        EXPECT_NEAR(ours.m23(), qt.m23() / scale, 1e-12);
        EXPECT_NEAR(ours.m31(), qt.m31() / scale, 1e-7);
        EXPECT_NEAR(ours.m32(), qt.m32() / scale, 1e-7);
        // Nine points: corners, edge points and interior fractions of the rectangle.
        for (double u : {0.0, 0.3, 1.0})
            for (double v : {0.0, 0.6, 1.0}) {
                const PointF p = map->map({u * row.w, v * row.h});
                const QPointF q = qt.map(QPointF(u * row.w, v * row.h));
                EXPECT_NEAR(p.x, q.x(), 1e-7);
                EXPECT_NEAR(p.y, q.y(), 1e-7);
            }
    }
}

}  // namespace
}  // namespace marevisk
