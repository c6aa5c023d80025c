// How a transparent label draws its text. The label's own painting and the placard renderer both
// draw through this one function, so the preview and every rendering of it agree.
#pragma once
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

#include "core/document/placard.h"
#include "core/pixels/colour.h"

class QPainter;

namespace marevisk {

struct SheetInk;

struct LabelLook {
    QString text;
    QFont font;
    Colour colour{};       // 0x00BBGGRR
    int escapement = 0;    // tenths of a degree, counter-clockwise
    bool centred = false;  // vertically centred (row captions); titles sit at the top
    // Written in a column from the top-left corner of its box (render/vertical_text.h), as
    // outlines; a look in several lines then has one column a line.
    bool vertical = false;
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
    // Ink on the held sheet (null: flat colour): it takes the paper's light, goes under what
    // covers the paper, and its shadow is soft. `origin` is the label's top-left corner on the
    // canvas, where the paper is looked up.
    std::shared_ptr<const SheetInk> ink;
    QPoint origin;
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
    double blur = 0;  // a soft layer's blur radius, in the path's units (0: sharp)
};
std::vector<TextLayer> LabelTextOutlines(const LabelLook& look, const QRect& rect);

// Sets back to none the fraction of a pixel by which the thread's font faces for `text` in `font`
// were last moved (see label_text.cpp): outlines taken afterwards are the same whatever the
// thread drew before. Call before measuring or drawing glyph outlines.
void ClearFaceTranslations(const QFont& font, const QString& text);

// The room left around a title's letters in its box, for an outline and a shadow.
int LetterMargin(const QFont& font);

// A one-column text's own box: the column's width by its length, from its top-left corner.
QSizeF ColumnSize(const QFont& font, const QString& text);

// The outline's colour for a text colour: black for light text, white for dark text.
Colour OutlineColourFor(Colour text);

}  // namespace marevisk
