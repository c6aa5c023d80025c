/*
 * Redraws a canvas from its background and record at any RenderView. PaintBackground fills the
 * output first. ReplayRecord then applies the entries in order: at scale 1 exactly as the canvas
 * does, otherwise as scaled lines masked wherever a later restore wins, split over two threads for
 * large work. ReplayRecordRestoring is the plain form, blitting restores from a prepared scaled
 * background.
 */
#include "platform/render/record_replay.h"

#include <thread>
#include <vector>

#include "platform/pixels/line_raster.h"
#include "platform/render/picture_at_size.h"
#include "platform/render/scaled_line.h"

namespace marevisk {
namespace {

bool IsLine(const RecordEntry& e) {
    return e.kind == RecordEntry::Kind::Line;
}

// For every output column (or row), the canvas column whose mapped edges enclose it.
std::vector<int> CellsAlong(int out_size, int canvas_size, int (*edge)(const RenderView&, int),
                            const RenderView& view) {
    // Output cells that no canvas column reaches stay -1.
    std::vector<int> cells(std::size_t(std::max(out_size, 0)), -1);
    for (int c = 0; c < canvas_size; ++c) {
        // For example, if column 3 maps to edges 9 and 12, cells 9, 10 and 11 get 3. Edges are
        // clipped to the output.
        const int from = std::max(0, edge(view, c)), to = std::min(out_size, edge(view, c + 1));
        for (int i = from; i < to; ++i) cells[std::size_t(i)] = c;
    }
    return cells;
}

}  // namespace

Failure PaintBackground(Image& out, const RenderView& view, const CanvasBackground& background,
                        WorkProgress* progress) {
    // The output always starts fully in the background colour, so the area outside the picture
    // keeps that colour.
    out = Image(view.width, view.height, background.colour);
    if (background.place.empty()) return {};
    // The canvas's drawn picture is copied only at unit scale and only when it exists. Every other
    // case decodes the source into the mapped rectangle.
    if (view.unit() && background.drawn) {
        out.blit(*background.drawn, background.place.x - view.origin_x,
                 background.place.y - view.origin_y, out.rect());
        return {};
    }
    return DecodeInto(background.source, out, view.map(background.place), background.colour,
                      progress);
}

void ReplayRecord(Image& out, const RenderView& view, std::span<const RecordEntry> entries,
                  const CanvasBackground& background, WorkProgress* progress) {
    const long long total = (long long)entries.size();
    if (view.unit()) {
        // At unit scale everything is shifted by the view's origin, so restores and lines land
        // where the canvas has them.
        const Rect place = {background.place.x - view.origin_x, background.place.y - view.origin_y,
                            background.place.width, background.place.height};
        for (const RecordEntry& e : entries) {
            if (IsLine(e)) {
                DrawLine(out, e.pen, e.x1 - view.origin_x, e.y1 - view.origin_y,
                         e.x2 - view.origin_x, e.y2 - view.origin_y);
            } else {
                const Rect r = {e.area.x - view.origin_x, e.area.y - view.origin_y, e.area.width,
                                e.area.height};
                // A restore repaints the colour and then the drawn picture, clipped to the
                // restored rectangle.
                out.fill(r, background.colour);
                if (background.drawn) out.blit(*background.drawn, place.x, place.y, r);
            }
        }
        return;
    }
    // The last restore over every canvas pixel.
    const int cw = background.canvas_w, ch = background.canvas_h;
    // Holds, for each canvas pixel, the index of the latest restore covering it, or -1. Entries
    // are scanned in order, so later restores overwrite earlier ones.
    std::vector<int> last(std::size_t(cw) * std::size_t(ch), -1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (IsLine(entries[i])) continue;
        // Clipping to the canvas keeps the index arithmetic inside `last`.
        const Rect r = entries[i].area.intersected({0, 0, cw, ch});
        for (int y = r.y; y < r.bottom(); ++y)
            std::fill_n(last.begin() + std::ptrdiff_t(y) * cw + r.x, r.width, int(i));
    }
    const std::vector<int> columns = CellsAlong(
        out.width, cw, [](const RenderView& v, int c) { return v.edgeX(c); }, view);
    const std::vector<int> rows = CellsAlong(
        out.height, ch, [](const RenderView& v, int c) { return v.edgeY(c); }, view);
    // The entry field is set per line below, so the mask can tell whether a later restore covers a
    // pixel.
    RestoreMask mask{&last, &columns, &rows, cw, 0};
    // Lines after the last restore are kept off nothing.
    std::size_t last_restore = 0;
    // Ends as the index of the final restore, or 0 when there is none.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!IsLine(entries[i])) last_restore = i;
    // Every operation acts on each pixel alone, so the upper and the lower half of the picture
    // can be replayed at the same time, each in record order.
    const auto replay_rows = [&](int first_row, int end_row, WorkProgress* report) {
        // Each band works on its own copy of the mask, so the two threads set `entry`
        // independently.
        RestoreMask band_mask = mask;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!IsLine(entries[i])) continue;
            // Both bands check for cancellation every 256th index, but only the band given
            // `report` reports progress.
            if ((i & 255) == 0 && progress) {
                if (progress->cancelled()) return;
                if (report) report->report((long long)i, total);
            }
            band_mask.entry = int(i);
            // No restore follows a line past the last restore, so such a line is drawn unmasked.
            DrawScaledLine(out, view, entries[i], i > last_restore ? nullptr : &band_mask,
                           first_row, end_row);
        }
    };
    const int half = out.height / 2;
    // Small records, or outputs under 512 rows, are replayed in one band on this thread.
    if (entries.size() < 64 || half < 256) return replay_rows(0, out.height, progress);
    // The lower half runs on a second thread while this one does the upper half. The join keeps
    // `out` and the captured locals alive until both halves finish.
    std::thread lower(replay_rows, half, out.height, nullptr);
    replay_rows(0, half, progress);
    lower.join();
}

void ReplayRecordRestoring(Image& out, const RenderView& view, std::span<const RecordEntry> entries,
                           const Image& background_at_view) {
    for (const RecordEntry& e : entries) {
        if (IsLine(e)) {
            DrawScaledLine(out, view, e);
        } else {
            const Rect r = view.map(e.area);
            // The scaled background must line up pixel for pixel with `out`, since it is blitted
            // at offset 0,0.
            out.blit(background_at_view, 0, 0, r);
        }
    }
}

}  // namespace marevisk
