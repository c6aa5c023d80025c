// The picture button: a picture file of the user's own becomes the preview's background.
#pragma once
#include <QString>
#include <string>

#include "core/io/failure.h"

namespace marevisk {

// Asks for a file, reads it and gives it to the preview; a placard project is opened instead
// (project_files.h). A file that cannot be read or shown leaves the preview as it was and says
// why.
void ImportBackgroundPicture();

// Gives picture bytes obtained elsewhere (pasted, dropped) to the preview as the import button
// does: `read` says why there are no bytes; a refusal is reported naming `name` and leaves the
// preview as it was. True when the preview took the picture.
bool UseBackgroundPicture(const std::string& bytes, Failure read, const QString& name);

}  // namespace marevisk
