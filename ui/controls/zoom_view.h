// The box a canvas is shown in, at a zoom: at first the zoom that fits the box (the canvas fills
// it exactly at the form's size), following the box as it grows; or a zoom of the user's, about a
// point that stays put. A canvas larger than the box scrolls: scroll bars, the wheel (Shift+wheel
// sideways) and dragging with the middle button. Ctrl+wheel zooms about the pointer.
#pragma once
#include <QPointF>
#include <QWidget>

class QScrollBar;

namespace marevisk {

class Canvas;

class ZoomView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kLeast = 0.25, kMost = 8.0;

    // Takes `canvas` into itself: the box lies where the canvas lay in its parent, as large.
    explicit ZoomView(Canvas& canvas);

    double zoom() const;
    bool fitting() const { return fit_; }
    // Logical pixels per canvas pixel within kLeast..kMost; `anchor` (box pixels) stays over the
    // same canvas point while the scroll bars allow.
    void zoomTo(double zoom, QPointF anchor);
    void zoomIn();        // to the next step up, about the box's centre
    void zoomOut();       // to the next step down
    void fit();           // the zoom that fits the box, following it from now on
    void actualPixels();  // one canvas pixel to a device pixel
    // Moves the canvas under the box by `by` box pixels where the scroll bars allow.
    void scrollBy(QPoint by);
    // The box pixels the canvas is shown in (the box without its scroll bars).
    QRect viewport() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void relayout();
    bool wheel(QWheelEvent* event, QPointF at);
    double fittingZoom() const;

    Canvas& canvas_;
    QScrollBar* across_;
    QScrollBar* down_;
    bool fit_ = true;
    bool panning_ = false;
    QPointF pan_from_;  // global position of the last pan step
};

// Ctrl+= and Ctrl++ zoom in, Ctrl+- out, Ctrl+0 fits, Ctrl+1 shows device pixels, anywhere in
// `window`.
void InstallZoomKeys(QWidget* window, ZoomView& view);

}  // namespace marevisk
