// A HEIF or AVIF sequence that holds only a track (no still image beside it) made into a still
// picture of its first frame, for libheif, which reads still images only: the first sample of the
// first visual track, with its coding configuration, size and colour, as the primary item of a
// container of its own.
#pragma once
#include <optional>
#include <string>

#include "codecs/byte_reader.h"

namespace marevisk {

// The still container, or nothing when `data` has a top-level meta box (libheif reads that
// itself), has no track coded in AV1 ('av01') or HEVC ('hvc1', 'hev1') with its configuration box,
// or is cut or damaged where the first sample is described or lies.
std::optional<std::string> StillOfSequence(Bytes data);

}  // namespace marevisk
