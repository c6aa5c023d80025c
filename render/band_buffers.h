// Band buffers kept for the next band, of this rendering or the next. A batch renders placard
// after placard on several threads: freeing each placard's bands (megabytes each) would leave the
// allocator holding the memory in a pool of the thread that freed it, growing the process by
// several bands a job. Kept here, the next band anywhere takes one back.
#pragma once
#include <cstddef>
#include <vector>

#include "core/pixels/colour.h"

namespace marevisk {

// A buffer of at least `pixels` capacity (its contents are whatever they were), new or kept.
std::vector<Argb> TakeBandBuffer(std::size_t pixels);
// Keeps `buffer` for a later band, up to a few megabytes in all; frees it beyond that.
void KeepBandBuffer(std::vector<Argb> buffer);

}  // namespace marevisk
