#include "render/font_mapping.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <optional>

#include "core/work_ahead.h"

namespace marevisk {
namespace {

QString FirstInstalled(const QStringList& families, const QStringList& candidates) {
    for (const QString& c : candidates)
        if (families.contains(c, Qt::CaseInsensitive)) return c;
    return {};
}

const QStringList kCjkSans = {"Microsoft YaHei", "Noto Sans CJK SC", "WenQuanYi Micro Hei",
                              "WenQuanYi Zen Hei", "Droid Sans Fallback"};
const QStringList kCjkSerif = {"SimSun", "Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC",
                               "WenQuanYi Micro Hei"};

void Substitute(const QStringList& families, const QString& face, const QStringList& candidates) {
    if (families.contains(face)) return;  // the real one is installed
    const QString found = FirstInstalled(families, candidates);
    if (!found.isEmpty()) QFont::insertSubstitution(face, found);
}

// fontconfig makes its configuration once per process, by whichever thread asks first; a thread
// asking while another is at it makes a second one. So the UI thread takes this work over.
std::optional<WorkAhead<bool>> g_configuration;

}  // namespace

void StartReadingFontConfiguration() {
    if (!g_configuration) g_configuration.emplace([] { return FcInit() == FcTrue; });
}

void MapFormFonts() {
    if (g_configuration) {
        g_configuration->take();
        g_configuration.reset();
    }
    const QStringList families = QFontDatabase::families();
    Substitute(families, QStringLiteral("Comic Sans MS"),
               {"Comic Neue", "Comic Relief", "Comic Neue Angular"});
    Substitute(families, QStringLiteral("微软雅黑"), kCjkSans);
    Substitute(families, QStringLiteral("宋体"), kCjkSerif);
    // The default GUI font: a small sans that also has Chinese characters.
    const QString sans = FirstInstalled(families, kCjkSans);
    QFont gui = sans.isEmpty() ? QGuiApplication::font() : QFont(sans);
    gui.setPixelSize(12);
    QGuiApplication::setFont(gui);
}

}  // namespace marevisk
