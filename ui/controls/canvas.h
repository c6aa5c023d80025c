// A drawing surface that keeps the pixels it shows in an image of its own. Drawing writes into
// the image; painting only copies it out. Only restoring the background (the picture by the
// centred shrink-to-fit rule, the background colour elsewhere) wipes what was drawn.
#pragma once
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/picture_decoder.h"
#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/pixels/line_raster.h"
#include "core/sheet/quad.h"
#include "render/composition_record.h"

namespace marevisk {

class Canvas : public QWidget {
    Q_OBJECT
  public:
    // `client_w` x `client_h` pixels of drawing area, inside a one-pixel frame when `border`.
    Canvas(QWidget* parent, int client_w, int client_h, bool border, Argb background);

    // Whether a new background picture is searched for a held sheet, or left without one for a
    // caller that knows the picture's sheet and sets it itself.
    enum class SheetSearch { Find, LeaveToCaller };

    // New background picture from file bytes; empty bytes remove it. The whole canvas shows the
    // new background afterwards. Bytes that do not decode leave everything as it was and come
    // back as the reason for refusing them.
    Failure setBackgroundPicture(std::string_view bytes, SheetSearch search = SheetSearch::Find);
    // The same for non-empty bytes decoded ahead: `fitted` must be DecodeFitted(bytes, the client
    // width and height, backgroundColour()), made elsewhere (on another thread, say).
    Failure setDecodedBackgroundPicture(std::string_view bytes, FittedPicture fitted,
                                        SheetSearch search);
    // Paints the background again in `area` (client pixels): whatever was drawn there is gone.
    void restoreBackground(const Rect& area);

    void setPenWidth(int width) { pen_.width = std::clamp(width, 0, 32767); }
    void setDrawingMode(int mode) { pen_.mode = std::clamp(mode, 0, 15); }
    void setPenColour(Colour colour) { pen_.colour = colour.rgb(); }
    const Pen& pen() const { return pen_; }
    // A line with the current pen; the end point of a one-pixel line stays unpainted.
    void drawLine(long long x1, long long y1, long long x2, long long y2);

    // Text canvas operations.
    void clear();
    void setTextFont(const QFont& font) { text_font_ = font; }
    void writeText(const QString& text);  // black, transparent background, at the text position
    std::string takePicture() const;      // the client area as BMP file bytes

    const Image& image() const { return image_; }
    // Goes up whenever pixels of the client area may have changed.
    std::uint64_t changeCount() const { return changes_; }
    Argb backgroundColour() const { return background_; }

    // What the image is made of, for rendering it again at another size: the background picture's
    // bytes (null without a picture), its decoded pixels at their drawn size and place, and the
    // record of what was drawn and restored since the background was set. Text written with
    // writeText is not recorded.
    std::shared_ptr<const std::string> pictureBytes() const { return picture_bytes_; }
    const Image& drawnPicture() const { return picture_; }
    Rect picturePlace() const { return picture_place_; }
    const CompositionRecord& record() const { return record_; }
    // The same picture as the background bytes, drawn from the same source at a higher resolution;
    // renderings at a larger scale decode it instead. Forgotten when the background changes.
    void setSharpTwin(std::string bytes);
    std::shared_ptr<const std::string> sharpTwin() const { return sharp_twin_; }

    // The held sheet in client pixels, or nothing. A new background picture looks for it there;
    // the caller may set it otherwise (a known photograph, the user's corners).
    const std::optional<Quad>& sheet() const { return sheet_; }
    void setSheet(const std::optional<Quad>& sheet);

  signals:
    void sheetChanged();
    void rightPressed(int x, int y, int keys);
    void rightReleased(int x, int y, int keys);
    void pointerMoved(int x, int y, int keys);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Shows the new picture_ over the whole canvas, with a new record and sheet.
    void newBackground(SheetSearch search);
    void repaintClient(const Rect& area);
    void flushRepaint();
    int frame() const { return border_ ? 1 : 0; }

    bool border_;
    Argb background_;
    Image image_;         // what the client area shows under the child labels
    Image picture_;       // the background picture at its drawn size
    Rect picture_place_;  // where it lies
    Pen pen_;
    QFont text_font_;
    int text_x_ = 0;
    Rect dirty_;  // changed since the last repaint request
    std::shared_ptr<const std::string> picture_bytes_;
    std::shared_ptr<const std::string> sharp_twin_;
    CompositionRecord record_;
    std::uint64_t changes_ = 0;
    std::optional<Quad> sheet_;
};

}  // namespace marevisk
