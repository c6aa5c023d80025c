#include "ui/titles/title_slots.h"

#include <QPushButton>
#include <iterator>

#include "ui/controls/colour_picker.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"
#include "ui/controls/window.h"

namespace marevisk {
namespace {

constexpr TitleSlot kSlots[] = {
    {"透明标签7", "编辑框5", "颜色选择器1", "超级按钮1", "时钟1", "透明标签5"},
    {"透明标签1", "编辑框4", "颜色选择器2", "超级按钮2", "时钟2", "透明标签4"},
    {"透明标签2", "编辑框1", "颜色选择器3", "超级按钮3", "时钟3", "透明标签3"},
    {"透明标签8", "编辑框2", "颜色选择器4", "超级按钮4", "时钟4", "透明标签10"},
    {"透明标签9", "编辑框3", "颜色选择器5", "超级按钮5", "时钟5", "透明标签11"},
};

void ShowRow(const TitleSlot& slot) {
    for (const char* name : {slot.caption, slot.edit, slot.picker, slot.font_button})
        Control<QWidget>(name).setVisible(true);
}

// Where the add buttons and the picture row go once a fourth or fifth title row shows: below
// the revealed rows, so that row 5 never lies on the picture button. Tops in client pixels of
// "分组框1"; left, size and everything else stay.
struct ControlTop {
    const char* control;
    int top;
};
constexpr ControlTop kLayoutWithAddedTitles[] = {
    {"按钮2", 183},
    {"按钮4", 183},
    {"透明标签6", 215},
    {"按钮1", 212},
};

void MoveButtonsAndPictureRowDown() {
    for (const ControlTop& place : kLayoutWithAddedTitles) {
        QWidget& w = Control<QWidget>(place.control);
        w.move(w.x(), place.top);
    }
}

}  // namespace

const TitleSlot& SlotOf(int k) {
    static_assert(std::size(kSlots) == kTitleSlotCount);
    return kSlots[k - 1];
}

void CopyTitleText(int k) {
    Control<TransparentLabel>(SlotOf(k).label).setText(Control<EditBox>(SlotOf(k).edit).text());
}

void CopyTitleColour(int k) {
    Control<TransparentLabel>(SlotOf(k).label)
        .setTextColour(Control<ColourPicker>(SlotOf(k).picker).colour());
}

void AddOneTitle() {
    Control<QWidget>(SlotOf(4).label).setVisible(true);
    MoveButtonsAndPictureRowDown();
    ShowRow(SlotOf(4));
}

void AddTwoTitles() {
    // Also moves the picture row: otherwise row 5 would lie on top of the picture button.
    MoveButtonsAndPictureRowDown();
    Control<QWidget>(SlotOf(5).label).setVisible(true);
    ShowRow(SlotOf(5));
}

}  // namespace marevisk
