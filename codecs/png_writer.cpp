#include "codecs/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <string_view>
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

// Rows y0 .. y0 + rows - 1 of `image` as PNG rows: the SUB filter byte, then each byte less the
// same colour's byte of the pixel before (0 before the first). Pixels are B, G, R, A in memory.
void FilterRows(const Image& image, int y0, int rows, std::vector<std::uint8_t>& out) {
    const std::size_t row_bytes = std::size_t(image.width) * 3 + 1;
    out.resize(row_bytes * std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const auto* px = reinterpret_cast<const std::uint8_t*>(image.row(y0 + r));
        std::uint8_t* o = out.data() + row_bytes * std::size_t(r);
        *o++ = 1;  // SUB
        o[0] = px[2], o[1] = px[1], o[2] = px[0];
        for (int x = 1; x < image.width; ++x) {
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

// Band `index` of `image` compressed, from `cache` when it has it; null when zlib fails.
std::shared_ptr<const PngBandCache::Band> MakeBand(const Image& image, int index,
                                                   BandDeflater& deflater,
                                                   std::vector<std::uint8_t>& filtered,
                                                   PngBandCache* cache) {
    const int y0 = index * kPngBandRows, rows = std::min(kPngBandRows, image.height - y0);
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(image.row(y0));
    const std::size_t pixel_bytes = std::size_t(image.width) * 4 * std::size_t(rows);
    if (cache)
        if (auto kept = cache->find(image.width, image.height, index, pixels, pixel_bytes))
            return kept;
    FilterRows(image, y0, rows, filtered);
    auto made = std::make_shared<PngBandCache::Band>();
    made->chunk = deflater.chunk(filtered);
    if (made->chunk.empty()) return nullptr;
    made->adler =
        std::uint32_t(adler32_z(adler32(0, nullptr, 0), filtered.data(), filtered.size()));
    made->filtered_size = filtered.size();
    if (cache) {
        made->pixels.assign(pixels, pixels + pixel_bytes);
        cache->offer(image.width, image.height, index, made);
    }
    return made;
}

// A second thread compressing the odd bands, at most kAhead bands ahead of the writer, so that
// only a few compressed bands wait in memory. Stops when destroyed, whatever it has done.
class BandHelper {
  public:
    BandHelper(const Image& image, int bands, int threads) : image_(image), bands_(bands) {
        if (threads < 2) return;
        done_.resize(std::size_t(bands));
        thread_ = std::thread([this] { run(); });
    }
    ~BandHelper() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard guard(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    bool takes(int index) const { return thread_.joinable() && index % 2 == 1; }
    // The band, once the helper has made it; null when zlib failed there.
    std::shared_ptr<const PngBandCache::Band> take(int index) {
        std::unique_lock guard(lock_);
        written_ = index;
        changed_.notify_all();
        changed_.wait(guard, [&] { return ready_ > index; });
        return std::move(done_[std::size_t(index)]);
    }

  private:
    static constexpr int kAhead = 16;
    void run() {
        BandDeflater deflater;
        std::vector<std::uint8_t> filtered;
        for (int index = 1; index < bands_; index += 2) {
            {
                std::unique_lock guard(lock_);
                changed_.wait(guard, [&] { return stop_ || index < written_ + kAhead; });
                if (stop_) return;
            }
            auto band =
                deflater.ready() ? MakeBand(image_, index, deflater, filtered, nullptr) : nullptr;
            {
                const std::lock_guard guard(lock_);
                done_[std::size_t(index)] = std::move(band);
                ready_ = index + 1;
            }
            changed_.notify_all();
        }
    }
    const Image& image_;
    const int bands_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<const PngBandCache::Band>> done_;
    int written_ = 0;  // the band the writer is at
    int ready_ = 0;    // every band the helper takes below this is done
    bool stop_ = false;
    std::thread thread_;
};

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
    if (versions.size() < versions_) {
        versions.push_back({std::move(band), ++tick_});
        return;
    }
    Version& oldest =
        *std::min_element(versions.begin(), versions.end(),
                          [](const Version& a, const Version& b) { return a.used < b.used; });
    oldest = {std::move(band), ++tick_};
}

Failure WritePng(std::FILE* file, const Image& image, WorkProgress* progress, PngBandCache* cache,
                 int threads) {
    if (image.empty()) return ErrorCode::kEmpty;
    BandDeflater deflater;
    if (!deflater.ready()) return ErrorCode::kTooMuchMemory;
    const auto write = [&](const std::vector<std::uint8_t>& bytes) -> Failure {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return Failure(ErrorCode::kSystem, errno ? errno : EIO);
        return {};
    };

    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> head(kSignature, kSignature + sizeof kSignature);
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, std::uint32_t(image.width));
    Put32(ihdr, std::uint32_t(image.height));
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
    if (Failure f = write(head); f.failed()) return f;

    const int bands = (image.height + kPngBandRows - 1) / kPngBandRows;
    // Without a cache (one picture, not a batch whose placards each have a thread), a second
    // thread compresses every other band.
    BandHelper helper(image, bands, cache || threads < 2 || bands < 8 ? 0 : 2);
    std::uint32_t adler = std::uint32_t(adler32(0, nullptr, 0));
    std::vector<std::uint8_t> filtered;
    for (int index = 0; index < bands; ++index) {
        if (progress) {
            if (progress->cancelled()) return ErrorCode::kCancelled;
            progress->report(std::int64_t(index) * kPngBandRows, image.height);
        }
        std::shared_ptr<const PngBandCache::Band> band =
            helper.takes(index) ? helper.take(index)
                                : MakeBand(image, index, deflater, filtered, cache);
        if (!band) return ErrorCode::kTooMuchMemory;
        if (Failure f = write(band->chunk); f.failed()) return f;
        adler = std::uint32_t(adler32_combine(adler, band->adler, z_off_t(band->filtered_size)));
    }

    std::vector<std::uint8_t> tail = deflater.finalBlock();
    if (tail.empty()) return ErrorCode::kTooMuchMemory;
    Put32(tail, adler);
    std::vector<std::uint8_t> end = Chunk("IDAT", tail);
    const std::vector<std::uint8_t> iend = Chunk("IEND", nullptr, 0);
    end.insert(end.end(), iend.begin(), iend.end());
    if (Failure f = write(end); f.failed()) return f;
    if (progress) progress->report(image.height, image.height);
    return {};
}

}  // namespace marevisk
