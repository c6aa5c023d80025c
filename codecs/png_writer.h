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

// The same file written from rows that come a few at a time, for pictures that are drawn a band at
// a time and never held whole: start, then every row top first through write, then finish. The
// rows may come in any numbers; only the rows of the band of kPngBandRows not yet complete are
// kept (and one band a second thread is compressing). A refused call (kDamaged) changes nothing;
// after any other failure every later call fails the same way. A writer dropped before finish
// stops its thread and leaves an unfinished file, for the caller to remove.
class PngRowWriter {
  public:
    PngRowWriter();
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // A width x height picture (both at least 1, else kEmpty) into `file`, which gets the
    // picture's head at once. `cache` (may be null) may be shared by writers running at once. With
    // `threads` of 2 or more, a second thread compresses every other band while rows keep coming,
    // on pictures of 8 bands or more (below that it does not pay); the file is the same. `progress`
    // (may be null) hears of the rows done out of the height and is asked whether to stop each
    // time a band is complete. kSystem with errno when the file refuses the bytes, kTooMuchMemory
    // when zlib cannot start, kDamaged when already started.
    Failure start(std::FILE* file, int width, int height, PngBandCache* cache = nullptr,
                  int threads = 2, WorkProgress* progress = nullptr);
    // The next `count` rows, from row `first` of `rows` (which must be `width` wide; alpha
    // ignored). Refused (kDamaged) before start, for rows of another width, rows outside `rows`,
    // or rows past the picture's height. kCancelled when `progress` asks to stop, kSystem with
    // errno when the file refuses the bytes, kTooMuchMemory when memory or zlib fails.
    Failure write(const Image& rows, int first, int count);
    Failure write(const Image& rows) { return write(rows, 0, rows.height); }
    // After the last row: the end of the file. kDamaged when rows are missing (the writer still
    // takes them) or after finish.
    Failure finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace marevisk
