#include "render/preview_photo.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QResource>
#include <optional>
#include <string_view>

#include "codecs/background_picture.h"
#include "core/work_ahead.h"

namespace marevisk {
namespace {

// A resource's bytes; a file stored uncompressed is not copied.
QByteArray Resource(const QString& path) {
    const QResource resource(path);
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

// `bytes` and `twin` as read from the resources: the rest is plain work for any thread.
PreviewPhoto Decode(QByteArray bytes, const QByteArray& twin, int w, int h, Argb background) {
    PreviewPhoto photo;
    photo.bytes = std::move(bytes);
    if (photo.bytes.isEmpty())
        photo.fitted.error = ErrorCode::kEmpty;
    else
        photo.fitted =
            DecodeFitted(std::string_view(photo.bytes.constData(), std::size_t(photo.bytes.size())),
                         w, h, background);
    photo.twin.assign(twin.constData(), std::size_t(twin.size()));
    return photo;
}

struct Ahead {
    Ahead(int w, int h, Argb background, QByteArray bytes, QByteArray twin)
        : w(w), h(h), background(background), photo([=] {
              PreviewPhoto photo = Decode(bytes, twin, w, h, background);
              // The window's icon and some frames of the style are pictures read through the
              // toolkit's image reader, which looks through its plugins at its first use in the
              // process: done here, the UI thread finds that ready.
              QImageReader::supportedImageFormats();
              return photo;
          }) {}
    int w, h;
    Argb background;
    WorkAhead<PreviewPhoto> photo;
};

// Only the UI thread touches this; the helper thread sees copies of what it needs.
std::optional<Ahead> g_ahead;

}  // namespace

void LoadPreviewPhotoAhead(int w, int h, Argb background) {
    QByteArray bytes = Resource(QStringLiteral(":/marevisk/base_photo.jpg"));
    QByteArray twin = Resource(QStringLiteral(":/marevisk/base_photo_4x.jpg"));
    g_ahead.reset();
    g_ahead.emplace(w, h, background, std::move(bytes), std::move(twin));
    // Never taken (no window was built): the helper ends before the toolkit goes.
    static const bool once = (qAddPostRoutine([] { g_ahead.reset(); }), true);
    (void)once;
}

PreviewPhoto TakePreviewPhoto(int w, int h, Argb background) {
    if (g_ahead && g_ahead->w == w && g_ahead->h == h && g_ahead->background == background) {
        PreviewPhoto photo = g_ahead->photo.take();
        g_ahead.reset();
        return photo;
    }
    return Decode(Resource(QStringLiteral(":/marevisk/base_photo.jpg")),
                  Resource(QStringLiteral(":/marevisk/base_photo_4x.jpg")), w, h, background);
}

std::shared_ptr<const BackgroundPicture> BasePhotoBackground(int w, int h, Argb background) {
    PreviewPhoto photo = TakePreviewPhoto(w, h, background);
    return MakeBackgroundPicture(
               std::string(photo.bytes.constData(), std::size_t(photo.bytes.size())),
               std::move(photo.fitted), std::move(photo.twin), true)
        .picture;
}

}  // namespace marevisk
