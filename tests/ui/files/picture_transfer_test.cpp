// The clipboard and drag and drop: the full-quality placard out, pictures in as the import button
// takes them.
#include "ui/files/picture_transfer.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include "render/error_words.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/edit_box.h"

namespace marevisk::testing {
namespace {

// A 100 by 100 BMP in which every pixel has the same colour, which the preview later reads back as
// MakeArgb(0, 255, 0).
std::string GreenSquare() {
    return fixtures::MakeBmp({100, 100, 24}, std::vector<std::uint32_t>(100 * 100, 0x00ff00));
}

class TransferTest : public FilesTest {
  protected:
    // Puts `bytes` on the clipboard under the MIME type `type` and nothing else. The clipboard
    // takes ownership of the QMimeData, so it is not deleted here.
    void offer(const QString& type, const std::string& bytes) {
        auto* data = new QMimeData;
        data->setData(type, QByteArray(bytes.data(), qsizetype(bytes.size())));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    void pasteInto(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    }
    // Sends a drag enter and then a drop at (50, 50) of the preview directly to it, as a drag from
    // outside would. sendEvent returns once each event has been handled, so the test still owns
    // `data` and frees it after both.
    void drop(QMimeData* data) {
        const QPointF at(50, 50);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&preview(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&preview(), &dropped);
        delete data;
    }
    // Drag data carrying only a local file's URL, as a file manager offers it; drop() deletes it.
    static QMimeData* FileData(const QString& file) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        return data;
    }
};

TEST_F(TransferTest, CtrlShiftCCopiesThePlacardAtFullQualityFromAnyControl) {
    QGuiApplication::clipboard()->clear();
    control("编辑框5").setFocus();
    QTest::keyClick(&control("编辑框5"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1132, 1640));
    // The shortcut copies the placard and types nothing into the box that had the focus.
    EXPECT_TRUE(control<EditBox>("编辑框5").text().isEmpty());
}

TEST_F(TransferTest, APastedPictureBecomesTheBackgroundWhereverTheFocusIs) {
    offer("image/bmp", GreenSquare());
    pasteInto(&control("编辑框5"));
    // The picture keeps its 100 by 100 size, so pixel (144, 160) lies inside it: x runs 94 to 193
    // and y runs 158 to 257.
    EXPECT_EQ(placard().picture->place, (Rect{94, 158, 100, 100}));
    EXPECT_EQ(previewPixel(144, 160), MakeArgb(0, 255, 0));
    EXPECT_TRUE(control<EditBox>("编辑框5").text().isEmpty());
}

TEST_F(TransferTest, TextPastesIntoTheEditBoxAsBefore) {
    QGuiApplication::clipboard()->setText("abc");
    pasteInto(&control("编辑框5"));
    EXPECT_EQ(control<EditBox>("编辑框5").text(), "abc");
    // The text went into the box, so the background stays at the place it starts with.
    EXPECT_EQ(placard().picture->place, (Rect{2, 3, 283, 410}));
}

TEST_F(TransferTest, PastedAndDroppedDataThatIsNoPictureIsRefusedAsTheButtonRefusesIt) {
    const Image before = preview().image();
    QString pasted, dropped, dropped_file;
    // Each AnswerMessageBox takes the next message box with Ok and keeps its text, so each
    // source's refusal lands in its own string.
    AnswerMessageBox(QMessageBox::Ok, &pasted);
    offer("image/png", "not a picture at all");
    pasteInto(&control("按钮3"));
    const QString words = ErrorWords(ErrorCode::kNotAPicture);
    EXPECT_EQ(pasted, "无法使用图片“剪贴板中的图片”：\n" + words);

    AnswerMessageBox(QMessageBox::Ok, &dropped);
    auto* data = new QMimeData;
    data->setData("image/jpeg", "\xff\xd8\xff\xe0 broken");
    drop(data);
    // Only the start of this message is compared.
    EXPECT_TRUE(dropped.startsWith("无法使用图片“拖放的图片”：")) << dropped.toStdString();

    write("notes.jpg", "just text");
    AnswerMessageBox(QMessageBox::Ok, &dropped_file);
    drop(FileData(path("notes.jpg")));
    EXPECT_EQ(dropped_file, "无法使用图片“notes.jpg”：\n" + words);
    // After all three refusals the preview has not changed a pixel.
    EXPECT_EQ(preview().image().pixels, before.pixels) << "the preview stays as it was";
}

// A picture with rows missing is used as far as it was read, and a message says it is
// incomplete: a BMP cut in half has its bottom rows (stored first), the top is the canvas.
TEST_F(TransferTest, ADroppedPictureWithRowsMissingShowsWhatWasReadAndSaysSo) {
    const std::string green = GreenSquare();
    // 54 header bytes plus half of the 100 rows of 300 bytes (100 pixels of 3 bytes), so 50 rows
    // remain. These are the bottom half of the square, preview rows 208 to 257.
    write("half.bmp", green.substr(0, 54 + 100 * 300 / 2));
    QString said;
    AnswerMessageBox(QMessageBox::Ok, &said);
    drop(FileData(path("half.bmp")));
    EXPECT_EQ(said, "图片“half.bmp”不完整：" + DamageWords(ErrorCode::kCutOff) +
                        "。\n只显示了读出的部分。");
    EXPECT_EQ(placard().picture->place, (Rect{94, 158, 100, 100}));
    EXPECT_EQ(previewPixel(144, 250), MakeArgb(0, 255, 0)) << "the rows that were read";
    EXPECT_NE(previewPixel(144, 165), MakeArgb(0, 255, 0)) << "the rows that were not";
    // The rows that were never read show the canvas colour.
    EXPECT_EQ(previewPixel(144, 165), placard().canvas_colour);
}

TEST_F(TransferTest, ADroppedPictureFileOrPictureDataBecomesTheBackground) {
    write("green.bmp", GreenSquare());
    drop(FileData(path("green.bmp")));
    EXPECT_EQ(placard().picture->place, (Rect{94, 158, 100, 100}));
    auto* data = new QMimeData;
    const std::string wide =
        fixtures::MakeBmp({640, 480, 24}, std::vector<std::uint32_t>(640 * 480, 0xff0000));
    data->setData("image/bmp", QByteArray(wide.data(), qsizetype(wide.size())));
    drop(data);
    // The 640 by 480 picture is scaled to the preview's 288 width, so 480 × 288 / 640 = 216 rows,
    // placed from y 100.
    EXPECT_EQ(placard().picture->place, (Rect{0, 100, 288, 216}));
    EXPECT_EQ(previewPixel(144, 200), MakeArgb(0, 0, 255));
}

}  // namespace
}  // namespace marevisk::testing
