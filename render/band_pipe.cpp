/*
 * Runs a producer thread that queues bands through the taker while this thread consumes them. All
 * shared state is guarded by one mutex and one condition variable that both sides wait on. The
 * queue's byte count limits how far the producer runs ahead, and consumed buffers return to it
 * through spare. A failure on one side stops the other; exceptions are stored and thrown again
 * after the join.
 */
#include "render/band_pipe.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "render/band_buffers.h"

namespace marevisk {

Failure PipeBands(const std::function<Failure(const BandTaker&)>& produce,
                  const std::function<Failure(Image& band, int top)>& consume,
                  std::size_t most_waiting) {
    const auto bytes = [](const Image& band) { return band.pixels.size() * sizeof(Argb); };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<Image, int>> waiting;
    std::size_t waiting_bytes = 0;
    std::vector<Image> spare;  // consumed bands' buffers, for the producer to fill again
    bool produced = false;
    Failure produce_failure, consume_failure;
    std::exception_ptr produce_threw, consume_threw;  // thrown again once both have stopped

    const BandTaker take = [&](Image& band, int top) -> Failure {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
            // An empty queue always takes the band, even one larger than most_waiting, so
            // production cannot stall: with 2 MiB allowed and 1.5 MiB waiting, a 1 MiB band waits.
            return waiting.empty() || waiting_bytes + bytes(band) <= most_waiting ||
                   consume_failure.failed();
        });
        if (consume_failure.failed()) return consume_failure;
        waiting_bytes += bytes(band);
        waiting.emplace_back(std::move(band), top);
        // The caller gets a consumed band's buffer back, or an empty image when none is spare.
        band = Image();
        if (!spare.empty()) {
            band = std::move(spare.back());
            spare.pop_back();
        }
        lock.unlock();
        changed.notify_all();
        return {};
    };
    std::thread producer([&] {
        Failure failure;
        try {
            failure = produce(take);
        } catch (...) {
            produce_threw = std::current_exception();
            failure = ErrorCode::kTooMuchMemory;  // stands for it until it is thrown again
        }
        std::lock_guard lock(mutex);
        produced = true;
        produce_failure = failure;
        changed.notify_all();
    });

    for (;;) {
        std::pair<Image, int> band;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !waiting.empty() || produced; });
            // Bands still waiting after a producer failure are dropped, not consumed.
            if (waiting.empty() || produce_failure.failed()) break;
            band = std::move(waiting.front());
            waiting.pop_front();
            waiting_bytes -= bytes(band.first);
        }
        changed.notify_all();
        Failure failure;
        try {
            failure = consume(band.first, band.second);
        } catch (...) {
            consume_threw = std::current_exception();
            failure = ErrorCode::kTooMuchMemory;
        }
        std::lock_guard lock(mutex);
        if (failure.failed()) {
            consume_failure = failure;
            // Emptying the queue also lets a producer blocked on a full queue wake and see the
            // failure.
            waiting.clear();
            waiting_bytes = 0;
            changed.notify_all();
            break;
        }
        spare.push_back(std::move(band.first));
    }
    producer.join();
    // Leftover buffers go to the shared band pool instead of being freed.
    for (Image& band : spare) KeepBandBuffer(std::move(band.pixels));
    for (auto& [band, top] : waiting) KeepBandBuffer(std::move(band.pixels));
    if (produce_threw) std::rethrow_exception(produce_threw);
    if (consume_threw) std::rethrow_exception(consume_threw);
    return produce_failure.failed() ? produce_failure : consume_failure;
}

}  // namespace marevisk
