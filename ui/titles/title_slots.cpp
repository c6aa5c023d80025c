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

// Reveals titles `first` to `last` and their rows in one step (the view moves the add buttons
// and the picture row below them).
void RevealTitles(int first, int last) {
    PlacardEditor& placard = ThePlacard();
    placard.apply(
        [&](Placard p) {
            for (int k = first; k <= last; ++k)
                p = ShowTitleRow(ShowTitle(std::move(p), k, true, placard.layout()), k);
            return p;
        },
        {StepKind::kTitleRows, last});
}

}  // namespace

const TitleSlot& SlotOf(int k) {
    static_assert(std::size(kSlots) == kTitleSlotCount);
    return kSlots[k - 1];
}

void CopyTitleText(int k) {
    PlacardEditor& placard = ThePlacard();
    const std::string text = Control<EditBox>(SlotOf(k).edit).text().toStdString();
    placard.apply(
        [&](Placard p) {
            // A title hidden from its menu shows again with what is typed in its row.
            if (!p.title(k).shown && p.title(k).row_shown)
                p = ShowTitle(std::move(p), k, true, placard.layout());
            return SetTitleText(std::move(p), k, text, placard.layout());
        },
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
    RevealTitles(4, 4);
}

// Both added rows, as the button says (row 5 alone would leave row 4 hidden above it).
void AddTwoTitles() {
    RevealTitles(4, 5);
}

}  // namespace marevisk
