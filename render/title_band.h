// Titles drawn onto the output a band of rows at a time, exactly as if onto the whole output.
//
// The toolkit rounds where it puts text by device coordinates, and under a scale or the sheet's
// perspective its arithmetic depends on where the device's origin lies: text drawn onto a band
// in the band's own coordinates lands by a hair differently from the same text drawn onto the
// whole picture. So at scales other than the canvas's own each title's text (with its effect) is
// made into outlines once, mapped to output pixels and laid on the 1/64-pixel grid on which the
// toolkit's rasteriser works; a band then fills those outlines moved by whole rows only, which
// the rasteriser does exactly. Invariant: titles drawn band by band give exactly the pixels of
// titles drawn onto the whole output at once, whatever the bands. At the canvas's own scale the
// output is one band, and titles are drawn as the preview's labels draw them.
#pragma once
#include <QImage>
#include <optional>
#include <vector>

#include "core/pixels/image.h"
#include "render/label_text.h"
#include "render/render_view.h"
#include "render/title_look.h"

namespace marevisk {

class TitleBands {
  public:
    // `titles` in drawing order, in canvas pixels, for output at `view`.
    TitleBands(const RenderView& view, std::vector<TitleDrawing> titles);

    // Draws the part of every title that falls on `band`, which holds the output rows from
    // `top` on and is view.width wide (at the canvas's own scale: the whole output, top 0).
    // Each title is cut to its rectangle at `view`.
    void draw(Image& band, int top) const;

  private:
    struct Title {
        Rect clip;                            // the title's rectangle in output pixels
        std::vector<TextLayer> layers;        // outlines in output pixels, on the 1/64 grid
        std::shared_ptr<const SheetInk> ink;  // ink on the sheet, or null for flat colour
        // The inked layers over the whole title, made once: any band shows its part of them.
        mutable std::optional<QImage> inked;
        QRect inked_rect;  // output pixels
    };
    RenderView view_;
    std::vector<TitleDrawing> drawings_;
    std::vector<Title> titles_;
};

}  // namespace marevisk
