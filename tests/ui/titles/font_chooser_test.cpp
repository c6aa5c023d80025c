/*
 * Tests the title font buttons. chooseFont queues a handler for the modal font dialog and clicks a
 * button, then the test reads the font of the label that shows that title. Point sizes become
 * pixel sizes at 96 pixels per inch, so 14, 40 and 10 points give 19, 53 and 13 pixels. The tests
 * expect the dialog to open at 12 points each time, weights of 600 and up to count as bold, sizes
 * outside 10 to 72 to bring a warning while the dialog stays open, and a font change to wipe
 * drawings under the title.
 */
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>

#include "tests/window_fixture.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

class FontChooserTest : public WindowTest {
  protected:
    // Clicks slot k's font button and, in the dialog, picks `font` (or cancels when null).
    void chooseFont(const char* button, const QFont* font, double* opened_at = nullptr) {
        // The handler also checks that the dialog is modal and parented to the main window, and
        // records its opening size before changing anything.
        WhenModalOpens([font, opened_at, this](QWidget* w) {
            auto* dialog = qobject_cast<QFontDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isModal());
            EXPECT_EQ(dialog->parentWidget(), window_->widget());
            if (opened_at) *opened_at = dialog->currentFont().pointSizeF();
            // A null font cancels, and the title is left as it was.
            if (!font) return dialog->reject();
            dialog->setCurrentFont(*font);
            dialog->accept();
        });
        QTest::mouseClick(&control(button), Qt::LeftButton);
    }
    // A family with light, regular and bold styles (installed with the title font).
    static QString AnyFamily() {
        // Falls back to the first installed family when that one is missing, so a family always
        // exists but its weights may differ.
        return QFontDatabase::hasFamily("Comic Neue") ? "Comic Neue"
                                                      : QFontDatabase::families().value(0);
    }
};

TEST_F(FontChooserTest, TheChosenFontBecomesTheTitlesFont) {
    QFont chosen(AnyFamily());
    chosen.setPointSize(14);
    chosen.setWeight(QFont::Bold);
    chosen.setUnderline(true);
    chooseFont("超级按钮2", &chosen);
    const QFont f = control<TransparentLabel>("透明标签1").labelFont();
    EXPECT_EQ(f.pixelSize(), 19) << "14 points at 96 pixels per inch";
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    EXPECT_EQ(f.family(), AnyFamily());
}

TEST_F(FontChooserTest, CancelLeavesTheTitleAsItWas) {
    const QFont before = control<TransparentLabel>("透明标签7").labelFont();
    chooseFont("超级按钮1", nullptr);
    EXPECT_EQ(control<TransparentLabel>("透明标签7").labelFont(), before);
}

TEST_F(FontChooserTest, EveryOpeningStartsAtTwelvePoints) {
    QFont big(AnyFamily());
    big.setPointSize(40);
    double first = 0, second = 0;
    chooseFont("超级按钮3", &big, &first);
    chooseFont("超级按钮3", nullptr, &second);
    // Both openings start at 12 points even after 40 was chosen; 40 points at 96 pixels per inch
    // is 53.3, stored as 53 pixels.
    EXPECT_EQ(first, 12.0);
    EXPECT_EQ(second, 12.0);
    EXPECT_EQ(control<TransparentLabel>("透明标签2").labelFont().pixelSize(), 53);
}

TEST_F(FontChooserTest, WeightsFromSemiboldUpCountAsBold) {
    // The dialog offers the weights the family has; whatever it hands back decides.
    for (QFont::Weight weight : {QFont::Normal, QFont::DemiBold, QFont::Bold, QFont::Black}) {
        int selected = -1;
        WhenModalOpens([&](QWidget* w) {
            auto* dialog = qobject_cast<QFontDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            QFont f(AnyFamily());
            f.setPointSize(12);
            f.setWeight(weight);
            dialog->setCurrentFont(f);
            // The weight read back is the one the family supports, which can differ from the one
            // asked for.
            selected = dialog->currentFont().weight();
            dialog->accept();
        });
        QTest::mouseClick(&control("超级按钮1"), Qt::LeftButton);
        // Bold follows the returned weight at 600 or more, so the check holds whether or not the
        // family has a semibold.
        EXPECT_EQ(control<TransparentLabel>("透明标签7").labelFont().bold(), selected >= 600)
            << "asked " << int(weight) << ", dialog gave " << selected;
        if (weight == QFont::Normal) {
            EXPECT_LT(selected, 600);
        }
        if (weight == QFont::Bold) {
            EXPECT_GE(selected, 600);
        }
    }
}

TEST_F(FontChooserTest, SizesOutsideTenToSeventyTwoAreRefused) {
    bool warned = false;
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = qobject_cast<QFontDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        QFont tiny(AnyFamily());
        // 8 points is below the allowed range of 10 to 72.
        tiny.setPointSize(8);
        dialog->setCurrentFont(tiny);
        // The warning opens inside the first accept. Its handler closes it, sets 10 points and
        // accepts again, which is taken and gives 13 pixels.
        WhenOpens<QMessageBox>([&, dialog](QMessageBox* box) {
            warned = true;
            box->close();
            QFont ok(AnyFamily());
            ok.setPointSize(10);
            dialog->setCurrentFont(ok);
            dialog->accept();
        });
        dialog->accept();  // refused: the warning opens and the dialog stays
    });
    QTest::mouseClick(&control("超级按钮1"), Qt::LeftButton);
    EXPECT_TRUE(warned);
    EXPECT_EQ(control<TransparentLabel>("透明标签7").labelFont().pixelSize(), 13);
}

TEST_F(FontChooserTest, AFontChangeWipesDrawingsUnderTheTitle) {
    // A green line across row 220, where title 1's drawing area lies.
    drawLine(0, 220, 287, 220, Colour(0x00ff00));
    QFont f(AnyFamily());
    f.setPointSize(12);
    chooseFont("超级按钮1", &f);
    // At x 100 the green is gone, while at x 5, outside the wiped area, the line remains.
    EXPECT_NE(previewPixel(100, 220), ArgbFromColour(Colour(0x00ff00)));
    EXPECT_EQ(previewPixel(5, 220), ArgbFromColour(Colour(0x00ff00)));
}

}  // namespace
}  // namespace marevisk::testing
