/*
 * Drives the background import through the window: each test answers the file dialog first, clicks
 * the import button and reads the preview's pixels, which are 288 x 416. The cases cover the
 * dialog's title and filters, pictures of several formats centred and shrunk to fit, flat colours
 * kept flat, and PNG alpha blended over the preview's background colour. They also cover a HEIC
 * turned once, a name typed without extension, a saved placard read back, what an import wipes or
 * keeps, cancelling, and files that cannot be shown.
 */
#include <fstream>
#include <sstream>

#include "core/pixels/fit_rule.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/picture_maker.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

using namespace fixtures;

class ImportTest : public FilesTest {
  protected:
    // The answer is set before the click because the click opens the dialog. An empty name answers
    // with an empty path, which the tests use as a cancel.
    void import(const QString& name, FileDialogSeen* seen = nullptr) {
        AnswerFileDialog(name.isEmpty() ? QString() : path(name), seen);
        QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    }
    // The colour shown wherever the imported picture does not cover the preview.
    Argb face() { return preview().backgroundColour(); }
};

// The second dialog is cancelled; it must offer the path chosen the first time and still select
// the filter for all supported kinds.
TEST_F(ImportTest, TheDialogOffersPictureKindsAndTheLastPath) {
    write("a.bmp", MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0x0000ff)));
    FileDialogSeen first, second;
    import("a.bmp", &first);
    EXPECT_EQ(first.title, "选择自己喜欢的图片~");
    EXPECT_EQ(
        first.filters,
        (QStringList{"所有支持的图片 (*.jpg *.jpeg *.gif *.bmp *.png *.webp *.heic *.heif "
                     "*.avif *.ico *.cur *.pcx *.marevisk)",
                     "JPG图片 (*.jpg)", "JPEG图片 (*.jpeg)", "GIF图片 (*.gif)", "BMP位图 (*.bmp)",
                     "PNG图片 (*.png)", "WebP图片 (*.webp)", "HEIC/AVIF图片 (*.heic *.heif *.avif)",
                     "举牌图工程 (*.marevisk)", "所有文件 (*)"}));
    const QString all =
        "所有支持的图片 (*.jpg *.jpeg *.gif *.bmp *.png *.webp *.heic *.heif "
        "*.avif *.ico *.cur *.pcx *.marevisk)";
    EXPECT_EQ(first.selected_filter, all);
    EXPECT_FALSE(first.save);
    import("", &second);
    EXPECT_EQ(second.offered, path("a.bmp"));
    EXPECT_EQ(second.selected_filter, all);
}

// place is the rectangle the picture must fill in the preview, and centre the colour expected at
// its middle.
struct Shown {
    const char* file;
    std::string bytes;
    Rect place;
    Argb centre;
};

// Worked sizes: 640 x 480 shrinks to 288 wide and 480 * 288 / 640 = 216 high, top (416 - 216) / 2
// = 100. 200 x 1000 becomes 416 high and 83 wide, left 102. A 100 x 100 picture keeps its size at
// (94, 158). Colours are written low byte red: Colour(0x0000ff) shows as (255, 0, 0).
TEST_F(ImportTest, EveryKindOfPictureIsShownCentredAndShrunkToFit) {
    const Image blue(640, 480, MakeArgb(0, 0, 255));
    const std::vector<std::uint8_t> zeros(100 * 100, 0);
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
        // Only red and blue are compared, within 4 in all, to allow for JPEG loss.
        EXPECT_LE(
            std::abs(BlueOf(centre) - BlueOf(c.centre)) + std::abs(RedOf(centre) - RedOf(c.centre)),
            4)
            << c.file;
        // The rectangle's sides are checked only where it leaves a margin: just outside is the
        // background, just inside is not, and right() is one past the last column.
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

struct Flat {
    const char* file;
    std::string bytes;
    int width, height;  // as shown, upright
};

// Flat pictures of the sizes cameras, phones and common tools make: shrunk to fit, every pixel
// of the drawn rectangle keeps the picture's one colour (no lines of background blended in).
TEST_F(ImportTest, FlatPicturesStayFlat) {
    // The JPEG and GIF cases are read from files; the BMP cases are made here.
    const std::string folder = std::string(MAREVISK_FIXTURES) + "/classic/";
    const auto red = [](int w, int h) {
        return MakeBmp({w, h, 24}, std::vector<std::uint32_t>(std::size_t(w) * h, 0x0000ff));
    };
    const Flat cases[] = {
        {"flat_600x800.bmp", red(600, 800), 600, 800},
        {"flat_1200x1600.bmp", red(1200, 1600), 1200, 1600},
        {"flat_800x600.jpg", ReadWholeFile(folder + "flat_800x600.jpg"), 800, 600},
        {"flat_480x640.jpg", ReadWholeFile(folder + "flat_480x640.jpg"), 480, 640},
        {"flat_300x225.gif", ReadWholeFile(folder + "flat_300x225.gif"), 300, 225},
    };
    for (const Flat& c : cases) {
        // Stops the case when the fixture gave no bytes, so an empty import is not mistaken for a
        // pass.
        ASSERT_FALSE(c.bytes.empty()) << c.file;
        write(c.file, c.bytes);
        import(c.file);
        const Rect r = FitCentred(288, 416, c.width, c.height);
        // The expected colour is taken from the preview itself, so each pixel of the rectangle
        // must equal it exactly.
        const Argb colour = previewPixel(r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_GE(RedOf(colour), 250) << c.file;
        EXPECT_LE(GreenOf(colour) + BlueOf(colour), 4) << c.file;
        // off counts the pixels that differ; first keeps only the position of the earliest one,
        // since off++ == 0 holds once.
        int off = 0;
        std::string first;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x)
                if (previewPixel(x, y) != colour && off++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(off, 0) << c.file << ": first off its colour at " << first;
        // The corners are checked again because blended background would show first in the edge
        // rows and columns.
        EXPECT_EQ(previewPixel(r.x, r.y), colour) << c.file;
        EXPECT_EQ(previewPixel(r.right() - 1, r.bottom() - 1), colour) << c.file;
    }
}

// A PNG written by another program (tests/fixtures/files/make_modern.sh): 20 x 15, colour
// (200, 17 y mod 256, 40), alpha falling from 255 in the left column to 0 in the right one.
std::string ModernFixture(const char* name) {
    // Reads the whole file as binary bytes through the stream buffer.
    std::ifstream in(std::string(MAREVISK_FIXTURES_MODERN) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(ImportTest, APngWithAlphaIsShownOverTheButtonFace) {
    write("clear.png", ModernFixture("png_rgba.png"));
    import("clear.png");
    const Argb f = face();
    // A 20 x 15 picture is not enlarged, so it sits at (134, 200).
    const int left = (288 - 20) / 2, top = (416 - 15) / 2;
    for (int y = 0; y < 15; ++y) {
        const int g = y * 17 % 256;
        EXPECT_EQ(previewPixel(left, top + y), MakeArgb(200, g, 40)) << y;
        EXPECT_EQ(previewPixel(left + 19, top + y), f) << y;
        // Integer arithmetic gives 10 * 255 / 19 = 134, so a = 121, and each channel is expected
        // at (value * 121 + background * 134) / 255, within 1.
        const int a = 255 - 10 * 255 / 19;  // column 10, half clear
        const Argb half = previewPixel(left + 10, top + y);
        EXPECT_NEAR(RedOf(half), (200 * a + RedOf(f) * (255 - a)) / 255.0, 1) << y;
        EXPECT_NEAR(GreenOf(half), (g * a + GreenOf(f) * (255 - a)) / 255.0, 1) << y;
        EXPECT_NEAR(BlueOf(half), (40 * a + BlueOf(f) * (255 - a)) / 255.0, 1) << y;
    }
    EXPECT_EQ(previewPixel(left - 1, top), f);
    EXPECT_EQ(previewPixel(left, top - 1), f);
    EXPECT_EQ(previewPixel(left, top + 15), f);
}

// A HEIC as a phone stores a photo taken on its side (tests/fixtures/files/make_modern.sh): 32 x 24
// quadrants red, green / blue, white, turned a quarter anticlockwise by its irot property, with
// an Exif orientation that must not turn it again. It stands 24 x 32: green, white / red, blue.
TEST_F(ImportTest, APhonePhotoStoredOnItsSideIsShownUprightOnce) {
    write("IMG_0001.HEIC", ModernFixture("heic_rotated.heic"));
    import("IMG_0001.HEIC");
    const int left = (288 - 24) / 2, top = (416 - 32) / 2;
    const struct {
        int x, y;
        Argb colour;
    } quadrants[] = {{6, 8, MakeArgb(30, 200, 40)},
                     {18, 8, MakeArgb(240, 240, 240)},
                     {6, 24, MakeArgb(220, 30, 30)},
                     {18, 24, MakeArgb(30, 40, 210)}};
    for (const auto& q : quadrants) {
        const Argb got = previewPixel(left + q.x, top + q.y);
        EXPECT_NEAR(RedOf(got), RedOf(q.colour), 12) << q.x << "," << q.y;
        EXPECT_NEAR(GreenOf(got), GreenOf(q.colour), 12) << q.x << "," << q.y;
        EXPECT_NEAR(BlueOf(got), BlueOf(q.colour), 12) << q.x << "," << q.y;
    }
    // Background at left + 24 shows that the picture is 24 wide, so it was turned once and not
    // twice.
    EXPECT_EQ(previewPixel(left - 1, top + 8), face());
    EXPECT_NE(previewPixel(left, top + 8), face());
    EXPECT_EQ(previewPixel(left + 24, top + 8), face());
}

// Typing "pic" must open pic.jpg; the file holds BMP bytes at the preview's exact size, so the red
// fills the point at (100, 100).
TEST_F(ImportTest, ANameWithoutExtensionGetsJpgAndTheContentDecides) {
    // BMP bytes under a .jpg name: typed without the extension, recognised by content.
    write("pic.jpg", MakeBmp({288, 416, 24}, std::vector<std::uint32_t>(288 * 416, 0x0000ff)));
    import("pic");
    EXPECT_EQ(previewPixel(100, 100), MakeArgb(255, 0, 0));
}

// Red traces cover all 416 rows. The placard saved under the name "placard" comes back as
// placard.jpg, and on import it spans x 33 to 254 and y 13 to 401, which is 222 x 389, centred at
// (288 - 222) / 2 = 33 and (416 - 389) / 2 = 13.
TEST_F(ImportTest, ASavedPlacardComesBackAt222By389) {
    // Paint the whole preview red first, so the placard's edges are plain to see.
    edit([](Placard p) {
        SharedList<TraceSegment, 256> rows;
        for (int y = 0; y < 416; ++y) rows.push_back({0, y, 288, y, Colour(0x0000ff)});
        return AddTrace(std::move(p), std::move(rows));
    });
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
    // Sets up a title, a title moved to x 40 and a green line at y 20. After the grey import the
    // line is gone, while the label keeps its text and its place at (40, 240).
    Type(&control("编辑框4"), "标题");
    edit([&](Placard p) { return SetTitleLeft(std::move(p), 2, 40, layout()); });
    drawLine(0, 20, 287, 20, Colour(0x00ff00));
    write("grey.bmp", MakeBmp({288, 416, 24}, std::vector<std::uint32_t>(288 * 416, 0x808080)));
    import("grey.bmp");
    EXPECT_EQ(previewPixel(100, 20), MakeArgb(128, 128, 128));
    EXPECT_EQ(control<TransparentLabel>("透明标签1").text(), "标题");
    EXPECT_EQ(control("透明标签1").pos(), QPoint(40, 240));
    EXPECT_TRUE(control("透明标签7").isVisible());
}

// The drawn line makes the check cover drawings as well as the picture.
TEST_F(ImportTest, CancelChangesNothing) {
    drawLine(0, 20, 287, 20, Colour(0x00ff00));
    const Image before = preview().image();
    import("");
    EXPECT_EQ(preview().image().pixels, before.pixels);
}

struct Refused {
    const char* file;
    std::string bytes;
};

// BMP offsets 18 and 22 hold the width and height as 4-byte little-endian values, so the forged
// header claims 65500 x 65500 over four pixels of data. Each refused file must be named in the
// message box, and the preview, with its drawn line, must stay unchanged.
TEST_F(ImportTest, APictureThatCannotBeShownIsReportedAndThePreviewStays) {
    std::string huge = MakeBmp({2, 2, 24}, std::vector<std::uint32_t>(4, 0));
    PutLE(huge, 18, 65500, 4), PutLE(huge, 22, 65500, 4);
    const std::string jpeg = MakeJpeg(Image(64, 64, MakeArgb(1, 2, 3)));
    const Refused cases[] = {
        {"empty.jpg", ""},
        {"short.jpg", "BM\x01"},
        {"notes.jpg", "This is just a text file, not a picture.\n"},
        {"cut.jpg", jpeg.substr(0, 30)},
        {"forged.bmp", huge},
    };
    drawLine(0, 20, 287, 20, Colour(0x00ff00));
    const Image before = preview().image();
    for (const Refused& c : cases) {
        write(c.file, c.bytes);
        QString message;
        AnswerMessageBox(QMessageBox::Ok, &message);
        import(c.file);
        EXPECT_TRUE(message.contains(c.file)) << c.file << ": " << message.toStdString();
        EXPECT_EQ(preview().image().pixels, before.pixels) << c.file;
    }
}

}  // namespace
}  // namespace marevisk::testing
