// Recovery after a crash: while the program runs, the placard is written aside as a project a
// moment after each change, into this program's own slot of the recovery folder; a normal close
// removes it. A start finds what a crashed or killed program left and offers to restore it.
#pragma once
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/document/placard.h"
#include "core/io/recovery_store.h"

namespace marevisk {

class PlacardRecovery : public QObject {
    Q_OBJECT
  public:
    // How long the placard rests unchanged before it is written aside: long enough that typing
    // does not write at every key, short enough that a crash loses a few seconds.
    static constexpr int kQuietMs = 2000;

    // Claims a slot in `folder` (the recovery folder when empty) for the placard of the shown
    // window and watches it. Without a usable folder it does nothing: the program runs as
    // before, only without recovery.
    explicit PlacardRecovery(const std::string& folder = std::string());
    // A normal close: waits for a write in progress and removes this program's file.
    ~PlacardRecovery() override;

    // Offers the newest placard a program left behind, asking first. True when one was restored:
    // it is then the window's placard, unsaved, with a history that starts there.
    bool offerLeftPlacard();

  private:
    void schedule();
    void writeNow();
    void written();

    std::string folder_;
    std::optional<RecoverySlot> slot_;
    QTimer quiet_;
    std::thread writer_;
    bool writing_ = false;
    bool again_ = false;  // changed while writing: write once more when done
    bool holds_file_ = false;
};

}  // namespace marevisk
