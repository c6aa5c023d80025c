#include "render/title_band.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "render/sheet_ink.h"

namespace marevisk {
namespace {

// `path` mapped by `to_output` as straight edges between points on the rasteriser's 1/64-pixel
// grid. Curves are made straight here, once: left to the rasteriser, the points it puts along
// them would fall between the grid's points and be rounded towards zero, which differs between
// rows above and below the device's origin. Moved by whole pixels, these points stay exactly on
// the grid, so the rasteriser covers exactly the same fractions of the moved pixels.
QPainterPath OnTheGrid(const QPainterPath& path, const QTransform& to_output) {
    const auto snap = [](double v) { return std::round(v * 64.0) / 64.0; };
    QPainterPath out;
    out.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : path.toSubpathPolygons(to_output)) {
        if (polygon.isEmpty()) continue;
        out.moveTo(snap(polygon.first().x()), snap(polygon.first().y()));
        for (qsizetype i = 1; i < polygon.size(); ++i)
            out.lineTo(snap(polygon[i].x()), snap(polygon[i].y()));
        out.closeSubpath();
    }
    return out;
}

// The band's pixels as a painter's device; no copy.
QImage View(Image& band) {
    return QImage(reinterpret_cast<uchar*>(band.pixels.data()), band.width, band.height,
                  qsizetype(band.width) * 4, QImage::Format_RGB32);
}

}  // namespace

TitleBands::TitleBands(const RenderView& view, std::vector<TitleDrawing> titles)
    : view_(view), drawings_(std::move(titles)) {
    if (view_.unit()) return;
    for (const TitleDrawing& t : drawings_) {
        Title title;
        title.clip = view.map(t.box);
        // Label coordinates to output pixels: the label's corner where its rectangle lands,
        // then the scale.
        const QTransform to_output =
            QTransform::fromScale(view.sx, view.sy) *
            QTransform::fromTranslate(view.edgeX(t.box.x), view.edgeY(t.box.y));
        title.layers = LabelTextOutlines(t.look, QRect(0, 0, t.box.width, t.box.height));
        for (TextLayer& layer : title.layers) {
            layer.path = OnTheGrid(layer.path, to_output);
            layer.blur *= view.lineScale();
        }
        if (t.look.ink) {
            // Laid on the paper as this output shows it, at its scale.
            title.ink = SheetInkAt(*t.look.ink, view.lineScale());
            const Rect r = title.clip.intersected({0, 0, view.width, view.height});
            title.inked_rect = QRect(r.x, r.y, r.width, r.height);
        }
        titles_.push_back(std::move(title));
    }
}

void TitleBands::draw(Image& band, int top) const {
    if (band.empty() || band.width != view_.width) return;
    const Rect rows = {0, top, band.width, band.height};
    QImage device = View(band);
    QPainter p(&device);
    if (view_.unit()) {
        for (const TitleDrawing& t : drawings_) {
            if (t.look.text.isEmpty() || t.box.intersected(rows).empty()) continue;
            p.save();
            p.translate(view_.edgeX(t.box.x), view_.edgeY(t.box.y) - top);
            p.setClipRect(QRect(0, 0, t.box.width, t.box.height));
            DrawLabelText(p, t.look, QRect(0, 0, t.box.width, t.box.height));
            p.restore();
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.translate(0, -top);
    for (const Title& t : titles_) {
        const Rect clip = t.clip.intersected(rows);
        if (clip.empty()) continue;
        p.setClipRect(QRect(clip.x, clip.y, clip.width, clip.height));
        if (t.inked_rect.isValid() && t.ink) {
            if (!t.inked) {
                // Output pixels to canvas pixels: the view's mapping undone.
                const QTransform to_canvas =
                    QTransform::fromScale(1.0 / view_.sx, 1.0 / view_.sy) *
                    QTransform::fromTranslate(view_.origin_x, view_.origin_y);
                t.inked = InkedLayers(t.layers, t.inked_rect, *t.ink, to_canvas, view_.lineScale());
            }
            p.drawImage(t.inked_rect.topLeft(), *t.inked);
            continue;
        }
        for (const TextLayer& layer : t.layers) p.fillPath(layer.path, layer.colour);
    }
}

}  // namespace marevisk
