// The main window's size and place, remembered from one run to the next in the user's settings
// (QSettings: ~/.config/marevisk/marevisk.conf, or under $XDG_CONFIG_HOME).
#pragma once

class QWidget;

namespace marevisk {

// Gives `window` (not yet shown) the size and place it had when it last closed, kept within the
// free area of the screen it lies on, maximised if it was. False when nothing is remembered, or
// the screen it was on is gone: the window is then centred as the form has it.
bool PlaceAsLastTime(QWidget* window);

// Remembers `window`'s size and place each time it is asked to close.
void RememberPlace(QWidget* window);

}  // namespace marevisk
