#include "ui/titles/photo_sheet.h"

#include "core/sheet/base_photo_sheet.h"
#include "ui/controls/canvas.h"

namespace marevisk {

// The base photograph's own size, which its stored corners are measured in.
constexpr double kPhotoW = 283.0, kPhotoH = 410.0;

void UseBasePhotoSheet(Canvas& canvas) {
    const Rect place = canvas.picturePlace();
    if (place.empty()) return;
    canvas.setSheet(ScaledQuad(BasePhotoSheet(), place.width / kPhotoW, place.height / kPhotoH,
                               {double(place.x), double(place.y)}));
}

}  // namespace marevisk
