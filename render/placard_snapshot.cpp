/*
 * Gives the snapshot's background for replay, with the sharp twin's bytes as its source when it
 * has them.
 */
#include "render/placard_snapshot.h"

namespace marevisk {

CanvasBackground PlacardSnapshot::background() const {
    const std::string* source = sharp ? sharp.get() : picture.get();
    return {canvas_w, canvas_h, colour, place, &drawn, source ? Bytes(*source) : Bytes()};
}

}  // namespace marevisk
