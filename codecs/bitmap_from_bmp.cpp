#include "codecs/bitmap_from_bmp.h"

#include <vector>

#include "codecs/bmp_reader.h"
#include "codecs/picture_sink.h"

namespace marevisk {
namespace {

// Keeps the rows of a loaded BMP as 0x00BBGGRR colours.
class ColourSink : public PictureSink {
  public:
    bool declare(int w, int h, Orientation) override { return w > 0 && h > 0; }
    void wantedSize(int&, int&) const override {}
    void begin(int w, int h) override {
        width = w, height = h;
        pixels.assign(std::size_t(w) * std::size_t(h), Colour());
    }
    void row(int y, const Argb* px) override {
        if (y < 0 || y >= height) return;
        Colour* out = pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) out[x] = ColourFromArgb(px[x]);
    }
    int width = 0, height = 0;
    std::vector<Colour> pixels;
};

}  // namespace

void LoadBitmapFromBmp(BitmapObject& bitmap, std::string_view bytes) {
    bitmap.clear();
    ColourSink sink;
    ErrorCode reason = ErrorCode::kNone;
    int depth = 0;
    // The picture reader also shows 2-bit BMPs; a bitmap object keeps to the depths it can
    // create and write.
    if (!DecodeBmp(bytes, sink, reason, BmpOptions{false, true}, &depth) || !IsBmpDepth(depth))
        return;
    bitmap.assign(sink.width, sink.height, depth, std::move(sink.pixels));
}

}  // namespace marevisk
