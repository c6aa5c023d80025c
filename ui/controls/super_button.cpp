/*
 * Paints a flat button from the palette, tracking hover through enter and leave events; each state
 * change calls update so the face is repainted.
 */
#include "ui/controls/super_button.h"

#include <QPainter>

namespace marevisk {

SuperButton::SuperButton(QWidget* parent, const QString& caption) : QAbstractButton(parent) {
    setText(caption);
}

void SuperButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SuperButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SuperButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    QColor face = pal.color(QPalette::Button);
    // Pressed darkens the face and wins over hover, which lightens it.
    if (isDown())
        face = face.darker(115);
    else if (hovered_)
        face = face.lighter(108);
    p.fillRect(rect(), face);
    p.setPen(hasFocus() || hovered_ ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
    // The half-pixel inset puts the one-pixel border on whole pixels inside the rectangle.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setPen(pal.color(QPalette::ButtonText));
    // Pressed text shifts one pixel right and down.
    p.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
}

}  // namespace marevisk
