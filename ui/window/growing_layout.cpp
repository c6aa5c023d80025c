/*
 * Places the preview group box, its zoom view and the scrolling DIY column from the window's size,
 * once at creation and again at every resize. InstallGrowingLayout wraps the column in a scroll
 * area and the canvas in a zoom view. It then hands all three to GrowingLayout, whose filter on
 * the top widget runs layOut again.
 */
#include "ui/window/growing_layout.h"

#include <QEvent>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "ui/controls/canvas.h"
#include "ui/controls/window.h"
#include "ui/controls/zoom_view.h"

namespace marevisk {
namespace {

// The form's places (client pixels of the window and of the preview's group box).
constexpr int kMarginLeft = 4, kMarginTop = 9, kMarginRight = 4, kMarginBottom = 9, kGap = 8;
// The column's unscrolled size, the same as the form's 分组框1: 408 by 447.
constexpr int kColumnWidth = 408, kColumnHeight = 447;
constexpr int kBoxLeft = 11, kBoxTop = 16, kBoxRight = 9, kBoxBottom = 15;
// The preview group box gives way down to this width before the DIY column does.
constexpr int kLeastPreviewWidth = 140;

class GrowingLayout : public QObject {
  public:
    GrowingLayout(QWidget* top, QGroupBox* preview_group, ZoomView* box, QScrollArea* column)
        : QObject(top), top_(top), group_(preview_group), box_(box), column_(column) {
        top->installEventFilter(this);
        layOut();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returns false so the window still handles its own resize.
        if (watched == top_ && event->type() == QEvent::Resize) layOut();
        return false;
    }

  private:
    void layOut() {
        const int w = top_->width(), h = top_->height();
        // Worked at the form's 732 by 465: tall is 447, which is not under 447, so there is no
        // bar. preview_w = 732 − 4 − 8 − 408 − 4 = 308, and the column starts at 320, both the
        // form's places. The canvas gets 308 − 11 − 9 = 288 by 447 − 16 − 15 = 416.
        const int tall = std::max(0, h - kMarginTop - kMarginBottom);
        // A column shorter than its controls scrolls, with its bar beside it.
        const bool scrolls = tall < kColumnHeight;
        const int bar = scrolls ? column_->verticalScrollBar()->sizeHint().width() : 0;
        const int column_w = kColumnWidth + bar;
        // At a width of 500 the difference is 76, so the preview keeps 140. The column then starts
        // at 152 and gets 344, less than its minimum width, so it also scrolls sideways.
        const int preview_w =
            std::max(kLeastPreviewWidth, w - kMarginLeft - kGap - column_w - kMarginRight);
        const int column_x = kMarginLeft + preview_w + kGap;
        column_->setGeometry(column_x, kMarginTop, std::max(0, w - kMarginRight - column_x), tall);
        group_->setGeometry(kMarginLeft, kMarginTop, preview_w, tall);
        box_->setGeometry(kBoxLeft, kBoxTop, std::max(1, preview_w - kBoxLeft - kBoxRight),
                          std::max(1, tall - kBoxTop - kBoxBottom));
    }

    QWidget* top_;
    QGroupBox* group_;
    ZoomView* box_;
    QScrollArea* column_;
};

}  // namespace

ZoomView& InstallGrowingLayout(Window& window) {
    QWidget* top = window.widget();
    auto& canvas = window.get<Canvas>("画板1");
    auto& preview_group = window.get<QGroupBox>("分组框2");
    auto& column = window.get<QGroupBox>("分组框1");
    auto* box = new ZoomView(canvas);

    auto* scroller = new QScrollArea(top);
    scroller->setObjectName(QStringLiteral("diyColumn"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setWidgetResizable(true);
    scroller->setGeometry(column.geometry());
    // The scroll area itself takes no focus, so tabbing moves straight between the column's
    // controls.
    scroller->setFocusPolicy(Qt::NoFocus);
    column.setMinimumSize(kColumnWidth, kColumnHeight);
    scroller->setWidget(&column);  // the column keeps its controls, names and tab order
    // A child added to a parent that is already shown stays hidden until it is shown itself.
    scroller->show();
    new GrowingLayout(top, &preview_group, box, scroller);
    return *box;
}

}  // namespace marevisk
