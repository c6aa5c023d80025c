// The drawing record as the lines and restores it is replayed with (record_replay.h).
#pragma once
#include <vector>

#include "core/document/draw_record.h"
#include "render/record_entry.h"

namespace marevisk {

// Every item's lines in the order that leaves its pixels: a stroke's bands (glow pen), then
// its whole core (one segment from each point to the next, core pen); a trace's segments as
// drawn; a restore as it is. Lines that lie wholly off the canvas are left out.
std::vector<RecordEntry> RecordLines(const DrawRecord& record);

}  // namespace marevisk
