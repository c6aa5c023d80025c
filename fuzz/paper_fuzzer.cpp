// Any small picture and any quadrilateral (corners anywhere, huge, not finite, folded) with any
// covers into the paper analysis: it must not fault, and every value it gives lies in [0, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/sheet/paper_light.h"

namespace {

// Reads values off the front of the input; zeros once it runs out.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    double number() {
        // Mostly pixel-sized numbers, sometimes any double at all.
        if (byte() % 8 == 0) {
            double d = 0;
            std::uint8_t raw[sizeof d];
            for (std::uint8_t& b : raw) b = byte();
            std::memcpy(&d, raw, sizeof d);
            return d;
        }
        return (int(byte()) << 8 | byte()) / 256.0 - 32.0;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

bool Unit(float v) {
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marevisk;
    Reader in(data, size);
    const int w = in.byte() % 97, h = in.byte() % 97;
    Quad sheet;
    for (PointF& c : sheet) c = {in.number(), in.number()};
    std::vector<Ellipse> covers(in.byte() % 4);
    for (Ellipse& e : covers) e = {in.number(), in.number(), in.number(), in.number()};
    Image picture(w, h);
    for (Argb& px : picture.pixels) px = MakeArgb(in.byte(), in.byte(), in.byte());
    const PaperLight paper = AnalysePaper(picture, sheet, covers);
    for (const float v : paper.paper)
        if (!Unit(v)) __builtin_trap();
    for (const float v : paper.light)
        if (!Unit(v)) __builtin_trap();
    for (int y = -2; y < h + 2; y += 3)
        for (int x = -2; x < w + 2; x += 3)
            if (!Unit(paper.paperAt(x + 0.5, y + 0.5)) || !Unit(paper.lightAt(x + 0.5, y + 0.5)))
                __builtin_trap();
    return 0;
}
