// The background of the last placard rendered at a scale other than the canvas's own, kept for
// the next placard over the same picture at the same view: a batch of placards over one
// photograph decodes it once. Safe to share between threads.
#pragma once
#include <memory>
#include <mutex>

#include "render/record_replay.h"

namespace marevisk {

class BackgroundCache {
  public:
    // What PaintBackground(out, view, background, progress) gives. `owner` holds the bytes
    // background.source views, so that while they are kept no other picture can take their place.
    Failure paint(Image& out, const RenderView& view, const CanvasBackground& background,
                  std::shared_ptr<const void> owner, WorkProgress* progress = nullptr);

  private:
    struct Kept {
        std::shared_ptr<const void> owner;
        const char* source = nullptr;
        std::size_t size = 0;
        RenderView view;
        Argb colour;
        Rect place;
        int canvas_w = 0, canvas_h = 0;
        std::shared_ptr<const Image> image;
    };
    static bool Same(const Kept& kept, const RenderView& view, const CanvasBackground& b);
    std::mutex lock_;
    std::shared_ptr<const Kept> kept_;
};

}  // namespace marevisk
