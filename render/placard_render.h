// The one renderer of the placard: the background by the display rule with the drawn rectangle
// scaled, the drawing record replayed scaled, then the shown titles in stacking order with their
// text scaled, each cut to its scaled rectangle. At scale 1 over the whole canvas it gives exactly
// what the preview shows. Every function here is safe on any thread: it reads nothing but the
// placard it is given (and the cache, which placards rendered at once may share).
#pragma once
#include "core/document/placard.h"
#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"
#include "render/background_cache.h"
#include "render/band_render.h"
#include "render/render_view.h"

namespace marevisk {

// The canvas itself, pixel for pixel.
RenderView PreviewView(const Placard& placard);
// Full quality: at the scale at which the picture has its own resolution (its twin's when it has
// one), cut to the picture's drawn rectangle grown to hold everything drawn beside it
// (DrawnExtent); the picture then lands on exactly its own pixels. With a picture shown unreduced,
// 4 times that rectangle; without a picture, 4 times the whole canvas.
RenderView FullQualityView(const Placard& placard);

// The canvas rectangle holding the picture's drawn rectangle, every shown title's letters (with
// their outline or shadow, as cut by their label) and every stroke and trace; within the canvas.
Rect DrawnExtent(const Placard& placard);

struct RenderedPlacard {
    Image image;
    Failure failure;  // set when the picture could not be decoded again, or on cancel
};
// The whole picture at `view`.
RenderedPlacard RenderPlacard(const Placard& placard, const RenderView& view,
                              WorkProgress* progress = nullptr,
                              BackgroundCache* backgrounds = nullptr);

// The pixels of RenderPlacard, handed to `take` band by band, top first: band_rows rows each,
// except that bands end before a title's letters or stretch over them (up to 16 MiB a band).
// The picture is decoded and the record replayed on a second thread while, on this one, the
// titles are drawn onto the bands before and `take` consumes them; with `second_thread` false,
// all of it on this thread, band after band (for work that keeps every core busy already, where
// a band handed between two cores only costs its trip through memory). A failure of `take` stops
// the work and is returned; otherwise fails as RenderPlacard does. Peak memory is a few bands and
// the picture at the size the output needs of it (none for a JPEG decoded straight into the
// bands), never the whole output.
Failure RenderPlacardInBands(const Placard& placard, const RenderView& view, int band_rows,
                             const BandTaker& take, WorkProgress* progress = nullptr,
                             BackgroundCache* backgrounds = nullptr, bool second_thread = true);

// The background as the replay takes it: the sharper twin, where there is one, is decoded at
// other scales. Points into `placard`.
CanvasBackground BackgroundOf(const Placard& placard);

}  // namespace marevisk
