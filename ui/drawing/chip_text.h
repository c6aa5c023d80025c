// The chip-font test button: renders the test text on the text canvas and traces it, twice as
// large, onto the preview.
#pragma once
#include "core/drawing/trace_step.h"

namespace marevisk {

// Loads the text canvas's picture into trace.source and traces it onto the preview.
void RenderChipText(const TraceState& trace);

}  // namespace marevisk
