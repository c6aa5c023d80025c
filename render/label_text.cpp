#include "render/label_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "render/sheet_ink.h"
#include "render/vertical_text.h"

namespace marevisk {
namespace {

QColor ToQColor(Colour c) {
    return QColor::fromRgb(ArgbFromColour(c).value);
}

double FontHeight(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
}

// Text drawn as outlines (too large for the toolkit's glyph cache, under the sheet's perspective,
// or made into a path for the outline effect) is loaded from the thread's font face for its file,
// which keeps the fraction of a pixel by which the last glyph drawn from the cache on that thread
// was moved (FreeType's transform on the face, set and never cleared when a glyph is rendered):
// the letters would land by a hair differently depending on what that thread drew before, so the
// window's thread and an export's would not agree. Making an engine of another size for each
// face the text uses sets that transform back to none.
void ClearFaceTranslationsOf(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QRawFont raw = run.rawFont();
        raw.setPixelSize(raw.pixelSize() + 1);
    }
}

// The text once, in `colour`, moved by (dx, dy). Settled first (see ClearFaceTranslationsOf)
// unless `settle` is false: a row caption is only ever drawn on the screen, and every title drawn
// after it settles its own faces.
void DrawOnce(QPainter& p, const QRect& rect, int align, const QString& text, Colour colour,
              int dx = 0, int dy = 0, bool settle = true) {
    p.setPen(ToQColor(colour));
    if (settle) ClearFaceTranslationsOf(p.font(), text);
    p.drawText(rect.translated(dx, dy), align, text);
}

// The text's letters as drawText lays them out in `box` (one line, from its top-left corner, or
// centred up and down), with the font's underline and strike-out.
QPainterPath Letters(const LabelLook& look, const QRect& box) {
    if (look.vertical) {
        QPainterPath column = VerticalColumnOutline(look.font, look.text);
        column.setFillRule(Qt::WindingFill);
        return column.translated(box.left() + VerticalColumnWidth(look.font) / 2.0, box.top());
    }
    QTextLayout layout(look.text, look.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return {};
    const double top = look.centred ? box.top() + (box.height() - line.height()) / 2.0 : box.top();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF origin(box.left() + at[i].x(), top + at[i].y());
            path.addPath(font.pathForGlyph(glyphs[i]).translated(origin));
        }
        if (glyphs.isEmpty() || (!run.underline() && !run.strikeOut())) continue;
        const QRectF bounds = run.boundingRect();
        const double baseline = top + at.first().y(), thickness = font.lineThickness();
        if (run.underline())
            path.addRect(box.left() + bounds.left(), baseline + font.underlinePosition(),
                         bounds.width(), thickness);
        if (run.strikeOut())
            path.addRect(box.left() + bounds.left(), baseline - font.ascent() / 3, bounds.width(),
                         thickness);
    }
    return path;
}

// The ring's pen: twice as wide as the ring, half of it inside the letters.
QPen RingPen(const LabelLook& look) {
    const double ring = FontHeight(look.font) / 8.0;
    return QPen(ToQColor(OutlineColourFor(look.colour)), 2 * ring, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
}

// The ring around the letters: the outline of the letters stroked twice as wide as the ring, so
// that half of the pen lies outside them; the fill drawn afterwards covers the rest.
void DrawOutline(QPainter& p, const QRect& rect, const LabelLook& look) {
    ClearFaceTranslationsOf(look.font, look.text);
    const QPainterPath letters = Letters(look, rect);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(letters, RingPen(look));
    p.restore();
}

}  // namespace

int LetterMargin(const QFont& font) {
    return int(std::ceil(QFontMetrics(font).height() / 8.0)) + 3;
}

QSizeF ColumnSize(const QFont& font, const QString& text) {
    double length = 0;
    VerticalColumnOutline(font, text, &length);
    return QSizeF(VerticalColumnWidth(font), length);
}

void ClearFaceTranslations(const QFont& font, const QString& text) {
    ClearFaceTranslationsOf(font, text);
}

Colour OutlineColourFor(Colour text) {
    const Argb a = ArgbFromColour(text);
    const int r = (a.value >> 16) & 0xff, g = (a.value >> 8) & 0xff, b = a.value & 0xff;
    // Relative brightness by the usual weights: light text gets a black ring.
    return (299 * r + 587 * g + 114 * b) / 1000 >= 128 ? Colour(0x000000) : Colour(0xffffff);
}

namespace {

// How much `to_label` enlarges `box` on the whole: the square root of the ratio of areas.
double MeanScale(const QTransform& to_label, const QRect& box) {
    const QPolygonF mapped = to_label.map(QPolygonF(QRectF(box)));
    double area = 0;
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const QPointF a = mapped[i], b = mapped[(i + 1) % mapped.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    const double own = double(box.width()) * box.height();
    return own > 0 ? std::sqrt(std::abs(area) / 2.0 / own) : 1.0;
}

// Whether two looks draw the same letters in the same place and colours.
bool SameLook(const LabelLook& a, const LabelLook& b) {
    const auto same_lines = [](const LabelLook& x, const LabelLook& y) {
        if (x.lines.size() != y.lines.size()) return false;
        for (std::size_t i = 0; i < x.lines.size(); ++i)
            if (x.lines[i].text != y.lines[i].text || x.lines[i].warp != y.lines[i].warp)
                return false;
        return true;
    };
    return a.text == b.text && a.font == b.font && a.colour == b.colour &&
           a.escapement == b.escapement && a.centred == b.centred && a.effect == b.effect &&
           a.warped == b.warped && a.warp == b.warp && a.vertical == b.vertical && a.ink == b.ink &&
           a.origin == b.origin && same_lines(a, b);
}

// One line of a look in several lines, as a warped one-line look.
LabelLook LineOf(const LabelLook& look, const LabelLook::Line& line) {
    LabelLook one = look;
    one.lines.clear();
    one.text = line.text;
    one.warped = true;
    one.warp = line.warp;
    return one;
}

}  // namespace

void DrawLabelText(QPainter& p, const LabelLook& look, const QRect& rect) {
    if (look.ink) {
        // Ink on the paper: every layer made at once at the device's pixels (a zoomed preview, a
        // denser screen), then laid over the picture. A label is painted again whenever what
        // lies under it changes: the ink is kept for the same look.
        struct Kept {
            LabelLook look;
            QRect rect;
            double scale;
            QImage ink;
        };
        constexpr std::size_t kKept = 8;
        thread_local std::vector<Kept> kept;  // the most recently used first
        const QTransform world = p.worldTransform();
        const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // Only scaled and moved painters are known here; a turned one takes the ink unscaled.
        const bool plain = world.type() <= QTransform::TxScale && world.m11() == world.m22();
        const double scale = plain ? world.m11() * dpr : 1.0;
        auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
            return k.rect == rect && k.scale == scale && SameLook(k.look, look);
        });
        if (it == kept.end()) {
            std::vector<TextLayer> layers = LabelTextOutlines(look, rect);
            const QRect device = QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale,
                                        rect.height() * scale)
                                     .toAlignedRect();
            if (scale != 1.0)
                for (TextLayer& layer : layers) {
                    layer.path = QTransform::fromScale(scale, scale).map(layer.path);
                    layer.blur *= scale;
                }
            const QTransform to_canvas =
                QTransform::fromScale(1.0 / scale, 1.0 / scale) *
                QTransform::fromTranslate(look.origin.x() - rect.x(), look.origin.y() - rect.y());
            QImage ink = scale == 1.0 ? InkedLayers(layers, device, *look.ink, to_canvas, 1.0)
                                      : InkedLayers(layers, device, *SheetInkAt(*look.ink, scale),
                                                    to_canvas, scale);
            if (kept.size() == kKept) kept.pop_back();
            kept.insert(kept.begin(), {look, rect, scale, std::move(ink)});
        } else {
            std::rotate(kept.begin(), it, it + 1);
        }
        if (scale == 1.0 || !plain) {
            p.drawImage(rect.topLeft(), kept.front().ink);
            return;
        }
        // One ink pixel to a device pixel.
        QImage ink = kept.front().ink;
        ink.setDevicePixelRatio(scale);
        p.drawImage(
            QPointF(std::floor(rect.x() * scale) / scale, std::floor(rect.y() * scale) / scale),
            ink);
        return;
    }
    if (look.vertical) {
        // Columns are outlines: filled as the renderer fills them at other scales.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        for (const TextLayer& layer : LabelTextOutlines(look, rect))
            p.fillPath(layer.path, layer.colour);
        p.restore();
        return;
    }
    if (!look.lines.empty()) {
        for (const LabelLook::Line& line : look.lines) DrawLabelText(p, LineOf(look, line), rect);
        return;
    }
    if (look.text.isEmpty()) return;
    p.save();
    p.setFont(look.font);
    int align =
        Qt::AlignLeft | Qt::TextSingleLine | (look.centred ? Qt::AlignVCenter : Qt::AlignTop);
    QRect box = rect;
    if (look.warped) {
        // Laid out level from the origin, then carried onto the sheet; cut only by the label.
        align |= Qt::TextDontClip;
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
    DrawOnce(p, box, align, look.text, look.colour, 0, 0, !look.centred);
    p.restore();
}

std::vector<TextLayer> LabelTextOutlines(const LabelLook& look, const QRect& rect) {
    std::vector<TextLayer> layers;
    if (!look.lines.empty()) {
        for (const LabelLook::Line& line : look.lines)
            for (TextLayer& layer : LabelTextOutlines(LineOf(look, line), rect))
                layers.push_back(std::move(layer));
        return layers;
    }
    if (look.text.isEmpty()) return layers;
    ClearFaceTranslationsOf(look.font, look.text);
    QTransform to_label;  // from the box the text is laid out in
    QRect box = rect;
    if (look.warped) {
        to_label = look.warp;
        const QFontMetrics m(look.font);
        box = look.vertical
                  ? QRectF(QPointF(0, 0), ColumnSize(look.font, look.text)).toAlignedRect()
                  : QRect(0, 0, m.horizontalAdvance(look.text) + m.height(), m.height());
    } else if (look.vertical) {
        // A level column starts inside its box by the room left for effects.
        const int m = LetterMargin(look.font);
        box = rect.adjusted(m, m, -m, -m);
    } else if (look.escapement != 0) {
        to_label = QTransform().rotate(-look.escapement / 10.0) *
                   QTransform::fromTranslate(rect.left(), rect.top());
        box = QRect(0, 0, 4 * rect.width() + 4 * rect.height(), rect.height());
    }
    const QPainterPath letters = Letters(look, box);
    switch (look.effect) {
        case TextEffect::kNone:
            break;
        case TextEffect::kOutline: {
            const QPen pen = RingPen(look);
            QPainterPathStroker stroker(pen);
            layers.push_back({stroker.createStroke(letters), pen.color()});
            break;
        }
        case TextEffect::kShadow:
            if (look.ink) {
                // A soft shadow cast on the paper: offset on the sheet's plane, blurred, half
                // dark, growing with the letters.
                const double height = FontHeight(look.font);
                const double offset = std::max(1.0, height / 14.0);
                layers.push_back({letters.translated(offset, offset), QColor(0, 0, 0, 140),
                                  std::max(1.0, height / 12.0) * MeanScale(to_label, box)});
            } else {
                layers.push_back({letters.translated(2, 2), ToQColor(Colour(0x000000))});
            }
            break;
        case TextEffect::kEmboss:
            layers.push_back({letters.translated(1, 1), ToQColor(Colour(0xffffff))});
            break;
    }
    layers.push_back({letters, ToQColor(look.colour)});
    for (TextLayer& layer : layers) layer.path = to_label.map(layer.path);
    return layers;
}

}  // namespace marevisk
