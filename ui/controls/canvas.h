// A drawing surface that shows the pixels of an image of its own. Whoever draws writes into the
// image and says which pixels changed; painting only copies them out. The preview canvas's image
// is kept by the placard (ui/views/placard_editor.h); the text canvas draws its own text.
#pragma once
#include <QFont>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "core/pixels/image.h"
#include "render/render_view.h"

class QPainter;

namespace marevisk {

class Canvas : public QWidget {
    Q_OBJECT
  public:
    // `client_w` x `client_h` pixels of drawing area in `background`, inside a one-pixel frame
    // when `border`.
    Canvas(QWidget* parent, int client_w, int client_h, bool border, Argb background);

    // The pixels of the client area; after writing into them, say where with changed().
    Image& pixels() { return image_; }
    const Image& image() const { return image_; }
    // Pixels inside `area` (client pixels) changed: they are painted again once control is back
    // in the event loop (many changes in one handler make one repaint).
    void changed(const Rect& area);
    Argb backgroundColour() const { return background_; }

    // Shown `zoom` logical pixels to a client pixel: the widget grows or shrinks to hold the
    // client area at that size. Mouse positions are reported in client pixels whatever the zoom.
    // Children that show the canvas's things at their places hear of it through zoomChanged.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // The client point under the widget point `at` (may lie outside the client area).
    QPointF clientPoint(QPointF at) const;

    // Draws what the client area shows at a scale other than one screen pixel to a client pixel
    // (a zoom, a screen with more device pixels than logical ones), so that it stays sharp:
    // brings `out` to `view` (device pixels of part of the client area), given the client
    // rectangle changed since the last call; returns the output rectangle drawn. Without one the
    // client pixels are shown enlarged.
    using SharpRenderer =
        std::function<Rect(Image& out, const RenderView& view, const Rect& changed)>;
    void setSharpRenderer(SharpRenderer renderer) { sharp_ = std::move(renderer); }

    // Text canvas operations.
    void clear();  // the background colour everywhere; the text position back to the left
    void setTextFont(const QFont& font) { text_font_ = font; }
    void writeText(const QString& text);  // black, transparent background, at the text position
    std::string takePicture() const;      // the client area as BMP file bytes

  signals:
    void zoomChanged(double zoom);
    void rightPressed(int x, int y, int keys);
    void rightReleased(int x, int y, int keys);
    void pointerMoved(int x, int y, int keys);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void flushRepaint();
    void paintSharp(QPainter& painter, double device_scale);
    int frame() const { return border_ ? 1 : 0; }
    QPoint clientAt(QPointF at) const;

    bool border_;
    Argb background_;
    Image image_;
    QFont text_font_;
    int text_x_ = 0;
    Rect dirty_;  // changed since the last repaint request
    double zoom_ = 1.0;
    SharpRenderer sharp_;
    Image sharp_image_;
    RenderView sharp_view_;
    Rect sharp_dirty_;  // client pixels changed since sharp_image_ was last brought up to date
};

}  // namespace marevisk
