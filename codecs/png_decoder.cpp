#include "codecs/png_decoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/exif_orientation.h"
#include "core/memory/memory_budget.h"

namespace marevisk {
namespace {

// How much pixel data libpng reads at once.
constexpr std::size_t kDataPiece = 512;

// The largest eXIf chunk read for its orientation; Exif blocks of cameras stay under 64 KiB.
constexpr std::uint32_t kMostExifBytes = 1u << 20;

// The orientation in the eXIf chunk before the first IDAT, read here from the chunk list rather
// than through libpng, which is told to keep no ancillary chunk. A chunk with a bad checksum
// or cut short counts as absent.
Orientation ExifOf(Bytes data) {
    for (std::size_t at = 8; HasBytes(data, at, 8);) {
        const std::uint32_t length = U32BE(data, at);
        const Bytes type = data.substr(at + 4, 4);
        if (type == "IDAT" || type == "IEND") break;
        if (type == "eXIf" && length <= kMostExifBytes && HasBytes(data, at + 4, length + 8u)) {
            const auto* p = reinterpret_cast<const Bytef*>(data.data() + at + 4);
            if (crc32(crc32(0, nullptr, 0), p, length + 4u) != U32BE(data, at + 8 + length)) break;
            return Orientation{ExifChunkOrientation(data.substr(at + 8, length))};
        }
        at += std::size_t(length) + 12;
    }
    return Orientation{};
}

// An interlaced picture gathered at the size it is shown at: each pass's pixels are summed into
// the shown pixel they fall in (alpha-weighted), so that no buffer of the stored size is needed.
struct ShownSums {
    int width = 0, height = 0;           // shown size
    std::vector<int> column_of, row_of;  // stored column / row -> shown one
    std::vector<float> sums;             // per shown pixel: b*a, g*a, r*a, a, count
    void add(int x, int y, Argb p) {
        float* s = sums.data() + (std::size_t(row_of[std::size_t(y)]) * std::size_t(width) +
                                  std::size_t(column_of[std::size_t(x)])) *
                                     5;
        const float a = float(AlphaOf(p));
        s[0] += float(BlueOf(p)) * a, s[1] += float(GreenOf(p)) * a, s[2] += float(RedOf(p)) * a;
        s[3] += a, s[4] += 1.f;
    }
    // Shown row `y`; a pixel no sample reached takes the one to its left, or above (`above`,
    // the row before, may be null).
    void row(int y, Argb* out, const Argb* above) const {
        const float* s = sums.data() + std::size_t(y) * std::size_t(width) * 5;
        for (int x = 0; x < width; ++x, s += 5) {
            if (s[4] == 0.f) {
                out[x] = x > 0 ? out[x - 1] : above ? above[0] : Argb(0u);
                continue;
            }
            const auto c = [&](float v) { return int(std::min(255.f, v / s[3] + 0.5f)); };
            const int a = int(s[3] / s[4] + 0.5f);
            out[x] = s[3] > 0.f ? MakeArgb(c(s[2]), c(s[1]), c(s[0]), a) : Argb(0u);
        }
    }
};

// Work the decoder shares with the code that outlives a longjmp.
struct Job {
    Bytes data;
    std::size_t at = 0;
    bool ran_out = false;  // the data ended where libpng wanted more
    int width = 0, height = 0;
    int rows_ready = 0;  // rows delivered (plain), filled by the first pass (interlaced)
    bool interlaced = false;
    bool gathering = false;               // interlaced, gathered at the shown size
    std::vector<Argb>* line = nullptr;    // one row
    std::vector<Argb>* buffer = nullptr;  // the whole picture, interlaced ones at stored size
    ShownSums* shown = nullptr;           // interlaced ones gathered at the shown size
};

void ReadData(png_structp png, png_bytep out, std::size_t n) {
    Job& job = *static_cast<Job*>(png_get_io_ptr(png));
    if (n > job.data.size() - job.at) {
        job.ran_out = true;
        png_error(png, "cut off");
    }
    std::memcpy(out, job.data.data() + job.at, n);
    job.at += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}  // ancillary faults are passed over

// The rows an interlaced picture has so far: after the first pass every row holds at least the
// pass's pixels widened over their 8 x 8 blocks.
void DeliverBuffer(Job& job, PictureSink& sink) {
    for (int y = 0; y < job.rows_ready; ++y)
        sink.row(y, job.buffer->data() + std::size_t(y) * std::size_t(job.width));
}

// The shown rows whose first stored row the first pass has reached.
void DeliverShown(Job& job, PictureSink& sink) {
    const ShownSums& shown = *job.shown;
    job.line->assign(std::size_t(shown.width) * 2, 0u);
    Argb* rows[2] = {job.line->data(), job.line->data() + shown.width};
    for (int y = 0; y < shown.height; ++y) {
        const long long first = ((long long)y * job.height + shown.height - 1) / shown.height;
        if (first >= job.rows_ready) break;
        shown.row(y, rows[y & 1], y > 0 ? rows[(y - 1) & 1] : nullptr);
        sink.row(y, rows[y & 1]);
    }
}

void Deliver(Job& job, PictureSink& sink) {
    if (job.gathering)
        DeliverShown(job, sink);
    else if (job.interlaced)
        DeliverBuffer(job, sink);
}

// Runs libpng; every error comes back here through longjmp. Nothing with a destructor lives in
// this frame.
bool Run(Job& job, png_structp png, png_infop info, PictureSink& sink, ErrorCode& error) {
    if (setjmp(png_jmpbuf(png))) {
        Deliver(job, sink);
        error = job.ran_out ? ErrorCode::kCutOff : ErrorCode::kDamaged;
        return job.rows_ready > 0;  // a picture cut short shows what decoded, its rows missing
    }
    png_set_read_fn(png, &job, ReadData);
    // Our own side limit is checked below; libpng's default (a million) must not refuse first.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // No ancillary chunk is kept: libpng skips them as it reads, whatever length they declare,
    // without taking memory for them or checking more than their checksums (a bad one is
    // passed over). The orientation is read from the chunk list directly.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // Pixel data is read a small piece at a time (libpng's default is 8 KiB): a file cut short
    // then still gives every row its data holds.
    png_set_compression_buffer_size(png, kDataPiece);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (!SizeAllowed(w, h, error)) return false;

    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);                             // B, G, R, A bytes: 0xAARRGGBB in memory
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // opaque where the picture has no alpha
    job.width = int(w), job.height = int(h);
    job.interlaced = interlace != PNG_INTERLACE_NONE;
    // The sink has the size before the budget is asked: a size can be read whatever decoding costs.
    if (!sink.declare(job.width, job.height, ExifOf(job.data)))
        return error = ErrorCode::kTooLarge, false;
    int shown_w = job.width, shown_h = job.height;
    sink.wantedSize(shown_w, shown_h);
    shown_w = std::clamp(shown_w, 1, job.width), shown_h = std::clamp(shown_h, 1, job.height);
    const std::uint64_t stored_bytes = std::uint64_t(w) * h * 4;
    const std::uint64_t shown_bytes = std::uint64_t(shown_w) * std::uint64_t(shown_h) * 20;
    // An interlaced picture shown smaller than it is stored is gathered at the shown size when
    // that takes less memory than the stored picture.
    const bool gather = job.interlaced && shown_bytes < stored_bytes;
    if (job.interlaced && !gather) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4)
        return error = ErrorCode::kUnsupported, false;

    if (gather) {
        if (!FitsMemoryBudget(shown_bytes)) return error = ErrorCode::kTooMuchMemory, false;
        job.gathering = true;
        ShownSums& shown = *job.shown;
        shown.width = shown_w, shown.height = shown_h;
        shown.column_of.resize(w), shown.row_of.resize(h);
        for (int x = 0; x < job.width; ++x)
            shown.column_of[std::size_t(x)] = int((long long)x * shown_w / job.width);
        for (int y = 0; y < job.height; ++y)
            shown.row_of[std::size_t(y)] = int((long long)y * shown_h / job.height);
        shown.sums.assign(std::size_t(shown_w) * std::size_t(shown_h) * 5, 0.f);
        job.line->resize(w);
        sink.begin(shown_w, shown_h);
        // Without libpng's interlace handling each pass comes as a small picture of its own.
        for (int pass = 0; pass < 7; ++pass) {
            const int cols = int(PNG_PASS_COLS(w, pass)), rows = int(PNG_PASS_ROWS(h, pass));
            if (cols == 0 || rows == 0) continue;
            for (int r = 0; r < rows; ++r) {
                png_read_row(png, reinterpret_cast<png_bytep>(job.line->data()), nullptr);
                const int y = int(PNG_ROW_FROM_PASS_ROW(r, pass));
                for (int c = 0; c < cols; ++c)
                    shown.add(int(PNG_COL_FROM_PASS_COL(c, pass)), y, (*job.line)[std::size_t(c)]);
                if (pass == 0) job.rows_ready = std::min(job.height, y + 8);
                if (sink.stopped()) return error = ErrorCode::kCancelled, false;
            }
        }
        job.rows_ready = job.height;
        DeliverShown(job, sink);
        return true;
    }
    if (job.interlaced && !FitsMemoryBudget(stored_bytes))
        return error = ErrorCode::kTooMuchMemory, false;
    sink.begin(job.width, job.height);

    if (!job.interlaced) {
        job.line->resize(w);
        for (int y = 0; y < job.height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(job.line->data()), nullptr);
            sink.row(y, job.line->data());
            ++job.rows_ready;
            if (sink.stopped()) return error = ErrorCode::kCancelled, false;
        }
        return true;
    }
    // Adam7: each pass adds pixels to rows all over the picture, so they gather in one buffer.
    // The first pass is read as libpng's "display" rows, which widen each pixel over the 8 x 8
    // block it stands for, so that a picture cut short later still covers every row; the other
    // passes write only their own pixels, over the blocks.
    job.buffer->assign(std::size_t(w) * std::size_t(h), 0u);
    const int passes = 7;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < job.height; ++y) {
            auto* row =
                reinterpret_cast<png_bytep>(job.buffer->data() + std::size_t(y) * std::size_t(w));
            png_read_row(png, pass == 0 ? nullptr : row, pass == 0 ? row : nullptr);
            if (pass == 0) job.rows_ready = y + 1;
            if (sink.stopped()) return error = ErrorCode::kCancelled, false;
        }
    DeliverBuffer(job, sink);
    return true;
}

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

bool DecodePng(Bytes data, PictureSink& sink, ErrorCode& error) {
    // The header's size is judged before libpng takes any memory for it.
    if (HasBytes(data, 12, 12) && data.substr(12, 4) == "IHDR" &&
        (U32BE(data, 16) > std::uint32_t(kMaxPictureSide) ||
         U32BE(data, 20) > std::uint32_t(kMaxPictureSide)))
        return error = ErrorCode::kTooLarge, false;
    ReadStruct rs;
    rs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!rs.png) return error = ErrorCode::kTooMuchMemory, false;
    rs.info = png_create_info_struct(rs.png);
    if (!rs.info) return error = ErrorCode::kTooMuchMemory, false;
    std::vector<Argb> line, buffer;
    ShownSums shown;
    auto job = std::make_unique<Job>();
    job->data = data;
    job->line = &line;
    job->buffer = &buffer;
    job->shown = &shown;
    return Run(*job, rs.png, rs.info, sink, error);
}

}  // namespace marevisk
