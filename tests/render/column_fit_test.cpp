// Titles fitted to the held sheet in columns: what is drawn is checked, each column's outlines as
// the renderer draws them, laid where the fit puts the column.
#include "render/column_fit.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <string>

#include "core/sheet/base_photo_sheet.h"
#include "render/vertical_text.h"
#include "tests/fixtures/generated_titles.h"

namespace marevisk {
namespace {

QFont Font(bool chinese, int pixels, bool bold = false) {
    QFont f(QString::fromUtf8(chinese ? "Noto Sans CJK SC" : "Comic Neue"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The area of a sheet's plane the titles may take: the plane less the margin.
QRectF AreaOf(const Quad& sheet) {
    const SizeF size = NaturalSize(sheet);
    const double margin = kSheetFitMargin * std::min(size.width, size.height);
    return QRectF(margin, margin, size.width - 2 * margin, size.height - 2 * margin);
}

// The glyphs of a column as drawn.
QPainterPath Ink(const FittedTitle& title, const FittedLine& column) {
    return VerticalColumnOutline(title.font, column.text)
        .translated(column.box.left() + column.box.width() / 2, column.box.top());
}

// The sheets: the base photograph's, then from a rectangle to strong perspective.
std::vector<Quad> Sheets() {
    const auto level = [](double w, double h) {
        return Quad{{{10, 10}, {10 + w, 10}, {10 + w, 10 + h}, {10, 10 + h}}};
    };
    return {BasePhotoSheet(),
            level(300, 200),
            {{{20, 30}, {300, 10}, {310, 230}, {30, 200}}},
            {{{60, 40}, {260, 60}, {330, 300}, {10, 280}}},
            {{{10, 10}, {400, 120}, {400, 200}, {10, 330}}}};
}

// 200 titles of every kind on 5 sheets: every glyph lies in the area, with room for the turned
// Latin words' ascent and descent beside their column, and the block reaches the area's width or
// its height, short by at most 3% and one whole-pixel step of the largest size.
TEST(ColumnFitTest, GeneratedTitlesLieInTheAreaAndFillIt) {
    int cut = 0;
    for (const Quad& sheet : Sheets()) {
        const QRectF area = AreaOf(sheet);
        const double margin =
            kSheetFitMargin * std::min(NaturalSize(sheet).width, NaturalSize(sheet).height);
        const QRectF inner = area.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2);
        for (const fixtures::GeneratedTitle& g : fixtures::GeneratedTitles()) {
            const std::string what = g.text.toStdString();
            std::vector<FittedTitle> out;
            FitColumnsInArea(area, {{Font(g.chinese_face, g.pixels, g.bold), g.text}}, out);
            ASSERT_EQ(out.size(), 1u);
            const FittedTitle& title = out[0];
            ASSERT_FALSE(title.lines.empty()) << what;
            if (!title.fits) {
                ++cut;
                continue;
            }
            double left = 1e9, right = -1e9, longest = 0;
            for (const FittedLine& column : title.lines) {
                const QRectF ink = Ink(title, column).boundingRect();
                EXPECT_TRUE(ink.isEmpty() || inner.contains(ink))
                    << what << " column '" << column.text.toStdString() << "' ink " << ink.left()
                    << "," << ink.top() << " " << ink.right() << "," << ink.bottom() << " in "
                    << inner.left() << "," << inner.top() << " " << inner.right() << ","
                    << inner.bottom();
                EXPECT_LE(column.box.height(), area.height() + 0.02) << what;
                // The column's em box and its ink, which a turned word may widen.
                left = std::min({left, column.box.left(), ink.isEmpty() ? 1e9 : ink.left()});
                right = std::max({right, column.box.right(), ink.isEmpty() ? -1e9 : ink.right()});
                longest = std::max(longest, column.box.height());
            }
            EXPECT_GE(left, area.left() - 0.02) << what;
            EXPECT_LE(right, area.right() + 0.02) << what;
            const double short_by = 0.03 + 1.0 / title.font.pixelSize();
            EXPECT_TRUE(right - left >= area.width() * (1 - short_by) ||
                        longest >= area.height() * (1 - short_by))
                << what << " px " << title.font.pixelSize() << ": width " << right - left << " of "
                << area.width() << ", length " << longest << " of " << area.height();
        }
    }
    EXPECT_EQ(cut, 0);
}

// Columns of one title run right to left in the text's order; two titles side by side, the first
// on the right, apart; their sizes keep their ratio.
TEST(ColumnFitTest, ColumnsRunRightToLeftInOrder) {
    const QRectF area(0, 0, 200, 120);
    std::vector<FittedTitle> out;
    FitColumnsInArea(area,
                     {{Font(true, 40), QString::fromUtf8("恭喜发财万事如意")},
                      {Font(true, 20), QString::fromUtf8("新年快乐")}},
                     out);
    ASSERT_EQ(out.size(), 2u);
    QString read;
    double previous_right = 1e9;
    for (const FittedTitle& title : out)
        for (const FittedLine& column : title.lines) {
            read += column.text;
            EXPECT_LE(column.box.right(), previous_right);
            previous_right = column.box.left();
        }
    EXPECT_EQ(read, QString::fromUtf8("恭喜发财万事如意新年快乐"));
    EXPECT_NEAR(double(out[1].font.pixelSize()) / out[0].font.pixelSize(), 0.5, 0.05);
}

// Text too long for the smallest size: the columns that fit, the last ending with "…", and the
// title says it does not fit; an empty text takes no column.
TEST(ColumnFitTest, TooLongIsCutAndEmptyTakesNoColumn) {
    std::vector<FittedTitle> out;
    FitColumnsInArea(QRectF(0, 0, 40, 40),
                     {{Font(true, 20), QString::fromUtf8("恭喜发财").repeated(20)},
                      {Font(true, 20), QStringLiteral("  ")}},
                     out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0].fits);
    ASSERT_FALSE(out[0].lines.empty());
    EXPECT_TRUE(out[0].lines.back().text.endsWith(QChar(0x2026)));
    for (const FittedLine& column : out[0].lines) EXPECT_LE(column.box.bottom(), 40.02);
    EXPECT_TRUE(out[1].lines.empty());
}

}  // namespace
}  // namespace marevisk
