// What the command line says to people: the help texts and the one-line errors, translatable.
#pragma once
#include <QString>
#include <QStringList>

#include "app/cli/arguments.h"

namespace marevisk::cli {

QString GeneralHelp();
QString RenderHelp();
QString ArgumentErrorWords(const ArgumentError& error);
// A font face that is not installed, given by `option` (or a batch column), with the installed
// faces closest to it.
QString MissingFaceWords(const QString& option, const QString& face, const QStringList& closest);

}  // namespace marevisk::cli
