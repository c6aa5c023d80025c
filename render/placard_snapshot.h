// Everything the preview shows, copied at one moment so that it can be rendered later, on any
// thread, while the window goes on changing: the background, the canvas's record and the shown
// labels in their stacking order.
#pragma once
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pixels/image.h"
#include "core/sheet/quad.h"
#include "render/composition_record.h"
#include "render/label_text.h"
#include "render/record_replay.h"

namespace marevisk {

struct PlacardSnapshot {
    int canvas_w = 0, canvas_h = 0;
    Argb colour = 0xff000000u;
    std::shared_ptr<const std::string> picture;  // the background picture's bytes, or null
    std::shared_ptr<const std::string> sharp;    // a sharper twin of it, or null
    Image drawn;                                 // the picture at its drawn size
    Rect place;                                  // where it lies
    std::vector<RecordEntry> record;
    struct Label {
        LabelLook look;
        QRect geometry;  // in canvas pixels
    };
    std::vector<Label> labels;  // shown ones, lowest first (titles on the sheet come warped)
    std::optional<Quad> sheet;  // the held sheet, canvas pixels

    // The background as the replay takes it; the sharp twin is decoded at other scales.
    CanvasBackground background() const;
};

}  // namespace marevisk
