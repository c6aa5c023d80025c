#include "ui/window/program_application.h"

#include <new>

#include "core/memory/memory_budget.h"
#include "render/error_words.h"
#include "ui/controls/message_box.h"

namespace marevisk {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Said once, not again for the events that may fail while the box is shown.
        static bool saying = false;
        if (!saying) {
            saying = true;
            ShowWarning(QCoreApplication::translate("ProgramApplication",
                                                    "内存不足，刚才的操作没有完成（允许 %1）。")
                            .arg(MemoryAmountWords(MemoryBudget())));
            saying = false;
        }
        return false;
    }
}

}  // namespace marevisk
