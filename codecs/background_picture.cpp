/*
 * Turns picture bytes into a shared BackgroundPicture for a canvas. Each overload refuses empty or
 * null bytes with kEmpty, decodes to fit with DecodeFitted unless handed the fitted result, and
 * then calls Made. Made either passes on the decoder's failure or fills a new picture with the
 * bytes, the fitted image and its place, along with the damage code of a picture that is missing
 * rows.
 */
#include "codecs/background_picture.h"

#include "codecs/picture_decoder.h"

namespace marevisk {
namespace {

MadeBackground Made(std::shared_ptr<const std::string> bytes, FittedPicture fitted,
                    std::string sharp, bool base_photo) {
    if (!fitted.ok()) return {nullptr, fitted.failure()};
    auto picture = std::make_shared<BackgroundPicture>();
    picture->bytes = std::move(bytes);
    // An empty sharp twin leaves the field unset instead of holding an empty string.
    if (!sharp.empty()) picture->sharp = std::make_shared<const std::string>(std::move(sharp));
    picture->base_photo = base_photo;
    picture->drawn = std::move(fitted.image);
    picture->place = fitted.place;
    return {std::move(picture), {}, fitted.damage};
}

}  // namespace

MadeBackground MakeBackgroundPicture(std::string bytes, int canvas_w, int canvas_h, Argb colour,
                                     std::string sharp, bool base_photo) {
    if (bytes.empty()) return {nullptr, ErrorCode::kEmpty};
    FittedPicture fitted = DecodeFitted(bytes, canvas_w, canvas_h, colour);
    // Decoding reads `bytes` before this call moves them into the overload that shares them.
    return MakeBackgroundPicture(std::move(bytes), std::move(fitted), std::move(sharp), base_photo);
}

MadeBackground MakeBackgroundPicture(std::shared_ptr<const std::string> bytes, int canvas_w,
                                     int canvas_h, Argb colour) {
    if (!bytes || bytes->empty()) return {nullptr, ErrorCode::kEmpty};
    FittedPicture fitted = DecodeFitted(*bytes, canvas_w, canvas_h, colour);
    return Made(std::move(bytes), std::move(fitted), {}, false);
}

MadeBackground MakeBackgroundPicture(std::string bytes, FittedPicture fitted, std::string sharp,
                                     bool base_photo) {
    if (bytes.empty()) return {nullptr, ErrorCode::kEmpty};
    return Made(std::make_shared<const std::string>(std::move(bytes)), std::move(fitted),
                std::move(sharp), base_photo);
}

}  // namespace marevisk
