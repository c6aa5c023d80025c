#include "render/record_replay.h"

#include <exception>
#include <thread>
#include <vector>

#include "core/pixels/line_raster.h"
#include "render/picture_at_size.h"
#include "render/scaled_line.h"

namespace marevisk {
namespace {

bool IsLine(const RecordEntry& e) {
    return e.kind == RecordEntry::Kind::Line;
}

// For every output column (or row), the canvas column whose mapped edges enclose it.
std::vector<int> CellsAlong(int out_size, int canvas_size, int (*edge)(const RenderView&, int),
                            const RenderView& view) {
    std::vector<int> cells(std::size_t(std::max(out_size, 0)), -1);
    for (int c = 0; c < canvas_size; ++c) {
        const int from = std::max(0, edge(view, c)), to = std::min(out_size, edge(view, c + 1));
        for (int i = from; i < to; ++i) cells[std::size_t(i)] = c;
    }
    return cells;
}

}  // namespace

Failure PaintBackground(Image& out, const RenderView& view, const CanvasBackground& background,
                        WorkProgress* progress) {
    out = Image(view.width, view.height, background.colour);
    if (background.place.empty()) return {};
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
    if (view.unit()) {
        const Rect place = {background.place.x - view.origin_x, background.place.y - view.origin_y,
                            background.place.width, background.place.height};
        // A restore only has to repaint what lines drew before it: everywhere else `out` still
        // holds the background. Records of titles moved on the sheet hold many large restores
        // and few lines, so this spares repainting most of them.
        std::vector<Rect> drawn;  // where lines may have left pixels off the background
        for (const RecordEntry& e : entries) {
            if (IsLine(e)) {
                const Rect r = DrawLine(out, e.pen, e.x1 - view.origin_x, e.y1 - view.origin_y,
                                        e.x2 - view.origin_x, e.y2 - view.origin_y);
                if (r.empty()) continue;
                // A stroke's segments follow one another: one rectangle holds a run of them
                // while it stays mostly drawn on, so restores check few rectangles.
                const auto area_of = [](const Rect& a) { return (long long)a.width * a.height; };
                if (!drawn.empty() &&
                    area_of(drawn.back().united(r)) <= 2 * (area_of(drawn.back()) + area_of(r)))
                    drawn.back() = drawn.back().united(r);
                else
                    drawn.push_back(r);
                continue;
            }
            const Rect area = {e.area.x - view.origin_x, e.area.y - view.origin_y, e.area.width,
                               e.area.height};
            std::erase_if(drawn, [&](const Rect& d) {
                const Rect r = d.intersected(area);
                if (r.empty()) return false;
                out.fill(r, background.colour);
                if (background.drawn) out.blit(*background.drawn, place.x, place.y, r);
                return r == d;
            });
        }
        return;
    }
    const ScaledReplay replay(view, entries, background);
    // Every operation acts on each pixel alone, so the upper and the lower half of the picture
    // can be replayed at the same time, each in record order.
    const int half = out.height / 2;
    if (entries.size() < 64 || half < 256) return replay.replayRows(out, 0, out.height, progress);
    // What the lower half throws is thrown again here, once both halves are done.
    std::exception_ptr lower_threw;
    std::thread lower([&] {
        try {
            replay.replayRows(out, half, out.height, nullptr, progress);
        } catch (...) {
            lower_threw = std::current_exception();
        }
    });
    try {
        replay.replayRows(out, 0, half, progress);
    } catch (...) {
        lower.join();
        throw;
    }
    lower.join();
    if (lower_threw) std::rethrow_exception(lower_threw);
}

ScaledReplay::ScaledReplay(const RenderView& view, std::span<const RecordEntry> entries,
                           const CanvasBackground& background)
    : view_(view), entries_(entries), canvas_w_(background.canvas_w) {
    // The last restore over every canvas pixel.
    const int cw = background.canvas_w, ch = background.canvas_h;
    last_.assign(std::size_t(std::max(cw, 0)) * std::size_t(std::max(ch, 0)), -1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (IsLine(entries[i])) continue;
        last_restore_ = i;
        const Rect r = entries[i].area.intersected({0, 0, cw, ch});
        for (int y = r.y; y < r.bottom(); ++y)
            std::fill_n(last_.begin() + std::ptrdiff_t(y) * cw + r.x, r.width, int(i));
    }
    columns_ = CellsAlong(
        view.width, cw, [](const RenderView& v, int c) { return v.edgeX(c); }, view);
    rows_ = CellsAlong(
        view.height, ch, [](const RenderView& v, int c) { return v.edgeY(c); }, view);
    // The output rows each line may reach, with room for the pen and for ends carried past the
    // output's edges; only for passing over lines quickly.
    reach_.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordEntry& e = entries[i];
        if (!IsLine(e)) continue;
        const double r = std::max(e.pen.width, 1) * view.lineScale() + 8.0;
        const double a = (double(e.y1) + 0.5 - view.origin_y) * view.sy,
                     b = (double(e.y2) + 0.5 - view.origin_y) * view.sy;
        reach_[i] = {std::max(-1.0, std::min(a, b) - r),
                     std::min(double(view.height) + 1.0, std::max(a, b) + r)};
    }
}

void ScaledReplay::replayRows(Image& out, int first_row, int end_row, WorkProgress* report,
                              WorkProgress* cancel) const {
    if (!cancel) cancel = report;
    const long long total = (long long)entries_.size();
    RestoreMask mask{&last_, &columns_, &rows_, canvas_w_, 0};
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!IsLine(entries_[i])) continue;
        if ((i & 255) == 0) {
            if (cancel && cancel->cancelled()) return;
            if (report) report->report((long long)i, total);
        }
        if (reach_[i].second < first_row || reach_[i].first >= end_row) continue;
        mask.entry = int(i);
        // Lines after the last restore are kept off nothing.
        DrawScaledLine(out, view_, entries_[i], i > last_restore_ ? nullptr : &mask, first_row,
                       end_row);
    }
}

void ScaledReplay::replayBand(Image& band, int band_top) const {
    RestoreMask mask{&last_, &columns_, &rows_, canvas_w_, 0};
    const int end_row = band_top + band.height;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!IsLine(entries_[i])) continue;
        if (reach_[i].second < band_top || reach_[i].first >= end_row) continue;
        mask.entry = int(i);
        DrawScaledLineOnBand(band, band_top, view_, entries_[i],
                             i > last_restore_ ? nullptr : &mask);
    }
}

void ReplayRecordRestoring(Image& out, const RenderView& view, std::span<const RecordEntry> entries,
                           const Image& background_at_view) {
    for (const RecordEntry& e : entries) {
        if (IsLine(e)) {
            DrawScaledLine(out, view, e);
        } else {
            const Rect r = view.map(e.area);
            out.blit(background_at_view, 0, 0, r);
        }
    }
}

}  // namespace marevisk
