// The one renderer of the placard: the background by the display rule with the drawn rectangle
// scaled, the canvas's record replayed scaled, then the shown title labels in stacking order with
// their text scaled, each cut to its scaled rectangle. At scale 1 over the whole canvas it gives
// exactly what the preview shows.
#pragma once
#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"
#include "render/background_cache.h"
#include "render/band_render.h"
#include "render/placard_snapshot.h"
#include "render/render_view.h"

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

// Draws the shown labels onto `band`, which holds the output rows from `band_top` on: exactly
// what those rows get when the labels are drawn onto the whole output.
void DrawLabelsOnBand(Image& band, int band_top, const RenderView& view,
                      const PlacardSnapshot& snapshot);

// Whether RenderPlacardInBands can render `snapshot` at `view` (see RendersInBands of
// band_render.h: no picture, or a JPEG shown upright at its own size).
bool RendersInBands(const PlacardSnapshot& snapshot, const RenderView& view);

// The pixels of RenderPlacard, handed to `take` band by band, top first: band_rows rows each,
// except that bands end before a title's letters or stretch over them (up to 16 MiB a band).
// The picture is decoded and the record replayed on a second thread while, on this one, the
// labels are drawn onto the bands before and `take` consumes them; text is drawn on this thread,
// as RenderPlacard draws it. A failure of `take` stops the work and is returned; otherwise fails
// as RenderPlacard does. Peak memory is a few bands, not the picture.
Failure RenderPlacardInBands(const PlacardSnapshot& snapshot, const RenderView& view, int band_rows,
                             const BandTaker& take, WorkProgress* progress = nullptr);

}  // namespace marevisk
