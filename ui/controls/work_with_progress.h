// Long work on a worker thread while a progress dialog with a cancel button shows how far it is.
// The window's event loop keeps turning (repaints, timers); the dialog keeps input away from the
// window until the work has ended, cancelled or not.
#pragma once
#include <QString>
#include <functional>

#include "core/io/failure.h"
#include "core/work_progress.h"

class QWidget;

namespace marevisk {

// Runs `work` on another thread and returns what it returned. `work` must touch nothing that
// the window's thread changes; it reports through and polls the progress it is given. Cancel
// asks it to stop; the dialog stays until it has.
Failure WorkWithProgress(QWidget* owner, const QString& label,
                         std::function<Failure(WorkProgress&)> work);

}  // namespace marevisk
