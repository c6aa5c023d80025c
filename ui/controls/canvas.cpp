#include "ui/controls/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "codecs/bmp_writer.h"

namespace marevisk {
namespace {

// A view of an image's pixels for the toolkit's painter; no copy.
QImage View(Image& image) {
    return QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32);
}

int KeyState(Qt::KeyboardModifiers m) {
    return (m & Qt::ControlModifier ? 1 : 0) | (m & Qt::ShiftModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Up to this many device pixels the sharp picture covers the whole client area, so that scrolling
// draws nothing again; beyond it (a high zoom) it covers what is visible and some more.
constexpr long long kWholeSharpPixels = 8LL << 20;

}  // namespace

Canvas::Canvas(QWidget* parent, int client_w, int client_h, bool border, Argb background)
    : QWidget(parent),
      border_(border),
      background_(background),
      image_(client_w, client_h, background) {
    setFixedSize(client_w + 2 * frame(), client_h + 2 * frame());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void Canvas::clear() {
    text_x_ = 0;
    image_.fill(image_.rect(), background_);
    changed(image_.rect());
}

void Canvas::writeText(const QString& text) {
    if (text.isEmpty()) return;
    QImage view = View(image_);
    QPainter p(&view);
    p.setFont(text_font_);
    p.setPen(Qt::black);
    const QFontMetrics metrics(text_font_);
    // The form's face puts the baseline about 1.06 em below the top of the cell; CJK stand-ins
    // often have a taller ascent, which would push the characters out of the 21-pixel canvas.
    const int em = text_font_.pixelSize() > 0 ? text_font_.pixelSize() : metrics.height();
    const int baseline = std::min(metrics.ascent(), int(std::lround(1.06 * em)));
    p.drawText(text_x_, baseline, text);
    p.end();
    text_x_ += metrics.horizontalAdvance(text);
    changed(image_.rect());
}

std::string Canvas::takePicture() const {
    return EncodeBmp24(image_);
}

// A long stroke draws thousands of lines per move: collect their rectangles and ask the toolkit
// for one repaint once control is back in the event loop.
void Canvas::changed(const Rect& area) {
    if (area.empty()) return;
    if (sharp_) sharp_dirty_ = sharp_dirty_.united(area);
    const bool scheduled = !dirty_.empty();
    dirty_ = dirty_.united(area);
    if (!scheduled) QMetaObject::invokeMethod(this, &Canvas::flushRepaint, Qt::QueuedConnection);
}

void Canvas::flushRepaint() {
    if (dirty_.empty()) return;
    if (zoom_ == 1.0) {
        update(dirty_.x + frame(), dirty_.y + frame(), dirty_.width, dirty_.height);
    } else {
        const QRectF r(dirty_.x * zoom_, dirty_.y * zoom_, dirty_.width * zoom_,
                       dirty_.height * zoom_);
        update(r.toAlignedRect().adjusted(-1, -1, 1, 1).translated(frame(), frame()));
    }
    dirty_ = {};
}

void Canvas::setZoom(double zoom) {
    if (zoom <= 0 || zoom == zoom_) return;
    zoom_ = zoom;
    setFixedSize(int(std::lround(image_.width * zoom)) + 2 * frame(),
                 int(std::lround(image_.height * zoom)) + 2 * frame());
    update();
    emit zoomChanged(zoom);
}

QPointF Canvas::clientPoint(QPointF at) const {
    return (at - QPointF(frame(), frame())) / zoom_;
}

QPoint Canvas::clientAt(QPointF at) const {
    const QPointF c = clientPoint(at);
    return {int(std::floor(c.x())), int(std::floor(c.y()))};
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (border_) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    const double device_scale = zoom_ * devicePixelRatioF();
    if (sharp_ && std::abs(device_scale - 1.0) > 1e-9) return paintSharp(p, device_scale);
    QImage view = View(image_);
    if (zoom_ == 1.0) {
        const QRect target =
            event->rect().intersected(QRect(frame(), frame(), image_.width, image_.height));
        p.drawImage(target, view, target.translated(-frame(), -frame()));
        return;
    }
    // One client pixel to a device pixel (a zoom that undoes the screen's scale), or enlarged.
    view.setDevicePixelRatio(1.0 / zoom_);
    p.drawImage(QPointF(frame(), frame()), view);
}

// The client area drawn at the device's own pixels: of the whole area while that stays small,
// else of what is visible with room around it for scrolling.
void Canvas::paintSharp(QPainter& p, double device_scale) {
    const Rect client = image_.rect();
    const QRectF seen = QRectF(visibleRegion().boundingRect()).translated(-frame(), -frame());
    const int l = std::max(0, int(std::floor(seen.left() / zoom_))),
              t = std::max(0, int(std::floor(seen.top() / zoom_))),
              r = std::min(client.width, int(std::ceil(seen.right() / zoom_)) + 1),
              b = std::min(client.height, int(std::ceil(seen.bottom() / zoom_)) + 1);
    const Rect wanted{l, t, std::max(0, r - l), std::max(0, b - t)};
    Rect window = client;
    if (double(client.width) * client.height * device_scale * device_scale > kWholeSharpPixels) {
        const Rect kept{sharp_view_.origin_x, sharp_view_.origin_y,
                        int(std::lround(sharp_view_.width / device_scale)),
                        int(std::lround(sharp_view_.height / device_scale))};
        if (sharp_view_.sx == device_scale && kept.intersected(wanted) == wanted && !wanted.empty())
            window = kept;
        else
            window = Rect{wanted.x - wanted.width / 2, wanted.y - wanted.height / 2,
                          wanted.width * 2, wanted.height * 2}
                         .intersected(client);
    }
    RenderView view{window.x, window.y, device_scale, device_scale, 0, 0};
    view.width = view.edgeX(window.right());
    view.height = view.edgeY(window.bottom());
    sharp_(sharp_image_, view, sharp_dirty_);
    sharp_view_ = view;
    sharp_dirty_ = {};
    p.fillRect(rect().adjusted(frame(), frame(), -frame(), -frame()),
               QColor::fromRgb(QRgb(background_.value)));
    QImage picture = View(sharp_image_);
    picture.setDevicePixelRatio(device_scale / zoom_);
    p.drawImage(QPointF(frame() + window.x * zoom_, frame() + window.y * zoom_), picture);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return QWidget::mousePressEvent(event);
    const QPoint at = clientAt(event->position());
    emit rightPressed(at.x(), at.y(), KeyState(event->modifiers()));
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return QWidget::mouseReleaseEvent(event);
    const QPoint at = clientAt(event->position());
    emit rightReleased(at.x(), at.y(), KeyState(event->modifiers()));
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = clientAt(event->position());
    emit pointerMoved(at.x(), at.y(), KeyState(event->modifiers()));
}

}  // namespace marevisk
