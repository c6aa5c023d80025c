// Titles fitted to the held sheet: what is drawn is checked, the letters' own outlines laid out
// from each fitted line and carried onto the picture, never the fit's inner numbers.
#include "render/sheet_fit.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/sheet/base_photo_sheet.h"
#include "tests/fixtures/generated_titles.h"

namespace marevisk {
namespace {

const char* const kChinese = "Noto Sans CJK SC";
const char* const kLatin = "Comic Neue";

// Sets the size in pixels rather than points, so the fit's common scale multiplies a whole pixel
// count; the stacking test reads it back through QFontInfo.
QFont Font(const char* face, int pixels, bool bold = false) {
    QFont f(QString::fromUtf8(face));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// An axis-aligned sheet with its top-left corner at (10, 10) and its corners clockwise from there.
// For example, Level(100, 400) spans x 10 to 110 and y 10 to 410.
Quad Level(double w, double h) {
    return {{{10, 10}, {10 + w, 10}, {10 + w, 10 + h}, {10, 10 + h}}};
}

// The sheets: the base photograph's, then from a rectangle to strong perspective.
std::vector<Quad> Sheets() {
    // The corners run clockwise on screen, with y downward; the same rectangle listed
    // counter-clockwise is refused at the end of this file. Index 2 is reused by the empty-text
    // test.
    return {BasePhotoSheet(),
            Level(300, 200),
            {{{20, 30}, {300, 10}, {310, 230}, {30, 200}}},
            {{{60, 40}, {260, 60}, {330, 300}, {10, 280}}},
            {{{10, 10}, {400, 120}, {400, 200}, {10, 330}}}};
}

// A one-line text's glyphs as drawn from `origin`, and its advance.
struct Drawn {
    // Holds the outline in plane coordinates, together with the line's natural advance and line
    // height.
    QPainterPath path;
    double width = 0, height = 0;
};
// Lays the text out as one line with no width limit, so the whole string stays on a single line.
// Each glyph is placed at `origin` plus its position in the layout, and that position already
// includes the baseline, so `origin` is the line box's top-left.
Drawn Draw(const QFont& font, const QString& text, QPointF origin) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Drawn d;
    d.width = line.naturalTextWidth();
    d.height = line.height();
    // Mixed text can resolve to several fonts, so each glyph run draws with its own raw font, not
    // with `font`.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            d.path.addPath(raw.pathForGlyph(glyphs[i]).translated(origin + at[i]));
    }
    return d;
}

QRectF Shrunk(const QRectF& r, double by) {
    return r.adjusted(by, by, -by, -by);
}

// Every glyph of the fit lies on the sheet less half the margin, on the plane and, carried by the
// fit's map, in the picture; every line's ink is centred across the area.
void ExpectInsideAndCentred(const SheetFit& fit, const std::string& what) {
    // The margin is a fraction of the plane's shorter side. If that fraction were 0.1, a 300 by
    // 200 plane would get a margin of 20, and the ink would have to stay 10 inside each edge.
    const double margin = kSheetFitMargin * std::min(fit.plane.width(), fit.plane.height());
    const QRectF inner = Shrunk(fit.plane, margin / 2);
    // The picture's inner outline, by a hair larger for the rounding of the map.
    const QRectF loose = Shrunk(fit.plane, margin / 2 - 0.01);
    // The map may be a perspective one, so the loose rectangle becomes a general quad on the
    // canvas.
    Quad on_canvas;
    const QPointF corners[] = {loose.topLeft(), loose.topRight(), loose.bottomRight(),
                               loose.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = fit.to_canvas.map(corners[i]);
        on_canvas[i] = {p.x(), p.y()};
    }
    for (const FittedTitle& title : fit.titles)
        for (const FittedLine& line : title.lines) {
            const Drawn d = Draw(title.font, line.text, line.box.topLeft());
            // A text with no ink, such as spaces alone, gives an empty path and has nothing to
            // check.
            if (d.path.isEmpty()) continue;
            const QRectF ink = d.path.boundingRect();
            EXPECT_TRUE(inner.contains(ink))
                << what << " line '" << line.text.toStdString() << "' ink " << ink.left() << ","
                << ink.top() << " " << ink.right() << "," << ink.bottom();
            // Only the path's elements are tested, control points included. A Bézier curve lies
            // inside the hull of its control points, so if they all fall in the convex quad, the
            // drawn outline does too.
            const QPainterPath mapped = fit.to_canvas.map(d.path);
            int outside = 0;
            for (int i = 0; i < mapped.elementCount(); ++i) {
                const QPainterPath::Element e = mapped.elementAt(i);
                if (!Contains(on_canvas, {e.x, e.y})) ++outside;
            }
            EXPECT_EQ(outside, 0) << what << " line '" << line.text.toStdString() << "'";
            // Centring means the gap to the area's left edge matches the gap to its right edge
            // within one pixel.
            EXPECT_NEAR(ink.left() - fit.area.left(), fit.area.right() - ink.right(), 1.0)
                << what << " line '" << line.text.toStdString() << "'";
        }
}

// The fitted block (its lines' boxes and ink) reaches the area's width or its height: a size
// larger would not fit. Letters come in whole pixels, so the block may fall short by one pixel's
// step of the largest title.
void ExpectFillsTheArea(const SheetFit& fit, const std::string& what) {
    // The extremes start far out, so the first line drawn sets them.
    double widest = 0, top = 1e9, bottom = -1e9, largest = 0;
    for (const FittedTitle& title : fit.titles) {
        // A title that does not fit is held at the smallest size and cannot be expected to fill
        // the area, so one such title skips the whole check.
        if (!title.fits) return;  // held at the smallest size
        if (!title.lines.empty()) largest = std::max(largest, double(title.font.pixelSize()));
        for (const FittedLine& line : title.lines) {
            // The line's box and its ink, which may reach past the box.
            const Drawn d = Draw(title.font, line.text, line.box.topLeft());
            const QRectF ink = d.path.boundingRect();
            widest = std::max(widest, std::max(d.width, ink.width()));
            top = std::min({top, line.box.top(), ink.top()});
            bottom = std::max({bottom, line.box.bottom(), ink.bottom()});
        }
    }
    // If every title is empty, nothing was drawn and there is nothing to measure.
    if (largest == 0) return;
    // The allowance is 3% plus one pixel's step of the largest title. With a largest title of 20
    // pixels it is 0.03 + 0.05, so the block must reach 92% of the area's width or height.
    const double short_by = 0.03 + 1.0 / largest;
    EXPECT_TRUE(widest >= fit.area.width() * (1 - short_by) ||
                bottom - top >= fit.area.height() * (1 - short_by))
        << what << " px " << largest << ": width " << widest << " of " << fit.area.width()
        << ", height " << bottom - top << " of " << fit.area.height();
    // Widening the block must never push it past the area, apart from a small rounding tolerance.
    EXPECT_LE(widest, fit.area.width() + 0.02) << what;
}

// 200 titles of 1 to 40 characters: Chinese, Latin words, digits, punctuation and all mixed.
std::vector<TitleToFit> GeneratedTitles() {
    std::vector<TitleToFit> titles;
    for (const fixtures::GeneratedTitle& t : fixtures::GeneratedTitles())
        titles.push_back({Font(t.chinese_face ? kChinese : kLatin, t.pixels, t.bold), t.text});
    return titles;
}

TEST(SheetFitTest, GeneratedTitlesLieOnTheSheetAndFillIt) {
    const std::vector<TitleToFit> titles = GeneratedTitles();
    const std::vector<Quad> sheets = Sheets();
    // Counts fits in which the title was held at the smallest size.
    int cut = 0;
    for (size_t s = 0; s < sheets.size(); ++s)
        for (size_t t = 0; t < titles.size(); ++t) {
            const std::string what = "sheet " + std::to_string(s) + " title " + std::to_string(t) +
                                     " '" + titles[t].text.toStdString() + "'";
            // Each title is fitted alone on each sheet, so every result must hold exactly one
            // title.
            const auto fit = FitTitlesOnSheet(sheets[s], {titles[t]});
            ASSERT_TRUE(fit.has_value()) << what;
            ASSERT_EQ(fit->titles.size(), 1u);
            EXPECT_FALSE(fit->titles[0].lines.empty()) << what;
            if (!fit->titles[0].fits) ++cut;
            ExpectInsideAndCentred(*fit, what);
            ExpectFillsTheArea(*fit, what);
        }
    // Titles of up to 40 characters fit these sheets at a readable size.
    EXPECT_EQ(cut, 0);
}

TEST(SheetFitTest, SeveralTitlesStackInOrderApartAndKeepTheirSizes) {
    const std::vector<TitleToFit> titles = GeneratedTitles();
    const std::vector<Quad> sheets = Sheets();
    size_t next = 0;
    for (size_t s = 0; s < sheets.size(); ++s)
        for (int group = 0; group < 12; ++group) {
            // Group sizes cycle through 2, 3, 4 and 5. `next` keeps walking through the titles and
            // wraps around, so each group takes fresh consecutive titles.
            const size_t count = 2 + (group % 4);
            std::vector<TitleToFit> some;
            for (size_t k = 0; k < count; ++k) some.push_back(titles[next++ % titles.size()]);
            const std::string what =
                "sheet " + std::to_string(s) + " group " + std::to_string(group);
            const auto fit = FitTitlesOnSheet(sheets[s], some);
            ASSERT_TRUE(fit.has_value());
            ASSERT_EQ(fit->titles.size(), count);
            ExpectInsideAndCentred(*fit, what);
            ExpectFillsTheArea(*fit, what);
            double above = -1e9;
            for (size_t k = 0; k < count; ++k) {
                const FittedTitle& title = fit->titles[k];
                // One common scale, each size rounded to whole pixels.
                const double given = some[k].font.pixelSize();
                // QFontInfo gives the size actually in use. Being within half a pixel of the given
                // size times the common scale means each size was rounded to the nearest whole
                // pixel.
                EXPECT_NEAR(QFontInfo(title.font).pixelSize(), given * fit->scale, 0.5 + 1e-9)
                    << what << " title " << k;
                QRectF ink;
                for (const FittedLine& line : title.lines)
                    ink |= Draw(title.font, line.text, line.box.topLeft()).path.boundingRect();
                // Titles with no ink are skipped and leave `above` where it was.
                if (ink.isEmpty()) continue;
                // Below the ink of every title before it.
                EXPECT_GE(ink.top(), above) << what << " title " << k;
                above = ink.bottom();
            }
        }
}

TEST(SheetFitTest, BreaksWhereTheTextAllows) {
    // Each case names how its text may break: on one line, between any characters, only at spaces,
    // or inside a single long word.
    enum Breaks { kOneLine, kBetweenCharacters, kAtSpaces, kInsideTheWord };
    const struct {
        const char* text;
        const char* face;
        double width, height;  // a level sheet
        Breaks breaks;
    } cases[] = {
        {"恭喜发财万事如意心想事成", kChinese, 100, 400, kBetweenCharacters},
        {"你好，世界。今天天气很好！明天见？（好的）「再见」", kChinese, 120, 400,
         kBetweenCharacters},
        {"happy new year to all my friends", kLatin, 120, 400, kAtSpaces},
        {"open now", kLatin, 400, 100, kOneLine},
        {"恭喜发财", kChinese, 400, 100, kOneLine},
        {"Pneumonoultramicroscopicsilicovolcanoconiosis", kLatin, 60, 400, kInsideTheWord},
    };
    // These are the closing punctuation marks that no line may begin with.
    const QString closing = QString::fromUtf8("，。、！？）」：；");
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Every case is one 30-pixel title on a level sheet. A sheet 100 wide forces the twelve
        // Chinese characters onto several lines, while one 400 wide keeps "open now" whole.
        const auto fit = FitTitlesOnSheet(Level(c.width, c.height), {{Font(c.face, 30), text}});
        ASSERT_TRUE(fit.has_value());
        const FittedTitle& title = fit->titles[0];
        EXPECT_TRUE(title.fits) << c.text;
        QStringList lines;
        for (const FittedLine& line : title.lines) lines << line.text;
        const std::string shown = lines.join('|').toStdString();
        ExpectInsideAndCentred(*fit, c.text);
        if (c.breaks == kOneLine) {
            EXPECT_EQ(lines, QStringList{text}) << shown;
            continue;
        }
        // A breaking case must give at least two lines, none of them empty.
        EXPECT_GE(lines.size(), 2) << shown;
        for (const QString& line : lines) {
            EXPECT_FALSE(line.isEmpty()) << shown;
            if (!line.isEmpty()) {
                EXPECT_FALSE(closing.contains(line.front())) << shown;
            }
        }
        if (c.breaks == kAtSpaces) {
            // Joining the lines with single spaces must give the text back, so breaks fall only at
            // spaces and drop just that space.
            EXPECT_EQ(lines.join(' '), text) << shown;  // whole words on every line
        } else {
            // Joining the lines with nothing between them must give the text back, so breaking
            // neither adds nor loses a character.
            EXPECT_EQ(lines.join(QString()), text) << shown;
        }
    }
}

TEST(SheetFitTest, TextTooLongForTheSmallestSizeIsCutWithAnEllipsis) {
    const QString long_text = QString::fromUtf8(
        "恭喜发财万事如意心想事成新年快乐身体健康学习进步工作顺利家庭幸福朋友平安春夏秋冬");
    const struct {
        const char* name;
        double width, height;
        std::vector<TitleToFit> titles;
        std::vector<bool> fits;
    } cases[] = {
        {"one title", 60, 40, {{Font(kChinese, 40), long_text}}, {false}},
        {"a second title cut",
         90,
         60,
         {{Font(kLatin, 16), QStringLiteral("Hello")}, {Font(kChinese, 16), long_text}},
         {true, false}},
        {"a third title left out",
         90,
         40,
         {{Font(kChinese, 16), QString::fromUtf8("恭喜发财万事如意")},
          {Font(kChinese, 16), long_text},
          {Font(kLatin, 16), QStringLiteral("bye")}},
         {true, false, false}},
    };
    for (const auto& c : cases) {
        const auto fit = FitTitlesOnSheet(Level(c.width, c.height), c.titles);
        ASSERT_TRUE(fit.has_value()) << c.name;
        ExpectInsideAndCentred(*fit, c.name);
        ASSERT_EQ(fit->titles.size(), c.fits.size());
        // Starts above any title size. After the loop it must equal the fit's smallest size,
        // because whenever a title is cut, the whole fit has reached the bottom size.
        int smallest = 1000;
        for (size_t k = 0; k < c.fits.size(); ++k) {
            const FittedTitle& title = fit->titles[k];
            smallest = std::min(smallest, title.font.pixelSize());
            EXPECT_EQ(title.fits, c.fits[k]) << c.name << " title " << k;
            // Titles that fit need no ellipsis, and titles left out entirely have no lines to
            // check.
            if (title.fits || title.lines.empty()) continue;
            const QString last = title.lines.back().text;
            EXPECT_TRUE(last.endsWith(QChar(0x2026))) << c.name << ": " << last.toStdString();
            QString shown;
            for (const FittedLine& line : title.lines) shown += line.text;
            // Drops the single ellipsis character. What remains must be the start of the title's
            // own text, unchanged.
            shown.chop(1);
            EXPECT_TRUE(c.titles[k].text.startsWith(shown))
                << c.name << ": " << shown.toStdString();
        }
        EXPECT_EQ(smallest, kSheetFitSmallestPixels) << c.name;
    }
}

TEST(SheetFitTest, EmptyTextsTakeNoRoomAndBadSheetsAreRefused) {
    const Quad sheet = Sheets()[2];
    const TitleToFit hello{Font(kLatin, 20), QStringLiteral("hello there")};
    const auto alone = FitTitlesOnSheet(sheet, {hello});
    const auto among = FitTitlesOnSheet(
        sheet,
        {{Font(kChinese, 40), QString()}, hello, {Font(kChinese, 10), QStringLiteral("  ")}});
    // Both fits must exist before the titles and lines are compared.
    ASSERT_TRUE(alone && among);
    ASSERT_EQ(among->titles.size(), 3u);
    // The empty text and the two-space text have no lines, yet they still count as fitting.
    for (int k : {0, 2}) {
        EXPECT_TRUE(among->titles[k].lines.empty());
        EXPECT_TRUE(among->titles[k].fits);
    }
    // The blank titles take no room: the real title gets the same lines and boxes as when it is
    // fitted alone.
    ASSERT_EQ(among->titles[1].lines.size(), alone->titles[0].lines.size());
    for (size_t i = 0; i < alone->titles[0].lines.size(); ++i) {
        EXPECT_EQ(among->titles[1].lines[i].text, alone->titles[0].lines[i].text);
        EXPECT_EQ(among->titles[1].lines[i].box, alone->titles[0].lines[i].box);
    }
    // The plane's corners are the sheet's.
    const QPointF plane[] = {alone->plane.topLeft(), alone->plane.topRight(),
                             alone->plane.bottomRight(), alone->plane.bottomLeft()};
    // The plane's corners, mapped in the order top-left, top-right, bottom-right, bottom-left,
    // land on the sheet's corners in its own order.
    for (int i = 0; i < 4; ++i) {
        const QPointF p = alone->to_canvas.map(plane[i]);
        EXPECT_NEAR(p.x(), sheet[i].x, 1e-6);
        EXPECT_NEAR(p.y(), sheet[i].y, 1e-6);
    }

    // The same rectangle as a clockwise one, but with its corners listed the other way round.
    const Quad counter_clockwise{{{10, 10}, {10, 100}, {200, 100}, {200, 10}}};
    // Its corners are ordered so that two edges cross. Both this quad and the counter-clockwise
    // one give no fit.
    const Quad crossed{{{10, 10}, {200, 100}, {200, 10}, {10, 100}}};
    EXPECT_FALSE(FitTitlesOnSheet(counter_clockwise, {hello}).has_value());
    EXPECT_FALSE(FitTitlesOnSheet(crossed, {hello}).has_value());
}

}  // namespace
}  // namespace marevisk
