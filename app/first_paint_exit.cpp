#include "app/first_paint_exit.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

namespace marevisk {
namespace {

// Watches every paint event. After the first one, waits for a turn of the event loop without
// further paints (the whole window painted and flushed), then reports and quits.
class FirstPaintWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints_;
            if (!armed_) {
                armed_ = true;
                QTimer::singleShot(0, this, [this] { check(paints_); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void check(long seen) {
        if (paints_ != seen) {
            QTimer::singleShot(0, this, [this] { check(paints_); });
            return;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::exit(0);
    }

    long paints_ = 0;
    bool armed_ = false;
};

}  // namespace

void QuitAfterFirstPaintIfAsked() {
    if (!qEnvironmentVariableIsSet("MAREVISK_QUIT_AFTER_FIRST_PAINT")) return;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintWatch(app));
}

}  // namespace marevisk
