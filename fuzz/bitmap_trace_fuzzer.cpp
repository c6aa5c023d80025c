// Any bytes into the tracer's bitmap object, then the chip-font trace over what it loaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codecs/bitmap_from_bmp.h"
#include "core/drawing/chip_trace.h"

namespace {

// Checks that segments stay within twice the traced extent.
class Bounds : public marevisk::TraceTarget {
  public:
    explicit Bounds(const marevisk::TraceState& trace) : trace_(trace) {}
    void setPenColour(marevisk::Colour) override {}
    void drawLine(int x1, int y1, int x2, int y2) override {
        const int w = 2 * trace_.width, h = 2 * trace_.height;
        if (x1 < 2 || y1 < 2 || x2 < 2 || y2 < 2 || x1 >= w || x2 >= w || y1 >= h || y2 >= h)
            __builtin_trap();
    }

  private:
    const marevisk::TraceState& trace_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marevisk;
    BitmapObject source, visited;
    std::int32_t width = 0, height = 0;
    Colour background;
    const TraceState trace{source, visited, width, height, background};
    LoadBitmapFromBmp(source, std::string_view(reinterpret_cast<const char*>(data), size));
    // The tracer is quadratic in the worst case; keep each input quick.
    if (source.width() > 0 && std::int64_t(source.width()) * source.height() > 40000) return 0;
    Bounds target(trace);
    TraceChipText(trace, target);
    return 0;
}
