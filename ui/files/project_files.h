// Placard projects in the window: saved with Ctrl+S or as the save dialog's project type, opened
// through the picture dialog, Ctrl+O, a drop, a paste or the program's argument. Opening one is a
// step of the history; a project that cannot be read leaves the placard as it was and says why.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "core/io/failure.h"

namespace marevisk {

// Whether a file is to be opened as a project rather than as a picture: its name ends in the
// project extension, or its bytes start as a zip file does (no picture kind does).
[[nodiscard]] bool IsProjectFile(const QString& name, std::string_view bytes);

// Opens a project from its bytes (`read` says why there are none); `path` names it in messages
// and, for a file, becomes the project's file for Ctrl+S (empty: none). True when opened.
bool OpenProjectBytes(const std::string& bytes, Failure read, const QString& path);

// Opens the file at `path` as a project or as the background picture, whichever it is.
bool OpenPlacardFile(const QString& path);

// Writes the placard as a project to `chosen` (the project extension added when missing), asking
// before replacing another file under the final name. True when saved.
bool SaveProjectFileAs(const QString& chosen);

// Ctrl+S: saves to the project's file; the first time, the save dialog asks for a name with the
// project type chosen. True when saved.
bool SaveProjectFile();

}  // namespace marevisk
