// Titles from the keyboard while the preview has the focus. A press on a title chooses it and
// gives the preview the focus; Tab and Shift+Tab choose the next or the previous shown title (and
// leave the preview past the last or the first); the arrows move the chosen title by a pixel, by
// ten with Shift, a burst of them one step of the history; the Menu key or Shift+F10 opens its
// menu. Once the keyboard is used there, the chosen title shows a focus frame round its letters,
// on the screen only; a press of the mouse hides it again, as the pointer shows what it acts on.
#pragma once

namespace marevisk {

// Call once the window's controls and its placard exist, before the title menus connect to the
// labels' right presses (the title is chosen before its menu opens).
void InstallTitleKeys();

}  // namespace marevisk
