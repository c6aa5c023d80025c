// Text in a column, as a reader sees it: ideographs stand upright one under another, full-width
// punctuation takes the font's vertical forms, Latin words lie turned clockwise with their first
// letter at the top, one or two digits stand side by side, and the faces are the ones Qt draws
// the same text with horizontally, its fallback included.
#include "render/vertical_text.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "render/label_text.h"

namespace marevisk {
namespace {

constexpr int kEm = 36;

QFont FontOf(const QString& family, int pixels = kEm) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// The text's outline laid level as Qt draws it, its baseline at y 0.
QPainterPath Level(const QFont& font, const QString& text) {
    ClearFaceTranslations(font, text);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// Whether two outlines are the same shape, wherever each lies: the same points in the same
// order, each as far from the first as in the other.
bool SameShape(const QPainterPath& a, const QPainterPath& b, double tolerance = 0.02) {
    if (a.elementCount() != b.elementCount() || a.isEmpty()) return false;
    const QPointF a0 = a.elementAt(0), b0 = b.elementAt(0);
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPointF da = QPointF(a.elementAt(i)) - a0, db = QPointF(b.elementAt(i)) - b0;
        if (a.elementAt(i).type != b.elementAt(i).type || std::abs(da.x() - db.x()) > tolerance ||
            std::abs(da.y() - db.y()) > tolerance)
            return false;
    }
    return true;
}

QPainterPath TurnedClockwise(const QPainterPath& path) {
    return QTransform().rotate(90).map(path);
}

// The pieces as text: "|" where a column may start, "+" between pieces where it may not.
QString Breaks(const QString& text, const std::vector<VerticalPiece>& pieces) {
    QString out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += pieces[i].break_before ? u'|' : u'+';
        out += text.mid(pieces[i].begin, pieces[i].end - pieces[i].begin);
    }
    return out;
}

TEST(VerticalTextTest, IdeographsStandUprightOneUnderAnother) {
    const QString text = QString::fromUtf8("恭喜发财");
    for (const char* family : {"Noto Sans CJK SC", "Noto Serif CJK SC"}) {
        const QFont font = FontOf(family);
        const std::vector<VerticalPiece> pieces = VerticalPieces(font, text);
        ASSERT_EQ(pieces.size(), 4u) << family;
        double top = 0;
        for (int i = 0; i < 4; ++i) {
            const VerticalPiece& piece = pieces[i];
            EXPECT_EQ(piece.begin, i) << family;
            EXPECT_EQ(piece.end, i + 1) << family;
            EXPECT_FALSE(piece.space) << family;
            EXPECT_NEAR(piece.advance, kEm, 0.01) << family;  // the fonts' vertical metrics
            // The same glyph as drawn level, not turned, centred on the axis in its cell.
            EXPECT_TRUE(SameShape(piece.outline, Level(font, text.mid(i, 1)))) << family << i;
            const QRectF ink = piece.outline.boundingRect();
            EXPECT_NEAR(ink.center().x(), 0, 0.1 * kEm) << family << i;
            EXPECT_GE(ink.top(), -0.05 * kEm) << family << i;
            EXPECT_LE(ink.bottom(), piece.advance + 0.05 * kEm) << family << i;
            top += piece.advance;
        }
        // The column: the pieces one under another, from the top.
        double length = -1;
        const QPainterPath column = VerticalColumnOutline(font, text, &length);
        EXPECT_NEAR(length, top, 1e-9) << family;
        const QRectF ink = column.boundingRect();
        EXPECT_NEAR(ink.top(), pieces[0].outline.boundingRect().top(), 1e-6) << family;
        EXPECT_NEAR(ink.bottom(), 3 * kEm + pieces[3].outline.boundingRect().bottom(), 1e-3)
            << family;
        EXPECT_LT(ink.width(), VerticalColumnWidth(font)) << family;
    }
}

TEST(VerticalTextTest, PunctuationTakesTheFontsVerticalFormsOrFallsBack) {
    enum Lies {
        kTopRight,    // a vertical form: a stop or comma in the top-right quarter of its cell
        kRightHalf,   // a vertical form: a mark at the left of its level cell, at the right
        kTurnedForm,  // a vertical form: a bracket or a long mark drawn as if turned a quarter
        kTurned,      // no vertical form (Tr; R such as … in a Latin face): the level one turned
        kLevel,       // no vertical form (Tu): the level glyph upright
    };
    const struct {
        const char* family;
        const char* text;  // an ideograph and the mark, in either order
        Lies lies;
    } cases[] = {
        {"Noto Sans CJK SC", "好。", kTopRight},
        {"Noto Sans CJK SC", "好，", kTopRight},
        {"Noto Sans CJK SC", "好、", kTopRight},
        {"Noto Serif CJK SC", "好。", kTopRight},
        {"Noto Sans CJK SC", "好！", kRightHalf},
        {"Noto Sans CJK SC", "「好", kTurnedForm},
        {"Noto Sans CJK SC", "好」", kTurnedForm},
        {"Noto Sans CJK SC", "（好", kTurnedForm},
        {"Noto Sans CJK SC", "好》", kTurnedForm},
        {"Noto Serif CJK SC", "『好", kTurnedForm},
        {"Noto Sans CJK SC", "ラー", kTurnedForm},
        {"Noto Sans CJK SC", "好…", kTurnedForm},
        {"Noto Sans CJK SC", "好〰", kTurned},
        {"Noto Sans CJK SC", "好﹙", kTurned},
        {"Comic Neue", "好…", kTurned},
        {"Noto Sans CJK SC", "好﹐", kLevel},
        {"Noto Sans CJK JP", "好！", kLevel},  // centred in the Japanese face already
    };
    for (const auto& c : cases) {
        const QFont font = FontOf(c.family);
        const QString text = QString::fromUtf8(c.text);
        const std::vector<VerticalPiece> pieces = VerticalPieces(font, text);
        ASSERT_EQ(pieces.size(), 2u) << c.family << c.text;
        const VerticalPiece& piece = pieces[text.startsWith(u'好') ? 1 : 0];
        const QPainterPath level = Level(font, text.mid(piece.begin, piece.end - piece.begin));
        const QRectF ink = piece.outline.boundingRect(), flat = level.boundingRect();
        switch (c.lies) {
            case kTopRight:
                EXPECT_FALSE(SameShape(piece.outline, level)) << c.family << c.text;
                EXPECT_GT(ink.left(), 0) << c.family << c.text;
                EXPECT_LT(ink.bottom(), piece.advance / 2) << c.family << c.text;
                EXPECT_NEAR(piece.advance, kEm, 0.01) << c.family << c.text;
                break;
            case kRightHalf:
                EXPECT_LT(flat.right(), kEm / 2.0) << c.family << c.text;
                EXPECT_GT(ink.left(), 0) << c.family << c.text;
                EXPECT_NEAR(piece.advance, kEm, 0.01) << c.family << c.text;
                break;
            case kTurnedForm:
                EXPECT_FALSE(SameShape(piece.outline, level)) << c.family << c.text;
                EXPECT_NEAR(ink.width(), flat.height(), 0.1 * kEm) << c.family << c.text;
                EXPECT_NEAR(ink.height(), flat.width(), 0.1 * kEm) << c.family << c.text;
                EXPECT_NEAR(ink.center().x(), 0, 0.25 * kEm) << c.family << c.text;
                EXPECT_NEAR(piece.advance, kEm, 0.01) << c.family << c.text;
                break;
            case kTurned:
                EXPECT_TRUE(SameShape(piece.outline, TurnedClockwise(level))) << c.text;
                EXPECT_NEAR(piece.advance,
                            QFontMetricsF(font).horizontalAdvance(
                                text.mid(piece.begin, piece.end - piece.begin)),
                            0.5)
                    << c.family << c.text;
                break;
            case kLevel:
                EXPECT_TRUE(SameShape(piece.outline, level)) << c.family << c.text;
                break;
        }
    }
}

TEST(VerticalTextTest, LatinWordsLieTurnedClockwiseFirstLetterAtTheTop) {
    const char* const families[] = {"Comic Neue", "DejaVu Sans", "Noto Sans CJK SC"};
    const char* const texts[] = {"Hello", "2024年", "好Hello"};
    for (const char* family : families) {
        const QFont font = FontOf(family);
        for (const char* t : texts) {
            const QString text = QString::fromUtf8(t);
            // The Latin part: the word before the ideograph, or the one after it.
            const int begin = text.startsWith(u'好') ? 1 : 0;
            const int end = text.endsWith(QString::fromUtf8("年")) ? text.size() - 1 : text.size();
            const QString word = text.mid(begin, end - begin);
            const std::vector<VerticalPiece> pieces = VerticalPieces(font, text);
            ASSERT_EQ(pieces.size(), word.size() == text.size() ? 1u : 2u) << family << t;
            const VerticalPiece& piece = pieces[begin == 0 ? 0 : 1];
            EXPECT_EQ(piece.begin, begin) << family << t;
            EXPECT_EQ(piece.end, end) << family << t;
            const QRectF ink = piece.outline.boundingRect();
            EXPECT_GT(ink.height(), 2 * ink.width()) << family << t;  // tall and narrow
            // The level word turned a quarter clockwise: its first letter at the top, the
            // letters' tops to the right.
            const QPainterPath level = Level(font, word);
            EXPECT_TRUE(SameShape(piece.outline, TurnedClockwise(level), 0.05)) << family << t;
            EXPECT_NEAR(piece.advance, QFontMetricsF(font).horizontalAdvance(word), 0.5)
                << family << t;
            EXPECT_NEAR(ink.top(), level.boundingRect().left(), 0.05) << family << t;
            EXPECT_NEAR(ink.center().x(), 0, 0.25 * kEm) << family << t;
        }
    }
}

TEST(VerticalTextTest, OneOrTwoDigitsStandSideBySideWithinTheColumn) {
    const struct {
        const char* family;
        const char* text;
        int digits_begin, digits_end;
    } cases[] = {
        {"Noto Sans CJK SC", "12月", 0, 2},     {"Noto Sans CJK SC", "第3章", 1, 2},
        {"Noto Serif CJK SC", "5月20日", 0, 1}, {"Noto Serif CJK SC", "5月20日", 2, 4},
        {"DejaVu Sans", "12月", 0, 2},          {"Comic Neue", "第 99 号", 2, 4},
    };
    for (const auto& c : cases) {
        const QFont font = FontOf(c.family);
        const QString text = QString::fromUtf8(c.text);
        const std::vector<VerticalPiece> pieces = VerticalPieces(font, text);
        const auto found = std::find_if(pieces.begin(), pieces.end(), [&](const VerticalPiece& p) {
            return p.begin == c.digits_begin;
        });
        ASSERT_NE(found, pieces.end()) << c.family << c.text;
        EXPECT_EQ(found->end, c.digits_end) << c.family << c.text;
        const double column = VerticalColumnWidth(font);
        EXPECT_NEAR(found->advance, column, 1e-9) << c.family << c.text;
        const QString digits = text.mid(c.digits_begin, c.digits_end - c.digits_begin);
        const QPainterPath level = Level(font, digits);
        const QRectF ink = found->outline.boundingRect(), flat = level.boundingRect();
        // Upright: as tall as drawn level, centred on the axis and in the cell, no wider than
        // the column; the same shape unless squeezed into it.
        EXPECT_NEAR(ink.height(), flat.height(), 0.05) << c.family << c.text;
        EXPECT_LE(ink.width(), column) << c.family << c.text;
        EXPECT_NEAR(ink.center().x(), 0, 0.05 * kEm) << c.family << c.text;
        EXPECT_NEAR(ink.center().y(), column / 2, 0.2 * kEm) << c.family << c.text;
        if (QFontMetricsF(font).horizontalAdvance(digits) <= column) {
            EXPECT_TRUE(SameShape(found->outline, level)) << c.family << c.text;
        } else {
            EXPECT_LT(ink.width(), flat.width() - 0.5) << c.family << c.text;
        }
    }
}

TEST(VerticalTextTest, ChineseUnderALatinFontIsTheFallbackFacesOwnColumn) {
    const QString text = QString::fromUtf8("恭喜发财，「万事如意」。");
    for (const char* latin : {"Comic Neue", "DejaVu Sans"}) {
        const QFont font = FontOf(latin);
        // The face Qt draws the Chinese with under the Latin font.
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QString fallback = layout.glyphRuns(0, 1).value(0).rawFont().familyName();
        ASSERT_FALSE(fallback.isEmpty()) << latin;
        ASSERT_NE(fallback, QString::fromUtf8(latin));
        const std::vector<VerticalPiece> under = VerticalPieces(font, text);
        const std::vector<VerticalPiece> own = VerticalPieces(FontOf(fallback), text);
        ASSERT_EQ(under.size(), own.size()) << latin;
        ASSERT_EQ(under.size(), std::size_t(text.size())) << latin;
        for (std::size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(under[i].begin, own[i].begin) << latin << i;
            EXPECT_NEAR(under[i].advance, own[i].advance, 1e-9) << latin << i;
            EXPECT_TRUE(SameShape(under[i].outline, own[i].outline, 1e-6)) << latin << i;
            EXPECT_EQ(under[i].outline.boundingRect(), own[i].outline.boundingRect()) << latin;
        }
    }
}

TEST(VerticalTextTest, SpacesAreHalfAnEmBetweenIdeographsAndTheFontsOwnInsideLatin) {
    const QFont font = FontOf("Comic Neue");
    const struct {
        const char* text;
        int space;       // the space's index
        double advance;  // its length down the column
    } cases[] = {
        {"你好 世界", 2, kEm / 2.0},
        {"Hello World", 5, QFontMetricsF(font).horizontalAdvance(u' ')},
        {"Hello 世界", 5, kEm / 2.0},  // between a word and an ideograph
        {"第 99 号", 1, kEm / 2.0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::vector<VerticalPiece> pieces = VerticalPieces(font, text);
        const auto found = std::find_if(pieces.begin(), pieces.end(),
                                        [&](const VerticalPiece& p) { return p.begin == c.space; });
        ASSERT_NE(found, pieces.end()) << c.text;
        EXPECT_TRUE(found->space) << c.text;
        EXPECT_EQ(found->end, c.space + 1) << c.text;
        EXPECT_NEAR(found->advance, c.advance, 0.05) << c.text;
        EXPECT_TRUE(found->outline.isEmpty()) << c.text;
        for (const VerticalPiece& p : pieces) {
            EXPECT_EQ(p.space, text.at(p.begin) == u' ') << c.text << p.begin;
        }
    }
}

TEST(VerticalTextTest, ColumnsStartOnlyWherePunctuationAllows) {
    const std::pair<const char*, const char*> cases[] = {
        {"恭喜发财", "恭|喜|发|财"},
        {"你好，世界。", "你|好+，|世|界+。"},
        {"他说：「好！」", "他|说+：|「+好+！+」"},
        {"《三体》很好", "《+三|体+》|很|好"},
        {"（Hello）", "（+Hello+）"},
        {"我爱Hello World", "我|爱|Hello| |World"},
        {"2024年12月", "2024|年|12|月"},
        {"ラーメン", "ラ+ー|メ|ン"},
        {"你好 世界", "你|好| |世|界"},
        {"等等……好", "等|等+…+…|好"},
        {"Yes, no.", "Yes,| |no."},
        {"好", "好"},
    };
    const QFont font = FontOf("Noto Sans CJK SC");
    for (auto [text, expected] : cases) {
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(Breaks(t, VerticalPieces(font, t)), QString::fromUtf8(expected)) << text;
    }
}

TEST(VerticalTextTest, AnEmptyTextHasNoPieces) {
    const QFont font = FontOf("Noto Sans CJK SC");
    EXPECT_TRUE(VerticalPieces(font, QString()).empty());
    double length = -1;
    EXPECT_TRUE(VerticalColumnOutline(font, QString(), &length).isEmpty());
    EXPECT_EQ(length, 0);
}

TEST(VerticalTextTest, TheColumnIsTheSameWhateverWasDrawnBeforeOnAnyThread) {
    const QString text = QString::fromUtf8("恭喜发财Hello 12月，「好」");
    const QFont fonts[] = {FontOf("Noto Sans CJK SC", 29), FontOf("Comic Neue", 29)};
    for (const QFont& font : fonts) {
        const QPainterPath before = VerticalColumnOutline(font, text);
        // Text drawn from the glyph cache a fraction of a pixel off moves the thread's faces.
        QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.drawText(QPointF(3.37, 40.61), text);
        }
        EXPECT_EQ(VerticalColumnOutline(font, text), before) << font.family().toStdString();
        QPainterPath elsewhere;
        std::thread([&] { elsewhere = VerticalColumnOutline(font, text); }).join();
        EXPECT_EQ(elsewhere, before) << font.family().toStdString();
    }
}

}  // namespace
}  // namespace marevisk
