/*
 * Drives the window through FilesTest helpers: it writes pictures to disk, answers the file
 * dialog, clicks 按钮1 and reads the preview's pixels. It checks the dialog's title, filters and
 * remembered path, and that each picture kind is centred and shrunk onto the background face
 * colour. It also checks that content rather than extension picks the decoder, that a saved
 * placard reloads at its size, and that an import wipes drawings but keeps the labels. Finally, a
 * cancel or a bad file must leave the preview as it was, and a bad file must show a message naming
 * it.
 */
#include "file_test_support.h"
#include "platform/qt/transparent_label.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/picture_maker.h"

namespace marevisk::testing {
namespace {

using namespace fixtures;

class ImportTest : public FilesTest {
  protected:
    // An empty name answers the dialog with an empty string, which acts as a cancel. Any other
    // name becomes a full path in the test folder.
    void import(const QString& name, FileDialogSeen* seen = nullptr) {
        AnswerFileDialog(name.isEmpty() ? QString() : path(name), seen);
        QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    }
    // The colour the preview shows wherever no picture covers it.
    Argb face() { return preview().backgroundColour(); }
};

TEST_F(ImportTest, TheDialogOffersPictureKindsAndTheLastPath) {
    write("a.bmp", MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0x0000ff)));
    FileDialogSeen first, second;
    import("a.bmp", &first);
    EXPECT_EQ(first.title, "选择自己喜欢的图片~");
    EXPECT_EQ(first.filters, (QStringList{"JPG图片 (*.jpg)", "JPEG图片 (*.jpeg)", "GIF图片 (*.gif)",
                                          "BMP位图 (*.bmp)"}));
    EXPECT_EQ(first.selected_filter, "JPG图片 (*.jpg)");
    EXPECT_FALSE(first.save);
    import("", &second);
    EXPECT_EQ(second.offered, path("a.bmp"));
    EXPECT_EQ(second.selected_filter, "JPG图片 (*.jpg)");
}

// place is the picture's expected {x, y, width, height} in the preview, and centre is the colour
// expected at its middle.
struct Shown {
    const char* file;
    std::string bytes;
    Rect place;
    Argb centre;
};

TEST_F(ImportTest, EveryKindOfPictureIsShownCentredAndShrunkToFit) {
    const Image blue(640, 480, MakeArgb(0, 0, 255));
    const std::vector<std::uint8_t> zeros(100 * 100, 0);
    // The 640×480 photo shrinks by 0.45 to 288×216 and is centred at y = (416 − 216) / 2 = 100.
    // The 200×1000 BMP becomes 83×416 at x = 102. A 100×100 GIF stays full size at (94,158).
    // named.jpg holds GIF bytes, and exact.pcx fills the preview.
    const Shown cases[] = {
        {"photo.jpg", MakeJpeg(blue), {0, 100, 288, 216}, MakeArgb(0, 0, 254)},
        {"tall.bmp",
         MakeBmp({200, 1000, 24}, std::vector<std::uint32_t>(200 * 1000, 0x00ff00)),
         {102, 0, 83, 416},
         MakeArgb(0, 255, 0)},
        {"square.gif",
         MakeGif({100, 100, 0, 0, 100, 100, false, -1, {Colour(0x0000ff)}}, zeros),
         {94, 158, 100, 100},
         MakeArgb(255, 0, 0)},
        {"named.jpg",
         MakeGif({100, 100, 0, 0, 100, 100, true, -1, {Colour(0x00ffff)}}, zeros),
         {94, 158, 100, 100},
         MakeArgb(255, 255, 0)},
        {"exact.pcx",
         MakePcx8(Image(288, 416, MakeArgb(9, 9, 9)), {}, {}),
         {0, 0, 288, 416},
         MakeArgb(9, 9, 9)},
    };
    for (const Shown& c : cases) {
        write(c.file, c.bytes);
        import(c.file);
        const Rect& r = c.place;
        const Argb centre = previewPixel(r.x + r.width / 2, r.y + r.height / 2);
        // Only red and blue are compared, with a summed slack of 4 for JPEG loss such as 254
        // against 255.
        EXPECT_LE(
            std::abs(BlueOf(centre) - BlueOf(c.centre)) + std::abs(RedOf(centre) - RedOf(c.centre)),
            4)
            << c.file;
        // The column left of the picture and the column at right() must show the face, while the
        // picture's own first column must not.
        if (r.x > 0) {
            EXPECT_EQ(previewPixel(r.x - 1, r.y + 5), face()) << c.file;
            EXPECT_NE(previewPixel(r.x, r.y + 5), face()) << c.file;
            EXPECT_EQ(previewPixel(r.right(), r.y + 5), face()) << c.file;
        }
        if (r.y > 0) {
            EXPECT_EQ(previewPixel(r.x + 5, r.y - 1), face()) << c.file;
            EXPECT_EQ(previewPixel(r.x + 5, r.bottom()), face()) << c.file;
        }
    }
}

// The dialog is answered "pic", and the file on disk is pic.jpg.
TEST_F(ImportTest, ANameWithoutExtensionGetsJpgAndTheContentDecides) {
    // BMP bytes under a .jpg name: typed without the extension, recognised by content.
    write("pic.jpg", MakeBmp({288, 416, 24}, std::vector<std::uint32_t>(288 * 416, 0x0000ff)));
    import("pic");
    EXPECT_EQ(previewPixel(100, 100), MakeArgb(255, 0, 0));
}

// A 2000-wide pen paints the whole preview red. 按钮3 saves it, answered "placard", and the file is
// expected to appear as placard.jpg. Reloaded, it covers x 33..254 and y 13..401, a 222×389
// picture centred in 288×416.
TEST_F(ImportTest, ASavedPlacardComesBackAt222By389) {
    // Paint the whole preview red first, so the placard's edges are plain to see.
    preview().setPenWidth(2000);
    preview().setPenColour(Colour(0x0000ff));
    preview().drawLine(0, 0, 288, 416);
    preview().setPenWidth(0);
    AnswerFileDialog(path("placard"));
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path("placard.jpg")));
    import("placard.jpg");
    const Argb red = MakeArgb(255, 0, 0);
    EXPECT_EQ(previewPixel(32, 100), face());
    EXPECT_EQ(previewPixel(33, 100), red);
    EXPECT_EQ(previewPixel(254, 100), red);
    EXPECT_EQ(previewPixel(255, 100), face());
    EXPECT_EQ(previewPixel(100, 12), face());
    EXPECT_EQ(previewPixel(100, 13), red);
    EXPECT_EQ(previewPixel(100, 401), red);
    EXPECT_EQ(previewPixel(100, 402), face());
}

TEST_F(ImportTest, AnImportWipesDrawingsButKeepsTheTitles) {
    // The title typed into 编辑框4 shows on 透明标签1, which is then moved to x = 40.
    Type(&control("编辑框4"), "标题");
    control<TransparentLabel>("透明标签1").setLeft(40);
    preview().setPenColour(Colour(0x00ff00));
    preview().drawLine(0, 20, 287, 20);
    write("grey.bmp", MakeBmp({288, 416, 24}, std::vector<std::uint32_t>(288 * 416, 0x808080)));
    import("grey.bmp");
    // The green line at y = 20 is gone, yet the label keeps its text and its position.
    EXPECT_EQ(previewPixel(100, 20), MakeArgb(128, 128, 128));
    EXPECT_EQ(control<TransparentLabel>("透明标签1").text(), "标题");
    EXPECT_EQ(control("透明标签1").pos(), QPoint(40, 240));
    EXPECT_TRUE(control("透明标签7").isVisible());
}

TEST_F(ImportTest, CancelChangesNothing) {
    preview().setPenColour(Colour(0x00ff00));
    preview().drawLine(0, 20, 287, 20);
    const Image before = preview().image();
    import("");
    // The cancelled import must leave every pixel unchanged.
    EXPECT_EQ(preview().image().pixels, before.pixels);
}

struct Refused {
    const char* file;
    std::string bytes;
};

TEST_F(ImportTest, APictureThatCannotBeShownIsReportedAndThePreviewStays) {
    std::string huge = MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    // Offsets 18 and 22 of a BMP are the width and height fields of its info header. This forges a
    // 65500×65500 picture from only four pixels of data.
    PutLE(huge, 18, 65500, 4), PutLE(huge, 22, 65500, 4);
    const std::string jpeg = MakeJpeg(Image(64, 64, MakeArgb(1, 2, 3)));
    const Refused cases[] = {
        {"empty.jpg", ""},
        {"short.jpg", "BM\x01"},
        {"notes.jpg", "This is just a text file, not a picture.\n"},
        {"cut.jpg", jpeg.substr(0, 30)},
        {"forged.bmp", huge},
    };
    preview().setPenColour(Colour(0x00ff00));
    preview().drawLine(0, 20, 287, 20);
    const Image before = preview().image();
    for (const Refused& c : cases) {
        write(c.file, c.bytes);
        QString message;
        // Captures the text of the message box so that each failure can be checked for the file's
        // name.
        AnswerMessageBox(QMessageBox::Ok, &message);
        import(c.file);
        EXPECT_TRUE(message.contains(c.file)) << c.file << ": " << message.toStdString();
        EXPECT_EQ(preview().image().pixels, before.pixels) << c.file;
    }
}

}  // namespace
}  // namespace marevisk::testing
