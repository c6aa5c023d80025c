// A recorded line drawn at another scale: the band of pixels whose centres lie within the scaled
// half-width of the scaled segment, with round ends. One-pixel lines (width 0 or 1) become bands
// one canvas pixel wide. A zero-length line paints nothing, as at the canvas's own size.
#pragma once
#include <vector>

#include "core/pixels/image.h"
#include "render/record_entry.h"
#include "render/render_view.h"

namespace marevisk {

// Which output pixels a line may still paint: those whose canvas pixel no later restore repaints.
struct RestoreMask {
    const std::vector<int>* last_restore = nullptr;  // per canvas pixel: index of the last restore
    const std::vector<int>* column = nullptr;        // per output column: canvas column, or -1
    const std::vector<int>* row = nullptr;           // per output row: canvas row, or -1
    int canvas_w = 0;
    int entry = 0;  // the line's index in the record
    bool keeps(int x, int y) const {
        const int c = (*column)[std::size_t(x)], r = (*row)[std::size_t(y)];
        return c < 0 || r < 0 ||
               (*last_restore)[std::size_t(r) * std::size_t(canvas_w) + std::size_t(c)] < entry;
    }
};

// Applies the line's pen to every pixel of its scaled band in `out` (clipped; with a mask, only
// where the mask keeps it). The pen's raster operation is applied once per pixel.
// Only rows from `first_row` up to (not including) `end_row` are touched, so that separate bands of
// one picture can be drawn at the same time.
void DrawScaledLine(Image& out, const RenderView& view, const RecordEntry& line,
                    const RestoreMask* mask = nullptr, int first_row = 0, int end_row = 1 << 30);

// The same onto one band of the output: `band` (view.width wide) holds the output rows from
// `band_top` on. The line is placed on the whole output (view.width x view.height), so bands
// drawn one by one give exactly the pixels of drawing onto the whole output at once.
void DrawScaledLineOnBand(Image& band, int band_top, const RenderView& view,
                          const RecordEntry& line, const RestoreMask* mask = nullptr);

}  // namespace marevisk
