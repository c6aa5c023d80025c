#include "render/band_render.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "codecs/picture_decoder.h"
#include "codecs/picture_format.h"
#include "codecs/picture_sink.h"
#include "core/memory/memory_budget.h"
#include "render/band_buffers.h"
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

// Output rows of the picture's drawn rectangle taken from the picture at its needed size: as
// they are when the sizes agree, else the pixel under each output pixel's centre. `opaque`: the
// picture was laid over an opaque colour when decoded, so its rows are copied as they are.
class PictureRows {
  public:
    PictureRows(const Image& picture, const Rect& target, bool opaque,
                const ArrivingPicture* arriving)
        : picture_(picture), target_(target), opaque_(opaque), arriving_(arriving) {
        if (picture.width != target.width)
            for (int x = 0; x < target.width; ++x)
                columns_.push_back(int((x + 0.5) * picture.width / target.width));
    }
    // Waits until the picture's rows under output rows [0, end) are final, while another thread
    // decodes it; that decode's failure if it failed.
    Failure await(int end) const {
        if (!arriving_ || end <= target_.y || picture_.empty()) return {};
        const int v = std::min(end, target_.bottom()) - 1 - target_.y;
        return arriving_->await(sourceRow(v) + 1);
    }
    // Lays the picture's part of output row `y` onto `row` (`out_width` pixels), if it has one.
    void fill(Argb* row, int out_width, int y) const {
        if (y < target_.y || y >= target_.bottom() || picture_.empty()) return;
        const Argb* src = picture_.row(sourceRow(y - target_.y));
        if (columns_.empty() && opaque_) {
            const int from = std::max(0, -target_.x),
                      to = std::min(target_.width, out_width - target_.x);
            if (from < to)
                std::memcpy(row + target_.x + from, src + from,
                            std::size_t(to - from) * sizeof(Argb));
            return;
        }
        if (columns_.empty()) return PlaceRow(row, out_width, target_.x, src, target_.width, 0);
        const int from = std::max(0, target_.x), to = std::min(out_width, target_.right());
        for (int x = from; x < to; ++x) row[x] = src[columns_[std::size_t(x - target_.x)]];
    }

    // Whether the picture covers all of output row `y` with opaque pixels: nothing under it
    // shows, so the row needs no background colour first.
    bool covers(int y, int out_width) const {
        return opaque_ && !picture_.empty() && y >= target_.y && y < target_.bottom() &&
               target_.x <= 0 && target_.right() >= out_width;
    }

  private:
    // The picture's row under row `v` of the target.
    int sourceRow(int v) const {
        return picture_.height == target_.height
                   ? v
                   : int((v + 0.5) * picture_.height / target_.height);
    }

    const Image& picture_;
    Rect target_;
    bool opaque_;
    const ArrivingPicture* arriving_;
    std::vector<int> columns_;  // per target column: the picture's column, when sizes differ
};

// Fills bands of the output one after another, replays the record onto each and hands it on.
class Bands {
  public:
    Bands(const RenderView& view, const CanvasBackground& background,
          std::span<const RecordEntry> entries, const BandCuts& cuts, const BandTaker& take,
          WorkProgress* progress, const PictureRows* picture)
        : view_(view),
          background_(background),
          entries_(entries),
          colour_(background.colour),
          cuts_(cuts),
          take_(take),
          progress_(progress),
          picture_(picture) {
        if (!view.unit()) replay_.emplace(view, entries, background);
        start();
    }
    ~Bands() { KeepBandBuffer(std::move(band_.pixels)); }
    Bands(const Bands&) = delete;
    Bands& operator=(const Bands&) = delete;

    bool stopped() const { return failure_.failed(); }
    bool cancelled() const { return progress_ && progress_->cancelled(); }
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
        // At the canvas's own scale lines are drawn as the canvas draws them, which needs the
        // whole output at once; it is never larger than the canvas.
        const int rows =
            view_.unit() ? view_.height - top_ : BandEnd(top_, view_.height, cuts_) - top_;
        const std::size_t size = std::size_t(view_.width) * std::size_t(rows);
        if (!FitsMemoryBudget(size * sizeof(Argb))) {
            failure_ = WithRefusedMemory(ErrorCode::kTooMuchMemory);
            return;
        }
        // A buffer given back after a tall band is not used for short ones; either way a buffer
        // not used here goes where the next band anywhere can take it.
        if (band_.pixels.capacity() > 2 * size || band_.pixels.capacity() < size) {
            KeepBandBuffer(std::move(band_.pixels));
            band_.pixels = TakeBandBuffer(size);
        }
        band_.width = view_.width, band_.height = rows;
        band_.pixels.resize(size);
        ready_ = 0;
    }
    // Rows no picture row was laid on get the background colour, and their part of the picture
    // when it is laid on from its needed size.
    void fillTo(int end) {
        for (int r = ready_; r < end; ++r) {
            Argb* row = band_.row(r);
            if (!picture_ || !picture_->covers(top_ + r, band_.width))
                std::fill_n(row, band_.width, colour_);
            if (picture_) picture_->fill(row, band_.width, top_ + r);
        }
        ready_ = std::max(ready_, end);
    }
    void give() {
        if (progress_ && progress_->cancelled()) {
            failure_ = ErrorCode::kCancelled;
            return;
        }
        if (picture_) failure_ = picture_->await(top_ + band_.height);
        if (stopped()) return;
        fillTo(band_.height);
        if (replay_)
            replay_->replayBand(band_, top_);
        else
            ReplayRecord(band_, view_, entries_, background_);
        const int rows = band_.height;
        failure_ = take_(band_, top_);
        if (stopped()) return;
        top_ += rows;
        if (progress_) progress_->report(top_, view_.height);
        start();
    }

    const RenderView& view_;
    const CanvasBackground& background_;
    std::span<const RecordEntry> entries_;
    Argb colour_;
    std::optional<ScaledReplay> replay_;  // at scales other than the canvas's own
    const BandCuts& cuts_;
    const BandTaker& take_;
    WorkProgress* progress_;
    const PictureRows* picture_;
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
    // A cancelled export, or a band its taker refused, ends the decoding at once.
    bool stopped() const override { return bands_.stopped() || bands_.cancelled(); }

  private:
    Bands& bands_;
    int out_width_;
    Rect target_;
    Argb background_;
    bool straight_ = false, unplaceable_ = false;
    int next_ = 0;
};

}  // namespace

bool StreamsIntoBands(const RenderView& view, const CanvasBackground& background) {
    if (view.width <= 0 || view.height <= 0 || background.place.empty()) return false;
    if (RecognisePicture(background.source) != PictureFormat::Jpeg) return false;
    LayoutProbe probe;
    ErrorCode error = ErrorCode::kNone;
    // The probe only takes the size and the turn: what the decode returns says nothing of them.
    static_cast<void>(DecodePicture(background.source, probe, error));
    const Rect target = view.map(background.place);
    return AsStored(probe.orientation) && probe.width == target.width &&
           probe.height == target.height;
}

NeededPicture DecodeNeededPicture(const RenderView& view, const CanvasBackground& background,
                                  WorkProgress* progress, ArrivingPicture* arriving) {
    NeededPicture out;
    if (background.place.empty()) {
        out.image = std::make_shared<const Image>();
        if (arriving) arriving->begin(out.image);
        return out;
    }
    const Rect target = view.map(background.place);
    if (view.unit() && background.drawn) {
        out.image = std::make_shared<const Image>(*background.drawn);
        if (arriving) arriving->begin(out.image);
        return out;
    }
    int w = 0, h = 0;
    if (out.failure = PictureSize(background.source, w, h); out.failure.failed()) return out;
    const int nw = std::max(1, std::min(target.width, w)),
              nh = std::max(1, std::min(target.height, h));
    if (!FitsMemoryBudget(std::uint64_t(nw) * std::uint64_t(nh) * sizeof(Argb))) {
        out.failure = WithRefusedMemory(ErrorCode::kTooMuchMemory);
        return out;
    }
    auto image = std::make_shared<Image>(nw, nh, background.colour);
    if (arriving) arriving->begin(image);
    out.failure = DecodeInto(background.source, *image, {0, 0, nw, nh}, background.colour, progress,
                             arriving);
    if (!out.failure.failed()) out.image = std::move(image);
    return out;
}

Failure RenderBands(const RenderView& view, const CanvasBackground& background,
                    std::span<const RecordEntry> entries, const BandCuts& cuts,
                    const BandTaker& take, WorkProgress* progress,
                    std::shared_ptr<const Image> picture,
                    std::shared_ptr<const ArrivingPicture> arriving) {
    if (view.width <= 0 || view.height <= 0) return {};
    const bool has_picture = !background.place.empty();
    std::optional<ProgressPart> rows_part;
    if (has_picture && !picture && !StreamsIntoBands(view, background)) {
        ProgressPart decoding(progress, 0.0, 0.5);
        NeededPicture needed = DecodeNeededPicture(view, background, &decoding);
        if (needed.failure.failed()) return needed.failure;
        picture = std::move(needed.image);
        progress = &rows_part.emplace(progress, 0.5, 1.0);
    }
    std::optional<PictureRows> rows;
    // The picture at its needed size was laid over the canvas colour as it was decoded.
    if (has_picture && picture)
        rows.emplace(*picture, view.map(background.place), AlphaOf(background.colour) == 255,
                     arriving.get());
    Bands bands(view, background, entries, cuts, take, progress, rows ? &*rows : nullptr);
    if (has_picture && !rows) {
        const Rect target = view.map(background.place);
        BandSink sink(bands, view.width, target, background.colour);
        ErrorCode error = ErrorCode::kNone;
        const bool decoded = DecodePicture(background.source, sink, error);
        if (bands.stopped()) return bands.failure();
        if (progress && progress->cancelled()) return ErrorCode::kCancelled;
        if (sink.unplaceable()) return ErrorCode::kUnsupported;
        if (!decoded || !sink.anyRows())
            return error == ErrorCode::kNone ? ErrorCode::kDamaged : WithRefusedMemory(error);
    }
    bands.finish();
    return bands.failure();
}

}  // namespace marevisk
