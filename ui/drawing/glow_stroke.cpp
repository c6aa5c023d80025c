#include "ui/drawing/glow_stroke.h"

#include "core/pixels/raster_op.h"
#include "ui/controls/canvas.h"

namespace marevisk {
namespace {

constexpr Colour kGlowColour(0xffff00);  // masked out: the band keeps red only
constexpr Colour kCoreColour(0xffffff);
constexpr int kGlowWidth = kStrokeCoreWidth + kGlowExtraWidth;
// A band pixel's centre lies within kGlowWidth / 2 of the segment, so at most this far outside
// the box of its ends.
constexpr int kBandReach = kGlowWidth / 2;

void DrawCore(Canvas& preview, const std::vector<StrokePoint>& points, std::size_t k) {
    preview.drawLine(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
}

// Whole-core redraw: every segment, and everything the stroke knows starts afresh.
void RedrawWholeCore(const StrokeState& stroke, Canvas& preview) {
    const std::vector<StrokePoint>& points = stroke.points;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) DrawCore(preview, points, k);
    StrokeRedraw& redraw = stroke.redraw;
    redraw.cores.reset(preview.image().width, preview.image().height);
    redraw.cores.addUpTo(points);
    redraw.canvas = &preview;
}

// The cores are white on the preview for every segment but the new ones; `band` holds every
// pixel the move's band changed. Only cores there, and cores never drawn, need drawing.
void RedrawCoresUnder(const StrokeState& stroke, Canvas& preview, const Rect& band,
                      StrokePoint from) {
    const std::vector<StrokePoint>& points = stroke.points;
    StrokeRedraw& redraw = stroke.redraw;
    const std::size_t known = redraw.cores.count();
    // Segments appended by a press during the stroke were never drawn; the newest segment was
    // drawn just now when it starts where the move did.
    const std::size_t newest = points.size() - 2;
    for (std::size_t k = known; k < newest; ++k) DrawCore(preview, points, k);
    if (points[newest].x != from.x || points[newest].y != from.y) DrawCore(preview, points, newest);
    if (!band.empty()) {
        redraw.cores.find(points, band, redraw.found);
        for (const std::uint32_t k : redraw.found) DrawCore(preview, points, k);
    }
    redraw.cores.addUpTo(points);
}

}  // namespace

void BeginStroke(const StrokeState& stroke, int x, int y) {
    stroke.active = 1;
    stroke.last = {x, y};
    stroke.points.push_back({x, y});
}

void ExtendStroke(const StrokeState& stroke, Canvas& preview, int x, int y) {
    if (stroke.active != 1) return;
    StrokeRedraw& redraw = stroke.redraw;
    const std::vector<StrokePoint>& points = stroke.points;
    // What the stroke knows still holds when nothing else drew on this preview and the points
    // only grew since the last move.
    const bool in_step = redraw.canvas == &preview &&
                         redraw.canvas_changes == preview.changeCount() &&
                         redraw.cores.count() < points.size();
    const StrokePoint from = stroke.last;

    preview.setPenWidth(kGlowWidth);
    preview.setDrawingMode(kModeMaskNotPen);
    preview.setPenColour(kGlowColour);
    preview.drawLine(from.x, from.y, x, y);

    preview.setPenWidth(kStrokeCoreWidth);
    preview.setDrawingMode(kModeCopyPen);
    preview.setPenColour(kCoreColour);
    preview.drawLine(from.x, from.y, x, y);

    stroke.points.push_back({x, y});
    if (in_step) {
        Rect band;
        if (from.x != x || from.y != y) {
            const Rect ends = CoreBox(from, {x, y});
            band = {ends.x - kBandReach, ends.y - kBandReach, ends.width + 2 * kBandReach,
                    ends.height + 2 * kBandReach};
        }
        RedrawCoresUnder(stroke, preview, band, from);
    } else {
        RedrawWholeCore(stroke, preview);
    }
    redraw.canvas_changes = preview.changeCount();
    stroke.last = {x, y};
}

void EndStroke(const StrokeState& stroke) {
    stroke.active = 0;
    stroke.points.clear();
    stroke.redraw.canvas = nullptr;
}

}  // namespace marevisk
