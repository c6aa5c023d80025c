// What the command line says to people: the help texts and the one-line errors, translatable.
#pragma once
#include <QString>

#include "app/cli/arguments.h"

namespace marevisk::cli {

QString GeneralHelp();
QString RenderHelp();
QString ArgumentErrorWords(const ArgumentError& error);

}  // namespace marevisk::cli
