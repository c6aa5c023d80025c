// A picture that one thread is decoding while others already draw from it: the rows above a
// mark are final and may be read while the decoder writes the rows below. A batch's placards
// over one photograph all wait for that photograph otherwise, every core but one idle while it
// is decoded.
#pragma once
#include <atomic>
#include <climits>
#include <memory>

#include "core/io/failure.h"
#include "core/pixels/image.h"

namespace marevisk {

class ArrivingPicture {
  public:
    // The decoding thread, in this order: `begin` with the image the rows go into (its rows
    // already hold what shows where the picture has none), `arrived` as rows become final
    // (rising), then `end` once, whatever happened; `end` alone when it fails before it has an
    // image. After `end` without a failure every row is final.
    void begin(std::shared_ptr<const Image> image);
    void arrived(int rows);  // rows [0, rows) are final
    void end(Failure failure);

    // Any thread: waits for the image; null with the decode's failure when it ended without one.
    [[nodiscard]] std::shared_ptr<const Image> image(Failure& failure) const;
    // Any thread: waits until rows [0, rows) are final or the decode has ended; the decode's
    // failure if it failed, and then no row may be read.
    [[nodiscard]] Failure await(int rows) const;
    // Whether the decode has ended with a failure, without waiting.
    [[nodiscard]] bool failed() const;

  private:
    static constexpr int kNotBegun = -1, kEnded = INT_MAX;
    // Written before the mark that makes them visible, read only after it.
    std::shared_ptr<const Image> image_;
    Failure failure_;
    std::atomic<int> rows_{kNotBegun};
};

}  // namespace marevisk
