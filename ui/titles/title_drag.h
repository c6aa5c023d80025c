// Dragging a title over the preview: a press saves where the pointer and the label are and starts
// the slot's 50 ms timer; every tick moves the label by the pointer's travel; the release stops it.
#pragma once
#include <cstdint>

namespace marevisk {

// Where the pointer and a title label were when the title was pressed.
struct DragAnchor {
    std::int32_t pointer_x = 0, pointer_y = 0;   // screen pixels
    std::int32_t label_left = 0, label_top = 0;  // client pixels of the preview
};

// Slot k's title pressed: saves into `anchor` and starts the slot's timer.
void BeginTitleDrag(int k, DragAnchor& anchor);
void EndTitleDrag(int k);
// A tick of slot k's timer: the label goes to where `anchor` and the pointer's travel put it.
void FollowTitleDrag(int k, const DragAnchor& anchor);

}  // namespace marevisk
