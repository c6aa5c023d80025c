// Closing the window never throws away work without a word: with changes made since the start,
// the last project save or the last picture save or export, a question offers to save the
// project first.
#pragma once

namespace marevisk {

// True when the window may close: nothing is unsaved, or the person chose "don't save", or the
// project was saved. "Cancel", Esc or a cancelled save dialog keep the window open.
[[nodiscard]] bool MayCloseWindow();

}  // namespace marevisk
