#include "render/title_look.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "render/column_fit.h"
#include "render/log_font.h"
#include "render/sheet_fit.h"
#include "render/sheet_ink.h"
#include "render/sheet_layout.h"
#include "render/vertical_text.h"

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

// The rows fitted as FitTitlesOnSheet fits them, then the columns, in one list. Both kinds on one
// sheet share it side by side: the columns, which are read from the right, take the right part
// and the rows the left, each as wide as its share of the titles.
std::optional<SheetFit> FitInRowsAndColumns(const Quad& sheet, const std::vector<TitleToFit>& rows,
                                            const std::vector<TitleToFit>& columns) {
    auto fit = FitTitlesOnSheet(sheet, {});
    if (!fit || columns.empty()) return FitTitlesOnSheet(sheet, rows);
    QRectF column_room = fit->area;
    if (!rows.empty()) {
        const QRectF area = fit->area;
        const double share = double(rows.size()) / double(rows.size() + columns.size());
        const double split = area.width() * share, gap = area.width() * 0.03;
        fit = FitTitlesOnSheet(sheet, rows,
                               QRectF(area.left(), area.top(), split - gap / 2, area.height()));
        if (!fit) return fit;
        column_room.setLeft(area.left() + split + gap / 2);
    }
    std::vector<FittedTitle> fitted;
    const double scale = FitColumnsInArea(column_room, columns, fitted);
    if (rows.empty()) fit->scale = scale;
    for (FittedTitle& t : fitted) {
        t.vertical = true;
        fit->titles.push_back(std::move(t));
    }
    return fit;
}

// Every title drawn and every edit asks for the same fits again (an edit compares the placard
// before it with the one after): each thread keeps the last few, for the sheet and the fonts and
// texts they were made for.
const FitOfSheet& FitOf(const Placard& placard) {
    struct Key {
        Quad sheet;
        std::vector<std::tuple<LogFont, QString, bool>> titles;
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
    // Titles in rows and titles in columns are fitted apart, each kind in title order.
    std::vector<TitleToFit> rows, columns;
    std::vector<int> row_of, column_of;
    for (int k = 1; k <= kTitleCount; ++k) {
        if (!Fitted(placard, k)) continue;
        const Title& t = placard.title(k);
        const QString text = ShownText(placard, k);
        key.titles.emplace_back(t.font, text, t.vertical);
        (t.vertical ? column_of : row_of).push_back(k);
        (t.vertical ? columns : rows).push_back({FontFromLogFont(t.font), text});
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].key == key) {
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i),
                        kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front().fit;
        }
    made.fit = FitInRowsAndColumns(*placard.sheet, rows, columns);
    if (made.fit) {
        for (std::size_t i = 0; i < row_of.size(); ++i) made.index[std::size_t(row_of[i])] = int(i);
        for (std::size_t i = 0; i < column_of.size(); ++i)
            made.index[std::size_t(column_of[i])] = int(rows.size() + i);
    }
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
    d.look.vertical = title.vertical;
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
        const QRectF ink = title.vertical ? VerticalColumnOutline(title.font, line.text)
                                                .boundingRect()
                                                .translated(line.box.width() / 2, 0)
                                          : LevelInkBounds(title.font, line.text);
        level |= ink.translated(line.box.topLeft());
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
    d.look.vertical = t.vertical;
    d.box = {t.left, t.top, t.box_width, t.box_height};
    if (t.vertical) {
        // A column as long as its text, with room for effects around it.
        const QSizeF column = ColumnSize(d.look.font, d.look.text);
        const int m = LetterMargin(d.look.font);
        d.box.width = int(std::ceil(column.width())) + 2 * m;
        d.box.height = int(std::ceil(column.height())) + 2 * m;
    }
    if (auto fitted = FittedDrawing(placard, k, d)) {
        d = std::move(*fitted);
    } else if (t.on_sheet && placard.sheet) {
        const auto placement = LayOnSheet(*placard.sheet, QPointF(t.start.x, t.start.y),
                                          d.look.font, d.look.text, t.vertical);
        if (placement) {
            const QRect g = placement->geometry;
            d.box = {g.x(), g.y(), g.width(), g.height()};
            d.look.warped = true;
            d.look.warp = placement->warp;
        }
    }
    if (d.look.warped && t.light) {
        d.look.ink = SheetInkOf(placard);
        d.look.origin = QPoint(d.box.x, d.box.y);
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
                   ShownText(placard, k), placard.title(k).vertical);
    if (!placement) return std::nullopt;
    const QRect g = placement->geometry;
    return Rect{g.x(), g.y(), g.width(), g.height()};
}

std::optional<PointF> FontTitleLayout::centredStart(const Placard& placard, int k,
                                                    const Quad& sheet) const {
    const auto centre = CentredOnSheet(sheet, FontFromLogFont(placard.title(k).font),
                                       ShownText(placard, k), placard.title(k).vertical);
    if (!centre) return std::nullopt;
    return PointF{centre->x(), centre->y()};
}

std::optional<Rect> FontTitleLayout::levelBox(const Placard& placard, int k) const {
    if (!placard.title(k).vertical) return std::nullopt;
    return DrawingOf(placard, k).box;
}

const FontTitleLayout& TitleFonts() {
    static const FontTitleLayout layout;
    return layout;
}

}  // namespace marevisk
