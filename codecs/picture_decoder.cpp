/*
 * Recognises picture bytes by content and passes them to the matching format decoder with one of
 * two sinks. FitSink centres the picture on the canvas as soon as its size is declared, then
 * reduces every delivered row through an AreaScaler sized to that place. PlaceProbe records the
 * place and refuses the picture, so nothing past the header is decoded. DecodeFitted and
 * DecodePicture apply the same empty, file-size and format checks, in that order, before decoding.
 */
#include "codecs/picture_decoder.h"

#include <optional>

#include "codecs/bmp_reader.h"
#include "codecs/gif_decoder.h"
#include "codecs/heif_decoder.h"
#include "codecs/icon_decoder.h"
#include "codecs/jpeg_decoder.h"
#include "codecs/pcx_decoder.h"
#include "codecs/picture_format.h"
#include "codecs/picture_sink.h"
#include "codecs/png_decoder.h"
#include "codecs/webp_decoder.h"
#include "core/memory/memory_budget.h"
#include "core/pixels/area_scaler.h"
#include "core/pixels/fit_rule.h"

namespace marevisk {
namespace {

// Where a picture stored at w x h and turned upright by `o` lies on the canvas; empty when its
// size is refused.
Rect PlaceOf(int canvas_w, int canvas_h, int w, int h, Orientation o) {
    // The error is discarded: only whether the size is refused matters here.
    ErrorCode error = ErrorCode::kNone;
    if (!SizeAllowed(w, h, error)) return {};
    // A transposed orientation turns a stored 4000 x 3000 picture into 3000 x 4000 upright, so the
    // sides are swapped before fitting.
    return o.transposed() ? FitCentred(canvas_w, canvas_h, h, w)
                          : FitCentred(canvas_w, canvas_h, w, h);
}

// Places the picture by the fit rule as soon as its size is known, then reduces rows as they come.
class FitSink : public PictureSink {
  public:
    FitSink(int canvas_w, int canvas_h) : canvas_w_(canvas_w), canvas_h_(canvas_h) {}

    bool declare(int w, int h, Orientation o) override {
        orientation_ = o;
        place_ = PlaceOf(canvas_w_, canvas_h_, w, h, o);
        // An empty place makes declare return false, so the decoder refuses the picture.
        return !place_.empty();
    }
    void wantedSize(int& w, int& h) const override {
        // The place is upright, so a transposed picture's sides are swapped back into stored
        // order.
        w = orientation_.transposed() ? place_.height : place_.width;
        h = orientation_.transposed() ? place_.width : place_.height;
    }
    void begin(int w, int h) override {
        // The scaler takes the size the decoder actually delivers, which may be smaller than the
        // declared one; rows arriving before begin are dropped because no scaler exists yet.
        scaler_.emplace(w, h, orientation_, place_.width, place_.height);
    }
    void row(int y, const Argb* px) override {
        if (scaler_) scaler_->addRow(y, px);
    }

    // Checked before finish, which assumes the scaler exists.
    bool anyRows() const { return scaler_ && scaler_->rowsAdded() > 0; }
    FittedPicture finish(Argb background) const {
        FittedPicture out;
        out.image = scaler_->finish(background);
        // The place keeps the fitted origin but takes its size from the scaled image.
        out.place = {place_.x, place_.y, out.image.width, out.image.height};
        return out;
    }

  private:
    int canvas_w_, canvas_h_;
    Orientation orientation_;
    Rect place_;
    std::optional<AreaScaler> scaler_;
};

// Learns the place and stops the decoder before it decodes anything.
class PlaceProbe : public PictureSink {
  public:
    PlaceProbe(int canvas_w, int canvas_h) : canvas_w_(canvas_w), canvas_h_(canvas_h) {}
    bool declare(int w, int h, Orientation o) override {
        place = PlaceOf(canvas_w_, canvas_h_, w, h, o);
        // Refusing here makes the decoder stop right after reading the header.
        return false;
    }
    void wantedSize(int& w, int& h) const override { w = h = 1; }
    void begin(int, int) override {}
    void row(int, const Argb*) override {}
    Rect place;

  private:
    int canvas_w_, canvas_h_;
};

bool Decode(PictureFormat format, Bytes data, PictureSink& sink, ErrorCode& error) {
    switch (format) {
        case PictureFormat::Bmp:
            return DecodeBmp(data, sink, error);
        case PictureFormat::Jpeg:
            return DecodeJpeg(data, sink, error);
        case PictureFormat::Gif:
            return DecodeGif(data, sink, error);
        case PictureFormat::Icon:
        case PictureFormat::Cursor:
            return DecodeIcon(data, sink, error);
        case PictureFormat::Pcx8:
        case PictureFormat::Pcx1:
            return DecodePcx(data, sink, error);
        case PictureFormat::Png:
            return DecodePng(data, sink, error);
        case PictureFormat::Webp:
            return DecodeWebp(data, sink, error);
        case PictureFormat::Heif:
            return DecodeHeif(data, sink, error);
        default:
            error = ErrorCode::kNotAPicture;
            return false;
    }
}

}  // namespace

FittedPicture DecodeFitted(Bytes data, int canvas_w, int canvas_h, Argb background) {
    FittedPicture refused;
    if (data.empty()) return refused.error = ErrorCode::kEmpty, refused;
    if (data.size() > std::size_t(kMaxPictureFileBytes))
        return refused.error = ErrorCode::kFileTooLarge, refused;
    const PictureFormat format = RecognisePicture(data);
    if (format == PictureFormat::None) return refused.error = ErrorCode::kNotAPicture, refused;
    FitSink sink(canvas_w, canvas_h);
    ErrorCode error = ErrorCode::kNone;
    // A decode that reports success but delivered no rows is treated as refused, with kDamaged
    // when the decoder named no error.
    if (!Decode(format, data, sink, error) || !sink.anyRows()) {
        const Failure failure =
            WithRefusedMemory(error == ErrorCode::kNone ? ErrorCode::kDamaged : error);
        refused.error = failure.code;
        refused.needed = failure.needed, refused.allowed = failure.allowed;
        return refused;
    }
    FittedPicture shown = sink.finish(background);
    // After a true decode, the error is kNone when whole, or else the reason rows are missing.
    shown.damage = error;  // rows missing, or none
    return shown;
}

}  // namespace marevisk

namespace marevisk {

Rect FittedPlace(Bytes data, int canvas_w, int canvas_h) {
    PlaceProbe probe(canvas_w, canvas_h);
    ErrorCode error = ErrorCode::kNone;
    // The probe stops the decode once it has the size: then the decode's result says nothing.
    static_cast<void>(DecodePicture(data, probe, error));
    // The place stays an empty Rect when the decoder failed before declaring a size.
    return probe.place;
}

// Applies the same checks as DecodeFitted, but leaves the rows to the caller's sink.
bool DecodePicture(Bytes data, PictureSink& sink, ErrorCode& error) {
    if (data.empty()) return error = ErrorCode::kEmpty, false;
    if (data.size() > std::size_t(kMaxPictureFileBytes))
        return error = ErrorCode::kFileTooLarge, false;
    const PictureFormat format = RecognisePicture(data);
    if (format == PictureFormat::None) return error = ErrorCode::kNotAPicture, false;
    return Decode(format, data, sink, error);
}

}  // namespace marevisk
