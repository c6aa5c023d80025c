// A one-line text without a background of its own: whatever lies under it shows through. Title
// labels show a title of the placard (ui/views/title_views.h sets how it looks and where it
// lies); row captions show their text centred.
#pragma once
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "core/pixels/colour.h"
#include "render/label_text.h"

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

    // Where the title starts (canvas pixels): the label's top-left corner for level text, where
    // the text starts on the sheet.
    int left() const { return start_.x(); }
    int top() const { return start_.y(); }
    void setStart(QPoint start) { start_ = start; }

  signals:
    void leftPressed();
    void leftReleased();
    void rightPressed(QPoint global);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    LabelLook look_;
    QPoint start_;
};

}  // namespace marevisk
