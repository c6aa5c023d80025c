// The one renderer of the placard: the background by the display rule with the drawn rectangle
// scaled, the canvas's record replayed scaled, then the shown title labels in stacking order with
// their text scaled, each cut to its scaled rectangle. At scale 1 over the whole canvas it gives
// exactly what the preview shows.
#pragma once
#include "platform/io/failure.h"
#include "platform/pixels/image.h"
#include "platform/qt/placard_snapshot.h"
#include "platform/render/background_cache.h"
#include "platform/render/render_view.h"
#include "platform/render/work_progress.h"

namespace marevisk {

// The canvas itself, pixel for pixel.
RenderView PreviewView(const PlacardSnapshot& snapshot);
// Full quality: cut to the picture's drawn rectangle at the scale at which the picture has its
// own resolution (its twin's when it has one). Without a picture, or with one that is shown
// unreduced, 4 times the drawn rectangle (the whole canvas without a picture).
RenderView FullQualityView(const PlacardSnapshot& snapshot);

struct RenderedPlacard {
    Image image;
    Failure failure;  // set when the picture could not be decoded again, or on cancel
};
// Safe on any thread: it touches nothing but the snapshot (and `backgrounds`, which placards
// rendered one after another over the same picture may share).
RenderedPlacard RenderPlacard(const PlacardSnapshot& snapshot, const RenderView& view,
                              WorkProgress* progress = nullptr,
                              BackgroundCache* backgrounds = nullptr);

}  // namespace marevisk
