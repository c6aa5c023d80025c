// The preview's background and drawing record at a scale other than its own pixels (a zoomed
// view, a screen with more device pixels than logical ones), kept up to date from the canvas
// rectangles each change touched. Only the output rows a change can reach are drawn again: the
// background's rows from a copy kept at the view, then the record's lines replayed onto them,
// which gives the same pixels as drawing the whole view again.
#pragma once
#include <memory>

#include "core/document/placard.h"
#include "core/pixels/image.h"
#include "render/render_view.h"

namespace marevisk {

class ScaledPreview {
  public:
    // Brings `out` to `now` at `view` (any origin and scale; width and height 0 give an empty
    // picture). `changed` is the canvas rectangle that changed since the last call at the same
    // view; an empty one means nothing did. A new view, size, picture or canvas colour draws
    // `out` whole. Returns the output rectangle that was drawn.
    Rect follow(Image& out, const RenderView& view, const Placard& now, const Rect& changed);

  private:
    bool sameBackground(const RenderView& view, const Placard& now) const;

    RenderView view_;
    bool drawn_ = false;
    std::shared_ptr<const BackgroundPicture> picture_;
    int canvas_w_ = 0, canvas_h_ = 0;
    Argb colour_ = 0;
    Image background_;  // the background alone at view_
};

}  // namespace marevisk
