// A fresh main window per test, and the helpers tests use to drive it as a person would.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

#include "codecs/background_picture.h"
#include "core/document/placard_edits.h"
#include "tests/qt_warnings.h"
#include "ui/controls/canvas.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"
#include "ui/window/main_window.h"
#include "ui/window/program_state.h"

namespace marevisk::testing {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateProgramState();
        window_ = ShowMainWindow();
        QApplication::setActiveWindow(window_->widget());
        QApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        ReleaseProgramState();
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T& control(const char* name) {
        return Control<T>(name);
    }
    Canvas& preview() { return Control<Canvas>("画板1"); }
    // The placard the window shows, and a change made to it as an edit would (for setting up
    // what a test is about; tests of the handlers drive them as a person would).
    const Placard& placard() { return ThePlacard().placard(); }
    template <class Edit>
    void edit(Edit&& e) {
        ThePlacard().apply(std::forward<Edit>(e));
        QApplication::processEvents();
    }
    // A one-pixel line in `colour` drawn on the preview, as a trace draws its segments.
    void drawLine(int x1, int y1, int x2, int y2, Colour colour) {
        edit([&](Placard p) {
            return AddTrace(std::move(p), {TraceSegment{x1, y1, x2, y2, colour}});
        });
    }
    const TitleLayout& layout() { return ThePlacard().layout(); }
    // Title k's left and top, as a drag would set them.
    void place(int k, int left, int top) {
        edit([&](Placard p) {
            p = SetTitleLeft(std::move(p), k, left, layout());
            return SetTitleTop(std::move(p), k, top, layout());
        });
    }
    // `bytes` as the background, as the picture button makes them; false when refused.
    bool useBackground(const std::string& bytes) {
        const Placard& now = placard();
        MadeBackground made =
            MakeBackgroundPicture(bytes, now.canvas_width, now.canvas_height, now.canvas_colour);
        if (!made.picture) return false;
        edit([&](Placard p) { return SetBackground(std::move(p), made.picture, layout()); });
        return true;
    }
    Argb previewPixel(int x, int y) { return preview().image().at(x, y); }
    QWindow* win() { return window_->widget()->windowHandle(); }
    // A point of the preview in the window's coordinates.
    QPoint inWindow(int x, int y) { return preview().mapTo(window_->widget(), QPoint(x, y)); }
    // A right-button scribble through `points` (preview pixels), pressed at the first, released
    // at the last.
    void stroke(std::initializer_list<QPoint> points);
    // `text` typed into the chip-font box, then its button clicked.
    void stamp(const QString& text);
    // The preview with its labels, as the window system composes them.
    Image grabbed();

    std::unique_ptr<Window> window_;
};

// Runs `act` on the next modal dialog (or popup menu) of kind T as soon as it is open. Call
// before the action that opens it.
template <class T = QWidget>
void WhenOpens(std::function<void(T*)> act, int tries = 300) {
    QTimer::singleShot(10, [act = std::move(act), tries] {
        QWidget* modal = QApplication::activePopupWidget();
        if (!modal) modal = QApplication::activeModalWidget();
        if (auto* t = qobject_cast<T*>(modal); t && modal->isVisible()) return act(t);
        if (tries > 0)
            WhenOpens<T>(act, tries - 1);
        else
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " opened";
    });
}

// Runs `act` on the popup menu titled `title` (empty: a title menu) once it is open.
inline void WhenMenuOpens(const QString& title, std::function<void(QMenu*)> act, int tries = 300) {
    QTimer::singleShot(10, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible() && menu->title() == title) return act(menu);
        if (tries > 0)
            WhenMenuOpens(title, act, tries - 1);
        else
            ADD_FAILURE() << "no menu " << title.toStdString() << " opened";
    });
}

inline QAction* Item(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

// A person's click on a menu item.
inline void Click(QMenu* menu, QAction* item) {
    if (item) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

inline void WhenModalOpens(std::function<void(QWidget*)> act) {
    WhenOpens<QWidget>(std::move(act));
}

// Types `text` into `w` key by key. Characters without a key of their own arrive as a key event
// carrying the character, as an input method delivers them.
inline void Type(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// What a file dialog showed when it opened.
struct FileDialogSeen {
    QString title;
    QStringList filters;
    QString selected_filter;
    QString offered;  // the file name it offered
    bool save = false;
};

// Answers the next file dialog: types `path` into its file name box and presses Return, or
// cancels when `path` is empty.
inline void AnswerFileDialog(const QString& path, FileDialogSeen* seen = nullptr) {
    WhenOpens<QFileDialog>([path, seen](QFileDialog* dialog) {
        if (seen) {
            seen->title = dialog->windowTitle();
            seen->filters = dialog->nameFilters();
            seen->selected_filter = dialog->selectedNameFilter();
            seen->offered = dialog->selectedFiles().value(0);
            seen->save = dialog->acceptMode() == QFileDialog::AcceptSave;
        }
        if (path.isEmpty()) return dialog->reject();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // As a person does: into the focused name box, replacing what the dialog offered.
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Answers the next message box with `button` and gives back its text.
inline void AnswerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    WhenOpens<QMessageBox>([button, text](QMessageBox* box) {
        if (text) *text = box->text();
        QAbstractButton* b = box->button(button);
        ASSERT_NE(b, nullptr);
        b->click();
    });
}

// Keeps the event loop turning for `ms` milliseconds.
inline void Pump(int ms) {
    QTest::qWait(ms);
}

inline Image WindowTest::grabbed() {
    Pump(1);
    const QImage shot = preview().grab().toImage().convertToFormat(QImage::Format_RGB32);
    Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y)
        std::copy_n(reinterpret_cast<const Argb*>(shot.constScanLine(y)), shot.width(),
                    image.row(y));
    return image;
}

inline void WindowTest::stroke(std::initializer_list<QPoint> points) {
    auto it = points.begin();
    QTest::mousePress(win(), Qt::RightButton, {}, inWindow(it->x(), it->y()));
    for (++it; it != points.end(); ++it) QTest::mouseMove(win(), inWindow(it->x(), it->y()));
    const QPoint last = *(points.end() - 1);
    QTest::mouseRelease(win(), Qt::RightButton, {}, inWindow(last.x(), last.y()));
}

inline void WindowTest::stamp(const QString& text) {
    auto& edit = control<EditBox>("编辑框6");
    edit.clear();
    Type(&edit, text);
    QTest::mouseClick(&control("按钮5"), Qt::LeftButton);
}

}  // namespace marevisk::testing
