#include "render/sheet_layout.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "core/sheet/homography.h"
#include "render/label_text.h"
#include "render/vertical_text.h"

namespace marevisk {
namespace {

QTransform ToQTransform(const Homography& h) {
    const auto& m = h.matrix();
    return QTransform(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
}

std::optional<Homography> PlaneOf(const Quad& sheet) {
    const SizeF size = NaturalSize(sheet);
    return Homography::RectToQuad(size.width, size.height, sheet);
}

// Keeps a box whose far end would cross the sheet's horizon from blowing up: such text is beyond
// any canvas anyway.
constexpr int kFar = 4096;

}  // namespace

std::optional<QTransform> SheetPlaneToCanvas(const Quad& sheet) {
    const auto h = PlaneOf(sheet);
    if (!h) return std::nullopt;
    return ToQTransform(*h);
}

QSizeF LevelTextSize(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    return QSizeF(m.horizontalAdvance(text) + m.height(), m.height());
}

QRectF LevelInkBounds(const QFont& font, const QString& text) {
    ClearFaceTranslations(font, text);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= raw.boundingRect(glyphs[i]).translated(at[i]);
    }
    return ink;
}

std::optional<SheetPlacement> LayOnSheet(const Quad& sheet, QPointF anchor, const QFont& font,
                                         const QString& text, bool vertical) {
    const auto h = PlaneOf(sheet);
    if (!h) return std::nullopt;
    const auto inv = h->inverted();
    if (!inv) return std::nullopt;
    const PointF at = inv->map({anchor.x(), anchor.y()});
    const QTransform to_canvas = QTransform::fromTranslate(at.x, at.y) * ToQTransform(*h);
    // Room around the letters for an outline (an eighth of the height) and a shadow.
    const QSizeF size = vertical ? ColumnSize(font, text) : LevelTextSize(font, text);
    const double margin = LetterMargin(font);
    // The letters of a fallback face (Chinese under a Latin one) may reach past the line's
    // height: the box holds their ink too, or their feet would be cut off.
    QRectF box(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    const QRectF ink = vertical ? VerticalColumnOutline(font, text)
                                      .boundingRect()
                                      .translated(VerticalColumnWidth(font) / 2.0, 0)
                                : LevelInkBounds(font, text);
    box |= ink.adjusted(-margin, -margin, margin, margin);
    // Cut the box where the plane turns towards its horizon.
    const auto& m = h->matrix();
    for (int i = 0; i < 40; ++i) {
        const double right = at.x + box.right(), bottom = at.y + box.bottom();
        const bool finite = m[6] * right + m[7] * (at.y + box.top()) + m[8] > 0.05 &&
                            m[6] * right + m[7] * bottom + m[8] > 0.05 &&
                            m[6] * (at.x + box.left()) + m[7] * bottom + m[8] > 0.05;
        if (finite) break;
        box.setWidth(box.width() * 0.75);
        box.setHeight(box.height() * 0.9);
    }
    QRect g = to_canvas.mapRect(box).toAlignedRect();
    g = g.intersected(QRect(-kFar, -kFar, 2 * kFar, 2 * kFar));
    return SheetPlacement{g, to_canvas * QTransform::fromTranslate(-g.x(), -g.y())};
}

std::optional<QPointF> CentredOnSheet(const Quad& sheet, const QFont& font, const QString& text,
                                      bool vertical) {
    const auto h = PlaneOf(sheet);
    if (!h) return std::nullopt;
    const SizeF plane = NaturalSize(sheet);
    const QSizeF size = vertical ? ColumnSize(font, text) : LevelTextSize(font, text);
    // The advance plus the line height overstates the text by one height: centre the letters.
    const double w = vertical ? size.width() : size.width() - size.height();
    const PointF p = h->map({(plane.width - w) / 2.0, (plane.height - size.height()) / 2.0});
    return QPointF(p.x, p.y);
}

QPointF FollowSheet(const Quad& from, const Quad& to, QPointF anchor) {
    const auto h = Homography::QuadToQuad(from, to);
    if (!h) return anchor;
    const PointF p = h->map({anchor.x(), anchor.y()});
    return QPointF(p.x, p.y);
}

}  // namespace marevisk
