// WebP pictures through libwebp: lossy (with or without its alpha plane) and lossless, turned
// upright by the Exif orientation of the container's EXIF chunk; of an animation, the first frame.
#pragma once

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

// Delivers rows top to bottom, straight alpha, as they decode, reduced by libwebp to the sink's
// wanted size when that is smaller: the data is decoded a piece at a time, and the sink is asked
// to stop after each row and between pieces that finish none, so a stop comes within one piece's
// work (a few milliseconds) and fails with kCancelled. Data that ends early or turns damaged after
// some rows decoded delivers those rows and reports the rest missing (see PictureSink). An
// animation delivers its first frame on the whole canvas, in one go; a cut or damaged animation
// is refused (kDamaged).
// Refused, with `error` set: a side over kMaxPictureSide (kTooLarge), more than the memory budget
// (kTooMuchMemory: the picture at the shown size, and at the stored size a lossless picture's
// own copy or a lossy one's alpha plane), features libwebp does not know (kUnsupported), data
// ending before the first row (kCutOff), anything else libwebp rejects (kDamaged).
[[nodiscard]] bool DecodeWebp(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
