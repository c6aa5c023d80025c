/*
 * Puts a Canvas inside a box widget with two scroll bars of its own and keeps the canvas's zoom
 * and position in step with the box. relayout() picks the fitting zoom while fitting, shows or
 * hides the bars, sets their ranges and moves the canvas; resizes, bar moves and zoom changes all
 * end in it. zoomTo() turns an anchor into a canvas point, applies the zoom and sets the bars so
 * that point comes back under the anchor. Wheel and middle-button events arrive on the box and,
 * through an event filter, on the canvas; InstallZoomKeys adds the keys as window shortcuts.
 */
#include "ui/controls/zoom_view.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/controls/canvas.h"

namespace marevisk {
namespace {

// The zooms the keys step through.
constexpr double kSteps[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
// One notch of the wheel (120 eighths of a degree) zooms by this much.
constexpr double kWheelNotchZoom = 1.2;
// Pixels scrolled per 120-unit wheel notch.
constexpr int kWheelNotchPixels = 60;

}  // namespace

// The box takes the canvas's parent and geometry, then holds the canvas at (0, 0), so the box
// takes the canvas's old place.
ZoomView::ZoomView(Canvas& canvas)
    : QWidget(canvas.parentWidget()),
      canvas_(canvas),
      across_(new QScrollBar(Qt::Horizontal, this)),
      down_(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("previewBox"));
    setGeometry(canvas.geometry());
    canvas.setParent(this);
    canvas.move(0, 0);
    // Reparenting hides a widget in Qt, so the canvas is shown again.
    canvas.show();
    across_->hide();
    down_->hide();
    // Bars never take focus, so keys stay with the window; any value change moves the canvas
    // through relayout.
    for (QScrollBar* bar : {across_, down_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { relayout(); });
    }
    // Events sent to the canvas reach eventFilter first.
    canvas.installEventFilter(this);
    show();
}

double ZoomView::zoom() const {
    return canvas_.zoom();
}

// The zoom at which the whole picture fits the box, e.g. 800×600 in a 400×400 box gives min(0.5,
// 0.667) = 0.5, clamped to kLeast..kMost; 1.0 for an empty picture.
double ZoomView::fittingZoom() const {
    const QSize client(canvas_.image().width, canvas_.image().height);
    if (client.isEmpty()) return 1.0;
    const double z = std::min(double(width()) / client.width(), double(height()) / client.height());
    return std::clamp(z, kLeast, kMost);
}

QRect ZoomView::viewport() const {
    return QRect(0, 0, width() - (down_->isVisible() ? down_->sizeHint().width() : 0),
                 height() - (across_->isVisible() ? across_->sizeHint().height() : 0));
}

// The canvas centred where it fits the box, else under the scroll bars' place.
void ZoomView::relayout() {
    if (fit_) canvas_.setZoom(fittingZoom());
    const int cw = canvas_.width(), ch = canvas_.height();
    const int bar_w = down_->sizeHint().width(), bar_h = across_->sizeHint().height();
    // Decided twice because a vertical bar narrows the width and may call for a horizontal one,
    // which shortens the height. E.g. box 400×300, canvas 390×310, bars 16: down is needed first,
    // then 390 > 384 needs across, and 310 > 284 keeps down.
    bool need_across = cw > width(), need_down = ch > height();
    need_across = cw > width() - (need_down ? bar_w : 0);
    need_down = ch > height() - (need_across ? bar_h : 0);
    const int vw = width() - (need_down ? bar_w : 0), vh = height() - (need_across ? bar_h : 0);
    // Range is the hidden part of the canvas; signals are blocked so setting a bar does not
    // re-enter relayout through valueChanged.
    const auto set_bar = [](QScrollBar* bar, bool needed, int range, int page) {
        const QSignalBlocker quiet(bar);
        bar->setVisible(needed);
        bar->setRange(0, needed ? range : 0);
        bar->setPageStep(page);
        bar->setSingleStep(20);
    };
    set_bar(across_, need_across, cw - vw, vw);
    set_bar(down_, need_down, ch - vh, vh);
    across_->setGeometry(0, height() - bar_h, vw, bar_h);
    down_->setGeometry(width() - bar_w, 0, bar_w, vh);
    across_->raise();
    down_->raise();
    // When scrolled the canvas is shifted by the bar's value; otherwise centred, e.g. a 200-wide
    // canvas in a 400-wide viewport sits at x = 100.
    canvas_.move(need_across ? -across_->value() : (vw - cw) / 2,
                 need_down ? -down_->value() : (vh - ch) / 2);
}

void ZoomView::zoomTo(double zoom, QPointF anchor) {
    zoom = std::clamp(zoom, kLeast, kMost);
    // The anchor is mapped to a canvas pixel before the zoom changes; the first relayout sizes the
    // bar ranges for the new zoom, the values are set quietly, and the second relayout moves the
    // canvas to them.
    const QPointF client = canvas_.clientPoint(anchor - QPointF(canvas_.pos()));
    // Any explicit zoom stops following the box's size.
    fit_ = false;
    canvas_.setZoom(zoom);
    relayout();
    // The scroll that brings the same canvas point back under the anchor.
    const QPointF wanted = client * zoom - anchor;
    {
        // E.g. canvas point (300, 200) at zoom 2 under anchor (200, 150) asks for scroll (400,
        // 250); the bars clamp values outside their range.
        const QSignalBlocker quiet_a(across_), quiet_d(down_);
        across_->setValue(int(std::lround(wanted.x())));
        down_->setValue(int(std::lround(wanted.y())));
    }
    relayout();
}

// The first step above the current zoom; the 0.1% margin keeps a zoom already on a step from
// matching itself, so at 1.0 the next is 1.25. With none larger it goes to kMost.
void ZoomView::zoomIn() {
    const double now = zoom();
    for (double step : kSteps)
        if (step > now * 1.001) return zoomTo(step, QRectF(viewport()).center());
    zoomTo(kMost, QRectF(viewport()).center());
}

// Mirror of zoomIn, scanning the steps from the top.
void ZoomView::zoomOut() {
    const double now = zoom();
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < now / 1.001) return zoomTo(*it, QRectF(viewport()).center());
    zoomTo(kLeast, QRectF(viewport()).center());
}

void ZoomView::fit() {
    fit_ = true;
    relayout();
}

// E.g. at a device pixel ratio of 2 the zoom is 0.5.
void ZoomView::actualPixels() {
    zoomTo(1.0 / devicePixelRatioF(), QRectF(viewport()).center());
}

// Only visible bars move; each clamps to its range, and its valueChanged runs relayout.
void ZoomView::scrollBy(QPoint by) {
    if (across_->isVisible()) across_->setValue(across_->value() + by.x());
    if (down_->isVisible()) down_->setValue(down_->value() + by.y());
}

void ZoomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// True when the event was used. With Ctrl, each notch multiplies the zoom by 1.2 about `at`, using
// the vertical delta or else the horizontal one: two notches give 1.44. False when neither bar
// shows, so the event can go on.
bool ZoomView::wheel(QWheelEvent* event, QPointF at) {
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
        if (notches != 0) zoomTo(zoom() * std::pow(kWheelNotchZoom, notches), at);
        return true;
    }
    // Sideways with Shift, as most programs do; some systems already turn it sideways.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0) delta = {delta.y(), 0};
    if (!across_->isVisible() && !down_->isVisible()) return false;
    // Negated so a positive delta scrolls toward the start; a delta of 120 moves by -60 pixels.
    scrollBy(-delta * kWheelNotchPixels / 120);
    return true;
}

void ZoomView::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event goes on to the parent widget.
    if (!wheel(event, event->position())) event->ignore();
}

// The canvas's wheel and middle-button events, its labels' included (they reach the canvas).
bool ZoomView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &canvas_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            // The anchor must be in box coordinates, so the global position is mapped into the box
            // rather than using the canvas-relative one.
            return wheel(e, mapFromGlobal(e->globalPosition()));
        }
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::MiddleButton) return false;
            panning_ = true;
            // Global positions stay valid while the canvas moves under the pointer.
            pan_from_ = e->globalPosition();
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!panning_) return false;
            const QPointF now = e->globalPosition();
            // The canvas follows the pointer: dragging down by 10 lowers the bar values by 10.
            scrollBy((pan_from_ - now).toPoint());
            pan_from_ = now;
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::MiddleButton || !panning_) return false;
            panning_ = false;
            return true;
        }
        default:
            return false;
    }
}

// The shortcuts are children of window and fire anywhere in it; the view as connection context
// drops them if it goes first. Three sequences zoom in for keyboards where + needs Shift.
void InstallZoomKeys(QWidget* window, ZoomView& view) {
    const auto key = [&](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &view, action);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [&view] { view.zoomIn(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [&view] { view.zoomIn(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), [&view] { view.zoomIn(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [&view] { view.zoomOut(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), [&view] { view.fit(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_1), [&view] { view.actualPixels(); });
}

}  // namespace marevisk
