#include "render/background_cache.h"

namespace marevisk {

NeededPicture BackgroundCache::picture(const RenderView& view, const CanvasBackground& background,
                                       std::shared_ptr<const void> owner, WorkProgress* progress) {
    // At the canvas's own scale the drawn picture is taken as it is; without bytes to decode
    // there is nothing worth keeping.
    if (view.unit() || !owner || background.source.empty() || background.place.empty())
        return DecodeNeededPicture(view, background, progress);
    const Rect target = view.map(background.place);
    std::shared_ptr<const Kept> kept;
    {
        const std::lock_guard guard(lock_);
        kept = kept_;
    }
    if (kept && kept->source == background.source.data() &&
        kept->size == background.source.size() && kept->target == target &&
        kept->colour == background.colour)
        return {kept->image, {}};
    NeededPicture made = DecodeNeededPicture(view, background, progress);
    if (made.failure.failed()) return made;
    auto keep = std::make_shared<const Kept>(Kept{std::move(owner), background.source.data(),
                                                  background.source.size(), target,
                                                  background.colour, made.image});
    const std::lock_guard guard(lock_);
    kept_ = std::move(keep);
    return made;
}

}  // namespace marevisk
