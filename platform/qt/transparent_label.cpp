/*
 * Implements the see-through label. Each setter stores the new value, has a parent Canvas restore
 * its background under the label while it is visible, and then schedules a repaint. Painting goes
 * through DrawLabelText with look(). Moves restore under both the old and the new rectangle, and
 * showing or hiding restores under the current one. Left-button presses and releases become
 * signals.
 */
#include "platform/qt/transparent_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/qt/canvas.h"
#include "platform/qt/font_dialog.h"

namespace marevisk {

TransparentLabel::TransparentLabel(QWidget* parent, const QString& text, bool centred)
    : QWidget(parent), text_(text), font_(font()), centred_(centred) {
    setFocusPolicy(Qt::NoFocus);
}

void TransparentLabel::restoreUnder(const QRect& r) {
    // Under any parent other than a Canvas, restoring does nothing.
    if (auto* canvas = qobject_cast<Canvas*>(parentWidget()))
        canvas->restoreBackground({r.x(), r.y(), r.width(), r.height()});
}

void TransparentLabel::setText(const QString& text) {
    text_ = text;
    // Only a visible label has text on the canvas to clear.
    if (isVisible()) restoreUnder(geometry());
    update();
}

void TransparentLabel::setTextColour(Colour colour) {
    colour_ = colour.rgb();
    if (isVisible()) restoreUnder(geometry());
    update();
}

void TransparentLabel::setLabelFont(const QFont& font) {
    font_ = font;
    if (isVisible()) restoreUnder(geometry());
    update();
}

void TransparentLabel::setLogFont(const LogFont& lf) {
    // The escapement is stored first, so the restore and repaint done by setLabelFont already draw
    // the turned text.
    escapement_ = lf.escapement;
    setLabelFont(FontFromLogFont(lf));
}

// Not the 16-bit limit of 32767: the classic window system stops a written left or top at
// 32627, and a title dragged far away has always stopped there.
constexpr int kPositionLimit = 32627;

void TransparentLabel::setLeft(int left) {
    // For example, setLeft(40000) places the label at 32627 and keeps its top.
    move(std::clamp(left, -kPositionLimit, kPositionLimit), y());
}
void TransparentLabel::setTop(int top) {
    move(x(), std::clamp(top, -kPositionLimit, kPositionLimit));
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    DrawLabelText(p, look(), rect());
}

void TransparentLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
    else
        event->ignore();
}

void TransparentLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftReleased();
    else
        event->ignore();
}

void TransparentLabel::moveEvent(QMoveEvent* event) {
    if (isVisible()) {
        // The old rectangle is rebuilt from the previous position and the current size. The canvas
        // is cleared where the text was and also under where it now goes.
        restoreUnder(QRect(event->oldPos(), size()));
        restoreUnder(geometry());
    }
    QWidget::moveEvent(event);
}

// The window being minimised and restored is not a change of the label: drawings stay.
void TransparentLabel::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) restoreUnder(geometry());
    QWidget::showEvent(event);
}

void TransparentLabel::hideEvent(QHideEvent* event) {
    // As when showing, only a hide requested by the program clears the canvas under the label.
    if (!event->spontaneous()) restoreUnder(geometry());
    QWidget::hideEvent(event);
}

}  // namespace marevisk
