#include "render/log_font.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace marevisk {

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

void KeepHintingOnEveryScreen(QFont& font) {
    font.setHintingPreference(QFont::PreferVerticalHinting);
}

QFont FontFromLogFont(const LogFont& lf) {
    // Asks for the installed face a form's face stands for (see MapFormFonts) rather than leaving
    // the toolkit to look for it: the face drawn is the same, found without ranking every font.
    QFont f(QFont::substitute(QString::fromStdString(lf.face_name)));
    // Height 0 asks for the system's default height.
    f.setPixelSize(lf.height < 0 ? -lf.height : (lf.height > 0 ? lf.height : 16));
    f.setWeight(lf.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.italic != 0);
    f.setUnderline(lf.underline != 0);
    f.setStrikeOut(lf.strike_out != 0);
    KeepHintingOnEveryScreen(f);
    return f;
}

}  // namespace marevisk
