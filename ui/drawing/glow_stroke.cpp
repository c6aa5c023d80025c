/*
 * Keeps a right-button stroke in caller-owned state: a press starts or continues it, each move
 * adds a point and reapplies the stroke with all its points, and release clears them.
 */
#include "ui/drawing/glow_stroke.h"

#include "core/document/placard_edits.h"
#include "ui/views/placard_editor.h"

namespace marevisk {

void BeginStroke(const StrokeState& stroke, int x, int y) {
    // A press while the stroke goes on continues it, and its step.
    if (stroke.active != 1) stroke.step = 0;
    stroke.active = 1;
    stroke.last = {x, y};
    stroke.points.push_back({x, y});
}

void ExtendStroke(const StrokeState& stroke, PlacardEditor& placard, int x, int y) {
    if (stroke.active != 1) return;
    stroke.points.push_back({x, y});
    // The step is taken at the first move only, so every move of one stroke updates the same
    // history step.
    if (stroke.step == 0) stroke.step = placard.newBurst();
    placard.apply(
        [&](Placard p) { return ExtendStroke(std::move(p), stroke.points, stroke.width); },
        {StepKind::kStroke, 0, stroke.step});
    stroke.last = {x, y};
}

void EndStroke(const StrokeState& stroke) {
    stroke.active = 0;
    stroke.points.clear();
}

}  // namespace marevisk
