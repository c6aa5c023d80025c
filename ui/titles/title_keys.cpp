/*
 * Filters the preview canvas's own events so that key presses choose, move and open the menu of
 * titles, and keeps a focus frame on the chosen title. Presses on title labels choose that slot
 * and focus the preview, while a left press that reaches the canvas clears the choice. Arrow moves
 * set left and top together through the placard editor and share one history burst until the
 * choice, the focus or any other placard change resets it. The placard's changed signal drops the
 * burst, clears a choice whose title was hidden and redraws the frames.
 */
#include "ui/titles/title_keys.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "ui/controls/canvas.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"
#include "ui/titles/title_menu.h"
#include "ui/titles/title_slots.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

// Distance per arrow press, in the units of a title's left and top: 1 plain, 10 with Shift.
constexpr int kStep = 1, kShiftStep = 10;

class TitleKeys : public QObject {
  public:
    TitleKeys(Canvas& preview, PlacardEditor& placard)
        : QObject(&preview), preview_(preview), placard_(placard) {
        // Slots run from 1, while labels_ is indexed from 0, so slot k lives at k - 1.
        for (int k = 1; k <= kTitleSlotCount; ++k) {
            TransparentLabel* label = &Control<TransparentLabel>(SlotOf(k).label);
            labels_[k - 1] = label;
            connect(label, &TransparentLabel::leftPressed, this, [this, k] { pressed(k); });
            // Both presses are connected before the menus' own right-press connections, because
            // InstallTitleMenus calls InstallTitleKeys first; Qt runs direct connections in that
            // order, so the title is chosen before its menu shows.
            connect(label, &TransparentLabel::rightPressed, this, [this, k] { pressed(k); });
        }
        connect(&placard, &PlacardEditor::changed, this, [this] { placardChanged(); });
        // Filtering the canvas's events lets a key be taken before the canvas sees it; returning
        // true swallows it.
        preview.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &preview_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return keyPressed(*static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                popup_open_ = false;
                showFrame();
                return false;
            case QEvent::FocusOut:
                // A menu opened from here keeps the frame on its title.
                popup_open_ = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
                // Only a loss of focus to something other than a popup ends the arrow burst.
                if (!popup_open_) burst_ = 0;
                showFrame();
                return false;
            case QEvent::MouseButtonPress:
                // A press on the picture beside the titles.
                cues_ = false;
                // Only the left button clears the choice; a right press on the canvas leaves the
                // chosen title as it is.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) choose(0);
                showFrame();
                return false;
            case QEvent::ContextMenu:
                // The Menu key's own menu event, after its press opened the title's menu.
                return chosen_ != 0 && static_cast<QContextMenuEvent*>(event)->reason() ==
                                           QContextMenuEvent::Keyboard;
            default:
                return false;
        }
    }

  private:
    void pressed(int k) {
        cues_ = false;
        choose(k);
        preview_.setFocus(Qt::MouseFocusReason);
        showFrame();
    }

    void choose(int k) {
        if (k != chosen_) burst_ = 0;
        chosen_ = k;
    }

    bool keyPressed(const QKeyEvent& key) {
        // The keypad flag is dropped so that keypad keys count the same as the main ones.
        const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
        switch (key.key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                // Any modifier other than Shift leaves the key to the canvas.
                if (mods & ~Qt::ShiftModifier) return false;
                const int next =
                    nextShown(key.key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
                if (next == 0) return false;  // the focus goes on to the next control
                choose(next);
                cues_ = true;
                showFrame();
                return true;
            }
            case Qt::Key_Menu:
            case Qt::Key_F10:
                // The Menu key wants no modifier and F10 wants exactly Shift; without a chosen
                // title neither is taken.
                if (chosen_ == 0 ||
                    mods != (key.key() == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier))
                    return false;
                cues_ = true;
                // A fresh burst after the menu makes the next arrow start a new history step.
                burst_ = 0;
                showFrame();
                openMenu(chosen_);
                return true;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down: {
                if (chosen_ == 0 || (mods & ~Qt::ShiftModifier)) return false;
                const int d = mods & Qt::ShiftModifier ? kShiftStep : kStep;
                // Example: Shift+Left gives dx = -10 and dy = 0.
                const int dx = key.key() == Qt::Key_Left ? -d : key.key() == Qt::Key_Right ? d : 0;
                const int dy = key.key() == Qt::Key_Up ? -d : key.key() == Qt::Key_Down ? d : 0;
                cues_ = true;
                showFrame();
                move(chosen_, dx, dy);
                return true;
            }
            default:
                return false;
        }
    }

    // The shown title after (before) the chosen one with something to draw; 0 past the last.
    int nextShown(bool backwards) const {
        // With nothing chosen, going backwards starts past the last slot, so with 5 slots k goes 6
        // then 5; going forwards starts at 0 and lands on 1.
        int k = chosen_ == 0 && backwards ? kTitleSlotCount + 1 : chosen_;
        while (true) {
            k += backwards ? -1 : 1;
            if (k < 1 || k > kTitleSlotCount) return 0;
            // A title that is shown but has empty label text is skipped, since there is nothing to
            // frame or move.
            if (placard_.placard().title(k).shown && labels_[k - 1] &&
                !labels_[k - 1]->text().isEmpty())
                return k;
        }
    }

    // Arrows pressed one after another on one title make one step, until anything else changes
    // the placard, the title changes or the preview loses the focus.
    void move(int k, int dx, int dy) {
        const Title& t = placard_.placard().title(k);
        const int left = t.left + dx, top = t.top + dy;
        // A burst number is taken only at the start of a run of arrows; the ones after it reuse
        // it.
        if (burst_ == 0) burst_ = placard_.newBurst();
        // Set across the apply, so a changed signal emitted during it does not clear the burst in
        // placardChanged.
        moving_ = true;
        const TitleLayout& layout = placard_.layout();
        placard_.apply(
            [&](Placard p) {
                p = SetTitleLeft(std::move(p), k, left, layout);
                return SetTitleTop(std::move(p), k, top, layout);
            },
            {StepKind::kTitleDrag, k, burst_});
        moving_ = false;
    }

    // At the title: below the start of its letters, where they show on the preview.
    void openMenu(int k) {
        TransparentLabel* label = labels_[k - 1];
        if (!label) return;
        const QRectF letters = label->drawnBounds();
        // Without drawn letters the menu falls back to the label's bottom-left corner.
        QPoint at = letters.isEmpty() ? QPoint(0, label->height())
                                      : QPoint(int(letters.left()), int(letters.bottom()));
        at = label->mapTo(&preview_, at);
        const QRect room = preview_.rect();
        // Clamped to the preview's rectangle so the menu opens on the visible canvas even when the
        // label reaches past it.
        at = QPoint(std::clamp(at.x(), room.left(), room.right()),
                    std::clamp(at.y(), room.top(), room.bottom()));
        // The slot's position in the form is the home that the menu's "put back" action restores.
        const FormTitle& form = kFormTitles[k - 1];
        ShowTitleMenu(k, QPoint(form.left, form.top), preview_.mapToGlobal(at));
    }

    void placardChanged() {
        // Any change not made by move ends the arrow burst, so the next arrow starts a new step.
        if (!moving_) burst_ = 0;
        // A chosen title that becomes hidden is no longer chosen.
        if (chosen_ != 0 && !placard_.placard().title(chosen_).shown) choose(0);
        showFrame();
    }

    void showFrame() {
        // The frame shows only after keyboard use, while the preview holds the focus or its popup
        // is open, and only on the chosen label.
        const bool shown = cues_ && (preview_.hasFocus() || popup_open_);
        for (int k = 1; k <= kTitleSlotCount; ++k)
            if (labels_[k - 1]) labels_[k - 1]->setFramed(shown && k == chosen_);
    }

    Canvas& preview_;
    PlacardEditor& placard_;
    std::array<QPointer<TransparentLabel>, kTitleSlotCount> labels_;
    // 0 for no title, otherwise a slot from 1 to kTitleSlotCount.
    int chosen_ = 0;
    bool cues_ = false;        // the keyboard was used since the last press of the mouse
    bool popup_open_ = false;  // a menu took the focus from the preview
    std::uint64_t burst_ = 0;  // of the arrows going on, 0 for none
    // True only inside move's apply.
    bool moving_ = false;
};

}  // namespace

void InstallTitleKeys() {
    auto& first = Control<TransparentLabel>(SlotOf(1).label);
    // The preview is taken as the first label's parent; when that parent is not a Canvas, nothing
    // is installed.
    auto* preview = qobject_cast<Canvas*>(first.parentWidget());
    if (!preview) return;
    // Parented to the canvas, so it lives as long as the canvas does.
    new TitleKeys(*preview, ThePlacard());
}

}  // namespace marevisk
