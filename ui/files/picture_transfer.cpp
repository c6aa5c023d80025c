/*
 * Moves placard pictures through the clipboard and drag and drop. A PictureTransfer owned by the
 * window filters events on the preview canvas and on the whole application: drag events count only
 * on a Canvas, and the paste key only inside its window. A single local file goes to
 * OpenPlacardFile; other offers go to UseBackgroundPicture with the bytes OfferedPictureBytes
 * picks.
 */
#include "ui/files/picture_transfer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include "codecs/bmp_writer.h"
#include "codecs/picture_format.h"
#include "core/io/whole_file.h"
#include "render/error_words.h"
#include "render/placard_project.h"
#include "render/placard_render.h"
#include "ui/controls/canvas.h"
#include "ui/controls/message_box.h"
#include "ui/controls/window.h"
#include "ui/controls/work_with_progress.h"
#include "ui/files/background_import.h"
#include "ui/files/project_files.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

// Converting to ARGB32 first gives rows of one 32-bit value per pixel whatever the source format,
// so each row copies straight into the Image as Argb values.
Image FromQImage(const QImage& source) {
    const QImage q = source.convertToFormat(QImage::Format_ARGB32);
    Image image(q.width(), q.height());
    for (int y = 0; y < q.height(); ++y)
        std::copy_n(reinterpret_cast<const Argb*>(q.constScanLine(y)), q.width(), image.row(y));
    return image;
}

// Any text in the data rules out a picture, even with image formats beside it; otherwise the
// toolkit's image or any image/ MIME type counts.
bool OffersPicture(const QMimeData& data) {
    if (data.hasText()) return false;
    if (data.hasImage()) return true;
    for (const QString& f : data.formats())
        if (f.startsWith(QLatin1String("image/"))) return true;
    return false;
}

// The local file a drop or a copied file names, if it names exactly one.
QString DroppedFile(const QMimeData& data) {
    if (!data.hasUrls() || data.urls().size() != 1) return {};
    const QUrl url = data.urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

class PictureTransfer : public QObject {
  public:
    // Parented to the window, which deletes it. The application-wide filter is what lets paste
    // keys from every widget reach it; accepting drops on the canvas lets drag events arrive
    // there.
    PictureTransfer(QWidget* window, Canvas& preview) : QObject(window), window_(window) {
        preview.setAcceptDrops(true);
        preview.installEventFilter(this);
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                return pasteKey(watched, static_cast<QKeyEvent*>(event));
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDropEvent*>(event);
                // Drags over widgets other than a Canvas pass on untouched; on a Canvas, any
                // single local file is accepted here, whatever its kind.
                if (!qobject_cast<Canvas*>(watched)) return false;
                if (DroppedFile(*drag->mimeData()).isEmpty() && !OffersPicture(*drag->mimeData()))
                    return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                if (!qobject_cast<Canvas*>(watched)) return false;
                auto* drop = static_cast<QDropEvent*>(event);
                drop->acceptProposedAction();
                useDropped(*drop->mimeData());
                return true;
            }
            default:
                return false;
        }
    }

  private:
    bool pasteKey(QObject* watched, QKeyEvent* key) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only the paste sequence in a widget of this window is handled; false lets the widget
        // receive the key as usual.
        if (!widget || widget->window() != window_ || !key->matches(QKeySequence::Paste))
            return false;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data) return false;
        // A project file copied in a file manager; its path as text still pastes elsewhere.
        const QString file = DroppedFile(*data);
        if (!file.isEmpty() && file.endsWith(QLatin1String(kProjectExtension), Qt::CaseInsensitive))
            return OpenPlacardFile(file), true;
        if (!OffersPicture(*data)) return false;  // text pastes as before
        UseBackgroundPicture(OfferedPictureBytes(*data), ErrorCode::kEmpty,
                             QCoreApplication::translate("PictureTransfer", "剪贴板中的图片"));
        return true;
    }
    void useDropped(const QMimeData& data) {
        const QString file = DroppedFile(data);
        if (!file.isEmpty()) {
            OpenPlacardFile(file);
            return;
        }
        UseBackgroundPicture(OfferedPictureBytes(data), ErrorCode::kEmpty,
                             QCoreApplication::translate("PictureTransfer", "拖放的图片"));
    }

    QWidget* window_;
};

}  // namespace

// Image types are tried in the order the data lists them. The first non-empty one whose bytes
// RecognisePicture knows wins at once, and the first non-empty unknown one is kept as a fallback.
// For example, image/x-a with unknown bytes followed by image/png with known bytes returns the
// image/png bytes; with only image/x-a, its bytes are returned as they are.
std::string OfferedPictureBytes(const QMimeData& data) {
    if (!OffersPicture(data)) return {};
    QByteArray any;
    for (const QString& f : data.formats()) {
        if (!f.startsWith(QLatin1String("image/"))) continue;
        const QByteArray bytes = data.data(f);
        if (bytes.isEmpty()) continue;
        const Bytes view(bytes.constData(), std::size_t(bytes.size()));
        if (RecognisePicture(view) != PictureFormat::None) return std::string(view);
        if (any.isEmpty()) any = bytes;
    }
    if (!any.isEmpty()) return std::string(any.constData(), std::size_t(any.size()));
    // Reached only when no image/ type had bytes: the toolkit's own image, if there is one, is
    // re-encoded as a 24-bit BMP.
    const QImage image = qvariant_cast<QImage>(data.imageData());
    return image.isNull() ? std::string() : EncodeBmp24(FromQImage(image));
}

void CopyPlacardToClipboard(QWidget* preview) {
    if (!preview) return;
    // The placard as it is now; the window may change while the picture is made.
    const auto now = std::make_shared<const Placard>(ThePlacard().placard());
    // Shared with the work, so the rendered picture is still there to read after it; its failure
    // is the work's result.
    auto placard = std::make_shared<RenderedPlacard>();
    const Failure why = WorkWithProgress(
        TheWindow().widget(), QCoreApplication::translate("PictureTransfer", "正在复制举牌图……"),
        [now, placard](WorkProgress& progress) {
            *placard = RenderPlacard(*now, FullQualityView(*now), &progress);
            return placard->failure;
        });
    if (why.failed()) {
        ShowWarning(QCoreApplication::translate("PictureTransfer", "无法复制举牌图：\n%1")
                        .arg(ErrorWords(why)));
        return;
    }
    const Image& image = placard->image;
    // The QImage only wraps the rendered pixels, four bytes each with alpha ignored; copy() gives
    // the clipboard its own pixels before `placard` is released.
    const QImage q(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                   qsizetype(image.width) * 4, QImage::Format_RGB32);
    QGuiApplication::clipboard()->setImage(q.copy());
}

void InstallPictureTransfer(QWidget* window, Canvas& preview) {
    new PictureTransfer(window, preview);
}

}  // namespace marevisk
