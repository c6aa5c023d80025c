/*
 * Runs a job on a thread-pool thread through QtConcurrent while an application-modal progress
 * dialog stays up, waiting in a local event loop until the job's future finishes. The worker
 * writes an atomic step count and reads an atomic cancel flag. A 40 ms timer on the GUI thread
 * copies the step into the dialog, and the cancel button only sets the flag. Exceptions from the
 * job become error codes.
 */
#include "ui/controls/work_with_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace marevisk {
namespace {

constexpr int kSteps = 1000;

// Shared by the worker, which writes step and reads cancel, and the GUI thread, which reads step
// and sets cancel; the lambdas hold it by shared_ptr.
class SharedProgress : public WorkProgress {
  public:
    bool cancelled() const override { return cancel.load(); }
    void report(long long done, long long total) override {
        // Scales done/total to 0..kSteps; e.g. done 3 of total 8 gives 3*1000/8 = 375. The clamp
        // keeps out-of-range reports on the bar, and a total of zero or less is ignored so nothing
        // divides by zero.
        if (total > 0) step.store(int(std::clamp(done * kSteps / total, 0LL, (long long)kSteps)));
    }
    std::atomic<bool> cancel{false};
    std::atomic<int> step{0};
};

}  // namespace

Failure WorkWithProgress(QWidget* owner, const QString& label,
                         std::function<Failure(WorkProgress&)> work) {
    auto progress = std::make_shared<SharedProgress>();
    QFutureWatcher<Failure> watcher;
    QProgressDialog dialog(label, QCoreApplication::translate("WorkWithProgress", "取消"), 0,
                           kSteps, owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    // With auto close and reset off, reaching the maximum neither hides nor resets the dialog; it
    // lasts until this function returns.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Cancel only asks the work to stop; the dialog stays until it has, so that nothing of it is
    // left running when the caller goes on.
    QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
    // The work sees the request only when it next calls cancelled(); until then the label shows
    // that cancelling is pending.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [progress, &dialog] {
        progress->cancel = true;
        dialog.setLabelText(QCoreApplication::translate("WorkWithProgress", "正在取消……"));
    });
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Failure>::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    // Polling keeps the worker away from the widget: only the GUI thread touches the dialog.
    QObject::connect(&tick, &QTimer::timeout, &dialog,
                     [progress, &dialog] { dialog.setValue(progress->step.load()); });
    tick.start(40);
    dialog.setValue(0);
    dialog.show();
    // The work is moved into the task; bad_alloc and any other exception become error codes
    // instead of leaving the pool thread.
    watcher.setFuture(QtConcurrent::run([progress, work = std::move(work)]() -> Failure {
        try {
            return work(*progress);
        } catch (const std::bad_alloc&) {
            return ErrorCode::kTooMuchMemory;  // a picture too large for this machine's memory
        } catch (...) {
            return ErrorCode::kInternal;  // the work fails, never the window
        }
    }));
    // Skips the loop when the future already counts as finished.
    if (!watcher.isFinished()) loop.exec();
    // Ensures result() is never read from a task still running.
    watcher.waitForFinished();
    return watcher.result();
}

}  // namespace marevisk
