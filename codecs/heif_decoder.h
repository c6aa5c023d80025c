// HEIF pictures through libheif: HEVC-coded HEIC as phones save photos, and AV1-coded AVIF;
// the primary image only, which in a sequence is its still image or, for a sequence with none,
// the first frame of its track. libheif turns the picture by its own transform properties (irot
// rotation, imir mirroring, clap crop) while decoding, so the rows arrive upright and are
// declared with the identity orientation; an Exif orientation inside the file is not applied on
// top of that.
#pragma once

#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {

// Delivers every row top to bottom, straight alpha, 8 bits a channel (deeper samples reduced).
// libheif decodes a whole picture: its coded planes, the RGBA picture made from them and, when
// turned, a turned copy, about 11 bytes a pixel for 8-bit samples. The size is declared from the
// boxes, and declared again before the rows when the decoded picture differs from it.
// Refused, with `error` set: a side over kMaxPictureSide (kTooLarge), more than the memory budget
// (kTooMuchMemory), a coding libheif has no decoder for, or no usable libheif
// installed (kUnsupported), data that ends inside the boxes libheif needs (kCutOff), anything
// else libheif rejects (kDamaged). libheif decodes whole pictures, so a damaged one shows nothing.
// The sink is asked to stop while libheif decodes, every 10 ms, and between the rows: Debian 12's
// libheif (1.15) has no way to stop a decode once begun (no cancel hook in heif_decoding_options,
// which only reports progress of grid tiles), so a stopped decode is left to finish on a thread
// of its own, which then frees what it holds, and the call fails with kCancelled at once.
[[nodiscard]] bool DecodeHeif(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
