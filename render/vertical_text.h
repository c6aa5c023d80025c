// A text laid out in a column, top to bottom, as Chinese is written vertically: ideographs and
// kana stand upright, full-width punctuation takes the font's vertical forms, Latin words and
// longer numbers lie turned 90° clockwise, one or two digits stand side by side. Qt lays out no
// vertical text; the faces are the ones Qt chooses for each character (its fallback included),
// shaped here with HarfBuzz.
//
// Units are pixels of the font's size. A column's axis is at x 0 and its length grows down.
#pragma once
#include <QFont>
#include <QPainterPath>
#include <QString>
#include <vector>

namespace marevisk {

// One unit of a column: an upright character, a turned Latin word or number, one or two digits
// side by side, or a space.
struct VerticalPiece {
    int begin = 0, end = 0;  // the UTF-16 indexes of the text it shows, end exclusive
    double advance = 0;      // its length down the column
    // Its glyphs, filled with the winding rule, with the piece's top at y 0 and the column's
    // axis at x 0.
    QPainterPath outline;
    // A column may start here: before an ideograph, a Latin word, a number or a space; never
    // before closing punctuation (，。、！？）」』》 …, ー) nor after opening punctuation
    // (（「『《 …). False for the first piece.
    bool break_before = false;
    // A space between words: half an em among upright characters, the font's own space inside
    // a turned Latin run; dropped where a column starts or ends. Its outline is empty.
    bool space = false;
};

// The pieces of `text` in `font`, in the text's order; none for an empty text. The outlines are
// the same whatever the thread drew before.
std::vector<VerticalPiece> VerticalPieces(const QFont& font, const QString& text);

// A column's width: the font's em (its pixel size), which an ideograph fills. Turned words and
// paired digits are centred on the axis; digits wider than the column are squeezed into it.
double VerticalColumnWidth(const QFont& font);

// The whole text as one column: every piece, spaces included, one after another from y 0, the
// axis at x 0. `length`, when given, gets the sum of the pieces' advances (0 for an empty text).
QPainterPath VerticalColumnOutline(const QFont& font, const QString& text,
                                   double* length = nullptr);

}  // namespace marevisk
