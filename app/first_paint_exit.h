// For measuring start-up only: with MAREVISK_QUIT_AFTER_FIRST_PAINT set in the environment, the
// program writes the monotonic clock's reading (nanoseconds, CLOCK_MONOTONIC) to standard output
// once its window has been painted for the first time, and quits. Not a user option.
#pragma once

namespace marevisk {

// Call once the application object exists; does nothing unless the variable is set.
void QuitAfterFirstPaintIfAsked();

}  // namespace marevisk
