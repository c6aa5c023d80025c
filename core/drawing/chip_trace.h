// The chip-font tracer: retraces the non-white pixels of a source bitmap as chains of one-pixel
// segments at twice the size, each in the colour of the pixel it leads to.
#pragma once
#include "core/drawing/trace_step.h"
#include "core/pixels/colour.h"

namespace marevisk {

// What the tracer draws on: the preview canvas with its current pen (width 0, copy mode).
class TraceTarget {
  public:
    virtual ~TraceTarget() = default;
    virtual void setPenColour(Colour colour) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
};

// Rebuilds trace.visited, width, height and background from trace.source (an empty source
// gives -1 x -1 and draws nothing), then scans x from 1 (outer) and y from 1 (inner), walking
// from every pixel not yet visited. Segments go to `target` in source pixels times two.
void TraceChipText(const TraceState& trace, TraceTarget& target);

}  // namespace marevisk
