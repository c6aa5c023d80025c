#include "render/scaled_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/placard_render.h"
#include "render/record_lines.h"
#include "render/record_replay.h"

namespace marevisk {
namespace {

bool SameView(const RenderView& a, const RenderView& b) {
    return a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.sx == b.sx && a.sy == b.sy &&
           a.width == b.width && a.height == b.height;
}

}  // namespace

bool ScaledPreview::sameBackground(const RenderView& view, const Placard& now) const {
    return drawn_ && SameView(view, view_) && now.picture == picture_ &&
           now.canvas_width == canvas_w_ && now.canvas_height == canvas_h_ &&
           now.canvas_colour == colour_;
}

Rect ScaledPreview::follow(Image& out, const RenderView& view, const Placard& now,
                           const Rect& changed) {
    const CanvasBackground background = BackgroundOf(now);
    const std::vector<RecordEntry> lines = RecordLines(now.record);
    if (!sameBackground(view, now) || out.width != view.width || out.height != view.height ||
        view.unit()) {
        // A picture that cannot be decoded again leaves the canvas colour where it lay.
        if (PaintBackground(background_, view, background).failed())
            background_ = Image(view.width, view.height, now.canvas_colour);
        out = background_;
        ReplayRecord(out, view, lines, background);
        view_ = view;
        picture_ = now.picture;
        canvas_w_ = now.canvas_width, canvas_h_ = now.canvas_height;
        colour_ = now.canvas_colour;
        drawn_ = true;
        return out.rect();
    }
    if (changed.empty()) return {};
    // A line's band reaches past the canvas pixels drawing it at scale 1 touched by less than
    // its scaled pen's rounding; a few rows more cover that.
    const int margin = int(std::ceil(view.lineScale())) + 2;
    const int top = std::max(0, view.edgeY(changed.y) - margin);
    const int end = std::min(view.height, view.edgeY(changed.bottom()) + margin);
    if (top >= end) return {};
    for (int y = top; y < end; ++y)
        std::copy_n(background_.row(y), std::size_t(view.width), out.row(y));
    ScaledReplay(view, lines, background).replayRows(out, top, end, nullptr);
    return {0, top, view.width, end - top};
}

}  // namespace marevisk
