// Undo and redo from the keyboard anywhere in the window: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
// redo, also while a title's edit box has the focus (the placard's history takes the place of
// the box's own, its context menu's Undo and Redo too). A title's typing burst ends when its box
// loses the focus.
#pragma once

class QWidget;

namespace marevisk {

class PlacardEditor;

void InstallHistoryKeys(QWidget* window, PlacardEditor& placard);

}  // namespace marevisk
