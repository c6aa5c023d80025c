// The background picture of the last placard rendered, decoded at the size its output needed,
// kept for the next placard over the same picture at the same size: a batch of placards over one
// photograph decodes it once, and every placard reads its rows from the one copy. Safe to share
// between threads: placards asking for the picture while it is being decoded draw from it as
// its rows arrive, rather than wait for the whole of it or start their own decode.
#pragma once
#include <memory>
#include <mutex>

#include "render/band_render.h"

namespace marevisk {

class BackgroundCache {
  public:
    // What DecodeNeededPicture(view, background, progress) gives. `owner` holds the bytes
    // background.source views, so that while they are kept no other picture can take their place.
    // While another placard is still decoding the picture, `arriving` says how far it has come,
    // and a failure of that decode is this placard's too; a failed decode is not kept, and the
    // next placard tries again.
    NeededPicture picture(const RenderView& view, const CanvasBackground& background,
                          std::shared_ptr<const void> owner, WorkProgress* progress = nullptr);

  private:
    struct Kept {
        std::shared_ptr<const void> owner;
        const char* source = nullptr;
        std::size_t size = 0;
        int width = 0, height = 0;  // the size it is decoded at
        Argb colour;
        std::shared_ptr<ArrivingPicture> arriving;
    };
    std::mutex lock_;
    std::shared_ptr<const Kept> kept_;
};

}  // namespace marevisk
