#include "render/band_render.h"

#include <algorithm>

#include "codecs/picture_decoder.h"
#include "codecs/picture_format.h"
#include "codecs/picture_sink.h"
#include "render/picture_at_size.h"

namespace marevisk {
namespace {

// Learns the stored size and orientation and stops the decoder before it decodes anything.
class LayoutProbe : public PictureSink {
  public:
    bool declare(int w, int h, Orientation o) override {
        width = w, height = h, orientation = o;
        return false;
    }
    void wantedSize(int& w, int& h) const override { w = h = 1; }
    void begin(int, int) override {}
    void row(int, const Argb*) override {}
    int width = 0, height = 0;
    Orientation orientation;
};

bool AsStored(Orientation o) {
    return o.code < 2 || o.code > 8;
}

// The end row of the band that starts at `top`.
int BandEnd(int top, int height, const BandCuts& cuts) {
    const int most = std::max({cuts.most, cuts.rows, 1});
    int end = std::min(height, top + std::max(cuts.rows, 1));
    for (const auto& [first, last] : cuts.whole) {
        if (last - first > most || first >= end || last <= end) continue;
        // The cut falls inside the range: end before it, or take it all in.
        end = first > top ? first : std::min({height, last, top + most});
    }
    return end;
}

// Fills bands of the output one after another, replays the record onto each and hands it on.
class Bands {
  public:
    Bands(const RenderView& view, const CanvasBackground& background,
          std::span<const RecordEntry> entries, const BandCuts& cuts, const BandTaker& take,
          WorkProgress* progress)
        : view_(view),
          colour_(background.colour),
          replay_(view, entries, background),
          cuts_(cuts),
          take_(take),
          progress_(progress) {
        start();
    }
    bool stopped() const { return failure_.failed(); }
    const Failure& failure() const { return failure_; }
    // Output row `y` of the band being filled, once all rows above it are final; the rows above
    // it in the band that no picture row reached get the background colour. Null when `y` is
    // outside the output or the work has stopped.
    Argb* rowAt(int y) {
        while (!stopped() && top_ < view_.height && y >= top_ + band_.height) give();
        if (stopped() || y < top_ || y >= view_.height) return nullptr;
        fillTo(y - top_);
        return band_.row(y - top_);
    }
    // The same, for a picture row to be laid on, which counts it as done: its pixels are the
    // background colour unless `whole` (the picture row covers it all).
    Argb* rowFor(int y, bool whole) {
        Argb* row = rowAt(y);
        if (!row) return nullptr;
        if (!whole) std::fill_n(row, band_.width, colour_);
        ready_ = y - top_ + 1;
        return row;
    }
    void finish() {
        while (!stopped() && top_ < view_.height) give();
    }

  private:
    void start() {
        if (top_ >= view_.height) return;
        const int rows = BandEnd(top_, view_.height, cuts_) - top_;
        const std::size_t size = std::size_t(view_.width) * std::size_t(rows);
        // A buffer given back after a tall band is not kept for short ones.
        if (band_.pixels.capacity() > 2 * size) band_.pixels = {};
        band_.width = view_.width, band_.height = rows;
        band_.pixels.resize(size);
        ready_ = 0;
    }
    // Rows no picture row was laid on get the background colour.
    void fillTo(int end) {
        if (ready_ < end) std::fill(band_.row(ready_), band_.row(end), colour_);
        ready_ = std::max(ready_, end);
    }
    void give() {
        if (progress_ && progress_->cancelled()) {
            failure_ = ErrorCode::kCancelled;
            return;
        }
        fillTo(band_.height);
        replay_.replayBand(band_, top_);
        const int rows = band_.height;
        failure_ = take_(band_, top_);
        if (stopped()) return;
        top_ += rows;
        if (progress_) progress_->report(top_, view_.height);
        start();
    }

    const RenderView& view_;
    Argb colour_;
    ScaledReplay replay_;
    const BandCuts& cuts_;
    const BandTaker& take_;
    WorkProgress* progress_;
    Image band_;
    int top_ = 0;
    int ready_ = 0;  // rows of the band that hold their background
    Failure failure_;
};

// Lays the decoded rows, top first, onto the bands.
class BandSink : public PictureSink {
  public:
    BandSink(Bands& bands, int out_width, const Rect& target, Argb background)
        : bands_(bands), out_width_(out_width), target_(target), background_(background) {}
    bool declare(int w, int h, Orientation o) override {
        ErrorCode error = ErrorCode::kNone;
        straight_ = AsStored(o) && w == target_.width && h == target_.height;
        return SizeAllowed(w, h, error);
    }
    void wantedSize(int& w, int& h) const override { w = target_.width, h = target_.height; }
    void begin(int w, int h) override {
        straight_ = straight_ && w == target_.width && h == target_.height;
    }
    // A picture row that fills output rows exactly is decoded straight into its band.
    Argb* rowTarget(int y) override {
        if (!straight_ || y != next_ || target_.x != 0 || target_.width != out_width_)
            return nullptr;
        return bands_.rowAt(target_.y + y);
    }
    void row(int y, const Argb* px) override {
        // Rows come top first at the target's size (RendersInBands); anything else would be
        // placed wrongly, so it stops the work instead.
        if (!straight_ || y != next_) {
            unplaceable_ = true;
            return;
        }
        ++next_;
        const bool whole = target_.x <= 0 && target_.right() >= out_width_;
        if (Argb* out = bands_.rowFor(target_.y + y, whole))
            PlaceRow(out, out_width_, target_.x, px, target_.width, background_);
    }
    bool anyRows() const { return next_ > 0; }
    bool unplaceable() const { return unplaceable_; }

  private:
    Bands& bands_;
    int out_width_;
    Rect target_;
    Argb background_;
    bool straight_ = false, unplaceable_ = false;
    int next_ = 0;
};

}  // namespace

bool RendersInBands(const RenderView& view, const CanvasBackground& background) {
    if (view.unit() || view.width <= 0 || view.height <= 0) return false;
    if (background.place.empty()) return true;
    if (RecognisePicture(background.source) != PictureFormat::Jpeg) return false;
    LayoutProbe probe;
    ErrorCode error = ErrorCode::kNone;
    DecodePicture(background.source, probe, error);
    const Rect target = view.map(background.place);
    return AsStored(probe.orientation) && probe.width == target.width &&
           probe.height == target.height;
}

Failure RenderBands(const RenderView& view, const CanvasBackground& background,
                    std::span<const RecordEntry> entries, const BandCuts& cuts,
                    const BandTaker& take, WorkProgress* progress) {
    if (view.width <= 0 || view.height <= 0) return {};
    Bands bands(view, background, entries, cuts, take, progress);
    if (!background.place.empty()) {
        const Rect target = view.map(background.place);
        BandSink sink(bands, view.width, target, background.colour);
        ErrorCode error = ErrorCode::kNone;
        const bool decoded = DecodePicture(background.source, sink, error);
        if (bands.stopped()) return bands.failure();
        if (progress && progress->cancelled()) return ErrorCode::kCancelled;
        if (sink.unplaceable()) return ErrorCode::kUnsupported;
        if (!decoded || !sink.anyRows())
            return error == ErrorCode::kNone ? ErrorCode::kDamaged : error;
    }
    bands.finish();
    return bands.failure();
}

}  // namespace marevisk
