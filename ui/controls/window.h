// The main window built from its definition, with its controls found by name.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "ui/controls/window_definition.h"

namespace marevisk {

class Window {
  public:
    enum class Showing {
        kLater,  // built hidden, for show() to show
        // The empty window goes to the display (shown, centred) before its controls are made, so
        // that the display maps it while they are; the first paint draws them all. show() still
        // activates it and raises the created event.
        kFirst,
    };
    // Places the window before it is first shown; false leaves it to be centred on the primary
    // screen.
    using Placement = std::function<bool(QWidget* window)>;
    // Builds every control of `definition` and connects `bindings`, each once. The window opens
    // at the definition's client size, or smaller on a screen without room for it, and may be
    // resized.
    Window(const WindowDefinition& definition, std::span<const Binding> bindings,
           Showing showing = Showing::kLater, Placement placement = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    QWidget* widget() const { return top_.get(); }
    // Shows the window where the placement puts it, else centred on the primary screen, then
    // raises the created event.
    void show();
    // Asked before the window closes by Esc, its close button or the desktop; false keeps it open.
    void setCloseGuard(std::function<bool()> may_close);

    QObject* find(const std::string& name) const;
    template <class T>
    T& get(const std::string& name) const {
        T* control = qobject_cast<T*>(find(name));
        if (!control) Missing(name);
        return *control;
    }

  private:
    [[noreturn]] static void Missing(const std::string& name);
    void showPlaced();
    void build(const ControlDef& def);
    void bind(const Binding& binding);

    std::unique_ptr<QWidget> top_;
    std::unordered_map<std::string, QObject*> controls_;
    std::function<void()> created_;
    Placement placement_;
    bool placed_ = false;
    const char* context_ = nullptr;  // the definition's translation context
};

// Starts reading and decoding the pictures that `definition`'s canvases show on a helper thread,
// for a Window built from it later to take. Optional; needs the application object.
void PrepareWindowPictures(const WindowDefinition& definition);

// The default GUI font (set by MapFormFonts) for every kind of widget too: the platform theme
// may have given menus and other kinds fonts of their own. Needs the application object.
void UseGuiFontInEveryWidget();

// The window the handlers act on: the one most recently built and not yet destroyed.
Window& TheWindow();
[[nodiscard]] bool HasWindow();

template <class T>
T& Control(const std::string& name) {
    return TheWindow().get<T>(name);
}

}  // namespace marevisk
