// The five title slots: a title label on the preview and the row that edits it.
#pragma once
#include <string>

namespace marevisk {

struct TitleSlot {
    const char* label;
    const char* edit;
    const char* picker;
    const char* font_button;
    const char* timer;
    const char* caption;
};

inline constexpr int kTitleSlotCount = 5;

// Slot k (1..kTitleSlotCount).
const TitleSlot& SlotOf(int k);

// Title k's text := the content of slot k's edit box; a hidden title shows again.
void CopyTitleText(int k);
// Title k's colour := the colour of slot k's picker.
void CopyTitleColour(int k);
// Reveals title 4 and its row; the add buttons and the picture row move down.
void AddOneTitle();
// Reveals title 5 and its row; the add buttons and the picture row move down.
void AddTwoTitles();

}  // namespace marevisk
