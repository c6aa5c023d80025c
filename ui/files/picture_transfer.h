// The placard and its background through the clipboard and drag and drop.
#pragma once
#include <string>

class QMimeData;
class QWidget;

namespace marevisk {

class Canvas;

// Ctrl+Shift+C: the full-quality placard (as a PNG export renders it) onto the clipboard.
void CopyPlacardToClipboard(QWidget* preview);

// The picture bytes a clipboard or a drop offers, when it offers a picture and no text: raw
// bytes of an image type the preview recognises first, else of any image type, else the
// toolkit's own image as BMP bytes. Empty when it offers none.
std::string OfferedPictureBytes(const QMimeData& data);

// Ctrl+V with a picture and no text on the clipboard sets it as the background, as the import
// button does, wherever the focus is in `window`; any other Ctrl+V goes on as before.
// Pictures and picture files dropped on `preview` (or its titles) do the same. A placard project
// dropped there, or copied as a file and pasted, is opened (project_files.h).
void InstallPictureTransfer(QWidget* window, Canvas& preview);

}  // namespace marevisk
