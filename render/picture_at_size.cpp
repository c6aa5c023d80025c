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
    PlaceSink(Image& out, const Rect& target, Argb background, WorkProgress* progress,
              ArrivingPicture* arriving)
        : out_(out),
          target_(target),
          background_(background),
          progress_(progress),
          arriving_(arriving) {}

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
    // A row that lands whole on one output row, next in order, is decoded straight there.
    Argb* rowTarget(int y) override {
        if (!direct_ || !asStored() || y != in_order_) return nullptr;
        const int oy = target_.y + y;
        if (oy < 0 || oy >= out_.height || target_.x < 0 || target_.x + w_ > out_.width)
            return nullptr;
        lent_ = y;
        return out_.row(oy) + target_.x;
    }
    void row(int y, const Argb* px) override {
        if (progress_ && progress_->cancelled()) return;
        ++rows_;
        if (progress_ && (rows_ & 63) == 0) progress_->report(rows_, h_);
        if (!direct_) return scaler_->addRow(y, px);
        if (asStored()) {
            // As stored: the row lands on one output row.
            const int oy = target_.y + y;
            if (oy >= 0 && oy < out_.height)
                PlaceRow(out_.row(oy), out_.width, target_.x, px, w_, background_);
            if (y == in_order_) {
                ++in_order_;
                if (arriving_) arriving_->arrived(std::clamp(oy + 1, 0, out_.height));
            } else {
                in_order_ = -1;  // out of order: nothing is final before the end
            }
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
    // A row lent to the decoder that it never finished holds whatever it left there: it shows
    // what shows where the picture has no rows.
    void clearUnfinished() {
        if (lent_ >= 0 && lent_ == in_order_)
            std::fill_n(out_.row(target_.y + lent_) + target_.x, w_, background_);
    }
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
    bool asStored() const { return orientation_.code < 2 || orientation_.code > 8; }

    Image& out_;
    Rect target_;
    Argb background_;
    WorkProgress* progress_;
    ArrivingPicture* arriving_;
    int in_order_ = 0;  // the rows before this came in order; -1 once one did not
    int lent_ = -1;     // the last row rowTarget lent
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
                   WorkProgress* progress, ArrivingPicture* arriving) {
    if (target.empty()) return {};
    PlaceSink sink(out, target, background, progress, arriving);
    ErrorCode error = ErrorCode::kNone;
    const bool decoded = DecodePicture(data, sink, error);
    sink.clearUnfinished();
    if (progress && progress->cancelled()) return ErrorCode::kCancelled;
    if (!decoded || !sink.anyRows())
        return error == ErrorCode::kNone ? ErrorCode::kDamaged : WithRefusedMemory(error);
    sink.finish();
    return {};
}

}  // namespace marevisk
