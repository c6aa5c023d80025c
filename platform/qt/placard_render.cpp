/*
 * Renders a placard snapshot in the coordinates of a RenderView: the background first (through the
 * shared cache when one is given), then the record, then the labels. PreviewView and
 * FullQualityView choose that view. RenderPlacard returns an empty image with the failure when the
 * background fails or the work is cancelled.
 */
#include "platform/qt/placard_render.h"

#include <QImage>
#include <QPainter>

#include "platform/render/picture_at_size.h"

namespace marevisk {
namespace {

// Scale used when the picture offers no finer resolution than its drawn rectangle.
constexpr double kScaleWithoutPicture = 4.0;

void DrawLabels(Image& out, const RenderView& view, const PlacardSnapshot& s) {
    if (s.labels.empty() || out.empty()) return;
    // Wraps the output's own pixels without copying, 4 bytes per pixel as RGB32, so QPainter draws
    // straight into `out`.
    QImage target(reinterpret_cast<uchar*>(out.pixels.data()), out.width, out.height,
                  qsizetype(out.width) * 4, QImage::Format_RGB32);
    QPainter p(&target);
    for (const PlacardSnapshot::Label& label : s.labels) {
        const QRect g = label.geometry;
        // The clip is the label's rectangle mapped into output pixels.
        const Rect clip = view.map({g.x(), g.y(), g.width(), g.height()});
        // Labels wholly outside the output are skipped.
        if (clip.intersected(out.rect()).empty()) continue;
        p.save();
        p.setClipRect(QRect(clip.x, clip.y, clip.width, clip.height));
        p.translate(view.edgeX(g.x()), view.edgeY(g.y()));
        // Off unit scale the painter is scaled so that DrawLabelText keeps working in the label's
        // canvas units.
        if (!view.unit()) p.scale(view.sx, view.sy);
        DrawLabelText(p, label.look, QRect(0, 0, g.width(), g.height()));
        p.restore();
    }
}

}  // namespace

RenderView PreviewView(const PlacardSnapshot& s) {
    return UnitView(s.canvas_w, s.canvas_h);
}

RenderView FullQualityView(const PlacardSnapshot& s) {
    const double k = kScaleWithoutPicture;
    int w = 0, h = 0;
    // With no readable picture, the whole canvas at 4 times: a 300x200 canvas gives a 1200x800
    // output.
    if (!s.picture || s.place.empty() || !PictureSize(*s.picture, w, h))
        return {0, 0, k, k, int(s.canvas_w * k), int(s.canvas_h * k)};
    const Rect& p = s.place;
    // A picture that fits its rectangle unreduced gains nothing from its own resolution.
    if (w <= p.width && h <= p.height) return {p.x, p.y, k, k, int(p.width * k), int(p.height * k)};
    if (s.sharp) PictureSize(*s.sharp, w, h);
    // Otherwise the picture, or its sharp twin, at its own pixel size: 4000x3000 drawn into
    // 400x300 gives scale 10 and a 4000x3000 output.
    return {p.x, p.y, double(w) / p.width, double(h) / p.height, w, h};
}

RenderedPlacard RenderPlacard(const PlacardSnapshot& s, const RenderView& view,
                              WorkProgress* progress, BackgroundCache* backgrounds) {
    RenderedPlacard out;
    const CanvasBackground background = s.background();
    // The sharp twin, when present, is what gets decoded at other scales.
    const std::shared_ptr<const std::string> source = s.sharp ? s.sharp : s.picture;
    out.failure = backgrounds ? backgrounds->paint(out.image, view, background, source, progress)
                              : PaintBackground(out.image, view, background, progress);
    if (out.failure.failed()) return out.image = Image(), out;
    ReplayRecord(out.image, view, s.record, background, progress);
    // A cancelled replay may be only partly drawn, so its image is dropped and kCancelled
    // reported.
    if (progress && progress->cancelled()) {
        out.image = Image();
        out.failure = ErrorCode::kCancelled;
        return out;
    }
    DrawLabels(out.image, view, s);
    return out;
}

}  // namespace marevisk
