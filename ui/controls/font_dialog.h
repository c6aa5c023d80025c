// The font dialog as the title font buttons use it.
#pragma once
#include "core/text/font_record.h"

namespace marevisk {

// Runs the toolkit's font dialog modally over request.owner, starting from *request.log_font at
// request.point_size_tenths, with sizes request.size_min..size_max and the underline and
// strike-out effects. On OK writes face, height, weight, italic, underline, strike-out and the
// point size back and returns true; on cancel writes nothing and returns false.
[[nodiscard]] bool RunFontDialog(ChooseFontRequest& request);

}  // namespace marevisk
