// Message boxes: one OK button, modal to the whole program.
#pragma once
#include <QString>

namespace marevisk {

// The caption a box gets when none is given ("信息：" in the installed language).
QString DefaultMessageCaption();

// A box without an icon, as the usage text is shown. A null caption: the default one.
void ShowMessage(const QString& text, const QString& caption = QString());
// A box with the warning icon, for a failure the user must hear of.
void ShowWarning(const QString& text, const QString& caption = QString());
// Asks a yes/no question; true for yes.
[[nodiscard]] bool AskYesNo(const QString& text, const QString& caption = QString());

}  // namespace marevisk
