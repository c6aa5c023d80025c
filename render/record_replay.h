// A canvas drawn again from its background and its record, at its own size or any other.
#pragma once
#include <span>
#include <utility>
#include <vector>

#include "codecs/byte_reader.h"
#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"
#include "render/record_entry.h"
#include "render/render_view.h"

namespace marevisk {

struct CanvasBackground {
    int canvas_w = 0, canvas_h = 0;
    Argb colour = 0xff000000u;
    Rect place;                    // where the picture lies on the canvas; empty without one
    const Image* drawn = nullptr;  // the picture at its drawn size, as the canvas shows it
    Bytes source;  // the picture's bytes to decode at other scales (a sharper twin if there is one)
};

// Fills `out` (view.width x view.height) with the background: the colour, and the picture at
// view.map(place). At scale 1 the drawn picture is copied; at any other scale `source` is decoded
// at the mapped size.
Failure PaintBackground(Image& out, const RenderView& view, const CanvasBackground& background,
                        WorkProgress* progress = nullptr);

// Replays the record over the background already in `out`.
// - Scale 1: every line through DrawLine and every restore as the canvas does it, so the result is
//   the canvas's own pixels.
// - Other scales: each line as a scaled band (scaled_line.h), kept off the pixels that a later
//   restore repaints. Since every operation acts on each pixel alone, that gives what replaying
//   the restores would, without a second copy of the scaled background.
void ReplayRecord(Image& out, const RenderView& view, std::span<const RecordEntry> entries,
                  const CanvasBackground& background, WorkProgress* progress = nullptr);

// The record replayed at a scale other than 1 (as ReplayRecord does it), onto the whole output or
// onto bands of it one after another: which restore last repaints each canvas pixel is worked
// out once. Lines are kept off the pixels a later restore repaints.
class ScaledReplay {
  public:
    ScaledReplay(const RenderView& view, std::span<const RecordEntry> entries,
                 const CanvasBackground& background);
    // Onto `out` (the whole output), rows first_row .. end_row - 1 only. Stops early when
    // `cancel` (or else `report`) is cancelled; reports how many entries are done to `report`.
    void replayRows(Image& out, int first_row, int end_row, WorkProgress* report,
                    WorkProgress* cancel = nullptr) const;
    // Onto `band` (view.width wide), which holds the output rows from `band_top` on with their
    // background in place: the same pixels as those rows get from replaying onto the whole output.
    void replayBand(Image& band, int band_top) const;

  private:
    RenderView view_;
    std::span<const RecordEntry> entries_;
    int canvas_w_ = 0;
    std::size_t last_restore_ = 0;
    std::vector<int> last_, columns_, rows_;
    std::vector<std::pair<double, double>> reach_;  // per line: output rows it may touch
};

// The same at any scale by replaying restores from `background_at_view` (the output of
// PaintBackground), for checking the masked replay against the plain one.
void ReplayRecordRestoring(Image& out, const RenderView& view, std::span<const RecordEntry> entries,
                           const Image& background_at_view);

}  // namespace marevisk
