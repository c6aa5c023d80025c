/*
 * Defines the program-wide variables and the two calls that bring them into being and release
 * them. CreateProgramState must run before ProgramStroke or ProgramTrace, because both dereference
 * the owned list and bitmaps; ReleaseProgramState ends that span.
 */
#include "ui/window/program_state.h"

#include "ui/titles/title_slots.h"

namespace marevisk {

QWidget* PreviewCanvasHandle = nullptr;
std::int32_t StrokeActive = 0;
StrokePoint LastStrokePoint;
const std::int32_t StrokeWidth = kStrokeCoreWidth;
std::unique_ptr<SharedList<StrokePoint>> StrokePointList;
std::uint64_t StrokeStep = 0;
std::array<DragAnchor, 4> DragAnchors;
// These are references into DragAnchors, so the fill in CreateProgramState also clears them.
DragAnchor& DragAnchor1 = DragAnchors[0];
DragAnchor& DragAnchor2 = DragAnchors[1];
DragAnchor& DragAnchor3 = DragAnchors[2];
DragAnchor& DragAnchor45 = DragAnchors[3];
std::unique_ptr<BitmapObject> SourceBitmap;
std::unique_ptr<BitmapObject> VisitedBitmap;
std::int32_t TraceWidth = 0;
std::int32_t TraceHeight = 0;
Colour TraceBackground;

namespace {

// Which of DragAnchors each title slot (1..5) uses.
constexpr int kAnchorOfSlot[kTitleSlotCount + 1] = {-1, 0, 1, 2, 3, 3};

}  // namespace

void CreateProgramState() {
    PreviewCanvasHandle = nullptr;
    StrokeActive = 0, LastStrokePoint = {}, StrokeStep = 0;
    DragAnchors.fill({});
    TraceWidth = TraceHeight = 0, TraceBackground = Colour();
    StrokePointList = std::make_unique<SharedList<StrokePoint>>();
    SourceBitmap = std::make_unique<BitmapObject>();
    VisitedBitmap = std::make_unique<BitmapObject>();
}

// Frees only the owned objects; the scalars and anchors keep their values until the next
// CreateProgramState.
void ReleaseProgramState() {
    StrokePointList.reset();
    SourceBitmap.reset();
    VisitedBitmap.reset();
    PreviewCanvasHandle = nullptr;
}

StrokeState ProgramStroke() {
    return {StrokeActive, LastStrokePoint, *StrokePointList, StrokeWidth, StrokeStep};
}

TraceState ProgramTrace() {
    return {*SourceBitmap, *VisitedBitmap, TraceWidth, TraceHeight, TraceBackground};
}

// k must be 1..5. For example, slot 5 reads kAnchorOfSlot[5] = 3, which is the same DragAnchors[3]
// that slot 4 uses.
DragAnchor& DragAnchorOfSlot(int k) {
    return DragAnchors[std::size_t(kAnchorOfSlot[k])];
}

}  // namespace marevisk
