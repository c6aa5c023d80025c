// The fonts titles draw with, made from logical-font records.
#pragma once
#include <QFont>

#include "core/text/font_record.h"

namespace marevisk {

// The font a label draws with for `lf`; the face falls back through the form-font mapping.
QFont FontFromLogFont(const LogFont& lf);

// Vertical pixels per inch of the primary screen; 96 without one.
int ScreenPixelsPerInch();

}  // namespace marevisk
