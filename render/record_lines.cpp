/*
 * Flattens a drawing record into the line and restore entries the replay works through, item by
 * item in record order. Strokes and traces become line entries clipped to the record's canvas, and
 * restores pass through with their rectangle.
 */
#include "render/record_lines.h"

namespace marevisk {
namespace {

void AddLine(std::vector<RecordEntry>& out, const Rect& canvas, const Pen& pen, long long x1,
             long long y1, long long x2, long long y2) {
    // The box is cut to the canvas, so a line wholly off it gives an empty area and is dropped;
    // kept entries carry only the on-canvas part as their area.
    const Rect area = LineBox(pen, x1, y1, x2, y2).intersected(canvas);
    if (area.empty()) return;
    RecordEntry e;
    e.kind = RecordEntry::Kind::Line;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    e.pen = pen;
    e.area = area;
    out.push_back(e);
}

}  // namespace

std::vector<RecordEntry> RecordLines(const DrawRecord& record) {
    std::vector<RecordEntry> out;
    const Rect& canvas = record.canvas();
    for (std::size_t i = 0; i < record.size(); ++i) {
        const DrawItem& item = record[i];
        if (const auto* s = std::get_if<StrokeItem>(&item.what)) {
            // Each band index k names the segment from point k-1 to point k, so k must be at least
            // 1. Glow lines are added before the core, so the core lands over them.
            s->bands.forEach([&](std::uint32_t k) {
                const StrokePoint& a = s->points[k - 1];
                const StrokePoint& b = s->points[k];
                AddLine(out, canvas, s->glow, a.x, a.y, b.x, b.y);
            });
            for (std::size_t k = 1; k < s->points.size(); ++k) {
                const StrokePoint& a = s->points[k - 1];
                const StrokePoint& b = s->points[k];
                AddLine(out, canvas, s->core, a.x, a.y, b.x, b.y);
            }
        } else if (const auto* t = std::get_if<TraceItem>(&item.what)) {
            t->segments.forEach([&](const TraceSegment& seg) {
                // Pen width 0 in copy mode draws a one-pixel line in the segment's own colour.
                AddLine(out, canvas, Pen{0, kModeCopyPen, seg.colour}, seg.x1, seg.y1, seg.x2,
                        seg.y2);
            });
        } else {
            // Any item that is neither a stroke nor a trace is taken as a restore; std::get throws
            // if it is not one.
            RecordEntry e;
            e.kind = RecordEntry::Kind::Restore;
            e.area = std::get<RestoreItem>(item.what).area;
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace marevisk
