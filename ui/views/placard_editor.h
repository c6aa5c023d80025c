// The placard the window shows and edits. Handlers change it only through edits
// (core/document/placard_edits.h), each one step of the placard's history; the preview's pixels
// follow every change at once, and the views (title labels, rows, edit boxes, colour pickers) hear
// of it and show what changed. Nothing reads the placard back out of a widget.
#pragma once
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/document/placard.h"
#include "core/document/title_layout.h"
#include "render/preview_pixels.h"
#include "render/scaled_preview.h"
#include "ui/views/placard_history.h"

namespace marevisk {

class Canvas;

class PlacardEditor : public QObject {
    Q_OBJECT
  public:
    // Shows `start` on `preview`, whose pixels it keeps from then on. Lives as long as `parent`.
    PlacardEditor(Placard start, Canvas& preview, QObject* parent);
    ~PlacardEditor() override;

    const Placard& placard() const { return placard_; }
    // The canvas that shows it.
    Canvas& preview() const { return preview_; }
    // What edits need to know of the titles' fonts.
    const TitleLayout& layout() const;

    // The placard becomes what `edit` makes of it (`edit` takes a Placard and returns one), as
    // the step `step` of the history. An edit that changes nothing is no step.
    template <class Edit>
    void apply(Edit&& edit, Step step = {}) {
        record(std::forward<Edit>(edit)(Placard(placard_)), step);
    }
    QUndoStack& history() { return history_; }

    // A new burst: the steps given it merge into one.
    std::uint64_t newBurst() { return ++bursts_; }
    // The burst of keys typed in title k's box: the one going on, unless the box lost the focus
    // (endTyping), or a second passed since the last key, or it was another title's.
    std::uint64_t typingBurst(int k);
    void endTyping() { typing_title_ = 0; }
    // Milliseconds of a steady clock; tests give a clock of their own.
    void setClock(std::function<std::int64_t()> now) { now_ = std::move(now); }

    // Sets the placard without a step (the history's own undo and redo, a fresh start).
    void set(Placard next);
    // Starts over from `start` with an empty history that is never clean (a placard recovered
    // after a crash was not saved anywhere).
    void startFresh(Placard start);

    // The project file the placard was last opened from or saved to; empty when none.
    const QString& projectFile() const { return project_file_; }
    void setProjectFile(QString file) { project_file_ = std::move(file); }
    // The placard as it is now has been saved (as a project or as a picture): closing loses
    // nothing until the next change.
    void markSaved() { history_.setClean(); }
    bool saved() const { return history_.isClean(); }

  signals:
    // After every change, once the preview's pixels show it.
    void changed(const Placard& before);

  private:
    void record(Placard next, Step step);

    Placard placard_;
    Canvas& preview_;
    PreviewPixels pixels_;
    ScaledPreview scaled_;  // what the preview shows when zoomed or on a denser screen
    QUndoStack history_;
    std::uint64_t bursts_ = 0;
    std::function<std::int64_t()> now_;
    int typing_title_ = 0;  // the title keys were last typed in, 0 after the burst ended
    std::uint64_t typing_burst_ = 0;
    std::int64_t typed_at_ = 0;
    QString project_file_;
};

// The placard of the window now built; only while there is one.
PlacardEditor& ThePlacard();
[[nodiscard]] bool HasPlacard();

}  // namespace marevisk
