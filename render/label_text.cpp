#include "render/label_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace marevisk {
namespace {

QColor ToQColor(Colour c) {
    return QColor::fromRgb(ArgbFromColour(c).value);
}

double FontHeight(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
}

// The text once, in `colour`, moved by (dx, dy).
void DrawOnce(QPainter& p, const QRect& rect, int align, const QString& text, Colour colour,
              int dx = 0, int dy = 0) {
    p.setPen(ToQColor(colour));
    p.drawText(rect.translated(dx, dy), align, text);
}

// The ring around the letters: the outline of the text's path stroked twice as wide as the ring,
// so that half of the pen lies outside the letters; the fill drawn afterwards covers the rest.
void DrawOutline(QPainter& p, const QRect& rect, const LabelLook& look) {
    const QFontMetricsF m(look.font);
    const double top =
        look.centred ? rect.top() + (rect.height() - m.height()) / 2.0 : double(rect.top());
    QPainterPath path;
    path.addText(QPointF(rect.left(), top + m.ascent()), look.font, look.text);
    const double ring = FontHeight(look.font) / 8.0;
    QPen pen(ToQColor(OutlineColourFor(look.colour)), 2 * ring, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(path, pen);
    p.restore();
}

}  // namespace

Colour OutlineColourFor(Colour text) {
    const Argb a = ArgbFromColour(text);
    const int r = (a.value >> 16) & 0xff, g = (a.value >> 8) & 0xff, b = a.value & 0xff;
    // Relative brightness by the usual weights: light text gets a black ring.
    return (299 * r + 587 * g + 114 * b) / 1000 >= 128 ? Colour(0x000000) : Colour(0xffffff);
}

void DrawLabelText(QPainter& p, const LabelLook& look, const QRect& rect) {
    if (look.text.isEmpty()) return;
    p.save();
    p.setFont(look.font);
    const int align =
        Qt::AlignLeft | Qt::TextSingleLine | (look.centred ? Qt::AlignVCenter : Qt::AlignTop);
    QRect box = rect;
    if (look.warped) {
        // Laid out level from the origin, then carried onto the sheet.
        p.setTransform(look.warp, true);
        const QFontMetrics m(look.font);
        box = QRect(0, 0, m.horizontalAdvance(look.text) + m.height(), m.height());
    } else if (look.escapement != 0) {
        // Turned text starts at the top-left corner and is cut at the label's edges.
        p.translate(rect.topLeft());
        p.rotate(-look.escapement / 10.0);
        box = QRect(0, 0, 4 * rect.width() + 4 * rect.height(), rect.height());
    }
    switch (look.effect) {
        case TextEffect::kNone:
            break;
        case TextEffect::kOutline:
            DrawOutline(p, box, look);
            break;
        case TextEffect::kShadow:
            DrawOnce(p, box, align, look.text, Colour(0x000000), 2, 2);
            break;
        case TextEffect::kEmboss:
            DrawOnce(p, box, align, look.text, Colour(0xffffff), 1, 1);
            break;
    }
    DrawOnce(p, box, align, look.text, look.colour);
    p.restore();
}

}  // namespace marevisk
