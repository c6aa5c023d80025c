/*
 * Holds the program-wide state: the preview canvas handle, the stroke in progress, four drag
 * anchors, the source and visited bitmaps, and the trace's size and background.
 * `CreateProgramState` resets every value and allocates the stroke list and both bitmaps afresh.
 * `ReleaseProgramState` frees those three objects and clears the handle.
 */
#include "app/program_state.h"

namespace marevisk {

QWidget* PreviewCanvasHandle = nullptr;
std::int32_t StrokeActive = 0;
StrokePoint LastStrokePoint;
std::int32_t StrokeWidth = 0;
std::unique_ptr<std::vector<StrokePoint>> StrokePointList;
DragAnchor DragAnchor1, DragAnchor2, DragAnchor3, DragAnchor45;
std::unique_ptr<BitmapObject> SourceBitmap;
std::unique_ptr<BitmapObject> VisitedBitmap;
std::int32_t TraceWidth = 0;
std::int32_t TraceHeight = 0;
Colour TraceBackground;

void CreateProgramState() {
    PreviewCanvasHandle = nullptr;
    StrokeActive = 0, LastStrokePoint = {}, StrokeWidth = 0;
    DragAnchor1 = DragAnchor2 = DragAnchor3 = DragAnchor45 = {};
    TraceWidth = TraceHeight = 0, TraceBackground = Colour();
    StrokePointList = std::make_unique<std::vector<StrokePoint>>();
    SourceBitmap = std::make_unique<BitmapObject>();
    VisitedBitmap = std::make_unique<BitmapObject>();
}

void ReleaseProgramState() {
    // Afterwards the three pointers are null, while the plain values keep whatever they last held.
    StrokePointList.reset();
    SourceBitmap.reset();
    VisitedBitmap.reset();
    PreviewCanvasHandle = nullptr;
}

}  // namespace marevisk
