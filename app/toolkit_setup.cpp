#include "app/toolkit_setup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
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
namespace {

// The toolkit's own Chinese texts, less the names of font weights and styles: the font dialog
// matches the style a font asks for by those names, and translated ones would make it hand
// back another weight than the one chosen (a regular face coming back bold).
class ToolkitTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QFontDatabase") == 0) return {};
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

}  // namespace

void PrepareToolkit() {
    InitResources();
    MapFormFonts();
    // Lets the desktop match the window to its menu entry and icon (the Wayland app id).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    InstallTranslation(QLocale::system());
}

void InstallTranslation(const QLocale& locale) {
    // Owned by the application object, so they go when the application does.
    static QPointer<QTranslator> english, toolkit;
    for (QPointer<QTranslator>* t : {&english, &toolkit}) {
        if (!*t) continue;
        QCoreApplication::removeTranslator(*t);
        delete *t;
    }
    if (locale.language() != QLocale::English) {
        // The window speaks Chinese: so do the toolkit's own dialogs and buttons (Debian's
        // qt6-translations-l10n; without it they stay English, as the toolkit writes them).
        toolkit = new ToolkitTranslator(QCoreApplication::instance());
        if (toolkit->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(toolkit);
        else
            delete toolkit;
        return;
    }
    english = new QTranslator(QCoreApplication::instance());
    // Compiled in from translations/marevisk_en.ts.
    if (!english->load(QStringLiteral(":/marevisk/translations/marevisk_en.qm"))) {
        qCritical("the English translation is missing from the program");
        return;
    }
    QCoreApplication::installTranslator(english);
}

}  // namespace marevisk
