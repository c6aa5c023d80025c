// A point of a glow stroke, in client pixels of the preview.
#pragma once
#include <cstdint>

namespace marevisk {

struct StrokePoint {
    std::int32_t x = 0, y = 0;
    friend constexpr bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

}  // namespace marevisk
