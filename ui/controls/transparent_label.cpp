#include "ui/controls/transparent_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace marevisk {

TransparentLabel::TransparentLabel(QWidget* parent, const QString& text, bool centred)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    look_.text = text;
    look_.font = font();
    look_.centred = centred;
}

void TransparentLabel::setLook(const LabelLook& look) {
    const bool centred = look_.centred;
    look_ = look;
    look_.centred = centred;
    update();
}

void TransparentLabel::setLabelFont(const QFont& font) {
    look_.font = font;
    update();
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    if (look_.text.isEmpty()) return;
    QPainter p(this);
    DrawLabelText(p, look_, rect());
}

// A right press on a title asks for its menu and never reaches the canvas under it, where it
// would start a stroke. Row captions pass it on.
void TransparentLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
    else if (event->button() == Qt::RightButton && !look_.centred)
        emit rightPressed(event->globalPosition().toPoint());
    else
        event->ignore();
}

void TransparentLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftReleased();
    else if (event->button() != Qt::RightButton || look_.centred)
        event->ignore();
}

}  // namespace marevisk
