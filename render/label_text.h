// How a transparent label draws its text. The label's own painting and the placard renderer both
// draw through this one function, so the preview and every rendering of it agree.
#pragma once
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QTransform>
#include <vector>

#include "core/document/placard.h"
#include "core/pixels/colour.h"

class QPainter;

namespace marevisk {

struct LabelLook {
    QString text;
    QFont font;
    Colour colour{};       // 0x00BBGGRR
    int escapement = 0;    // tenths of a degree, counter-clockwise
    bool centred = false;  // vertically centred (row captions); titles sit at the top
    TextEffect effect = TextEffect::kNone;
    // Text on the held sheet: `warp` maps the text's own coordinates (its top-left corner at the
    // origin, laid out level as a flat title would be) into the label's rectangle.
    bool warped = false;
    QTransform warp;
    // Text in several lines (a title fitted to the sheet): each line is drawn as a warped one-line
    // look would be, with its own text and warp; `text` then holds the whole text.
    struct Line {
        QString text;
        QTransform warp;
    };
    std::vector<Line> lines;
};

// Draws the text into `rect` (the label's own rectangle in the painter's coordinates), one line,
// left-aligned; nothing for an empty text. Offsets and outline widths are in the painter's
// units, so a painter scaled by s draws them s times larger. The caller clips to the rectangle.
void DrawLabelText(QPainter& painter, const LabelLook& look, const QRect& rect);

// What DrawLabelText paints, as filled outlines in the order painted, each in its colour, in the
// coordinates DrawLabelText draws in for `rect` (the sheet's warp and a turn applied). For
// drawing the text at other scales exactly alike wherever the painter's origin lies.
struct TextLayer {
    QPainterPath path;
    QColor colour;
};
std::vector<TextLayer> LabelTextOutlines(const LabelLook& look, const QRect& rect);

// Sets back to none the fraction of a pixel by which the thread's font faces for `text` in `font`
// were last moved (see label_text.cpp): outlines taken afterwards are the same whatever the
// thread drew before. Call before measuring or drawing glyph outlines.
void ClearFaceTranslations(const QFont& font, const QString& text);

// The outline's colour for a text colour: black for light text, white for dark text.
Colour OutlineColourFor(Colour text);

}  // namespace marevisk
