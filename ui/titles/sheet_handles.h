// Correcting the sheet by hand: four round handles at its corners over the preview. Dragging a
// handle moves that corner (kept inside the canvas); Enter, Esc or a press outside the sheet ends
// it. The handles are a layer over the canvas, never part of its pixels, so no picture made from
// the preview shows them.
#pragma once

class QWidget;

namespace marevisk {

class Canvas;

// Shows the handles over `canvas`, starting from its sheet, or without one from the middle third
// of the canvas. Returns the layer (it deletes itself when the adjusting ends).
QWidget* AdjustSheet(Canvas& canvas);

}  // namespace marevisk
