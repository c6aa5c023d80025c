// The sheet of the base photograph, placed on the preview where the photograph is drawn.
#pragma once

namespace marevisk {

class Canvas;

// Sets the canvas's sheet to the base photograph's known corners, moved to where the canvas draws
// the photograph. For a canvas that shows the base photograph.
void UseBasePhotoSheet(Canvas& canvas);

}  // namespace marevisk
