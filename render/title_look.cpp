#include "render/title_look.h"

#include <QCoreApplication>

#include "render/log_font.h"
#include "render/sheet_layout.h"

namespace marevisk {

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
