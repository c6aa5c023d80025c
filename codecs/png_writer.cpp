#include "codecs/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace marevisk {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24)), out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8)), out.push_back(std::uint8_t(v));
}

// A chunk: length, type, data, and the CRC of type and data.
std::vector<std::uint8_t> Chunk(std::string_view type, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out;
    out.reserve(size + 12);
    Put32(out, std::uint32_t(size));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32_z(crc32(0, nullptr, 0), out.data() + 4, size + 4);
    Put32(out, std::uint32_t(crc));
    return out;
}
std::vector<std::uint8_t> Chunk(std::string_view type, const std::vector<std::uint8_t>& data) {
    return Chunk(type, data.data(), data.size());
}

// `rows` rows of `width` pixels (B, G, R, A bytes, one row after another) as PNG rows: the SUB
// filter byte, then each byte less the same colour's byte of the pixel before (0 before the first).
void FilterRows(const std::uint8_t* pixels, int width, int rows, std::vector<std::uint8_t>& out) {
    const std::size_t row_bytes = std::size_t(width) * 3 + 1;
    out.resize(row_bytes * std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* px = pixels + std::size_t(width) * 4 * std::size_t(r);
        std::uint8_t* o = out.data() + row_bytes * std::size_t(r);
        *o++ = 1;  // SUB
        o[0] = px[2], o[1] = px[1], o[2] = px[0];
        for (int x = 1; x < width; ++x) {
            const std::uint8_t* p = px + 4 * x;
            std::uint8_t* q = o + 3 * x;
            q[0] = std::uint8_t(p[2] - p[-2]);
            q[1] = std::uint8_t(p[1] - p[-3]);
            q[2] = std::uint8_t(p[0] - p[-4]);
        }
    }
}

// One band's rows compressed on their own: a raw deflate stream from a fresh state, ended by a
// sync flush so that it stops on a byte boundary without a final block.
class BandDeflater {
  public:
    BandDeflater() {
        ready_ =
            deflateInit2(&z_, kPngCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~BandDeflater() {
        if (ready_) deflateEnd(&z_);
    }
    bool ready() const { return ready_; }

    // The IDAT chunk holding `filtered` compressed, or empty when zlib fails.
    std::vector<std::uint8_t> chunk(const std::vector<std::uint8_t>& filtered) {
        deflateReset(&z_);
        buffer_.resize(deflateBound(&z_, uLong(filtered.size())) + 16);
        z_.next_in = const_cast<Bytef*>(filtered.data());
        z_.avail_in = uInt(filtered.size());
        z_.next_out = buffer_.data();
        z_.avail_out = uInt(buffer_.size());
        if (deflate(&z_, Z_SYNC_FLUSH) != Z_OK || z_.avail_in != 0) return {};
        return Chunk("IDAT", buffer_.data(), buffer_.size() - z_.avail_out);
    }
    // The empty final block that closes the stream.
    std::vector<std::uint8_t> finalBlock() {
        deflateReset(&z_);
        std::uint8_t out[16];
        z_.next_in = nullptr, z_.avail_in = 0;
        z_.next_out = out, z_.avail_out = sizeof out;
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return {};
        return {out, out + (sizeof out - z_.avail_out)};
    }

  private:
    z_stream z_{};
    bool ready_ = false;
    std::vector<std::uint8_t> buffer_;
};

// How many rows band `index` of a picture `height` rows high has.
int BandRows(int height, int index) {
    return std::min(kPngBandRows, height - index * kPngBandRows);
}

// Band `index` of a width x height picture, whose rows are at `pixels` one after another,
// compressed, or taken from `cache` when it has it; null when zlib fails.
std::shared_ptr<const PngBandCache::Band> MakeBand(const std::uint8_t* pixels, int width,
                                                   int height, int index, BandDeflater& deflater,
                                                   std::vector<std::uint8_t>& filtered,
                                                   PngBandCache* cache) {
    const int rows = BandRows(height, index);
    const std::size_t pixel_bytes = std::size_t(width) * 4 * std::size_t(rows);
    if (cache)
        if (auto kept = cache->find(width, height, index, pixels, pixel_bytes)) return kept;
    FilterRows(pixels, width, rows, filtered);
    auto made = std::make_shared<PngBandCache::Band>();
    made->chunk = deflater.chunk(filtered);
    if (made->chunk.empty()) return nullptr;
    made->adler =
        std::uint32_t(adler32_z(adler32(0, nullptr, 0), filtered.data(), filtered.size()));
    made->filtered_size = filtered.size();
    if (cache) {
        made->pixels.assign(pixels, pixels + pixel_bytes);
        cache->offer(width, height, index, made);
    }
    return made;
}

// A second thread compressing one band at a time, handed over with its own copy of the rows, while
// the writer gathers and compresses the next. Stops when destroyed, after the band it is on.
class BandHelper {
  public:
    // Throws std::system_error when no thread can be started.
    BandHelper(int width, int height, PngBandCache* cache)
        : width_(width), height_(height), cache_(cache), thread_([this] { run(); }) {}
    ~BandHelper() {
        {
            const std::lock_guard guard(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    BandHelper(const BandHelper&) = delete;
    BandHelper& operator=(const BandHelper&) = delete;

    // Hands band `index` over; the band handed over before must have been taken.
    void give(int index, std::vector<std::uint8_t> pixels) {
        {
            const std::lock_guard guard(lock_);
            index_ = index;
            job_ = std::move(pixels);
            has_job_ = true;
        }
        changed_.notify_all();
    }
    // The band handed over last, once made; null when zlib or memory failed there.
    std::shared_ptr<const PngBandCache::Band> take() {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return has_result_ || dead_; });
        has_result_ = false;
        return std::move(result_);
    }
    // The rows of a band made already, to be filled again.
    std::vector<std::uint8_t> spare() {
        const std::lock_guard guard(lock_);
        return std::move(spare_);
    }

  private:
    void run() {
        try {
            BandDeflater deflater;
            std::vector<std::uint8_t> filtered;
            for (;;) {
                int index;
                std::vector<std::uint8_t> pixels;
                {
                    std::unique_lock guard(lock_);
                    changed_.wait(guard, [&] { return stop_ || has_job_; });
                    if (stop_) return;
                    index = index_, pixels = std::move(job_), has_job_ = false;
                }
                std::shared_ptr<const PngBandCache::Band> band;
                try {
                    if (deflater.ready())
                        band = MakeBand(pixels.data(), width_, height_, index, deflater, filtered,
                                        cache_);
                } catch (const std::bad_alloc&) {
                    band = nullptr;  // taken as that band's failure
                }
                {
                    const std::lock_guard guard(lock_);
                    result_ = std::move(band), has_result_ = true;
                    spare_ = std::move(pixels);
                }
                changed_.notify_all();
            }
        } catch (...) {
            // Nothing leaves the thread: the writer's next take fails instead of waiting forever.
            {
                const std::lock_guard guard(lock_);
                dead_ = true;
            }
            changed_.notify_all();
        }
    }

    const int width_, height_;
    PngBandCache* const cache_;
    std::mutex lock_;
    std::condition_variable changed_;
    int index_ = 0;
    std::vector<std::uint8_t> job_, spare_;
    bool has_job_ = false;
    std::shared_ptr<const PngBandCache::Band> result_;
    bool has_result_ = false;
    bool stop_ = false, dead_ = false;
    std::thread thread_;  // last: started once everything it uses is made
};

// The file's head: signature, IHDR, the sRGB chunks, and the zlib header in an IDAT of its own.
std::vector<std::uint8_t> Head(int width, int height) {
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> head(kSignature, kSignature + sizeof kSignature);
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, std::uint32_t(width));
    Put32(ihdr, std::uint32_t(height));
    ihdr.insert(ihdr.end(),
                {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filtering, no interlace
    const auto append = [&](const std::vector<std::uint8_t>& chunk) {
        head.insert(head.end(), chunk.begin(), chunk.end());
    };
    append(Chunk("IHDR", ihdr));
    // sRGB, with the gamma and chromaticities that say the same to readers that ignore sRGB.
    append(Chunk("sRGB", std::vector<std::uint8_t>{0}));  // perceptual
    std::vector<std::uint8_t> gama;
    Put32(gama, 45455);
    append(Chunk("gAMA", gama));
    std::vector<std::uint8_t> chrm;
    for (std::uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
        Put32(chrm, v);
    append(Chunk("cHRM", chrm));
    append(Chunk("IDAT", std::vector<std::uint8_t>{0x78, 0x01}));  // zlib header: fastest level
    return head;
}

}  // namespace

std::shared_ptr<const PngBandCache::Band> PngBandCache::find(int width, int height, int index,
                                                             const std::uint8_t* pixels,
                                                             std::size_t size) {
    std::vector<Version> kept;
    {
        const std::lock_guard guard(lock_);
        if (width != width_ || height != height_ || std::size_t(index) >= bands_.size())
            return nullptr;
        kept = bands_[std::size_t(index)];
    }
    // Compared outside the lock: the bands stay alive while they are held here.
    for (const Version& v : kept) {
        const Band& band = *v.band;
        if (band.pixels.size() != size || std::memcmp(band.pixels.data(), pixels, size) != 0)
            continue;
        const std::lock_guard guard(lock_);
        if (width == width_ && height == height_)
            for (Version& mine : bands_[std::size_t(index)])
                if (mine.band == v.band) mine.used = ++tick_;
        return v.band;
    }
    return nullptr;
}

void PngBandCache::offer(int width, int height, int index, std::shared_ptr<const Band> band) {
    const std::lock_guard guard(lock_);
    if (width != width_ || height != height_) {
        // Pictures of another size: what was kept was for others.
        width_ = width, height_ = height;
        const std::size_t picture = std::size_t(width) * 4 * std::size_t(height);
        versions_ = std::min(kMostVersions, limit_ / std::max<std::size_t>(picture, 1));
        bands_.assign(versions_ ? std::size_t((height + kPngBandRows - 1) / kPngBandRows) : 0, {});
    }
    if (versions_ == 0 || std::size_t(index) >= bands_.size()) return;
    std::vector<Version>& versions = bands_[std::size_t(index)];
    // Writers running at once may both have compressed a band neither found: one copy is kept.
    for (Version& v : versions)
        if (v.band->pixels == band->pixels) return void(v.used = ++tick_);
    if (versions.size() < versions_) {
        versions.push_back({std::move(band), ++tick_});
        return;
    }
    Version& oldest =
        *std::min_element(versions.begin(), versions.end(),
                          [](const Version& a, const Version& b) { return a.used < b.used; });
    oldest = {std::move(band), ++tick_};
}

struct PngRowWriter::State {
    std::FILE* file = nullptr;
    int width = 0, height = 0;
    PngBandCache* cache = nullptr;
    WorkProgress* progress = nullptr;
    bool started = false, finished = false;
    int rows_in = 0;                     // rows taken so far
    std::vector<std::uint8_t> gathered;  // those of them in the band not yet complete
    std::optional<BandDeflater> deflater;
    std::vector<std::uint8_t> filtered;
    std::uint32_t adler = 1;  // of every band written
    std::unique_ptr<BandHelper> helper;
    bool helper_has_band = false;  // the band before the one gathered, not yet written
    Failure failure;

    Failure fail(Failure f) {
        failure = f;
        helper.reset();  // nothing more for it to do
        return f;
    }
    Failure put(const std::vector<std::uint8_t>& bytes) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return Failure(ErrorCode::kSystem, errno ? errno : EIO);
        return {};
    }
    Failure put(const std::shared_ptr<const PngBandCache::Band>& band) {
        if (!band) return ErrorCode::kTooMuchMemory;
        if (Failure f = put(band->chunk); f.failed()) return f;
        adler = std::uint32_t(adler32_combine(adler, band->adler, z_off_t(band->filtered_size)));
        return {};
    }
    // Band `index`, complete: in `gathered`, or at `pixels` among the caller's rows.
    Failure complete(int index, const std::uint8_t* pixels);
};

Failure PngRowWriter::State::complete(int index, const std::uint8_t* pixels) {
    if (progress) {
        if (progress->cancelled()) return ErrorCode::kCancelled;
        progress->report(std::int64_t(index) * kPngBandRows, height);
    }
    if (helper && index % 2 == 1) {
        // The helper gets rows of its own: the caller's may be gone before it is done.
        std::vector<std::uint8_t> rows = helper->spare();
        if (pixels)
            rows.assign(pixels,
                        pixels + std::size_t(width) * 4 * std::size_t(BandRows(height, index)));
        else
            rows.swap(gathered);
        helper->give(index, std::move(rows));
        helper_has_band = true;
        return {};
    }
    // Made here while the helper makes the band before, which goes first.
    auto band = MakeBand(pixels ? pixels : gathered.data(), width, height, index, *deflater,
                         filtered, cache);
    if (helper_has_band) {
        helper_has_band = false;
        if (Failure f = put(helper->take()); f.failed()) return f;
    }
    return put(band);
}

PngRowWriter::PngRowWriter() : state_(std::make_unique<State>()) {}
PngRowWriter::~PngRowWriter() = default;

Failure PngRowWriter::start(std::FILE* file, int width, int height, PngBandCache* cache,
                            int threads, WorkProgress* progress) {
    State& s = *state_;
    if (s.failure.failed()) return s.failure;
    if (s.started || s.finished) return ErrorCode::kDamaged;
    if (width < 1 || height < 1) return s.fail(ErrorCode::kEmpty);
    try {
        s.deflater.emplace();
        if (!s.deflater->ready()) return s.fail(ErrorCode::kTooMuchMemory);
        s.file = file, s.width = width, s.height = height;
        s.cache = cache, s.progress = progress;
        s.started = true;
        s.adler = std::uint32_t(adler32(0, nullptr, 0));
        if (Failure f = s.put(Head(width, height)); f.failed()) return s.fail(f);
        const int bands = (height + kPngBandRows - 1) / kPngBandRows;
        if (threads >= 2 && bands >= 8) {
            try {
                s.helper = std::make_unique<BandHelper>(width, height, cache);
            } catch (const std::system_error&) {
                // No second thread: this one makes every band, and the file is the same.
            }
        }
    } catch (const std::bad_alloc&) {
        return s.fail(ErrorCode::kTooMuchMemory);
    }
    return {};
}

Failure PngRowWriter::write(const Image& rows, int first, int count) {
    State& s = *state_;
    if (s.failure.failed()) return s.failure;
    if (!s.started || rows.width != s.width || first < 0 || count < 0 ||
        first > rows.height - count || count > s.height - s.rows_in)
        return ErrorCode::kDamaged;
    try {
        const std::size_t row_bytes = std::size_t(s.width) * 4;
        for (int y = first, end = first + count; y < end;) {
            const int index = s.rows_in / kPngBandRows;
            const int band_rows = BandRows(s.height, index);
            const int have = s.rows_in - index * kPngBandRows;
            const int take = std::min(end - y, band_rows - have);
            const auto* from = reinterpret_cast<const std::uint8_t*>(rows.row(y));
            s.rows_in += take, y += take;
            if (have == 0 && take == band_rows) {
                // A whole band among the caller's rows is used where it is.
                if (Failure f = s.complete(index, from); f.failed()) return s.fail(f);
                continue;
            }
            s.gathered.resize(row_bytes * std::size_t(band_rows));
            std::memcpy(s.gathered.data() + row_bytes * std::size_t(have), from,
                        row_bytes * std::size_t(take));
            if (have + take == band_rows)
                if (Failure f = s.complete(index, nullptr); f.failed()) return s.fail(f);
        }
    } catch (const std::bad_alloc&) {
        return s.fail(ErrorCode::kTooMuchMemory);
    }
    return {};
}

Failure PngRowWriter::finish() {
    State& s = *state_;
    if (s.failure.failed()) return s.failure;
    if (!s.started || s.rows_in != s.height) return ErrorCode::kDamaged;
    try {
        if (s.helper_has_band) {
            s.helper_has_band = false;
            if (Failure f = s.put(s.helper->take()); f.failed()) return s.fail(f);
        }
        s.helper.reset();
        std::vector<std::uint8_t> tail = s.deflater->finalBlock();
        if (tail.empty()) return s.fail(ErrorCode::kTooMuchMemory);
        Put32(tail, s.adler);
        std::vector<std::uint8_t> end = Chunk("IDAT", tail);
        const std::vector<std::uint8_t> iend = Chunk("IEND", nullptr, 0);
        end.insert(end.end(), iend.begin(), iend.end());
        if (Failure f = s.put(end); f.failed()) return s.fail(f);
    } catch (const std::bad_alloc&) {
        return s.fail(ErrorCode::kTooMuchMemory);
    }
    s.started = false, s.finished = true;
    s.deflater.reset();
    std::vector<std::uint8_t>().swap(s.gathered);
    if (s.progress) s.progress->report(s.height, s.height);
    return {};
}

Failure WritePng(std::FILE* file, const Image& image, WorkProgress* progress, PngBandCache* cache,
                 int threads) {
    if (image.empty()) return ErrorCode::kEmpty;
    PngRowWriter writer;
    // Without a cache (one picture, not a batch whose placards each have a thread), a second
    // thread compresses every other band.
    if (Failure f =
            writer.start(file, image.width, image.height, cache, cache ? 1 : threads, progress);
        f.failed())
        return f;
    if (Failure f = writer.write(image); f.failed()) return f;
    return writer.finish();
}

}  // namespace marevisk
