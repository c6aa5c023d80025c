// The titles as the window shows them follow the placard: each title's label on the preview (its
// text, font, colour, effect, rectangle, and whether it shows) and its row in the DIY column
// (rows 4 and 5 show once revealed; the add buttons and the picture row then sit below them).
#pragma once

namespace marevisk {

class PlacardEditor;

// Shows the placard's titles now and after every edit. Call once the window's controls exist.
void InstallTitleViews(PlacardEditor& editor);

}  // namespace marevisk
