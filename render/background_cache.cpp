#include "render/background_cache.h"

#include <cstring>

namespace marevisk {

bool BackgroundCache::Same(const Kept& k, const RenderView& v, const CanvasBackground& b) {
    return k.source == b.source.data() && k.size == b.source.size() &&
           k.view.origin_x == v.origin_x && k.view.origin_y == v.origin_y && k.view.sx == v.sx &&
           k.view.sy == v.sy && k.view.width == v.width && k.view.height == v.height &&
           k.colour == b.colour && k.place == b.place && k.canvas_w == b.canvas_w &&
           k.canvas_h == b.canvas_h;
}

Failure BackgroundCache::paint(Image& out, const RenderView& view,
                               const CanvasBackground& background,
                               std::shared_ptr<const void> owner, WorkProgress* progress) {
    // At the canvas's own scale the drawn picture is copied anyway; without bytes to decode
    // there is nothing worth keeping.
    if (view.unit() || !owner || background.source.empty())
        return PaintBackground(out, view, background, progress);
    std::shared_ptr<const Kept> kept;
    {
        const std::lock_guard guard(lock_);
        kept = kept_;
    }
    if (kept && Same(*kept, view, background)) {
        // One block copy: a pixel word is not trivial to construct, so a plain copy of the
        // vector goes word by word.
        const Image& image = *kept->image;
        out.width = image.width, out.height = image.height;
        out.pixels.resize(image.pixels.size());
        std::memcpy(out.pixels.data(), image.pixels.data(), image.pixels.size() * sizeof(Argb));
        return {};
    }
    const Failure failure = PaintBackground(out, view, background, progress);
    if (failure.failed()) return failure;
    auto made = std::make_shared<Kept>(Kept{std::move(owner), background.source.data(),
                                            background.source.size(), view, background.colour,
                                            background.place, background.canvas_w,
                                            background.canvas_h, std::make_shared<Image>(out)});
    const std::lock_guard guard(lock_);
    kept_ = std::move(made);
    return {};
}

}  // namespace marevisk
