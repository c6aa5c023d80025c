// The background picture of the last placard rendered, decoded at the size its output needed,
// kept for the next placard over the same picture at the same view: a batch of placards over one
// photograph decodes it once, and every placard reads its rows from the one copy. Safe to share
// between threads: placards asking for the picture while it is being decoded wait for that
// decode rather than start their own.
#pragma once
#include <future>
#include <memory>
#include <mutex>

#include "render/band_render.h"

namespace marevisk {

class BackgroundCache {
  public:
    // What DecodeNeededPicture(view, background, progress) gives. `owner` holds the bytes
    // background.source views, so that while they are kept no other picture can take their place.
    NeededPicture picture(const RenderView& view, const CanvasBackground& background,
                          std::shared_ptr<const void> owner, WorkProgress* progress = nullptr);

  private:
    struct Kept {
        std::shared_ptr<const void> owner;
        const char* source = nullptr;
        std::size_t size = 0;
        Rect target;
        Argb colour;
        std::shared_future<NeededPicture> picture;
    };
    std::mutex lock_;
    std::shared_ptr<const Kept> kept_;
};

}  // namespace marevisk
