/*
 * Holds a bitmap object's pixels as Colour values, along with its width, height and BMP bit depth.
 * loadFromBmp decodes through DecodeBmp into a private ColourSink, which converts each delivered
 * Argb row to Colour, and then takes over the sink's pixel vector. createBlank fills a new buffer
 * with one colour. Both start with clear, so a failed call leaves the object empty instead of
 * holding the previous picture.
 */
#include "platform/pixels/bitmap_object.h"

#include "platform/codecs/bmp_reader.h"
#include "platform/codecs/picture_sink.h"

namespace marevisk {
namespace {

// Keeps the rows of a loaded BMP as 0x00BBGGRR colours.
class ColourSink : public PictureSink {
  public:
    // Refuses any zero or negative size.
    bool declare(int w, int h, Orientation) override { return w > 0 && h > 0; }
    void wantedSize(int&, int&) const override {}
    void begin(int w, int h) override {
        width = w, height = h;
        pixels.assign(std::size_t(w) * std::size_t(h), Colour());
    }
    void row(int y, const Argb* px) override {
        // Rows outside the height set in begin are dropped, so a stray row index cannot write past
        // the buffer.
        if (y < 0 || y >= height) return;
        Colour* out = pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) out[x] = ColourFromArgb(px[x]);
    }
    int width = 0, height = 0;
    std::vector<Colour> pixels;
};

}  // namespace

void BitmapObject::clear() {
    width_ = height_ = depth_ = 0;
    pixels_.clear();
    // Frees the buffer's memory as well as its contents.
    pixels_.shrink_to_fit();
}

void BitmapObject::loadFromBmp(std::string_view bytes) {
    clear();
    ColourSink sink;
    ErrorCode reason = ErrorCode::kNone;
    int depth = 0;
    // The picture reader also shows 2-bit BMPs; a bitmap object keeps to the depths it can
    // create and write.
    if (!DecodeBmp(bytes, sink, reason, BmpOptions{false, true}, &depth) || !IsBmpDepth(depth))
        return;
    // The sizes are set only after decoding and the depth check both pass.
    width_ = sink.width, height_ = sink.height, depth_ = depth;
    pixels_ = std::move(sink.pixels);
}

void BitmapObject::createBlank(int width, int height, int depth, Colour fill) {
    clear();
    if (!IsBmpDepth(depth) || width <= 0 || height <= 0 || width > kMaxPictureSide ||
        height > kMaxPictureSide)
        return;
    width_ = width, height_ = height, depth_ = depth;
    pixels_.assign(std::size_t(width) * std::size_t(height), fill.rgb());
}

}  // namespace marevisk
