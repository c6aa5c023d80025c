#include "ui/titles/title_drag.h"

#include <QCursor>

#include "ui/controls/timer.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/titles/title_slots.h"

namespace marevisk {
namespace {

constexpr int kDragPeriodMs = 50;

}  // namespace

void BeginTitleDrag(int k, DragAnchor& a) {
    const TransparentLabel& label = Control<TransparentLabel>(SlotOf(k).label);
    a.pointer_x = QCursor::pos().x();
    a.pointer_y = QCursor::pos().y();
    a.label_left = label.left();
    a.label_top = label.top();
    Control<Timer>(SlotOf(k).timer).setPeriod(kDragPeriodMs);
}

void EndTitleDrag(int k) {
    Control<Timer>(SlotOf(k).timer).setPeriod(0);
}

void FollowTitleDrag(int k, const DragAnchor& a) {
    TransparentLabel& label = Control<TransparentLabel>(SlotOf(k).label);
    const double dx = double(QCursor::pos().x()) - a.pointer_x;
    label.setLeft(int(a.label_left + dx));
    const double dy = double(QCursor::pos().y()) - a.pointer_y;  // read after the move across
    label.setTop(int(a.label_top + dy));
}

}  // namespace marevisk
