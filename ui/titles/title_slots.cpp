#include "ui/titles/title_slots.h"

#include <iterator>

#include "core/document/placard_edits.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

constexpr TitleSlot kSlots[] = {
    {"透明标签7", "编辑框5", "颜色选择器1", "超级按钮1", "时钟1", "透明标签5"},
    {"透明标签1", "编辑框4", "颜色选择器2", "超级按钮2", "时钟2", "透明标签4"},
    {"透明标签2", "编辑框1", "颜色选择器3", "超级按钮3", "时钟3", "透明标签3"},
    {"透明标签8", "编辑框2", "颜色选择器4", "超级按钮4", "时钟4", "透明标签10"},
    {"透明标签9", "编辑框3", "颜色选择器5", "超级按钮5", "时钟5", "透明标签11"},
};

// Reveals title k and its row (the view moves the add buttons and the picture row below it).
void RevealTitle(int k) {
    PlacardEditor& placard = ThePlacard();
    placard.apply(
        [&](Placard p) {
            return ShowTitleRow(ShowTitle(std::move(p), k, true, placard.layout()), k);
        },
        {StepKind::kTitleRows, k});
}

}  // namespace

const TitleSlot& SlotOf(int k) {
    static_assert(std::size(kSlots) == kTitleSlotCount);
    return kSlots[k - 1];
}

void CopyTitleText(int k) {
    PlacardEditor& placard = ThePlacard();
    const std::string text = Control<EditBox>(SlotOf(k).edit).text().toStdString();
    placard.apply([&](Placard p) { return SetTitleText(std::move(p), k, text, placard.layout()); },
                  {StepKind::kTyping, k, placard.typingBurst(k)});
}

void CopyTitleColour(int k) {
    PlacardEditor& placard = ThePlacard();
    const Colour colour = Control<ColourPicker>(SlotOf(k).picker).colour();
    placard.apply(
        [&](Placard p) { return SetTitleColour(std::move(p), k, colour, placard.layout()); },
        {StepKind::kColour, k});
}

void AddOneTitle() {
    RevealTitle(4);
}

void AddTwoTitles() {
    RevealTitle(5);
}

}  // namespace marevisk
