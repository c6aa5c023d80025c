// Makes one placard of the command line: renders it as the window's export would and writes it
// where the request says, through a temporary file renamed into place.
#pragma once
#include <QString>

#include "app/cli/render_request.h"

namespace marevisk::cli {

// False with `why` in the program's words when the placard could not be made. An existing output
// is replaced only with `overwrite`. Safe to call from several threads at once.
bool MakePlacard(const RenderRequest& request, bool overwrite, QString& why);

// Removes the temporary files of placards being written; for the interrupt handler.
void RemovePartialOutputs();

}  // namespace marevisk::cli
