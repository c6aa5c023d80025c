#include "render/sheet_ink.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/sheet/base_photo_sheet.h"
#include "render/label_text.h"
#include "render/picture_at_size.h"

namespace marevisk {
namespace {

// The base photograph's own size, which its artwork is measured in.
constexpr double kPhotoW = 283.0, kPhotoH = 410.0;

// The picture under the sheet at `scale`, and the map from canvas pixels to its pixels; an empty
// picture when it cannot be decoded.
struct Analysed {
    Image pixels;
    QTransform canvas_to_pixels;
};

// What the paper is analysed from.
struct Source {
    const std::shared_ptr<const BackgroundPicture>& picture;
    const Quad& sheet;
    Argb canvas_colour;
};

Analysed PictureUnderSheet(const Source& p, double scale) {
    const BackgroundPicture& picture = *p.picture;
    const Rect& place = picture.place;
    if (scale <= 1.0) {
        return {picture.drawn, QTransform::fromTranslate(-place.x, -place.y)};
    }
    // Only the sheet's bounding box of the picture at `scale`.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const PointF& c : p.sheet) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    const Rect target = {int(std::lround(place.x * scale)), int(std::lround(place.y * scale)),
                         int(std::lround(place.width * scale)),
                         int(std::lround(place.height * scale))};
    const Rect box =
        Rect{int(std::floor(left * scale)), int(std::floor(top * scale)),
             int(std::ceil((right - left) * scale)) + 2, int(std::ceil((bottom - top) * scale)) + 2}
            .intersected(target);
    if (box.empty()) return {};
    Analysed a;
    a.pixels = Image(box.width, box.height, p.canvas_colour);
    const Rect in_box = {target.x - box.x, target.y - box.y, target.width, target.height};
    if (DecodeInto(Bytes(picture.source()), a.pixels, in_box, p.canvas_colour).failed()) return {};
    a.canvas_to_pixels =
        QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-box.x, -box.y);
    return a;
}

std::shared_ptr<const SheetInk> Analyse(const Source& p, double scale) {
    const BackgroundPicture& picture = *p.picture;
    const Rect& place = picture.place;
    int own_w = 0, own_h = 0;
    double photo_per_canvas = 1;
    // Unreadable, it is analysed at the canvas's scale.
    if (!PictureSize(Bytes(picture.source()), own_w, own_h).failed() && place.width > 0)
        photo_per_canvas = double(own_w) / place.width;
    // Finer than the photograph's own pixels shows nothing more of the paper's edges; and the
    // sheet is analysed at most 2048 pixels across, which keeps an export of a photo of many
    // megapixels within some tens of megabytes for it.
    double across = 0;
    for (const PointF& a : p.sheet)
        for (const PointF& b : p.sheet)
            across = std::max({across, std::abs(a.x - b.x), std::abs(a.y - b.y)});
    const double at =
        std::max(1.0, std::min({scale, photo_per_canvas, across > 0 ? 2048.0 / across : 1.0}));
    Analysed a = PictureUnderSheet(p, at < 1.0 + 1e-6 ? 1.0 : at);
    if (a.pixels.empty()) return nullptr;
    const QTransform& to = a.canvas_to_pixels;
    Quad sheet = p.sheet;
    for (PointF& c : sheet) {
        const QPointF m = to.map(QPointF(c.x, c.y));
        c = {m.x(), m.y()};
    }
    std::vector<Ellipse> covers;
    if (picture.base_photo) {
        // The artwork's own pixels to the canvas, then to the pixels analysed.
        const double sx = place.width / kPhotoW, sy = place.height / kPhotoH;
        const double ax = std::hypot(to.m11(), to.m12()), ay = std::hypot(to.m21(), to.m22());
        for (const Ellipse& e : BasePhotoCovers()) {
            const QPointF c = to.map(QPointF(place.x + e.cx * sx, place.y + e.cy * sy));
            covers.push_back({c.x(), c.y(), e.rx * sx * ax, e.ry * sy * ay});
        }
    }
    auto ink = std::make_shared<SheetInk>();
    ink->paper = AnalysePaper(a.pixels, sheet, covers);
    // Nothing of the paper found (a sheet wholly off the picture): flat ink, not none.
    if (ink->paper.empty()) return nullptr;
    ink->canvas_to_paper = to;
    ink->photo_per_canvas = photo_per_canvas;
    ink->picture = p.picture;
    ink->sheet = p.sheet;
    ink->canvas_colour = p.canvas_colour;
    ink->scale = scale;
    return ink;
}

// Box blur of `v` (w x h) by `radius` along rows, then columns, three times over: close to a
// Gaussian of that radius. Values beyond the edges count as 0.
void Blur(std::vector<float>& v, int w, int h, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0) return;
    std::vector<float> line(std::size_t(std::max(w, h)));
    const float n = float(2 * radius + 1);
    const auto pass = [&](float* first, int count, std::ptrdiff_t step) {
        float sum = 0;
        for (int i = 0; i < std::min(radius, count); ++i) sum += first[i * step];
        for (int i = 0; i < count; ++i) {
            if (i + radius < count) sum += first[(i + radius) * step];
            line[std::size_t(i)] = sum / n;
            if (i - radius >= 0) sum -= first[(i - radius) * step];
        }
        for (int i = 0; i < count; ++i) first[i * step] = line[std::size_t(i)];
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) pass(v.data() + std::ptrdiff_t(y) * w, w, 1);
        for (int x = 0; x < w; ++x) pass(v.data() + x, h, w);
    }
}

}  // namespace

namespace {

std::shared_ptr<const SheetInk> Kept(const Source& source, double scale) {
    struct Kept {
        std::shared_ptr<const std::string> bytes, sharp;
        Rect place;
        Quad sheet;
        bool base_photo;
        Argb colour;
        double scale;
        std::shared_ptr<const SheetInk> ink;
    };
    // The preview asks again on every change of a title; an export asks once for each scale.
    constexpr std::size_t kKept = 3;
    thread_local std::vector<Kept> kept;  // the most recently used first
    const BackgroundPicture& picture = *source.picture;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Kept& k = kept[i];
        if (k.bytes == picture.bytes && k.sharp == picture.sharp && k.place == picture.place &&
            k.sheet == source.sheet && k.base_photo == picture.base_photo &&
            k.colour == source.canvas_colour && k.scale == scale) {
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i),
                        kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front().ink;
        }
    }
    auto ink = Analyse(source, scale);
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), {picture.bytes, picture.sharp, picture.place, source.sheet,
                               picture.base_photo, source.canvas_colour, scale, ink});
    return ink;
}

}  // namespace

std::shared_ptr<const SheetInk> SheetInkOf(const Placard& p, double scale) {
    if (!p.picture || !p.sheet || p.picture->place.empty()) return nullptr;
    return Kept({p.picture, *p.sheet, p.canvas_colour}, scale);
}

std::shared_ptr<const SheetInk> SheetInkAt(const SheetInk& ink, double scale) {
    if (!ink.picture) return nullptr;
    return Kept({ink.picture, ink.sheet, ink.canvas_colour}, scale);
}

QImage InkedLayers(const std::vector<TextLayer>& layers, const QRect& rect, const SheetInk& ink,
                   const QTransform& device_to_canvas, double device_per_canvas) {
    const int w = std::max(rect.width(), 0), h = std::max(rect.height(), 0);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (w == 0 || h == 0) return out;
    // Output finer than the photograph shows it enlarged: ink as sharp as the photo is there.
    const double enlarged = device_per_canvas / std::max(ink.photo_per_canvas, 1e-9);
    const int soften = enlarged >= 2.0 ? int(enlarged / 2.0) : 0;
    // Every layer's coverage first: the paper is looked up only under some ink.
    const std::size_t n = std::size_t(w) * std::size_t(h);
    std::vector<std::vector<float>> coverages;
    std::vector<std::uint8_t> inked(n, 0);
    QImage coverage(w, h, QImage::Format_Alpha8);
    for (const TextLayer& layer : layers) {
        coverage.fill(0);
        {
            QPainter p(&coverage);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.translate(-rect.x(), -rect.y());
            p.fillPath(layer.path, Qt::black);
        }
        std::vector<float>& c = coverages.emplace_back(n);
        for (int y = 0; y < h; ++y) {
            const uchar* row = coverage.constScanLine(y);
            for (int x = 0; x < w; ++x)
                c[std::size_t(y) * std::size_t(w) + std::size_t(x)] = row[x];
        }
        Blur(c, w, h, int(std::lround(layer.blur)) + soften);
        for (std::size_t i = 0; i < n; ++i) inked[i] |= c[i] > 0.0f;
    }
    // Light and paper at the centre of every pixel under ink, for all layers.
    const QTransform to_paper = device_to_canvas * ink.canvas_to_paper;
    std::vector<float> light(n, 1.0f), paper(n, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            if (!inked[i]) continue;
            const QPointF at = to_paper.map(QPointF(rect.x() + x + 0.5, rect.y() + y + 0.5));
            light[i] = ink.paper.lightAt(at.x(), at.y());
            paper[i] = ink.paper.paperAt(at.x(), at.y());
        }
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const QColor& colour = layers[k].colour;
        const std::vector<float>& c = coverages[k];
        const float r = float(colour.red()), g = float(colour.green()), b = float(colour.blue()),
                    a = float(colour.alphaF());
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                const float alpha = c[i] / 255.0f * a * paper[i];
                if (alpha <= 0.0f) continue;
                const float l = light[i], keep = 1.0f - alpha;
                const QRgb d = row[x];
                const auto mix = [&](float ink_value, int below) {
                    return std::clamp(int(std::lround(ink_value * l * alpha + below * keep)), 0,
                                      255);
                };
                row[x] =
                    qRgba(mix(r, qRed(d)), mix(g, qGreen(d)), mix(b, qBlue(d)),
                          std::clamp(int(std::lround(255.0f * alpha + qAlpha(d) * keep)), 0, 255));
            }
        }
    }
    return out;
}

}  // namespace marevisk
