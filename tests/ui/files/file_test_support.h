// A scratch folder per test for the picture files tests.
#pragma once
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/io/whole_file.h"
#include "tests/window_fixture.h"

namespace marevisk::testing {

// Answers the next file dialog as a person does: picks the file type in its type box with the
// keyboard, types the name and presses Return; cancels when `name` is empty.
inline void AnswerSaveDialog(const QString& path, int type, FileDialogSeen* seen = nullptr) {
    WhenOpens<QFileDialog>([path, type, seen](QFileDialog* dialog) {
        if (seen) {
            seen->filters = dialog->nameFilters();
            seen->selected_filter = dialog->selectedNameFilter();
        }
        if (path.isEmpty()) return dialog->reject();
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        QApplication::setActiveWindow(dialog);
        types->setFocus();
        while (types->currentIndex() > type) QTest::keyClick(types, Qt::Key_Up);
        while (types->currentIndex() < type) QTest::keyClick(types, Qt::Key_Down);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

class FilesTest : public WindowTest {
  protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const std::string& bytes) {
        ASSERT_TRUE(WriteWholeFile(path(name).toStdString(), bytes));
    }
    std::string read(const QString& name) const { return ReadWholeFile(path(name).toStdString()); }
    QStringList files() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

}  // namespace marevisk::testing
