/*
 * One atomic row count carries the decode's progress: begin sets it to 0, arrived raises it, and
 * end sets it to kEnded. Each change wakes the waiters, and the release store makes image_ and
 * failure_, written before it, visible to them.
 */
#include "render/arriving_picture.h"

#include <utility>

namespace marevisk {

void ArrivingPicture::begin(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    rows_.store(0, std::memory_order_release);
    rows_.notify_all();
}

void ArrivingPicture::arrived(int rows) {
    // Called for every row: waking nobody costs next to nothing.
    rows_.store(rows, std::memory_order_release);
    rows_.notify_all();
}

void ArrivingPicture::end(Failure failure) {
    failure_ = std::move(failure);
    rows_.store(kEnded, std::memory_order_release);
    rows_.notify_all();
}

Failure ArrivingPicture::await(int rows) const {
    int now = rows_.load(std::memory_order_acquire);
    // kEnded is INT_MAX, so it ends the wait for any row count, and only then is a failure
    // returned.
    while (now != kEnded && now < rows) {
        rows_.wait(now, std::memory_order_acquire);
        now = rows_.load(std::memory_order_acquire);
    }
    return now == kEnded ? failure_ : Failure();
}

std::shared_ptr<const Image> ArrivingPicture::image(Failure& failure) const {
    failure = await(0);
    return failure.failed() ? nullptr : image_;
}

bool ArrivingPicture::failed() const {
    return rows_.load(std::memory_order_acquire) == kEnded && failure_.failed();
}

}  // namespace marevisk
