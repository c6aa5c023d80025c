#include "ui/views/placard_history.h"

#include "ui/views/placard_editor.h"

namespace marevisk {

PlacardStep::PlacardStep(PlacardEditor& editor, Placard before, Placard after, Step step)
    : editor_(editor), before_(std::move(before)), after_(std::move(after)), step_(step) {}

void PlacardStep::undo() {
    editor_.set(before_);
}

void PlacardStep::redo() {
    editor_.set(after_);
}

// Steps that can merge all have the one id; mergeWith decides by their bursts.
int PlacardStep::id() const {
    return step_.burst != 0 ? 1 : -1;
}

bool PlacardStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const PlacardStep*>(other);
    if (next->step_.burst != step_.burst || next->step_.kind != step_.kind ||
        next->step_.title != step_.title)
        return false;
    after_ = next->after_;
    // A burst that ends where it began is no step at all.
    setObsolete(after_ == before_);
    return true;
}

}  // namespace marevisk
