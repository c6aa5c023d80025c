/*
 * Drives the save button end to end: each test queues an answer for the file dialog, and for any
 * message box, clicks 按钮3, then checks the files in the test folder. The saved placard is a 24-bit
 * bottom-up BMP of 222 x 389 pixels stored under a name ending in .jpg, so FilePixel reads pixels
 * straight from the bytes and no decoder is involved. SaveTarget decides that final name, and the
 * replace question is asked about it.
 */
#include "ui/files/save_placard.h"

#include <QMenu>

#include "codecs/byte_reader.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

class SavePlacardTest : public FilesTest {
  protected:
    // An empty name answers the dialog with an empty path, which the tests use as a cancel.
    void save(const QString& name, FileDialogSeen* seen = nullptr) {
        AnswerFileDialog(name.isEmpty() ? QString() : path(name), seen);
        QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    }
    // The pixel (x, y) of a saved 222 x 389 placard, y = 0 the top row.
    static Argb FilePixel(const std::string& file, int x, int y) {
        // The header is 54 bytes, and each row of 222 * 3 = 666 bytes is padded to 668. Rows are
        // stored bottom up, so y = 388 is the first row: pixel (100, 388) starts at 54 + 0 + 300 =
        // 354.
        const std::size_t at = 54 + std::size_t(388 - y) * 668 + std::size_t(x) * 3;
        // Each pixel is stored as blue, green, red, so the byte at at + 2 is the red one.
        return MakeArgb(int(U8(file, at + 2)), int(U8(file, at + 1)), int(U8(file, at)));
    }
};

TEST_F(SavePlacardTest, WritesTheBmpPlacardUnderTheNameWithJpg) {
    drawLine(0, 415, 288, 415, Colour(0x0000ff));  // a red bottom row
    FileDialogSeen seen;
    save("sign", &seen);
    EXPECT_EQ(seen.title, "保存举牌图");
    EXPECT_TRUE(seen.save);
    ASSERT_EQ(files(), QStringList{"sign.jpg"});
    const std::string file = read("sign.jpg");
    // 54 header bytes + 389 rows * 668 = 259906.
    ASSERT_EQ(file.size(), 259906u);
    const Bytes b = file;
    EXPECT_EQ(file.substr(0, 2), "BM");
    // BMP header fields as offset and value: file size, reserved, pixel data offset 54, info
    // header size 40, width 222, height 389 (positive, so bottom up), then no compression, image
    // size 259852 = 389 * 668, and zero resolutions and colour counts.
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {2, 259906}, {6, 0},       {10, 54}, {14, 40}, {18, 222}, {22, 389},
        {30, 0},     {34, 259852}, {38, 0},  {42, 0},  {46, 0},   {50, 0}};
    for (auto [at, value] : fields) EXPECT_EQ(U32LE(b, at), value) << "offset " << at;
    EXPECT_EQ(U16LE(b, 26), 1u);
    EXPECT_EQ(U16LE(b, 28), 24u);
    // The first stored row is the bottom of the picture: the red line, squeezed.
    const Argb bottom = FilePixel(file, 100, 388);
    EXPECT_GT(RedOf(bottom), 150);
    EXPECT_LT(GreenOf(bottom), 120);
    EXPECT_GT(GreenOf(FilePixel(file, 100, 50)), 120) << "higher up: the photo";
}

// The whole preview is scaled into 222 columns, so a title placed past the saved width still lands
// inside the file.
TEST_F(SavePlacardTest, TheWholePreviewIsScaledSoATitleAtTheRightEdgeShows) {
    Type(&control("编辑框5"), "MMMMMMMMMMMM");
    // The handler triggers the entry named 红色 in the colour picker's popup menu and then closes
    // the popup.
    WhenModalOpens([](QWidget* popup) {
        for (QAction* a : qobject_cast<QMenu*>(popup)->actions())
            if (a->text() == "红色") {
                a->trigger();
                popup->close();
                return;
            }
    });
    QTest::mouseClick(&control("颜色选择器1"), Qt::LeftButton);
    edit([&](Placard p) {  // mostly past the right edge
        return SetTitleLeft(std::move(p), 1, 250, layout());
    });
    save("edge");
    const std::string file = read("edge.jpg");
    ASSERT_EQ(file.size(), 259906u);
    int red = 0;  // strongly red pixels in the last eight columns, around the title's rows
    for (int x = 214; x < 222; ++x)
        for (int y = 190; y < 200; ++y) {
            const Argb p = FilePixel(file, x, y);
            red += RedOf(p) > 150 && GreenOf(p) < 90 && BlueOf(p) < 90;
        }
    EXPECT_GT(red, 3);
}

TEST_F(SavePlacardTest, CancelWritesNothing) {
    save("first");
    ASSERT_EQ(files().size(), 1);
    // The empty answer cancels, and the file from the first save is all that remains.
    save("");
    EXPECT_EQ(files(), QStringList{"first.jpg"});
}

TEST_F(SavePlacardTest, TheNextSaveOffersTheLastPath) {
    save("one");
    FileDialogSeen seen;
    save("", &seen);
    // The dialog is offered the path as it was typed, without the .jpg that was added.
    EXPECT_EQ(seen.offered, path("one"));
}

TEST_F(SavePlacardTest, ANameEndingInJpgIsKeptAndTheDialogAsksBeforeReplacing) {
    write("sign.jpg", "old");
    // The name already ends in .jpg, so the only question is the dialog's own, and answering it
    // with Yes replaces the file.
    AnswerFileDialog(path("sign.jpg"));
    // The dialog's own question about the name chosen in it.
    AnswerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    EXPECT_EQ(files(), QStringList{"sign.jpg"}) << "no sign.jpg.jpg";
    EXPECT_EQ(read("sign.jpg").size(), 259906u);
}

TEST_F(SavePlacardTest, AnExistingFileUnderTheFinalNameIsOnlyReplacedWhenConfirmed) {
    write("sign.jpg", "old");
    QString question;
    // sign becomes sign.jpg, which exists; answering No to the question that names it keeps the
    // old bytes.
    AnswerFileDialog(path("sign"));
    AnswerMessageBox(QMessageBox::No, &question);
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    EXPECT_TRUE(question.contains("sign.jpg"));
    EXPECT_EQ(read("sign.jpg"), "old");

    AnswerFileDialog(path("sign"));
    AnswerMessageBox(QMessageBox::Yes);
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    EXPECT_EQ(read("sign.jpg").size(), 259906u);
    EXPECT_EQ(files(), QStringList{"sign.jpg"});
}

TEST_F(SavePlacardTest, ASaveIntoAMissingFolderIsReportedAndCreatesNothing) {
    QString message;
    // The folder does not exist, so the write fails, the message names the final file, and no
    // folder is created.
    AnswerFileDialog(path("missing/sign"));
    AnswerMessageBox(QMessageBox::Ok, &message);
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    EXPECT_TRUE(message.contains("sign.jpg")) << message.toStdString();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(QDir(path("missing")).exists());
}

// Only an ending of .jpg, in any case, is kept; .jpeg and other endings get .jpg added.
TEST(SaveTargetTest, AppendsJpgUnlessTheNameEndsInIt) {
    EXPECT_EQ(SaveTarget("a/sign"), "a/sign.jpg");
    EXPECT_EQ(SaveTarget("a/sign.jpg"), "a/sign.jpg");
    EXPECT_EQ(SaveTarget("a/SIGN.JPG"), "a/SIGN.JPG");
    EXPECT_EQ(SaveTarget("a/sign.jpeg"), "a/sign.jpeg.jpg");
    EXPECT_EQ(SaveTarget("a/sign.png"), "a/sign.png.jpg");
}

}  // namespace
}  // namespace marevisk::testing
