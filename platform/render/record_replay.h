// A canvas drawn again from its background and its record, at its own size or any other.
#pragma once
#include <span>

#include "platform/codecs/byte_reader.h"
#include "platform/io/failure.h"
#include "platform/pixels/image.h"
#include "platform/render/composition_record.h"
#include "platform/render/render_view.h"
#include "platform/render/work_progress.h"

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

// The same at any scale by replaying restores from `background_at_view` (the output of
// PaintBackground), for checking the masked replay against the plain one.
void ReplayRecordRestoring(Image& out, const RenderView& view, std::span<const RecordEntry> entries,
                           const Image& background_at_view);

}  // namespace marevisk
