// A background picture decoded at exactly the size it is to be drawn at, straight into the
// picture being rendered. At the picture's own size the decoded rows are written in place, so a
// full-resolution export needs no second copy of the photo.
#pragma once
#include "codecs/byte_reader.h"
#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"
#include "render/arriving_picture.h"

namespace marevisk {

// The upright size of the picture in `data`, from its header only. When it cannot be read, why,
// as its decoder says (kNotAPicture, kDamaged, kTooLarge, ...), with both sides 0.
[[nodiscard]] Failure PictureSize(Bytes data, int& width, int& height);

// Lays one decoded row of `width` pixels onto an output row of `out_width` pixels with its first
// pixel at column `x`, clipped; transparent parts over `background`. The rows of a picture drawn
// at its own size, upright as stored, are placed so. The row may already lie in place
// (px == out_row + x).
void PlaceRow(Argb* out_row, int out_width, int x, const Argb* px, int width, Argb background);

// Decodes `data` turned upright and scaled to exactly target.width x target.height, and writes it
// into `out` with its top-left corner at (target.x, target.y), clipped to `out`. Transparent parts
// are laid over `background`. Reduction averages areas; enlargement takes the source pixel under
// each target pixel's centre. Fails as the decoders do (the codes of failure.h); kCancelled when
// `progress` asked to stop. With `arriving` (begun with `out`), rows of `out` are marked final
// while the decoder still works when they come top first at the target's size, upright as
// stored; otherwise none are before the decode is done. `end` is left to the caller.
Failure DecodeInto(Bytes data, Image& out, const Rect& target, Argb background,
                   WorkProgress* progress = nullptr, ArrivingPicture* arriving = nullptr);

}  // namespace marevisk
