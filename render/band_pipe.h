// Two stages of work on bands of rows running at the same time on two threads: one renders the
// next bands while the other finishes and writes the ones before.
#pragma once
#include <cstddef>
#include <functional>

#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "render/band_render.h"

namespace marevisk {

// Runs `consume` on this thread and `produce` on a second thread. Every band that `produce` hands
// to the taker it is given reaches `consume`, in the same order, with its top row. Bands of at
// most `most_waiting` bytes together (but always one) wait between the two, so that `produce`
// can run ahead while `consume` is busy with a band that costs it more than others (a few bands
// are enough for that; more would only hold memory). The buffers
// of consumed bands go back to `produce` through the taker. Once `consume` fails the taker
// returns that failure, so that `produce` stops; once `produce` has failed, `consume` gets no
// more bands. Returns the failure of `produce`, or else that of `consume`. An exception from
// either side is thrown again here, after both have stopped.
Failure PipeBands(const std::function<Failure(const BandTaker&)>& produce,
                  const std::function<Failure(Image& band, int top)>& consume,
                  std::size_t most_waiting = std::size_t(2) << 20);

}  // namespace marevisk
