// The placard's history: one undo step per thing a person does. A step holds the placard before
// and after it (values that share their long parts, never pixels), so undoing sets the placard
// back and every view follows. Steps of one burst (the keys typed in one title, one drag, one
// stroke from press to release, one drag of the sheet's corners) merge into one.
#pragma once
#include <QUndoCommand>
#include <cstdint>

#include "core/document/placard.h"

namespace marevisk {

class PlacardEditor;

// What kind of thing a step is, for merging and for the name the Edit menu would show.
enum class StepKind : std::uint8_t {
    kOther,
    kTyping,
    kColour,
    kFont,
    kEffect,
    kTitleRows,
    kTitleDrag,
    kOnSheet,
    kTitleHome,
    kStroke,
    kTrace,
    kBackground,
    kSheetCorners,
    kOpenProject,
    kFit,
    kVertical,
    kLight,
    kHideTitle,
};

struct Step {
    StepKind kind = StepKind::kOther;
    int title = 0;            // the title it concerns, 1..5; 0 for none
    std::uint64_t burst = 0;  // steps of one burst (not 0) merge; 0: a step of its own
};

// One step: redo sets the placard after it, undo the placard before it.
class PlacardStep : public QUndoCommand {
  public:
    PlacardStep(PlacardEditor& editor, Placard before, Placard after, Step step);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    PlacardEditor& editor_;
    Placard before_, after_;
    Step step_;
};

}  // namespace marevisk
