// The background and the record rendered a band of rows at a time, top first, for work that
// takes rows in order (an encoder) and should neither wait for the whole picture nor hold it.
#pragma once
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"
#include "render/composition_record.h"
#include "render/record_replay.h"
#include "render/render_view.h"

namespace marevisk {

// Takes one finished band: `band` (view.width wide) holds the output rows from `top` on. It may
// change the band's pixels and may leave another buffer in `band` (of any size), whose memory is
// then used for a later band. A failure stops the rendering.
using BandTaker = std::function<Failure(Image& band, int top)>;

// Where the output is cut into bands: every `rows` rows (at least 1), except that a cut never
// falls inside one of the `whole` row ranges (first row, end row; in order, apart) while that
// range fits in `most` rows: the band before it ends early, or the band stretches over it. Work
// done once per band and row range (drawing a title) is then done once.
struct BandCuts {
    int rows = 32;
    int most = 1024;
    std::vector<std::pair<int, int>> whole;
};

// Whether RenderBands can render `background` at `view`: a scale other than 1, and either no
// picture, or a JPEG stored upright whose own size is exactly the size of its place at `view`
// (its rows are then decoded top first, straight at that size). Reads the picture's header only.
bool RendersInBands(const RenderView& view, const CanvasBackground& background);

// For a background that RendersInBands: the pixels PaintBackground and ReplayRecord give, handed
// to `take` band by band as `cuts` says, top first, each as soon as its rows are decoded. Fails as
// DecodeInto does, before any band is given; a failure of `take` is returned as it is; kCancelled
// when `progress` asks to stop. Reports how many rows are done to `progress`.
Failure RenderBands(const RenderView& view, const CanvasBackground& background,
                    std::span<const RecordEntry> entries, const BandCuts& cuts,
                    const BandTaker& take, WorkProgress* progress = nullptr);

}  // namespace marevisk
