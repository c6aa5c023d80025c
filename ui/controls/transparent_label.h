// A one-line text without a background of its own: whatever lies under it shows through.
// On a canvas, every change of text, font, colour, place or visibility has the canvas restore
// its background under the old and the new rectangle first.
#pragma once
#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QWidget>

#include "core/pixels/colour.h"
#include "core/sheet/quad.h"
#include "core/text/font_record.h"
#include "render/label_text.h"

namespace marevisk {

class Canvas;

class TransparentLabel : public QWidget {
    Q_OBJECT
  public:
    TransparentLabel(QWidget* parent, const QString& text, bool centred);

    QString text() const { return text_; }
    void setText(const QString& text);
    Colour textColour() const { return colour_; }
    void setTextColour(Colour colour);
    QFont labelFont() const { return font_; }
    void setLabelFont(const QFont& font);
    // A font from a logical-font record; a non-zero escapement draws the text turned.
    void setLogFont(const LogFont& lf);
    int escapement() const { return escapement_; }
    TextEffect effect() const { return effect_; }
    void setEffect(TextEffect effect);
    // Everything its painting depends on besides its place.
    LabelLook look() const;

    // Positions are limited to -32627..32627, as the classic window system does. On the sheet,
    // left and top are where the text starts (its top-left corner), not the label's rectangle.
    void setLeft(int left);
    void setTop(int top);
    int left() const;
    int top() const;

    // A title on its canvas's sheet is written level on the sheet's plane and seen in its
    // perspective; the label's rectangle is whatever holds the warped text. Turning it on keeps
    // the text where it starts when that lies on the sheet, else centres it there; nothing
    // happens without a sheet or with one folded over. Turning it off leaves level text where it
    // started.
    bool onSheet() const { return on_sheet_; }
    void setOnSheet(bool on);

  signals:
    void leftPressed();
    void leftReleased();
    void rightPressed(QPoint global);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void restoreUnder(const QRect& rect);
    void changed();
    void layOnSheet();
    void followSheet();
    void placeAt(const QRect& geometry);

    QString text_;
    Colour colour_;
    QFont font_;
    int escapement_ = 0;  // tenths of a degree, counter-clockwise
    TextEffect effect_ = TextEffect::kNone;
    bool on_sheet_ = false;
    Quad sheet_{};      // the sheet the text lies on
    QPointF anchor_;    // where the text starts, canvas pixels
    QTransform warp_;   // text to label coordinates
    QSize level_size_;  // the rectangle it had before it went on the sheet
    bool centred_;
};

}  // namespace marevisk
