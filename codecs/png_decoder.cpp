#include "codecs/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "core/memory/memory_budget.h"

namespace marevisk {
namespace {

// Work the decoder shares with the code that outlives a longjmp.
struct Job {
    Bytes data;
    std::size_t at = 0;
    bool ran_out = false;  // the data ended where libpng wanted more
    int width = 0, height = 0;
    int rows_ready = 0;  // rows delivered (plain) or filled by the first pass (interlaced)
    bool interlaced = false;
    std::vector<Argb>* line = nullptr;    // one row, plain pictures
    std::vector<Argb>* buffer = nullptr;  // the whole picture, interlaced ones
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

// Runs libpng; every error comes back here through longjmp. Nothing with a destructor lives in
// this frame.
bool Run(Job& job, png_structp png, png_infop info, PictureSink& sink, ErrorCode& error) {
    if (setjmp(png_jmpbuf(png))) {
        if (job.interlaced) DeliverBuffer(job, sink);
        if (job.rows_ready > 0) return true;  // a picture cut short shows what decoded
        error = job.ran_out ? ErrorCode::kCutOff : ErrorCode::kDamaged;
        return false;
    }
    png_set_read_fn(png, &job, ReadData);
    // Our own side limit is checked below; libpng's default (a million) must not refuse first.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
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
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4)
        return error = ErrorCode::kUnsupported, false;

    job.width = int(w), job.height = int(h);
    job.interlaced = passes > 1;
    // The sink has the size before the budget is asked: a size can be read whatever decoding costs.
    if (!sink.declare(job.width, job.height, Orientation{}))
        return error = ErrorCode::kTooLarge, false;
    if (job.interlaced &&
        !FitsMemoryBudget(std::uint64_t(w) * h * 4, std::uint64_t(kPngMemoryLimit)))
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
    auto job = std::make_unique<Job>();
    job->data = data;
    job->line = &line;
    job->buffer = &buffer;
    return Run(*job, rs.png, rs.info, sink, error);
}

}  // namespace marevisk
