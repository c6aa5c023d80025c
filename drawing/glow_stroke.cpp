/*
 * Three events draw the glow stroke. BeginStroke records the press point, ExtendStroke draws each
 * new segment and then redraws the recorded path, and EndStroke forgets the path. All the state
 * lives in variables the caller owns.
 */
#include "drawing/glow_stroke.h"

#include "platform/pixels/raster_op.h"
#include "platform/qt/canvas.h"

namespace marevisk {
namespace {

constexpr Colour kGlowColour(0xffff00);  // masked out: the band keeps red only
constexpr Colour kCoreColour(0xffffff);
constexpr int kGlowWidth = kStrokeCoreWidth + kGlowExtraWidth;

}  // namespace

void BeginStroke(const StrokeState& stroke, int x, int y) {
    // StrokeState arrives const, but its members are references, so these writes reach the
    // caller's variables.
    stroke.active = 1;
    stroke.last = {x, y};
    stroke.points.push_back({x, y});
}

void ExtendStroke(const StrokeState& stroke, Canvas& preview, int x, int y) {
    if (stroke.active != 1) return;
    preview.setPenWidth(kGlowWidth);
    preview.setDrawingMode(kModeMaskNotPen);
    preview.setPenColour(kGlowColour);
    preview.drawLine(stroke.last.x, stroke.last.y, x, y);

    preview.setPenWidth(kStrokeCoreWidth);
    preview.setDrawingMode(kModeCopyPen);
    preview.setPenColour(kCoreColour);
    preview.drawLine(stroke.last.x, stroke.last.y, x, y);

    std::vector<StrokePoint>& points = stroke.points;
    points.push_back({x, y});
    // The pen is still the white core pen from above. The path starts at the press point, so the
    // whole core is drawn again over every band.
    for (std::size_t k = 1; k < points.size(); ++k)
        preview.drawLine(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y);
    stroke.last = {x, y};
}

void EndStroke(const StrokeState& stroke) {
    stroke.active = 0;
    stroke.points.clear();
}

}  // namespace marevisk
