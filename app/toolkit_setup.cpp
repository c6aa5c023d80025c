#include "app/toolkit_setup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QtGlobal>

#include "render/font_mapping.h"

// The photo and the icon live in a static library: bring its resources in by hand (outside any
// namespace, as the toolkit requires).
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace marevisk {

void PrepareToolkit() {
    InitResources();
    MapFormFonts();
    // Lets the desktop match the window to its menu entry and icon (the Wayland app id).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    InstallTranslation(QLocale::system());
}

void InstallTranslation(const QLocale& locale) {
    // Owned by the application object, so it goes when the application does.
    static QPointer<QTranslator> english;
    if (english) {
        QCoreApplication::removeTranslator(english);
        delete english;
    }
    if (locale.language() != QLocale::English) return;
    english = new QTranslator(QCoreApplication::instance());
    // Compiled in from translations/marevisk_en.ts.
    if (!english->load(QStringLiteral(":/marevisk/translations/marevisk_en.qm"))) {
        qCritical("the English translation is missing from the program");
        return;
    }
    QCoreApplication::installTranslator(english);
}

}  // namespace marevisk
