/*
 * Writes the text of one edit box onto the text canvas, copies that canvas's picture into the
 * trace's source bitmap, and runs the chip-text tracer over it. TraceSegments collects every line
 * the tracer draws, each with the pen colour set before it. The lines then go onto the placard as
 * one trace step of its history.
 */
#include "ui/drawing/chip_text.h"

#include "codecs/bitmap_from_bmp.h"
#include "core/document/placard_edits.h"
#include "core/drawing/chip_trace.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

// Keeps the segments the tracer draws, each in the pen colour set before it, for the placard.
class TraceSegments : public TraceTarget {
  public:
    void setPenColour(Colour colour) override { colour_ = colour.rgb(); }
    void drawLine(int x1, int y1, int x2, int y2) override {
        segments.push_back({x1, y1, x2, y2, colour_});
    }
    SharedList<TraceSegment, 256> segments;

  private:
    Colour colour_;
};

}  // namespace

void RenderChipText(const TraceState& trace) {
    Canvas& text_canvas = Control<Canvas>("画板2");
    text_canvas.clear();
    text_canvas.writeText(Control<EditBox>("编辑框6").text());
    LoadBitmapFromBmp(trace.source, text_canvas.takePicture());
    TraceSegments drawn;
    TraceChipText(trace, drawn);
    // With nothing drawn the placard and its history are left as they were.
    if (drawn.segments.empty()) return;
    ThePlacard().apply([&](Placard p) { return AddTrace(std::move(p), std::move(drawn.segments)); },
                       {StepKind::kTrace});
}

}  // namespace marevisk
