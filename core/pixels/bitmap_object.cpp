/*
 * Implements the content changes of the bitmap object. Each method first empties the object, then
 * installs new pixels only when Allowed accepts the depth and both sides, so a rejected call
 * leaves an empty bitmap rather than the old picture.
 */
#include "core/pixels/bitmap_object.h"

#include "core/pixels/picture_limits.h"

namespace marevisk {
namespace {

bool Allowed(int width, int height, int depth) {
    return IsBmpDepth(depth) && width > 0 && height > 0 && width <= kMaxPictureSide &&
           height <= kMaxPictureSide;
}

}  // namespace

void BitmapObject::clear() {
    width_ = height_ = depth_ = 0;
    pixels_.clear();
    // Releasing the capacity means an emptied bitmap holds no pixel memory, even after a large
    // picture.
    pixels_.shrink_to_fit();
}

void BitmapObject::assign(int width, int height, int depth, std::vector<Colour> pixels) {
    clear();
    if (!Allowed(width, height, depth) || pixels.size() != std::size_t(width) * std::size_t(height))
        return;
    // The high byte is cleared on every stored colour, so pixel() and setPixel() only ever deal in
    // 0x00BBGGRR values.
    for (Colour& c : pixels) c = c.rgb();
    width_ = width, height_ = height, depth_ = depth;
    pixels_ = std::move(pixels);
}

void BitmapObject::createBlank(int width, int height, int depth, Colour fill) {
    clear();
    if (!Allowed(width, height, depth)) return;
    width_ = width, height_ = height, depth_ = depth;
    pixels_.assign(std::size_t(width) * std::size_t(height), fill.rgb());
}

}  // namespace marevisk
