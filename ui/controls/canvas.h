// A drawing surface that shows the pixels of an image of its own. Whoever draws writes into the
// image and says which pixels changed; painting only copies them out. The preview canvas's image
// is kept by the placard (ui/views/placard_editor.h); the text canvas draws its own text.
#pragma once
#include <QFont>
#include <QWidget>
#include <cstdint>
#include <string>

#include "core/pixels/image.h"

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

    // Text canvas operations.
    void clear();  // the background colour everywhere; the text position back to the left
    void setTextFont(const QFont& font) { text_font_ = font; }
    void writeText(const QString& text);  // black, transparent background, at the text position
    std::string takePicture() const;      // the client area as BMP file bytes

  signals:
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
    int frame() const { return border_ ? 1 : 0; }

    bool border_;
    Argb background_;
    Image image_;
    QFont text_font_;
    int text_x_ = 0;
    Rect dirty_;  // changed since the last repaint request
};

}  // namespace marevisk
