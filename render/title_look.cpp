#include "render/title_look.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>

#include "render/log_font.h"
#include "render/sheet_fit.h"
#include "render/sheet_layout.h"

namespace marevisk {
namespace {

bool Fitted(const Placard& placard, int k) {
    const Title& t = placard.title(k);
    return t.on_sheet && t.fit && t.shown && placard.sheet;
}

// The shown titles fitted to the sheet, fitted together; `index` finds title k's among them (-1:
// not fitted).
struct FitOfSheet {
    std::optional<SheetFit> fit;
    std::array<int, kTitleCount + 1> index{};
};

// Every title drawn and every edit asks for the same fits again (an edit compares the placard
// before it with the one after): each thread keeps the last few, for the sheet and the fonts and
// texts they were made for.
const FitOfSheet& FitOf(const Placard& placard) {
    struct Key {
        Quad sheet;
        std::vector<std::pair<LogFont, QString>> titles;
        bool operator==(const Key&) const = default;
    };
    struct Kept {
        Key key;
        FitOfSheet fit;
    };
    constexpr std::size_t kKept = 4;
    thread_local std::vector<Kept> kept;  // the most recently used first
    Key key{*placard.sheet, {}};
    FitOfSheet made;
    made.index.fill(-1);
    std::vector<TitleToFit> titles;
    for (int k = 1; k <= kTitleCount; ++k) {
        if (!Fitted(placard, k)) continue;
        made.index[std::size_t(k)] = int(titles.size());
        const QString text = ShownText(placard, k);
        key.titles.emplace_back(placard.title(k).font, text);
        titles.push_back({FontFromLogFont(placard.title(k).font), text});
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].key == key) {
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i),
                        kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front().fit;
        }
    made.fit = FitTitlesOnSheet(*placard.sheet, titles);
    if (kept.size() == kKept) kept.pop_back();
    kept.insert(kept.begin(), {std::move(key), std::move(made)});
    return kept.front().fit;
}

// Keeps a box whose far end would cross the sheet's horizon from blowing up.
constexpr int kFar = 4096;

// Title k fitted to the sheet, when it is.
std::optional<TitleDrawing> FittedDrawing(const Placard& placard, int k, TitleDrawing d) {
    if (!Fitted(placard, k)) return std::nullopt;
    const FitOfSheet& of = FitOf(placard);
    const int i = of.index[std::size_t(k)];
    if (!of.fit || i < 0) return std::nullopt;
    const SheetFit& fit = *of.fit;
    const FittedTitle& title = fit.titles[std::size_t(i)];
    d.look.font = title.font;
    d.look.warped = true;
    d.fits = title.fits;
    const Title& t = placard.title(k);
    if (title.lines.empty()) {
        d.look.text.clear();
        d.box = {t.left, t.top, 0, 0};
        return d;
    }
    // The lines' boxes and ink, with room around the letters for an outline and a shadow.
    const double margin = std::ceil(QFontMetricsF(title.font).height() / 8.0) + 3;
    QRectF level;
    for (const FittedLine& line : title.lines) {
        level |= line.box;
        level |= LevelInkBounds(title.font, line.text).translated(line.box.topLeft());
    }
    level.adjust(-margin, -margin, margin, margin);
    const QRect g = fit.to_canvas.mapRect(level).toAlignedRect().intersected(
        QRect(-kFar, -kFar, 2 * kFar, 2 * kFar));
    const QTransform to_label = fit.to_canvas * QTransform::fromTranslate(-g.x(), -g.y());
    for (const FittedLine& line : title.lines)
        d.look.lines.push_back(
            {line.text, QTransform::fromTranslate(line.box.left(), line.box.top()) * to_label});
    d.box = {g.x(), g.y(), g.width(), g.height()};
    return d;
}

}  // namespace

QString TitlePlaceholder(int k) {
    return QCoreApplication::translate("MainWindow", kTitlePlaceholders[k - 1]);
}

QString ShownText(const Placard& placard, int k) {
    const Title& t = placard.title(k);
    return t.edited ? QString::fromStdString(t.text) : TitlePlaceholder(k);
}

TitleDrawing DrawingOf(const Placard& placard, int k) {
    const Title& t = placard.title(k);
    TitleDrawing d;
    d.look.text = ShownText(placard, k);
    d.look.font = FontFromLogFont(t.font);
    d.look.colour = t.colour;
    d.look.escapement = t.font.escapement;
    d.look.effect = t.effect;
    d.box = {t.left, t.top, t.box_width, t.box_height};
    if (auto fitted = FittedDrawing(placard, k, d)) return *fitted;
    if (t.on_sheet && placard.sheet) {
        const auto placement =
            LayOnSheet(*placard.sheet, QPointF(t.start.x, t.start.y), d.look.font, d.look.text);
        if (placement) {
            const QRect g = placement->geometry;
            d.box = {g.x(), g.y(), g.width(), g.height()};
            d.look.warped = true;
            d.look.warp = placement->warp;
        }
    }
    return d;
}

std::vector<TitleDrawing> ShownTitles(const Placard& placard) {
    std::vector<TitleDrawing> shown;
    for (int k = 1; k <= kTitleCount; ++k)
        if (placard.title(k).shown) shown.push_back(DrawingOf(placard, k));
    return shown;
}

std::optional<Rect> FontTitleLayout::sheetBox(const Placard& placard, int k, const Quad& sheet,
                                              PointF start) const {
    if (placard.sheet == sheet)
        if (auto fitted = FittedDrawing(placard, k, {})) return fitted->box;
    const auto placement =
        LayOnSheet(sheet, QPointF(start.x, start.y), FontFromLogFont(placard.title(k).font),
                   ShownText(placard, k));
    if (!placement) return std::nullopt;
    const QRect g = placement->geometry;
    return Rect{g.x(), g.y(), g.width(), g.height()};
}

std::optional<PointF> FontTitleLayout::centredStart(const Placard& placard, int k,
                                                    const Quad& sheet) const {
    const auto centre =
        CentredOnSheet(sheet, FontFromLogFont(placard.title(k).font), ShownText(placard, k));
    if (!centre) return std::nullopt;
    return PointF{centre->x(), centre->y()};
}

const FontTitleLayout& TitleFonts() {
    static const FontTitleLayout layout;
    return layout;
}

}  // namespace marevisk
