// PNG files of our own making over zlib: 8-bit RGB, tagged sRGB, written to an open file.
//
// Every row takes the SUB filter (the one that suits photographs), and the rows are compressed at
// zlib's fastest level in bands of kPngBandRows rows, each band on its own with nothing carried
// over from the band before (each band's IDAT chunk ends byte-aligned, and the zlib stream's
// checksum is combined from the bands'). A band's compressed bytes therefore depend on its own
// rows alone, which lets a batch of pictures over one background reuse the bands it has already
// compressed: see PngBandCache. The file is the same byte for byte with or without a cache.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "core/io/failure.h"
#include "core/pixels/image.h"
#include "core/work_progress.h"

namespace marevisk {

// About five times faster than zlib's default level with adaptive filters, for files about 7%
// larger; bands of 16 rows cost about 1% more.
inline constexpr int kPngCompressionLevel = 1;
inline constexpr int kPngBandRows = 16;

// The compressed bands of recent pictures of one size, for the next picture of that size: a band
// whose rows are the same as a kept one's is not compressed again. Up to four versions of each
// band are kept (a batch may go back and forth between a few pictures), as many as fit in
// `limit_bytes` of kept pixels; the least recently used goes first. Safe to share between
// threads writing at once.
class PngBandCache {
  public:
    explicit PngBandCache(std::size_t limit_bytes = std::size_t(128) << 20) : limit_(limit_bytes) {}

    struct Band {
        std::vector<std::uint8_t> pixels;  // the band's rows as the image holds them
        std::vector<std::uint8_t> chunk;   // the whole IDAT chunk: length, type, data, CRC
        std::uint32_t adler = 1;           // the zlib checksum of the rows as compressed
        std::size_t filtered_size = 0;     // how many bytes were compressed
    };
    // The kept band `index` of a width x height picture whose rows are the `size` bytes at
    // `pixels`, or null.
    std::shared_ptr<const Band> find(int width, int height, int index, const std::uint8_t* pixels,
                                     std::size_t size);
    // Offers a band just compressed, in place of the least recently used version of it.
    void offer(int width, int height, int index, std::shared_ptr<const Band> band);

  private:
    struct Version {
        std::shared_ptr<const Band> band;
        std::uint64_t used = 0;  // the tick of its last use
    };
    static constexpr std::size_t kMostVersions = 4;
    std::mutex lock_;
    std::size_t limit_;
    int width_ = 0, height_ = 0;
    std::size_t versions_ = 0;  // kept per band for this size; 0 when one picture is too big
    std::uint64_t tick_ = 0;
    std::vector<std::vector<Version>> bands_;
};

// Writes `image` (alpha ignored). Without a cache and with `threads` of 2 or more, a second thread
// compresses every other band (the file is the same). kSystem with errno when the file refuses the
// bytes, kCancelled when `progress` asks to stop between bands, kTooMuchMemory when zlib cannot
// start; kEmpty for an empty image.
Failure WritePng(std::FILE* file, const Image& image, WorkProgress* progress = nullptr,
                 PngBandCache* cache = nullptr, int threads = 2);

}  // namespace marevisk
