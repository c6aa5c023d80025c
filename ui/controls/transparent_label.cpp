#include "ui/controls/transparent_label.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QToolTip>
#include <cmath>

#include "ui/controls/canvas.h"

namespace marevisk {
namespace {

// The label a forwarded event is on its way to: it takes it as it is, without asking again.
const QWidget* g_delivering_to = nullptr;

}  // namespace

TransparentLabel::TransparentLabel(QWidget* parent, const QString& text, bool centred)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    look_.text = text;
    look_.font = font();
    look_.centred = centred;
    if (auto* canvas = qobject_cast<Canvas*>(parent)) {
        zoom_ = canvas->zoom();
        connect(canvas, &Canvas::zoomChanged, this, &TransparentLabel::setZoom);
    }
}

void TransparentLabel::setBox(const QRect& box) {
    box_ = box;
    place();
}

void TransparentLabel::setZoom(double zoom) {
    if (zoom <= 0 || zoom == zoom_) return;
    zoom_ = zoom;
    hit_shape_.reset();
    place();
    update();
}

// Edges land where the canvas puts the same client pixels, so a label lies over its text exactly.
void TransparentLabel::place() {
    if (!box_) return;
    const auto at = [&](int v) { return int(std::lround(v * zoom_)); };
    const int l = at(box_->left()), t = at(box_->top());
    setGeometry(l, t, at(box_->left() + box_->width()) - l, at(box_->top() + box_->height()) - t);
}

QRect TransparentLabel::area() const {
    return box_ ? QRect(QPoint(0, 0), box_->size()) : rect();
}

void TransparentLabel::setLook(const LabelLook& look) {
    const bool centred = look_.centred;
    look_ = look;
    look_.centred = centred;
    hit_shape_.reset();
    update();
}

void TransparentLabel::setLabelFont(const QFont& font) {
    look_.font = font;
    hit_shape_.reset();
    update();
}

void TransparentLabel::setFramed(bool framed) {
    if (framed_ == framed) return;
    framed_ = framed;
    update();
}

const TransparentLabel::HitShape& TransparentLabel::hitShape() const {
    if (hit_shape_) return *hit_shape_;
    HitShape shape;
    if (!look_.text.isEmpty()) {
        for (const TextLayer& layer : LabelTextOutlines(look_, area())) {
            // A soft layer reaches as far as its blur.
            const double grow = kTitleHitMargin + layer.blur;
            QPainterPathStroker edge;
            edge.setWidth(2 * grow);
            edge.setCapStyle(Qt::RoundCap);
            edge.setJoinStyle(Qt::RoundJoin);
            shape.paths.push_back(layer.path);
            shape.paths.push_back(edge.createStroke(layer.path));
            shape.bounds |= layer.path.boundingRect().adjusted(-layer.blur, -layer.blur, layer.blur,
                                                               layer.blur);
        }
    }
    hit_shape_ = std::move(shape);
    return *hit_shape_;
}

bool TransparentLabel::hits(QPointF at) const {
    if (!QRectF(rect()).contains(at)) return false;
    if (look_.centred) return true;
    const QPointF unzoomed = at / zoom_;
    for (const QPainterPath& path : hitShape().paths)
        if (path.contains(unzoomed)) return true;
    return false;
}

QRectF TransparentLabel::drawnBounds() const {
    const QRectF b = hitShape().bounds;
    return {b.topLeft() * zoom_, b.size() * zoom_};
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    if (look_.text.isEmpty()) return;
    QPainter p(this);
    if (zoom_ != 1.0) p.scale(zoom_, zoom_);
    DrawLabelText(p, look_, area());
    if (!framed_) return;
    // One pixel of white under a dotted black line, two pixels off the letters: seen on light
    // and dark pictures alike.
    const QRect around = drawnBounds().toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    if (around.isEmpty()) return;
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 0));
    p.drawRect(around.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 0, Qt::DotLine));
    p.drawRect(around.adjusted(0, 0, -1, -1));
}

void TransparentLabel::resizeEvent(QResizeEvent* event) {
    hit_shape_.reset();
    QWidget::resizeEvent(event);
}

bool TransparentLabel::event(QEvent* event) {
    if (!look_.centred && parentWidget() && g_delivering_to != this) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                return routeMouse(static_cast<QMouseEvent*>(event));
            case QEvent::ToolTip:
                return routeToolTip(static_cast<QHelpEvent*>(event));
            default:
                break;
        }
    }
    return QWidget::event(event);
}

// The window system gives a press to the topmost widget whose rectangle holds the pointer, and
// the moves and the release after it to the same widget. A press beside the letters goes on to
// the title whose letters lie below, or to the surface under the labels; what follows it until
// the last button is up goes where the press went.
bool TransparentLabel::routeMouse(QMouseEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && (event->buttons() & ~event->button()) == Qt::NoButton) {
        QWidget* surface = parentWidget();
        QWidget* below = TitleAt(surface, event->position() + QPointF(pos()));
        if (!below) below = surface;
        forward_ = below == this ? nullptr : below;
    }
    QWidget* target = forward_;
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        forward_ = nullptr;
    if (!target) return QWidget::event(event);

    const QWidget* top = window();
    QMouseEvent copy(event->type(), target->mapFrom(top, mapTo(top, event->position())),
                     event->scenePosition(), event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    const QWidget* outer = g_delivering_to;
    g_delivering_to = target;
    // The surface's parents see it, as they would have seen a press on the surface.
    QCoreApplication::sendEvent(target, &copy);
    g_delivering_to = outer;
    event->accept();  // delivered: the window system passes it to nobody else
    return true;
}

// The tooltip of the title whose letters are under the pointer, shown while it stays on them.
bool TransparentLabel::routeToolTip(QHelpEvent* event) {
    TransparentLabel* title = TitleAt(parentWidget(), QPointF(event->pos() + pos()));
    if (!title || title->toolTip().isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const double m = kTitleHitMargin;
    const QRect letters =
        title->drawnBounds().adjusted(-m, -m, m, m).toAlignedRect() & title->rect();
    QToolTip::showText(event->globalPos(), title->toolTip(), title, letters);
    return true;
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

TransparentLabel* TitleAt(QWidget* surface, QPointF at) {
    if (!surface) return nullptr;
    // Children are painted in order: the last is on top.
    const QObjectList& children = surface->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* label = qobject_cast<TransparentLabel*>(*it);
        if (!label || label->look().centred || !label->isVisibleTo(surface) ||
            label->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (label->hits(at - QPointF(label->pos()))) return label;
    }
    return nullptr;
}

}  // namespace marevisk
