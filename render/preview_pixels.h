// The preview's pixels under its titles (the background and the drawing record at the canvas's
// own scale), kept up to date with the placard one edit at a time. What an edit added to the
// record is drawn onto the pixels as the renderer would draw it (so a glow stroke's move costs
// its own band and the cores under it, not the whole stroke); anything else has them drawn again
// whole. The pixels always equal the background and record of RenderPlacard at PreviewView.
#pragma once
#include <memory>
#include <vector>

#include "core/document/placard.h"
#include "core/drawing/stroke_core_index.h"
#include "core/pixels/image.h"

namespace marevisk {

class PreviewPixels {
  public:
    // Brings `pixels` (the canvas's size) from what the last call left in them to `now`; the
    // first call draws them whole. Returns the rectangle of pixels that may have changed.
    Rect follow(Image& pixels, const Placard& now);

  private:
    // The pixels of a placard drawn before, as they were: undo and redo go back to placards the
    // preview showed a moment ago, and take their pixels from here instead of drawing them again.
    struct Kept {
        std::shared_ptr<const BackgroundPicture> picture;
        int width = 0, height = 0;
        Argb colour;
        DrawRecord record;
        Image pixels;
    };
    static constexpr std::size_t kKept = 16;
    bool takeKept(Image& pixels, const Placard& now);
    void keep(const Image& pixels, const Placard& now);

    Rect drawWhole(Image& pixels, const Placard& now);
    Rect drawItem(Image& pixels, const Placard& now, const DrawItem& item);
    Rect growStroke(Image& pixels, const Placard& now, const StrokeItem& before,
                    const StrokeItem& after);
    void indexStroke(const Placard& now, const StrokeItem& stroke);

    bool drawn_ = false;
    Placard last_;
    // The cores of the last stroke drawn, to find those under a new band.
    StrokeCoreIndex cores_;
    SharedList<StrokePoint> indexed_;  // the points `cores_` knows
    std::vector<Kept> kept_;           // the most recently used first
};

}  // namespace marevisk
