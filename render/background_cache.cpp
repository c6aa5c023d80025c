#include "render/background_cache.h"

namespace marevisk {

NeededPicture BackgroundCache::picture(const RenderView& view, const CanvasBackground& background,
                                       std::shared_ptr<const void> owner, WorkProgress* progress) {
    // At the canvas's own scale the drawn picture is taken as it is; without bytes to decode
    // there is nothing worth keeping.
    if (view.unit() || !owner || background.source.empty() || background.place.empty())
        return DecodeNeededPicture(view, background, progress);
    // The decoded picture depends on the size it is decoded at, not on where it lies.
    const Rect target = view.map(background.place);
    const auto same = [&](const Kept& k) {
        return k.source == background.source.data() && k.size == background.source.size() &&
               k.width == target.width && k.height == target.height &&
               k.colour == background.colour;
    };
    std::unique_lock guard(lock_);
    if (const std::shared_ptr<const Kept> kept = kept_;
        kept && same(*kept) && !kept->arriving->failed()) {
        guard.unlock();
        NeededPicture got;
        got.image = kept->arriving->image(got.failure);
        if (!got.failure.failed()) got.arriving = kept->arriving;
        return got;
    }
    // This placard decodes it; placards asking meanwhile take its rows as they arrive.
    auto arriving = std::make_shared<ArrivingPicture>();
    kept_ = std::make_shared<const Kept>(Kept{std::move(owner), background.source.data(),
                                              background.source.size(), target.width, target.height,
                                              background.colour, arriving});
    guard.unlock();
    NeededPicture made;
    try {
        made = DecodeNeededPicture(view, background, progress, arriving.get());
    } catch (...) {
        arriving->end(ErrorCode::kTooMuchMemory);
        throw;
    }
    arriving->end(made.failure);
    return made;
}

}  // namespace marevisk
