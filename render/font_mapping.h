// The form names fonts of another system; map each to the nearest installed family once, at
// start, so that titles and Chinese text render on a fresh machine.
#pragma once

namespace marevisk {

// Starts reading the system's font configuration on a helper thread. The toolkit would read it
// at its first use of a font, on the UI thread; this way it is read while the application object
// is being made. Optional; call before the application object exists.
void StartReadingFontConfiguration();

// Installs the substitutions and the default GUI font. Needs the application object.
void MapFormFonts();

}  // namespace marevisk
