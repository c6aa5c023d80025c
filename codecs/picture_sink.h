// Where decoders deliver pixels: the size first, then rows in any order.
#pragma once

#include "core/io/failure.h"
#include "core/pixels/colour.h"
#include "core/pixels/orientation.h"
#include "core/pixels/picture_limits.h"

namespace marevisk {

// Every decoder reports its verdict the same way:
//   whole:        returns true, `error` left as it was (kNone);
//   rows missing: returns true with `error` set to why (kCutOff: the data ended early;
//                 kDamaged: data that would not decode), after delivering the rows it read;
//   refused:      returns false with `error` set, whatever rows it delivered.
// A picture that lacks only its end marker, or has a bad checksum in a part that does not hold
// pixels, is whole.
class PictureSink {
  public:
    virtual ~PictureSink() = default;
    // The picture's stored size and how it should be turned upright. False refuses the picture.
    // A decoder that learns the true size only by decoding (HEIF) may declare again, before
    // begin.
    virtual bool declare(int width, int height, Orientation orientation) = 0;
    // After declare: the stored size below which delivering fewer pixels would lose detail.
    // Decoders that can reduce while decoding (JPEG) stay at or above it.
    virtual void wantedSize(int& width, int& height) const = 0;
    // The rows that follow are `width` pixels wide and there are `height` of them; these may be
    // smaller than the declared size when the decoder reduced while decoding.
    virtual void begin(int width, int height) = 0;
    // One stored row, top row 0, each row at most once, in any order.
    virtual void row(int y, const Argb* pixels) = 0;
    // Asked just before row `y` by decoders that make rows of Argb: memory for the row's `width`
    // pixels (as given to begin) that the decoder may write the row into and then pass to row,
    // sparing a copy; null to let the decoder use its own. The row may stay unfinished there when
    // the picture ends early, so it counts only once row has been called.
    virtual Argb* rowTarget(int /*y*/) { return nullptr; }
    // Asked after each row: true makes the decoder stop there and fail with kCancelled (the work
    // the rows are for was cancelled), rather than decode the rest for nothing. WebP is also
    // asked between the pieces of data it decodes, and progressive JPEG between coefficient rows
    // while its scans are read, before any row; HEIF every 10 ms while libheif, which cannot be
    // stopped, makes the picture on a thread of its own that a stop leaves behind.
    virtual bool stopped() const { return false; }
};

// Checks a declared size against the limits; sets `error` when refused.
[[nodiscard]] inline bool SizeAllowed(long long w, long long h, ErrorCode& error) {
    if (w <= 0 || h <= 0) return error = ErrorCode::kDamaged, false;
    if (w > kMaxPictureSide || h > kMaxPictureSide) return error = ErrorCode::kTooLarge, false;
    return true;
}

}  // namespace marevisk
