#include "render/placard_render.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/band_pipe.h"
#include "render/picture_at_size.h"

namespace marevisk {
namespace {

constexpr double kScaleWithoutPicture = 4.0;
constexpr long long kMostBandBytes = 16LL << 20;

// The canvas rows a label's letters (with their outline, shadow or emboss) may cover, first and
// end: level text lies one line high at the top or in the middle of its rectangle; warped and
// turned text may lie anywhere in it. Only for cutting bands beside the letters.
std::pair<int, int> InkRows(const PlacardSnapshot::Label& label) {
    const QRect g = label.geometry;
    const LabelLook& look = label.look;
    if (look.warped || look.escapement != 0 || look.text.isEmpty())
        return {g.top(), g.bottom() + 1};
    const QFontMetricsF m(look.font);
    const double line = m.height();
    const double top = look.centred ? g.top() + (g.height() - line) / 2.0 : g.top();
    const double margin = std::max(line, double(look.font.pixelSize())) / 8.0 + 4.0;
    return {std::max(g.top(), int(std::floor(top - margin))),
            std::min(g.bottom() + 1, int(std::ceil(top + line + margin)))};
}

}  // namespace

void DrawLabelsOnBand(Image& band, int band_top, const RenderView& view, const PlacardSnapshot& s) {
    if (s.labels.empty() || band.empty() || band.width != view.width) return;
    // The painter is given the output's rows from the top down to the band's last, of which only
    // the band's are ever touched (every drawing is clipped to them): the rasteriser rounds by
    // device coordinates (towards zero, not down), so a band must be painted in the same
    // coordinates as the whole picture.
    const qsizetype stride = qsizetype(band.width) * 4;
    const auto first = reinterpret_cast<std::uintptr_t>(band.pixels.data());
    QImage target(
        reinterpret_cast<uchar*>(first - std::uintptr_t(band_top) * std::uintptr_t(stride)),
        band.width, band_top + band.height, stride, QImage::Format_RGB32);
    const Rect rows = {0, band_top, band.width, band.height};
    QPainter p(&target);
    for (const PlacardSnapshot::Label& label : s.labels) {
        const QRect g = label.geometry;
        const Rect clip = view.map({g.x(), g.y(), g.width(), g.height()}).intersected(rows);
        if (clip.empty()) continue;
        p.save();
        p.setClipRect(QRect(clip.x, clip.y, clip.width, clip.height));
        p.translate(view.edgeX(g.x()), view.edgeY(g.y()));
        if (!view.unit()) p.scale(view.sx, view.sy);
        DrawLabelText(p, label.look, QRect(0, 0, g.width(), g.height()));
        p.restore();
    }
}

RenderView PreviewView(const PlacardSnapshot& s) {
    return UnitView(s.canvas_w, s.canvas_h);
}

RenderView FullQualityView(const PlacardSnapshot& s) {
    const double k = kScaleWithoutPicture;
    int w = 0, h = 0;
    if (!s.picture || s.place.empty() || !PictureSize(*s.picture, w, h))
        return {0, 0, k, k, int(s.canvas_w * k), int(s.canvas_h * k)};
    const Rect& p = s.place;
    if (w <= p.width && h <= p.height) return {p.x, p.y, k, k, int(p.width * k), int(p.height * k)};
    if (s.sharp) PictureSize(*s.sharp, w, h);
    return {p.x, p.y, double(w) / p.width, double(h) / p.height, w, h};
}

RenderedPlacard RenderPlacard(const PlacardSnapshot& s, const RenderView& view,
                              WorkProgress* progress, BackgroundCache* backgrounds) {
    RenderedPlacard out;
    const CanvasBackground background = s.background();
    const std::shared_ptr<const std::string> source = s.sharp ? s.sharp : s.picture;
    out.failure = backgrounds ? backgrounds->paint(out.image, view, background, source, progress)
                              : PaintBackground(out.image, view, background, progress);
    if (out.failure.failed()) return out.image = Image(), out;
    ReplayRecord(out.image, view, s.record, background, progress);
    if (progress && progress->cancelled()) {
        out.image = Image();
        out.failure = ErrorCode::kCancelled;
        return out;
    }
    DrawLabelsOnBand(out.image, 0, view, s);
    return out;
}

bool RendersInBands(const PlacardSnapshot& s, const RenderView& view) {
    return RendersInBands(view, s.background());
}

Failure RenderPlacardInBands(const PlacardSnapshot& s, const RenderView& view, int band_rows,
                             const BandTaker& take, WorkProgress* progress) {
    const CanvasBackground background = s.background();
    // A title's letters are drawn whole on every band they reach, so bands are cut beside them,
    // not through them, while a band stays within a few megabytes.
    BandCuts cuts;
    cuts.rows = band_rows;
    cuts.most = int(std::clamp(kMostBandBytes / (4LL * std::max(view.width, 1)), 1LL, 1LL << 20));
    for (const PlacardSnapshot::Label& label : s.labels) {
        const auto [top, bottom] = InkRows(label);
        if (top < bottom) cuts.whole.emplace_back(view.edgeY(top), view.edgeY(bottom));
    }
    std::sort(cuts.whole.begin(), cuts.whole.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& range : cuts.whole) {
        if (!merged.empty() && range.first < merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    cuts.whole = std::move(merged);
    return PipeBands(
        [&](const BandTaker& next) {
            return RenderBands(view, background, s.record, cuts, next, progress);
        },
        [&](Image& band, int top) {
            DrawLabelsOnBand(band, top, view, s);
            return take(band, top);
        });
}

}  // namespace marevisk
