// WebP pictures through libwebp: lossy (with or without its alpha plane) and lossless, still
// pictures only (an animation is refused as unsupported).
#pragma once

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

// libwebp decodes into a whole 4-bytes-a-pixel picture; the lossless decoder keeps a second one
// of its own and a lossy one with alpha a byte-a-pixel alpha plane. Their sum may not pass this.
inline constexpr long long kWebpMemoryLimit = 256LL * 1024 * 1024;

// Delivers rows top to bottom, straight alpha, as they decode: the data is decoded a piece at a
// time, and the sink is asked to stop after each row and between pieces that finish none, so a
// stop comes within one piece's work (a few milliseconds) and fails with kCancelled. Data that
// ends early or turns damaged after some rows decoded delivers those rows and returns true.
// Refused, with `error` set: a side over kMaxPictureSide (kTooLarge), over kWebpMemoryLimit or the
// memory budget (kTooMuchMemory), animations and features libwebp does not know (kUnsupported),
// data ending before the first row (kCutOff), anything else libwebp rejects (kDamaged).
[[nodiscard]] bool DecodeWebp(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
