#include "codecs/jpeg_decoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <memory>
#include <vector>

#include "codecs/exif_orientation.h"
#include "core/memory/memory_budget.h"

namespace marevisk {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool too_many_scans;
    bool ran_out;  // the data ended early; libjpeg went on with an invented end of picture
    bool lost;     // coded data was missing or would not decode; libjpeg filled in for it
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
// Warnings are not shown; those that say the data ended or pixels were lost are remembered.
// The end of the data alone loses nothing: a picture that lacks only its end marker has every
// row, and libjpeg warns of lost pixels only when it needs coded bits that are not there.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
            err->ran_out = true;
            break;
        case JWRN_HIT_MARKER:  // the coded data stopped before the pixels it was to make
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION:
            err->lost = true;
            break;
        default:
            break;
    }
}

void OnOutput(j_common_ptr) {}

// Work the decoder shares with the code that outlives a longjmp.
struct Job {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    std::vector<JSAMPLE>* raw;  // one output row as libjpeg writes it
    std::vector<Argb>* line;    // the same row as pixels
    PictureSink* sink;
    long rows_done;
    bool declared;
    bool reading_scans;  // inside jpeg_start_decompress, before any row
    bool cancelled;
};

// libjpeg calls this before each row it reads, and while jpeg_start_decompress takes in a
// progressive picture's scans, before each call of its consume_input: between coefficient rows,
// the only place a stop can be seen before the whole picture has been read.
void OnProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kJpegMaxScans) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->too_many_scans = true;
        OnError(cinfo);
    }
    auto* job = static_cast<Job*>(cinfo->client_data);
    if (job->reading_scans && job->sink->stopped()) {
        job->cancelled = true;
        OnError(cinfo);
    }
}

// Why libjpeg stopped, for a picture of which no row was decoded.
ErrorCode Reason(const Job& job);

int OrientationOf(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        const int o =
            ExifOrientation(Bytes(reinterpret_cast<const char*>(m->data), m->data_length));
        if (o != 1) return o;
    }
    return 1;
}

// Runs libjpeg; every exit from libjpeg's side comes back here through longjmp. Nothing with a
// destructor lives in this frame.
bool Run(Job& job, Bytes data, PictureSink& sink, ErrorCode& error) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    if (setjmp(job.err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (job.cancelled) return error = ErrorCode::kCancelled, false;
        error = Reason(job);       // refused, or the rows after the last one read are missing
        return job.rows_done > 0;  // a picture cut short shows what decoded
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = long(std::min<std::uint64_t>(MemoryBudget(), LONG_MAX));
    cinfo.progress = &job.progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&cinfo, TRUE);

    if (!SizeAllowed(cinfo.image_width, cinfo.image_height, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The header ends at the first scan's header: with no byte after it, libjpeg would invent a
    // grey picture out of nothing.
    if (job.err.ran_out || cinfo.src->bytes_in_buffer == 0) {
        error = ErrorCode::kCutOff;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    const Orientation orientation{OrientationOf(&cinfo)};
    if (!sink.declare(int(cinfo.image_width), int(cinfo.image_height), orientation)) {
        error = ErrorCode::kTooLarge;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    job.declared = true;
    // A progressive picture keeps all its coefficients, 128 bytes for each 8 x 8 block of every
    // component; refuse what would pass the memory budget before libjpeg takes any of
    // it. Asked once the sink has the size, so that the size of a picture too large to decode
    // can still be read.
    if (cinfo.progressive_mode) {
        unsigned long long bytes = 0;
        for (int i = 0; i < cinfo.num_components; ++i)
            bytes += (unsigned long long)cinfo.comp_info[i].width_in_blocks *
                     cinfo.comp_info[i].height_in_blocks * 128u;
        if (!FitsMemoryBudget(bytes)) {
            error = ErrorCode::kTooMuchMemory;
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        // Every block costs at least a bit of data: a few bytes claiming millions of blocks are
        // a forged header, not a picture worth that memory.
        if ((unsigned long long)data.size() * 8 < bytes / 128) {
            error = ErrorCode::kDamaged;
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    int want_w = int(cinfo.image_width), want_h = int(cinfo.image_height);
    sink.wantedSize(want_w, want_h);
    // The smallest k/8 whose output is still at least the wanted size; full size when that k
    // would not make the picture any smaller (scaling at 7/8 a picture of 6 x 5 keeps its size
    // but blends its pixels).
    const auto scaled = [&](unsigned side, unsigned k) { return (side * k + 7) / 8; };
    unsigned k = 1;
    while (k < 8 && (scaled(cinfo.image_width, k) < unsigned(want_w) ||
                     scaled(cinfo.image_height, k) < unsigned(want_h)))
        ++k;
    if (scaled(cinfo.image_width, k) == cinfo.image_width &&
        scaled(cinfo.image_height, k) == cinfo.image_height)
        k = 8;
    cinfo.scale_num = k;
    cinfo.scale_denom = 8;
    job.reading_scans = true;
    jpeg_start_decompress(&cinfo);
    job.reading_scans = false;
    const int w = int(cinfo.output_width), h = int(cinfo.output_height);
    sink.begin(w, h);
    if (cmyk) job.raw->resize(std::size_t(w) * 4);
    job.line->resize(std::size_t(w));
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        // B, G, R, A bytes are the pixels 0xAARRGGBB: they go straight where the sink wants them.
        Argb* out = cmyk ? nullptr : sink.rowTarget(y);
        if (!out) out = job.line->data();
        JSAMPROW row = cmyk ? job.raw->data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (cmyk) {
            const JSAMPLE* s = job.raw->data();
            for (int x = 0; x < w; ++x, s += 4) {
                int c = s[0], m = s[1], ye = s[2], kk = s[3];
                if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, kk = 255 - kk;
                out[x] = MakeArgb(c * kk / 255, m * kk / 255, ye * kk / 255);
            }
        }
        sink.row(y, out);
        ++job.rows_done;
        if (sink.stopped()) {
            jpeg_abort_decompress(&cinfo);
            jpeg_destroy_decompress(&cinfo);
            return error = ErrorCode::kCancelled, false;
        }
    }
    // Rows libjpeg made up for lost data count as missing; what follows the last row (the end
    // marker) does not matter.
    const bool lost = job.err.lost || job.rows_done < long(cinfo.output_height);
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (lost) error = job.err.ran_out ? ErrorCode::kCutOff : ErrorCode::kDamaged;
    return job.rows_done > 0;
}

ErrorCode Reason(const Job& job) {
    switch (job.err.base.msg_code) {
        case JERR_BAD_PRECISION:    // 12- and 16-bit samples
        case JERR_SOF_UNSUPPORTED:  // lossless and hierarchical JPEG
        case JERR_NOT_COMPILED:     // arithmetic coding in a build without it
        case JERR_ARITH_NOTIMPL:
        case JERR_CONVERSION_NOTIMPL:  // colour spaces without a conversion to RGB
            return ErrorCode::kUnsupported;
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:  // past the memory cap, with no temporary files to spill to
            return ErrorCode::kTooMuchMemory;
        default:
            break;
    }
    if (job.err.too_many_scans) return ErrorCode::kDamaged;
    if (job.err.ran_out) return ErrorCode::kCutOff;
    return job.declared ? ErrorCode::kDamaged : ErrorCode::kNotAPicture;
}

}  // namespace

bool DecodeJpeg(Bytes data, PictureSink& sink, ErrorCode& error) {
    std::vector<JSAMPLE> raw;
    std::vector<Argb> line;
    auto job = std::make_unique<Job>();  // value-initialised: every field zero
    job->raw = &raw;
    job->line = &line;
    job->cinfo.err = jpeg_std_error(&job->err.base);
    job->err.base.error_exit = OnError;
    job->err.base.emit_message = OnMessage;
    job->err.base.output_message = OnOutput;
    job->progress.progress_monitor = OnProgress;
    job->cinfo.client_data = job.get();
    job->sink = &sink;
    return Run(*job, data, sink, error);
}

}  // namespace marevisk
