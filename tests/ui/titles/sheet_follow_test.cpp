// A new background picture brings its own sheet: titles on the sheet move onto the sheet found in
// it, and become level text again when the picture has none.
#include <QTemporaryDir>

#include "codecs/bmp_writer.h"
#include "core/io/whole_file.h"
#include "tests/fixtures/sheet_photo.h"
#include "tests/window_fixture.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

class SheetFollowTest : public WindowTest {
  protected:
    // The picture chosen with the picture button, as a person would.
    void import(const Image& picture, const char* name) {
        const QString path = dir_.filePath(name);
        ASSERT_TRUE(WriteWholeFile(path.toStdString(), EncodeBmp24(picture)));
        AnswerFileDialog(path);
        const auto before = ThePlacard().placard().picture;
        QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ThePlacard().placard().picture != before; }, 30000));
    }
    QTemporaryDir dir_;
};

TEST_F(SheetFollowTest, TitlesFollowTheSheetOfANewPictureAndLeaveItWithoutOne) {
    auto& title = control<TransparentLabel>("透明标签7");
    edit([&](Placard p) { return PutTitleOnSheet(std::move(p), 1, true, layout()); });
    ASSERT_TRUE(title.onSheet());

    fixtures::SheetPhotoSpec spec;  // 640 x 480, shown at 288 x 216 from (0, 100)
    spec.sheet = {{{150, 220}, {430, 262}, {430, 378}, {150, 440}}};
    spec.seed = 2;
    import(fixtures::MakeSheetPhoto(spec), "sheet.bmp");
    ASSERT_TRUE(placard().sheet.has_value());
    const Quad found = *placard().sheet;
    const Rect place = placard().picture->place;
    const double k = place.width / 640.0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(found[i].x, place.x + spec.sheet[i].x * k, 6.0) << i;
        EXPECT_NEAR(found[i].y, place.y + spec.sheet[i].y * k, 6.0) << i;
    }
    EXPECT_TRUE(title.onSheet());
    EXPECT_TRUE(Contains(found, {double(title.left()), double(title.top())}));
    EXPECT_TRUE(found[0].x <= title.geometry().left() + 8);

    spec.has_sheet = false;
    import(fixtures::MakeSheetPhoto(spec), "no_sheet.bmp");
    EXPECT_FALSE(placard().sheet.has_value());
    EXPECT_FALSE(title.onSheet());
}

}  // namespace
}  // namespace marevisk::testing
