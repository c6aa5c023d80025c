// The window's application object. An allocation the memory budget allowed but the system still
// refused, while the window handles an event, ends that event's work with a message instead of
// ending the program: edits make new placards from old ones, so the placard shown stays whole.
#pragma once
#include <QApplication>

namespace marevisk {

class ProgramApplication : public QApplication {
  public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace marevisk
