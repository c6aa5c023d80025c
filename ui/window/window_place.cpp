/*
 * Restores and records the main window's rectangle through two user-scope settings keys.
 * PlaceAsLastTime reads them before the window is shown and fits the rectangle to the screen it
 * lies on. RememberPlace attaches a PlaceKeeper, owned by the window, that writes both keys
 * whenever a Close event reaches the window.
 */
#include "ui/window/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace marevisk {
namespace {

QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("marevisk"),
                     QStringLiteral("marevisk"));
}

const QString kPlace = QStringLiteral("window/place");  // client rectangle, unmaximised
const QString kMaximised = QStringLiteral("window/maximised");
// The title bar the desktop adds above the client area, at most.
constexpr int kFrameAllowance = 40;

class PlaceKeeper : public QObject {
  public:
    explicit PlaceKeeper(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    // Saves even if the window then refuses to close, and returns false so the window still gets
    // the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) {
            QSettings settings = Settings();
            settings.setValue(kPlace, window_->normalGeometry());
            settings.setValue(kMaximised, window_->isMaximized());
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

bool PlaceAsLastTime(QWidget* window) {
    const QSettings settings = Settings();
    QRect place = settings.value(kPlace).toRect();
    // A missing key converts to a null rectangle, which is invalid.
    if (!place.isValid()) return false;
    QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen) return false;
    // Room for the desktop's frame around the client area, which is not known before showing.
    const QRect room = screen->availableGeometry().adjusted(0, 0, 0, -kFrameAllowance);
    place.setSize(place.size().boundedTo(room.size()).expandedTo(window->minimumSize()));
    // Clamps the left edge into the room. With room 0..1919 and width 800, a stored left of 1500
    // becomes min(1500, 1120) = 1120.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
    window->setGeometry(place);
    // Maximising after setGeometry keeps the clamped rectangle as the one restored on unmaximise.
    if (settings.value(kMaximised).toBool()) window->setWindowState(Qt::WindowMaximized);
    return true;
}

void RememberPlace(QWidget* window) {
    new PlaceKeeper(window);
}

}  // namespace marevisk
