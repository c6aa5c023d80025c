// The photograph the preview canvas starts with, and its twin drawn at four times the size, from
// the program's resources. Decoding it is the longest single step of building the window and
// needs nothing of the toolkit, so it can run on a helper thread while the toolkit sets up.
#pragma once
#include <QByteArray>
#include <memory>
#include <string>

#include "codecs/picture_decoder.h"
#include "core/document/placard.h"

namespace marevisk {

struct PreviewPhoto {
    QByteArray bytes;      // the photograph's file; empty when the resources lack it
    FittedPicture fitted;  // DecodeFitted(bytes, ...) for the canvas; refused when bytes is empty
    std::string twin;      // the twin's file; empty when the resources lack it
};

// Starts loading the photograph for a canvas of `w` x `h` client pixels over `background` on a
// helper thread. A later call replaces the earlier one.
void LoadPreviewPhotoAhead(int w, int h, Argb background);

// The photograph for such a canvas: the one loaded ahead for the same size and background (once),
// else one loaded now.
PreviewPhoto TakePreviewPhoto(int w, int h, Argb background);

// The photograph as a placard's background on such a canvas (taken as TakePreviewPhoto takes
// it), with its twin; null when the resources lack it.
std::shared_ptr<const BackgroundPicture> BasePhotoBackground(int w, int h, Argb background);

}  // namespace marevisk
