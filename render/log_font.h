// The fonts titles draw with, made from logical-font records.
#pragma once
#include <QFont>

#include "core/text/font_record.h"

namespace marevisk {

// The font a label draws with for `lf`; the face falls back through the form-font mapping.
QFont FontFromLogFont(const LogFont& lf);

// Letters are shaped the same whatever the screen: the toolkit stops hinting them on screens with
// more device pixels than logical ones, which would change every picture of the placard made
// there. Vertical hinting is what the desktop's default (slight hinting) gives on a plain screen.
void KeepHintingOnEveryScreen(QFont& font);

// Vertical pixels per inch of the primary screen; 96 without one.
int ScreenPixelsPerInch();

}  // namespace marevisk
