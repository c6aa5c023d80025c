#include "render/band_buffers.h"

#include <algorithm>
#include <mutex>

namespace marevisk {
namespace {

// Enough for the bands of a few placards rendered at once at the widths exports have.
constexpr std::size_t kMostKeptBytes = std::size_t(32) << 20;

struct Kept {
    std::mutex lock;
    std::vector<std::vector<Argb>> buffers;
    std::size_t bytes = 0;
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

}  // namespace

std::vector<Argb> TakeBandBuffer(std::size_t pixels) {
    Kept& kept = TheKept();
    std::vector<Argb> out;
    {
        const std::lock_guard guard(kept.lock);
        // The smallest that is large enough.
        auto best = kept.buffers.end();
        for (auto it = kept.buffers.begin(); it != kept.buffers.end(); ++it)
            if (it->capacity() >= pixels &&
                (best == kept.buffers.end() || it->capacity() < best->capacity()))
                best = it;
        if (best != kept.buffers.end()) {
            kept.bytes -= best->capacity() * sizeof(Argb);
            out = std::move(*best);
            kept.buffers.erase(best);
        }
    }
    if (out.capacity() < pixels) out.reserve(pixels);
    return out;
}

void KeepBandBuffer(std::vector<Argb> buffer) {
    const std::size_t bytes = buffer.capacity() * sizeof(Argb);
    if (bytes == 0 || bytes > kMostKeptBytes) return;
    Kept& kept = TheKept();
    const std::lock_guard guard(kept.lock);
    // The smallest go first: a large band costs more to allocate again.
    while (kept.bytes + bytes > kMostKeptBytes && !kept.buffers.empty()) {
        const auto smallest = std::min_element(
            kept.buffers.begin(), kept.buffers.end(),
            [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        if (smallest->capacity() >= buffer.capacity()) return;
        kept.bytes -= smallest->capacity() * sizeof(Argb);
        kept.buffers.erase(smallest);
    }
    kept.bytes += bytes;
    kept.buffers.push_back(std::move(buffer));
}

}  // namespace marevisk
