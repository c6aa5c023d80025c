#include "render/placard_render.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "render/band_pipe.h"
#include "render/picture_at_size.h"
#include "render/record_lines.h"
#include "render/title_band.h"
#include "render/title_look.h"

namespace marevisk {
namespace {

constexpr double kScaleWithoutPicture = 4.0;
constexpr long long kMostBandBytes = 16LL << 20;

// The canvas rows a title's letters (with their outline, shadow or emboss) may cover, first and
// end: level text lies one line high at the top of its rectangle; warped and turned text may lie
// anywhere in it. Only for cutting bands beside the letters.
std::pair<int, int> InkRows(const TitleDrawing& title) {
    const Rect& g = title.box;
    const LabelLook& look = title.look;
    if (look.warped || look.escapement != 0 || look.text.isEmpty()) return {g.y, g.bottom()};
    const QFontMetricsF m(look.font);
    const double line = m.height();
    const double top = look.centred ? g.y + (g.height - line) / 2.0 : g.y;
    const double margin = std::max(line, double(look.font.pixelSize())) / 8.0 + 4.0;
    return {std::max(g.y, int(std::floor(top - margin))),
            std::min(g.bottom(), int(std::ceil(top + line + margin)))};
}

// What every band of one rendering needs, worked out once.
struct Scene {
    Scene(const Placard& placard, const RenderView& view, int band_rows)
        : background(BackgroundOf(placard)),
          lines(RecordLines(placard.record)),
          titles(ShownTitles(placard)) {
        // A title's letters are drawn whole on every band they reach, so bands are cut beside
        // them, not through them, while a band stays within a few megabytes.
        cuts.rows = band_rows;
        cuts.most =
            int(std::clamp(kMostBandBytes / (4LL * std::max(view.width, 1)), 1LL, 1LL << 20));
        std::vector<std::pair<int, int>> ranges;
        for (const TitleDrawing& t : titles) {
            const auto [top, bottom] = InkRows(t);
            if (top < bottom) ranges.emplace_back(view.edgeY(top), view.edgeY(bottom));
        }
        std::sort(ranges.begin(), ranges.end());
        for (const auto& range : ranges) {
            if (!cuts.whole.empty() && range.first < cuts.whole.back().second)
                cuts.whole.back().second = std::max(cuts.whole.back().second, range.second);
            else
                cuts.whole.push_back(range);
        }
    }

    // The picture at the size the output needs (shared through `backgrounds` when given), and
    // the progress the rows then report to; no picture when it is decoded straight into the
    // bands.
    NeededPicture picture(const Placard& placard, const RenderView& view,
                          BackgroundCache* backgrounds, WorkProgress* progress) {
        if (!placard.picture || (!backgrounds && StreamsIntoBands(view, background))) {
            rows.emplace(progress, 0.0, 1.0);
            return {};
        }
        ProgressPart decoding(progress, 0.0, 0.5);
        rows.emplace(progress, 0.5, 1.0);
        const auto& p = placard.picture;
        if (!backgrounds) return DecodeNeededPicture(view, background, &decoding);
        return backgrounds->picture(view, background,
                                    p->sharp ? std::shared_ptr<const void>(p->sharp)
                                             : std::shared_ptr<const void>(p->bytes),
                                    &decoding);
    }

    CanvasBackground background;
    std::vector<RecordEntry> lines;
    std::vector<TitleDrawing> titles;
    BandCuts cuts;
    std::optional<ProgressPart> rows;  // what rendering the rows reports to
};

}  // namespace

CanvasBackground BackgroundOf(const Placard& p) {
    CanvasBackground b;
    b.canvas_w = p.canvas_width, b.canvas_h = p.canvas_height;
    b.colour = p.canvas_colour;
    if (p.picture) {
        b.place = p.picture->place;
        b.drawn = &p.picture->drawn;
        b.source = Bytes(p.picture->source());
    }
    return b;
}

RenderView PreviewView(const Placard& p) {
    return UnitView(p.canvas_width, p.canvas_height);
}

Rect DrawnExtent(const Placard& p) {
    Rect extent = p.picture ? p.picture->place : Rect{};
    for (const TitleDrawing& t : ShownTitles(p)) {
        const QRect box(0, 0, t.box.width, t.box.height);
        QRectF letters;
        for (const TextLayer& layer : LabelTextOutlines(t.look, box))
            letters |= layer.path.boundingRect();
        const QRect r = letters.toAlignedRect().intersected(box);
        if (!r.isEmpty())
            extent = extent.united({t.box.x + r.x(), t.box.y + r.y(), r.width(), r.height()});
    }
    for (std::size_t i = 0; i < p.record.size(); ++i)
        if (!std::holds_alternative<RestoreItem>(p.record[i].what))
            extent = extent.united(p.record[i].bounds);
    return extent.intersected(p.canvas());
}

RenderView FullQualityView(const Placard& p) {
    const double k = kScaleWithoutPicture;
    int w = 0, h = 0;
    // A picture whose size cannot be read is drawn as the canvas shows it.
    if (!p.picture || p.picture->place.empty() || PictureSize(*p.picture->bytes, w, h).failed())
        return {0, 0, k, k, int(p.canvas_width * k), int(p.canvas_height * k)};
    const Rect& place = p.picture->place;
    // What is drawn beside the picture (a title in the band beside a landscape photo) is kept.
    const Rect extent = DrawnExtent(p).united(place);
    const auto over = [&](double sx, double sy) {
        RenderView view{extent.x, extent.y, sx, sy, 0, 0};
        view.width = view.edgeX(extent.right());
        view.height = view.edgeY(extent.bottom());
        return view;
    };
    if (w <= place.width && h <= place.height) return over(k, k);
    // The sharper picture's pixels when its size can be read; else the picture's own.
    if (int sw = 0, sh = 0; p.picture->sharp && !PictureSize(*p.picture->sharp, sw, sh).failed())
        w = sw, h = sh;
    // The picture's edges land on whole output pixels w and h apart: its own pixels exactly.
    return over(double(w) / place.width, double(h) / place.height);
}

RenderedPlacard RenderPlacard(const Placard& placard, const RenderView& view,
                              WorkProgress* progress, BackgroundCache* backgrounds) {
    RenderedPlacard out;
    Scene scene(placard, view, std::max(view.height, 1));
    NeededPicture picture = scene.picture(placard, view, backgrounds, progress);
    if (picture.failure.failed()) return out.failure = picture.failure, out;
    // One band: the whole picture, drawn in one go.
    const TitleBands titles(view, scene.titles);
    out.failure = RenderBands(
        view, scene.background, scene.lines, scene.cuts,
        [&](Image& band, int top) {
            titles.draw(band, top);
            if (top == 0 && band.height == view.height) {
                out.image = std::move(band);
                band = Image();
            } else {
                if (out.image.empty()) out.image = Image(view.width, view.height);
                out.image.blit(band, 0, top, out.image.rect());
            }
            return Failure();
        },
        &*scene.rows, std::move(picture.image), std::move(picture.arriving));
    if (out.failure.failed()) out.image = Image();
    return out;
}

Failure RenderPlacardInBands(const Placard& placard, const RenderView& view, int band_rows,
                             const BandTaker& take, WorkProgress* progress,
                             BackgroundCache* backgrounds, bool second_thread) {
    Scene scene(placard, view, band_rows);
    NeededPicture picture = scene.picture(placard, view, backgrounds, progress);
    if (picture.failure.failed()) return picture.failure;
    const TitleBands titles(view, scene.titles);
    const auto finish = [&](Image& band, int top) {
        titles.draw(band, top);
        return take(band, top);
    };
    const auto render = [&](const BandTaker& next) {
        return RenderBands(view, scene.background, scene.lines, scene.cuts, next, &*scene.rows,
                           picture.image, picture.arriving);
    };
    return second_thread ? PipeBands(render, finish) : render(finish);
}

}  // namespace marevisk
