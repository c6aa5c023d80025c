// A picture file made into a placard's background: decoded and shrunk to fit the canvas by the
// centred rule, its bytes kept as read.
#pragma once
#include <memory>
#include <string>

#include "core/document/placard.h"
#include "core/io/failure.h"

namespace marevisk {

struct MadeBackground {
    std::shared_ptr<const BackgroundPicture> picture;  // null when refused
    Failure failure;                                   // why it was refused
    ErrorCode damage = ErrorCode::kNone;  // made, but rows are missing: why (kCutOff, kDamaged)
};

// `bytes` as the background of a `canvas_w` x `canvas_h` canvas of `colour` (transparent parts
// are laid over it). Empty bytes, and bytes that are no picture or do not decode, are refused
// with the decoder's reason; a picture with rows missing is made of what was read, with `damage`.
// `sharp` (may be empty) is a sharper twin of the same picture for renderings at larger scales;
// `base_photo` marks the program's own photograph.
MadeBackground MakeBackgroundPicture(std::string bytes, int canvas_w, int canvas_h, Argb colour,
                                     std::string sharp = {}, bool base_photo = false);

// The same for bytes already shared, which the picture then holds as they are: what was handed
// out with them before (a decode started ahead) is about this very picture.
MadeBackground MakeBackgroundPicture(std::shared_ptr<const std::string> bytes, int canvas_w,
                                     int canvas_h, Argb colour);

// The same for a picture already decoded to fit (elsewhere, on another thread, say): `fitted`
// must be DecodeFitted(bytes, canvas_w, canvas_h, colour).
struct FittedPicture;
MadeBackground MakeBackgroundPicture(std::string bytes, FittedPicture fitted,
                                     std::string sharp = {}, bool base_photo = false);

}  // namespace marevisk
