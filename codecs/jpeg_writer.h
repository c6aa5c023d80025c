// JPEG files through libjpeg: baseline, 4:2:0, JFIF (sRGB), upright, written row by row to an
// open file.
#pragma once
#include <cstdio>
#include <memory>

#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"

namespace marevisk {

inline constexpr int kJpegExportQuality = 92;

// Writes `image` (alpha ignored) at `quality` (1..100). kSystem with errno when the file refuses
// the bytes, kCancelled when `progress` asks to stop between rows.
Failure WriteJpeg(std::FILE* file, const Image& image, int quality = kJpegExportQuality,
                  WorkProgress* progress = nullptr);

// The same file written a few rows at a time, for pictures that are made a band at a time:
// start, then every row top first through write, then finish. After a failure every later call
// fails the same way; a writer dropped before finish leaves an unfinished file.
class JpegRowWriter {
  public:
    JpegRowWriter();
    ~JpegRowWriter();
    JpegRowWriter(const JpegRowWriter&) = delete;
    JpegRowWriter& operator=(const JpegRowWriter&) = delete;

    // A picture of width x height (both at least 1) at `quality` (1..100) into `file`.
    Failure start(std::FILE* file, int width, int height, int quality = kJpegExportQuality);
    // The next `count` rows, from row `first` of `rows` (which must be `width` wide; alpha
    // ignored). Rows of another width, or past the picture's height, are refused (kDamaged).
    Failure write(const Image& rows, int first, int count);
    Failure write(const Image& rows) { return write(rows, 0, rows.height); }
    // After the last row: the end of the file. kDamaged when rows are missing.
    Failure finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace marevisk
