// A one-line text without a background of its own: whatever lies under it shows through. Title
// labels show a title of the placard (ui/views/title_views.h sets how it looks and where it
// lies); row captions show their text centred.
//
// A title label takes the pointer only on what it draws: its letters with their effect, grown by
// kTitleHitMargin pixels. Elsewhere in its rectangle a press, the moves and the release after it
// and the hover's tooltip go to what lies below: another title's letters, or the surface under
// the labels (the preview canvas).
#pragma once
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/pixels/colour.h"
#include "render/label_text.h"

class QHelpEvent;

namespace marevisk {

class TransparentLabel : public QWidget {
    Q_OBJECT
  public:
    TransparentLabel(QWidget* parent, const QString& text, bool centred);

    QString text() const { return look_.text; }
    Colour textColour() const { return look_.colour; }
    QFont labelFont() const { return look_.font; }
    void setLabelFont(const QFont& font);
    int escapement() const { return look_.escapement; }
    TextEffect effect() const { return look_.effect; }
    // Warped onto the held sheet.
    bool onSheet() const { return look_.warped; }
    // Everything its painting depends on besides its place.
    const LabelLook& look() const { return look_; }
    void setLook(const LabelLook& look);

    // The rectangle it shows its text in, in pixels of the surface it lies on at zoom 1; the
    // label covers it at the surface's zoom. A label on a canvas follows the canvas's zoom.
    void setBox(const QRect& box);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

    // Where the title starts (canvas pixels): the label's top-left corner for level text, where
    // the text starts on the sheet.
    int left() const { return start_.x(); }
    int top() const { return start_.y(); }
    void setStart(QPoint start) { start_ = start; }

    // Whether the pointer at `at` (label pixels, at the zoom shown) is on what the label draws. Row
    // captions take their whole rectangle.
    bool hits(QPointF at) const;
    // What the letters and their effect cover, in label pixels at the zoom shown; empty for no
    // text.
    QRectF drawnBounds() const;
    // A focus frame round the letters, on the screen only: pictures of the placard are drawn by
    // the renderer, never from the label.
    void setFramed(bool framed);
    bool framed() const { return framed_; }

  signals:
    void leftPressed();
    void leftReleased();
    void rightPressed(QPoint global);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool routeMouse(QMouseEvent* event);
    bool routeToolTip(QHelpEvent* event);
    struct HitShape {
        std::vector<QPainterPath> paths;  // each layer's fill and its grown edge
        QRectF bounds;                    // of the layers as painted
    };
    const HitShape& hitShape() const;  // in pixels at zoom 1
    QRect area() const;                // the text's rectangle at zoom 1, from (0, 0)
    void place();

    LabelLook look_;
    QPoint start_;
    bool framed_ = false;
    double zoom_ = 1.0;
    std::optional<QRect> box_;
    // Made at the first question after a change of look or size: typing asks nothing.
    mutable std::optional<HitShape> hit_shape_;
    // Where the presses since the first button went down go, when not to this label.
    QPointer<QWidget> forward_;
};

// How far around its letters a title takes the pointer, in pixels.
inline constexpr double kTitleHitMargin = 3.0;

// The topmost title label among `surface`'s children whose drawing lies under `at` (surface
// pixels), or none.
TransparentLabel* TitleAt(QWidget* surface, QPointF at);

}  // namespace marevisk
