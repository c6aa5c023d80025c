#include "ui/controls/transparent_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "render/log_font.h"
#include "render/sheet_layout.h"
#include "ui/controls/canvas.h"

namespace marevisk {

TransparentLabel::TransparentLabel(QWidget* parent, const QString& text, bool centred)
    : QWidget(parent), text_(text), font_(font()), centred_(centred) {
    setFocusPolicy(Qt::NoFocus);
    if (auto* canvas = qobject_cast<Canvas*>(parent))
        connect(canvas, &Canvas::sheetChanged, this, &TransparentLabel::followSheet);
}

// Text, font, colour or effect changed: the area under the label is painted again first.
void TransparentLabel::changed() {
    if (on_sheet_) return layOnSheet();
    if (isVisible()) restoreUnder(geometry());
    update();
}

// A new rectangle: the canvas restores under the old and the new one.
void TransparentLabel::placeAt(const QRect& g) {
    const QRect old = geometry();
    setGeometry(g);
    if (isVisible()) {
        restoreUnder(old);
        restoreUnder(geometry());
    }
    update();
}

void TransparentLabel::layOnSheet() {
    const auto placement = LayOnSheet(sheet_, anchor_, font_, text_);
    if (!placement) return;
    warp_ = placement->warp;
    placeAt(placement->geometry);
}

void TransparentLabel::setOnSheet(bool on) {
    if (on == on_sheet_) return;
    if (!on) {
        const QPoint start(left(), top());
        on_sheet_ = false;
        placeAt(QRect(start, level_size_));
        return;
    }
    auto* canvas = qobject_cast<Canvas*>(parentWidget());
    if (!canvas || !canvas->sheet()) return;
    sheet_ = *canvas->sheet();
    anchor_ = QPointF(pos());
    if (!Contains(sheet_, {anchor_.x(), anchor_.y()})) {
        const auto centre = CentredOnSheet(sheet_, font_, text_);
        if (!centre) return;
        anchor_ = *centre;
    }
    if (!LayOnSheet(sheet_, anchor_, font_, text_)) return;  // a sheet folded over
    level_size_ = size();
    on_sheet_ = true;
    layOnSheet();
}

// The sheet moved (new corners, a new picture): the text keeps its place on it. Without a sheet
// it becomes level text where it started.
void TransparentLabel::followSheet() {
    if (!on_sheet_) return;
    const auto* canvas = qobject_cast<Canvas*>(parentWidget());
    if (!canvas || !canvas->sheet()) return setOnSheet(false);
    anchor_ = FollowSheet(sheet_, *canvas->sheet(), anchor_);
    sheet_ = *canvas->sheet();
    layOnSheet();
}

void TransparentLabel::restoreUnder(const QRect& r) {
    if (auto* canvas = qobject_cast<Canvas*>(parentWidget()))
        canvas->restoreBackground({r.x(), r.y(), r.width(), r.height()});
}

void TransparentLabel::setText(const QString& text) {
    text_ = text;
    changed();
}

void TransparentLabel::setTextColour(Colour colour) {
    colour_ = colour.rgb();
    changed();
}

void TransparentLabel::setLabelFont(const QFont& font) {
    font_ = font;
    changed();
}

void TransparentLabel::setEffect(TextEffect effect) {
    effect_ = effect;
    changed();
}

LabelLook TransparentLabel::look() const {
    return {text_, font_, colour_, escapement_, centred_, effect_, on_sheet_, warp_};
}

void TransparentLabel::setLogFont(const LogFont& lf) {
    escapement_ = lf.escapement;
    setLabelFont(FontFromLogFont(lf));
}

// Not the 16-bit limit of 32767: the classic window system stops a written left or top at
// 32627, and a title dragged far away has always stopped there.
constexpr int kPositionLimit = 32627;

void TransparentLabel::setLeft(int left) {
    left = std::clamp(left, -kPositionLimit, kPositionLimit);
    if (!on_sheet_) return move(left, y());
    anchor_.setX(left);
    layOnSheet();
}
void TransparentLabel::setTop(int top) {
    top = std::clamp(top, -kPositionLimit, kPositionLimit);
    if (!on_sheet_) return move(x(), top);
    anchor_.setY(top);
    layOnSheet();
}
int TransparentLabel::left() const {
    return on_sheet_ ? int(std::lround(anchor_.x())) : x();
}
int TransparentLabel::top() const {
    return on_sheet_ ? int(std::lround(anchor_.y())) : y();
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    DrawLabelText(p, look(), rect());
}

// A right press on a title asks for its menu and never reaches the canvas under it, where it
// would start a stroke. Row captions pass it on.
void TransparentLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
    else if (event->button() == Qt::RightButton && !centred_)
        emit rightPressed(event->globalPosition().toPoint());
    else
        event->ignore();
}

void TransparentLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftReleased();
    else if (event->button() != Qt::RightButton || centred_)
        event->ignore();
}

void TransparentLabel::moveEvent(QMoveEvent* event) {
    if (isVisible()) {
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
    if (!event->spontaneous()) restoreUnder(geometry());
    QWidget::hideEvent(event);
}

}  // namespace marevisk
