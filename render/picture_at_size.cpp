#include "render/picture_at_size.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "codecs/picture_decoder.h"
#include "codecs/picture_sink.h"
#include "core/memory/memory_budget.h"
#include "core/pixels/area_scaler.h"

namespace marevisk {
namespace {

// Learns the size and stops the decoder before it decodes anything.
class SizeProbe : public PictureSink {
  public:
    bool declare(int w, int h, Orientation o) override {
        width = o.transposed() ? h : w;
        height = o.transposed() ? w : h;
        return false;
    }
    void wantedSize(int& w, int& h) const override { w = h = 1; }
    void begin(int, int) override {}
    void row(int, const Argb*) override {}
    int width = 0, height = 0;
};

Argb Over(Argb p, Argb bg) {
    const int a = AlphaOf(p);
    if (a == 255) return p;
    const auto mix = [a](int c, int b) { return (c * a + b * (255 - a) + 127) / 255; };
    return MakeArgb(mix(RedOf(p), RedOf(bg)), mix(GreenOf(p), GreenOf(bg)),
                    mix(BlueOf(p), BlueOf(bg)));
}

// Rows at the picture's own size go straight into the output; any other size goes through the
// area scaler (reduction) and is then taken pixel by pixel (enlargement).
class PlaceSink : public PictureSink {
  public:
    PlaceSink(Image& out, const Rect& target, Argb background, WorkProgress* progress)
        : out_(out), target_(target), background_(background), progress_(progress) {}

    bool declare(int w, int h, Orientation o) override {
        ErrorCode error = ErrorCode::kNone;
        if (!SizeAllowed(w, h, error)) return false;
        orientation_ = o;
        declared_w_ = w, declared_h_ = h;
        upright_w_ = o.transposed() ? h : w;
        upright_h_ = o.transposed() ? w : h;
        return true;
    }
    void wantedSize(int& w, int& h) const override {
        // Never below the target: decoders may reduce down to it, not past it.
        const int tw = std::min(target_.width, upright_w_),
                  th = std::min(target_.height, upright_h_);
        w = orientation_.transposed() ? th : tw;
        h = orientation_.transposed() ? tw : th;
    }
    void begin(int w, int h) override {
        w_ = w, h_ = h;
        const int uw = orientation_.transposed() ? h : w, uh = orientation_.transposed() ? w : h;
        direct_ = uw == target_.width && uh == target_.height;
        if (!direct_)
            scaler_.emplace(w, h, orientation_, std::min(target_.width, uw),
                            std::min(target_.height, uh));
    }
    bool stopped() const override { return progress_ && progress_->cancelled(); }
    void row(int y, const Argb* px) override {
        if (progress_ && progress_->cancelled()) return;
        ++rows_;
        if (progress_ && (rows_ & 63) == 0) progress_->report(rows_, h_);
        if (!direct_) return scaler_->addRow(y, px);
        if (orientation_.code < 2 || orientation_.code > 8) {
            // As stored: the row lands on one output row.
            const int oy = target_.y + y;
            if (oy < 0 || oy >= out_.height) return;
            PlaceRow(out_.row(oy), out_.width, target_.x, px, w_, background_);
            return;
        }
        for (int x = 0; x < w_; ++x) {
            int u = 0, v = 0;
            orientation_.map(x, y, w_, h_, u, v);
            const int ox = target_.x + u, oy = target_.y + v;
            if (out_.contains(ox, oy)) out_.row(oy)[ox] = Over(px[x], background_);
        }
    }
    bool anyRows() const { return rows_ > 0; }
    void finish() {
        if (direct_) return;
        const Image reduced = scaler_->finish(background_);
        const Rect clip = target_.intersected(out_.rect());
        for (int ty = clip.y; ty < clip.bottom(); ++ty) {
            const int sy = int((ty - target_.y + 0.5) * reduced.height / target_.height);
            Argb* row = out_.row(ty);
            for (int tx = clip.x; tx < clip.right(); ++tx)
                row[tx] =
                    reduced.at(int((tx - target_.x + 0.5) * reduced.width / target_.width), sy);
        }
    }

  private:
    Image& out_;
    Rect target_;
    Argb background_;
    WorkProgress* progress_;
    Orientation orientation_;
    int declared_w_ = 0, declared_h_ = 0, upright_w_ = 0, upright_h_ = 0, w_ = 0, h_ = 0;
    bool direct_ = false;
    long long rows_ = 0;
    std::optional<AreaScaler> scaler_;
};

}  // namespace

void PlaceRow(Argb* out_row, int out_width, int x, const Argb* px, int width, Argb background) {
    const int from = std::max(0, -x), to = std::min(width, out_width - x);
    if (from >= to) return;
    Argb* dst = out_row + x;
    // Photos are opaque: one pass to see that the row is, then one copy.
    std::uint32_t alpha = 0xff000000u;
    for (int i = from; i < to; ++i) alpha &= px[i].value;
    if (alpha == 0xff000000u) {
        if (dst != px) std::memcpy(dst + from, px + from, std::size_t(to - from) * sizeof(Argb));
        return;
    }
    for (int i = from; i < to; ++i)
        dst[i] = px[i].value >= 0xff000000u ? px[i] : Over(px[i], background);
}

Failure PictureSize(Bytes data, int& width, int& height) {
    SizeProbe probe;
    ErrorCode error = ErrorCode::kNone;
    // The probe stops the decode once it has the size: then the decode's result says nothing.
    static_cast<void>(DecodePicture(data, probe, error));
    width = probe.width, height = probe.height;
    if (width > 0 && height > 0) return {};
    width = height = 0;
    return WithRefusedMemory(error == ErrorCode::kNone ? ErrorCode::kDamaged : error);
}

Failure DecodeInto(Bytes data, Image& out, const Rect& target, Argb background,
                   WorkProgress* progress) {
    if (target.empty()) return {};
    PlaceSink sink(out, target, background, progress);
    ErrorCode error = ErrorCode::kNone;
    const bool decoded = DecodePicture(data, sink, error);
    if (progress && progress->cancelled()) return ErrorCode::kCancelled;
    if (!decoded || !sink.anyRows())
        return error == ErrorCode::kNone ? ErrorCode::kDamaged : WithRefusedMemory(error);
    sink.finish();
    return {};
}

}  // namespace marevisk
