// Turns picture bytes into what a canvas shows: recognised by content, decoded, turned upright
// and reduced straight to its drawn size by the centred shrink-to-fit rule.
#pragma once
#include "codecs/byte_reader.h"
#include "codecs/picture_sink.h"
#include "core/io/failure.h"
#include "core/pixels/image.h"

namespace marevisk {

struct FittedPicture {
    Image image;  // at its drawn size, opaque (transparent parts over `background`)
    Rect place;   // where it lies on the canvas
    ErrorCode error = ErrorCode::kNone;     // why it was refused
    ErrorCode damage = ErrorCode::kNone;    // shown, but rows are missing: why (kCutOff, kDamaged)
    std::uint64_t needed = 0, allowed = 0;  // with kTooMuchMemory: the refused block and the limit
    bool ok() const { return error == ErrorCode::kNone; }
    bool whole() const { return ok() && damage == ErrorCode::kNone; }
    Failure failure() const {
        Failure f(error);
        f.needed = needed, f.allowed = allowed;
        return f;
    }
};

FittedPicture DecodeFitted(Bytes data, int canvas_w, int canvas_h, Argb background);

// The place DecodeFitted gives the picture on such a canvas, from the picture's header alone:
// nothing is decoded. Empty when the bytes are no picture, or its size is unreadable or refused.
// A picture that decodes to another size than its header gives (a HEIF or AVIF file whose boxes
// list its rotation before its size, a layered one, a damaged file) is placed otherwise by
// DecodeFitted: the place is then only a guess.
Rect FittedPlace(Bytes data, int canvas_w, int canvas_h);

}  // namespace marevisk

namespace marevisk {

// Recognises `data` by content and decodes it into `sink`, with the file size and side limits.
// The decoder's verdict, as PictureSink tells: false with `error` set when refused (the sink may
// have received rows before), true with `error` set when rows are missing.
[[nodiscard]] bool DecodePicture(Bytes data, PictureSink& sink, ErrorCode& error);

}  // namespace marevisk
