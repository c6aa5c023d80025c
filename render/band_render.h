// The background and the record rendered a band of rows at a time, top first, for work that
// takes rows in order (an encoder) and should neither wait for the whole picture nor hold it.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"
#include "render/arriving_picture.h"
#include "render/record_entry.h"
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

// The background picture decoded at the size the output needs of it: its drawn rectangle at
// `view`, but never larger than the picture itself (an enlargement takes, for each output pixel,
// the pixel of this under its centre). Fails as DecodeInto does. For a background without a
// picture: an empty image. With `arriving`, the image is begun there before it is decoded and
// its rows are marked as they become final (DecodeInto); ending it is left to the caller.
struct NeededPicture {
    std::shared_ptr<const Image> image;
    Failure failure;
    // While another thread is still decoding `image`: how far it has come.
    std::shared_ptr<const ArrivingPicture> arriving;
};
NeededPicture DecodeNeededPicture(const RenderView& view, const CanvasBackground& background,
                                  WorkProgress* progress = nullptr,
                                  ArrivingPicture* arriving = nullptr);

// Whether the picture can be decoded straight into the bands as they are rendered, without
// ever holding it whole: a JPEG stored upright whose own size is exactly the size of its place
// at `view`. Reads the picture's header only.
[[nodiscard]] bool StreamsIntoBands(const RenderView& view, const CanvasBackground& background);

// The pixels PaintBackground and ReplayRecord give, handed to `take` band by band as `cuts`
// says, top first (at the canvas's own scale, one band: the whole output). The picture comes
// from `picture` when given (DecodeNeededPicture for this view and background, shared by
// placards over the same picture; with `arriving`, each band waits for the picture's rows it
// shows, and a failure of that decode stops the rendering), else straight from its decoder when
// StreamsIntoBands, else
// decoded at the needed size first. Fails as DecodeInto does, before any band is given; a failure
// of `take` is returned as it is; kCancelled when `progress` asks to stop. Reports how many rows
// are done to `progress`.
Failure RenderBands(const RenderView& view, const CanvasBackground& background,
                    std::span<const RecordEntry> entries, const BandCuts& cuts,
                    const BandTaker& take, WorkProgress* progress = nullptr,
                    std::shared_ptr<const Image> picture = nullptr,
                    std::shared_ptr<const ArrivingPicture> arriving = nullptr);

}  // namespace marevisk
