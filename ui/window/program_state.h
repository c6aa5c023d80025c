// The program-wide variables: the little state that outlives one event. Each is owned by the
// handlers that give it meaning; this file only creates and releases them. The drawing and
// title functions never reach for them: the bindings hand them in.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/drawing/trace_step.h"
#include "core/pixels/bitmap_object.h"
#include "core/pixels/colour.h"
#include "ui/drawing/glow_stroke.h"
#include "ui/titles/title_drag.h"

class QWidget;

namespace marevisk {

extern QWidget* PreviewCanvasHandle;  // the preview canvas, set once the window exists

extern std::int32_t StrokeActive;
extern StrokePoint LastStrokePoint;
// The base pen width of a stroke. Nothing assigns it: 0 for the whole run (kStrokeCoreWidth).
extern const std::int32_t StrokeWidth;
extern std::unique_ptr<SharedList<StrokePoint>> StrokePointList;
// The history's step the stroke in progress makes, press to release; 0 before its first move.
extern std::uint64_t StrokeStep;

// The drag anchors, one array; titles 4 and 5 share the last one (see DragAnchorOfSlot).
extern std::array<DragAnchor, 4> DragAnchors;
extern DragAnchor& DragAnchor1;
extern DragAnchor& DragAnchor2;
extern DragAnchor& DragAnchor3;
extern DragAnchor& DragAnchor45;  // titles 4 and 5 share one anchor

extern std::unique_ptr<BitmapObject> SourceBitmap;
extern std::unique_ptr<BitmapObject> VisitedBitmap;
extern std::int32_t TraceWidth;
extern std::int32_t TraceHeight;
extern Colour TraceBackground;

// Creates the stroke point list and both bitmap objects, empty; every other variable back to 0.
void CreateProgramState();
// Releases the point list with its points, then SourceBitmap, then VisitedBitmap.
void ReleaseProgramState();

// The variables above as the drawing and title functions take them. Only while the state exists.
StrokeState ProgramStroke();
TraceState ProgramTrace();
// The anchor slot k (1..5) saves into.
DragAnchor& DragAnchorOfSlot(int k);

}  // namespace marevisk
