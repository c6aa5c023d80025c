// How a transparent label draws its text. The label's own painting and the placard renderer both
// draw through this one function, so the preview and every rendering of it agree.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>

#include "platform/pixels/colour.h"

class QPainter;

namespace marevisk {

struct LabelLook {
    QString text;
    QFont font;
    Colour colour{};       // 0x00BBGGRR
    int escapement = 0;    // tenths of a degree, counter-clockwise
    bool centred = false;  // vertically centred (row captions); titles sit at the top
};

// Draws the text into `rect` (the label's own rectangle in the painter's coordinates), one line,
// left-aligned; nothing for an empty text. The caller clips to the rectangle.
void DrawLabelText(QPainter& painter, const LabelLook& look, const QRect& rect);

}  // namespace marevisk
