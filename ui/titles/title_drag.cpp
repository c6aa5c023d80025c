#include "ui/titles/title_drag.h"

#include <QCursor>

#include "core/document/placard_edits.h"
#include "ui/controls/canvas.h"
#include "ui/controls/timer.h"
#include "ui/controls/window.h"
#include "ui/titles/title_slots.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

constexpr int kDragPeriodMs = 50;

// The step each slot's drag makes, from its press to its release, for the history.
std::uint64_t g_drag_burst[kTitleSlotCount + 1] = {};

}  // namespace

void BeginTitleDrag(int k, DragAnchor& a) {
    const Title& title = ThePlacard().placard().title(k);
    a.pointer_x = QCursor::pos().x();
    a.pointer_y = QCursor::pos().y();
    a.label_left = title.left;
    a.label_top = title.top;
    g_drag_burst[k] = ThePlacard().newBurst();
    Control<Timer>(SlotOf(k).timer).setPeriod(kDragPeriodMs);
}

void EndTitleDrag(int k) {
    Control<Timer>(SlotOf(k).timer).setPeriod(0);
}

void FollowTitleDrag(int k, const DragAnchor& a) {
    PlacardEditor& placard = ThePlacard();
    // The pointer moves in screen pixels, the title in canvas pixels.
    const double zoom = placard.preview().zoom();
    const double dx = (double(QCursor::pos().x()) - a.pointer_x) / zoom;
    const Step step{StepKind::kTitleDrag, k, g_drag_burst[k]};
    const int left = int(a.label_left + dx);
    placard.apply([&](Placard p) { return SetTitleLeft(std::move(p), k, left, placard.layout()); },
                  step);
    const double dy = (double(QCursor::pos().y()) - a.pointer_y) / zoom;  // read after the move
    const int top = int(a.label_top + dy);
    placard.apply([&](Placard p) { return SetTitleTop(std::move(p), k, top, placard.layout()); },
                  step);
}

}  // namespace marevisk
