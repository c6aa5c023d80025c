#include "ui/files/recovery.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>

#include "render/error_words.h"
#include "render/placard_project.h"
#include "ui/controls/message_box.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

enum class Answer { kRestore, kDiscard, kLater };

Answer AskAbout(const LeftRecovery& left) {
    QMessageBox box(QMessageBox::Question, DefaultMessageCaption(),
                    QCoreApplication::translate("Recovery", "上次的举牌图没有正常关闭，要恢复吗？"),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(left.modified_ns / 1'000'000);
    box.setInformativeText(QCoreApplication::translate("Recovery", "最后一次改动：%1")
                               .arg(QLocale().toString(when, QLocale::ShortFormat)));
    QPushButton* restore =
        box.addButton(QCoreApplication::translate("Recovery", "恢复(&R)"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("Recovery", "丢弃(&D)"),
                                         QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    if (box.clickedButton() == restore) return Answer::kRestore;
    if (box.clickedButton() == discard) return Answer::kDiscard;
    return Answer::kLater;  // closed without an answer: asked again at the next start
}

void RefuseRestoring(const QString& reason) {
    ShowWarning(QCoreApplication::translate("Recovery", "无法恢复上次的举牌图：\n%1").arg(reason));
}

}  // namespace

PlacardRecovery::PlacardRecovery(const std::string& folder)
    : folder_(folder.empty() ? RecoveryFolder() : folder) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &PlacardRecovery::writeNow);
    if (folder_.empty()) return;
    SweepStaleLocks(folder_);
    slot_ = RecoverySlot::Claim(folder_);
    if (!slot_) return;
    PlacardEditor& editor = ThePlacard();
    connect(&editor, &PlacardEditor::changed, this, &PlacardRecovery::schedule);
    // A save makes the file needless; an undo back to the saved placard too.
    connect(&editor.history(), &QUndoStack::cleanChanged, this, &PlacardRecovery::schedule);
}

PlacardRecovery::~PlacardRecovery() {
    quiet_.stop();
    if (writer_.joinable()) writer_.join();
    if (slot_) slot_->discard();
}

void PlacardRecovery::schedule() {
    quiet_.start();
}

void PlacardRecovery::writeNow() {
    if (!slot_ || !HasPlacard()) return;
    if (writing_) {
        again_ = true;
        return;
    }
    const PlacardEditor& editor = ThePlacard();
    // Saved work is in its file already; the recovery file would only ask a needless question.
    if (editor.saved()) {
        if (holds_file_) slot_->discard();
        holds_file_ = false;
        return;
    }
    if (writer_.joinable()) writer_.join();
    writing_ = true;
    // A copy shares the picture and the long records; the window goes on while it is written.
    auto placard = std::make_shared<const Placard>(editor.placard());
    RecoverySlot* slot = &*slot_;
    writer_ = std::thread([this, placard, slot] {
        // A copy that cannot be made (out of memory) is simply not made this time.
        bool ok = false;
        try {
            const std::string bytes = SaveProject(*placard);
            ok = !bytes.empty() && !slot->write(bytes).failed();
        } catch (...) {
            ok = false;
        }
        QMetaObject::invokeMethod(
            this,
            [this, ok] {
                holds_file_ = holds_file_ || ok;
                written();
            },
            Qt::QueuedConnection);
    });
}

void PlacardRecovery::written() {
    writing_ = false;
    if (again_) {
        again_ = false;
        writeNow();
    }
}

bool PlacardRecovery::offerLeftPlacard() {
    if (folder_.empty() || !HasPlacard()) return false;
    for (const LeftRecovery& left : FindLeftRecoveries(folder_)) {
        std::optional<TakenRecovery> taken = TakenRecovery::Take(left);
        if (!taken) continue;  // another program took it meanwhile
        const Answer answer = AskAbout(left);
        if (answer == Answer::kLater) return false;
        if (answer == Answer::kDiscard) {
            // A left file that cannot be removed is offered again at the next start: nothing
            // more to do about it here.
            static_cast<void>(taken->remove());
            continue;
        }
        Failure why;
        const std::string bytes = taken->read(&why);
        if (bytes.empty()) {
            RefuseRestoring(ErrorWords(why));
            static_cast<void>(taken->remove());
            continue;
        }
        const OpenedProject opened = OpenProject(bytes);
        PlacardEditor& editor = ThePlacard();
        if (!opened.ok() || opened.placard->canvas_width != editor.placard().canvas_width ||
            opened.placard->canvas_height != editor.placard().canvas_height) {
            RefuseRestoring(
                opened.ok() ? QCoreApplication::translate("Recovery", "它的画布大小与预览区不同")
                            : ProjectWords(opened));
            static_cast<void>(taken->remove());
            continue;
        }
        // Restored work is not saved anywhere yet: closing asks about it, and undo never goes
        // back past it.
        editor.startFresh(*opened.placard);
        // Kept in this program's slot before the left file goes, so that it is always somewhere.
        if (slot_ && !slot_->write(bytes).failed()) holds_file_ = true;
        static_cast<void>(taken->remove());
        return true;
    }
    return false;
}

}  // namespace marevisk
