#include "ui/controls/canvas_snapshot.h"

#include "ui/controls/canvas.h"
#include "ui/controls/transparent_label.h"

namespace marevisk {

PlacardSnapshot TakePlacardSnapshot(const Canvas& canvas) {
    PlacardSnapshot s;
    s.canvas_w = canvas.image().width;
    s.canvas_h = canvas.image().height;
    s.colour = canvas.backgroundColour();
    s.picture = canvas.pictureBytes();
    s.sharp = canvas.sharpTwin();
    s.drawn = canvas.drawnPicture();
    s.place = canvas.picturePlace();
    s.record = canvas.record().entries();
    s.sheet = canvas.sheet();
    // Children are listed in stacking order, lowest first. The preview has no frame, so label
    // positions are canvas pixels.
    for (QObject* child : canvas.children()) {
        const auto* label = qobject_cast<const TransparentLabel*>(child);
        if (label && !label->isHidden()) s.labels.push_back({label->look(), label->geometry()});
    }
    return s;
}

}  // namespace marevisk
