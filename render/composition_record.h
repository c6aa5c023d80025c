// The ordered record of what changed a canvas's pixels since its background was last set: lines
// with their pen, and background restores. Replaying it over the background gives the canvas's
// pixels again, at its own size or, line by line scaled, at any other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/pixels/geometry.h"
#include "core/pixels/line_raster.h"

namespace marevisk {

struct RecordEntry {
    enum class Kind : std::uint8_t { Line, Restore };
    Kind kind = Kind::Line;
    long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends, as given to DrawLine
    Pen pen;                                   // a line's pen (width, mode, colour)
    Rect area;  // a restore: the rectangle; a line: the pixels it changed at its own size
};

// Entries that can no longer show are dropped as they become so, which keeps the record as long
// as what is visible rather than as long as the drawing history:
// - Every drawing mode acts on each pixel alone, so an entry whose pixels a later copy-pen line
//   paints over entirely has no effect left. A line with the same ends and the same width
//   covers exactly the same pixels at every scale, so it supersedes the earlier one whatever
//   that one's mode or colour was. (A glow stroke redraws its whole core after every move: each
//   redraw supersedes the one before, and the record grows by a constant per move.)
// - A line whose changed pixels a later restore covers entirely is gone from the canvas; it is
//   dropped so that a scaled replay cannot show slivers of it at the restored rectangle's edges.
// - A restore with no line before it restores what is already there.
// - Lines that changed no pixel are not recorded.
class CompositionRecord {
  public:
    void clear();
    // A line drawn with `pen` that changed the pixels inside `changed` (as DrawLine returned).
    void addLine(long long x1, long long y1, long long x2, long long y2, const Pen& pen,
                 const Rect& changed);
    // The background painted again inside `area` (already cut to the canvas).
    void addRestore(const Rect& area);

    // The entries that still matter, oldest first.
    std::vector<RecordEntry> entries() const;
    std::size_t size() const { return live_; }

  private:
    struct Key {
        long long x1, y1, x2, y2;
        int width;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key KeyOf(const RecordEntry& e);
    void drop(std::size_t index);
    void compact();

    std::vector<RecordEntry> entries_;
    std::vector<bool> live_flags_;
    std::unordered_map<Key, std::size_t, KeyHash> line_at_;  // live line with those ends and width
    std::size_t live_ = 0;
    std::size_t live_lines_ = 0;
};

}  // namespace marevisk
