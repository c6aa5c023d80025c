#include "render/sheet_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "render/label_text.h"
#include "render/sheet_layout.h"

namespace marevisk {
namespace {

// Rounding of the toolkit's fixed-point advances.
constexpr double kSlack = 1.0 / 64;

const QChar kEllipsis(0x2026);

bool IsSpace(QChar c) {
    return c.isSpace() || c == QChar::LineSeparator;
}

// The text as laid out: no spaces at its ends, and a line feed as the toolkit's line break.
QString Prepared(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QChar('\n'), QChar::LineSeparator);
    t.replace(QChar('\r'), QChar::LineSeparator);
    return t;
}

struct LaidLine {
    int start = 0, length = 0;  // the shown characters in the title's text
    double width = 0;           // their advance
    double height = 0, ascent = 0;
    QRectF ink;  // from the top-left of the shown characters' box; only when asked for
};

QRectF InkOf(const QTextLine& line, double x0) {
    QRectF ink;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // The outline's own bounds: the glyph's metrics are rounded to whole pixels.
            const QRectF r = raw.pathForGlyph(glyphs[i]).boundingRect();
            if (!r.isEmpty()) ink |= r.translated(at[i]);
        }
    }
    return ink.translated(-x0, -line.y());
}

// The text broken into lines no wider than `width` where it allows (a word wider than that
// passes it), or, `anywhere`, also inside a word that alone is wider.
std::vector<LaidLine> Lay(const QFont& font, const QString& text, double width, bool ink,
                          bool anywhere) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    std::vector<LaidLine> lines;
    lines.reserve(layout.lineCount());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        int from = line.textStart(), to = from + line.textLength();
        while (from < to && IsSpace(text[from])) ++from;
        while (to > from && IsSpace(text[to - 1])) --to;
        LaidLine l;
        l.start = from;
        l.length = to - from;
        l.height = line.height();
        l.ascent = line.ascent();
        if (l.length > 0) {
            // The advance without the spaces at the line's ends (the toolkit's natural width
            // leaves out those at its end; cursorToX stops at the line's width).
            const double x0 = from > line.textStart() ? line.cursorToX(from) : 0.0;
            l.width = line.naturalTextWidth() - x0;
            if (ink) l.ink = InkOf(line, x0);
        }
        lines.push_back(l);
    }
    return lines;
}

// One line as drawn alone.
LaidLine LayOne(const QFont& font, const QString& text) {
    std::vector<LaidLine> lines = Lay(font, text, 1e6, true, false);
    return lines.empty() ? LaidLine{} : lines.front();
}

// The line's text cut so that it and "…" fit `width`.
QString Elided(const QFont& font, QString text, double width) {
    const QFontMetricsF metrics(font);
    for (;;) {
        while (!text.isEmpty() && IsSpace(text.back())) text.chop(1);
        const QString shown = text + kEllipsis;
        if (text.isEmpty() || metrics.horizontalAdvance(shown) <= width + kSlack) return shown;
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    }
}

struct Title {
    QString text;  // prepared
    double pixels = 0;
    std::vector<LaidLine> lines;
};

class Fitter {
  public:
    Fitter(const std::vector<TitleToFit>& given, const QRectF& area) : given_(given), area_(area) {
        titles_.resize(given.size());
        for (size_t t = 0; t < given.size(); ++t) {
            Title& title = titles_[t];
            title.text = Prepared(given[t].text);
            const QFont& f = given[t].font;
            title.pixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
            if (title.pixels <= 0) title.pixels = 16;
            if (title.text.isEmpty()) continue;
            largest_ = std::max(largest_, title.pixels);
            smallest_ = smallest_ > 0 ? std::min(smallest_, title.pixels) : title.pixels;
        }
    }

    bool empty() const { return largest_ <= 0; }
    void BreakWordsToo() { anywhere_ = true; }
    double largest() const { return largest_; }

    int PixelsOf(size_t t, int p) const {
        return std::max(1, int(std::lround(titles_[t].pixels * p / largest_)));
    }
    QFont FontOf(size_t t, int p) const {
        QFont f = given_[t].font;
        f.setPixelSize(PixelsOf(t, p));
        return f;
    }

    // The size of the largest title at which the smallest is kSheetFitSmallestPixels.
    int SmallestSize() const {
        int p = std::max(1, int(std::floor(7.5 * largest_ / smallest_)));
        while (std::lround(smallest_ * p / largest_) < kSheetFitSmallestPixels) ++p;
        return p;
    }

    // Lays every title out at size `p` of the largest; the block's height, or nothing when a
    // line is wider than the area.
    std::optional<double> LayAll(int p, bool ink) {
        for (size_t t = 0; t < titles_.size(); ++t) {
            Title& title = titles_[t];
            title.lines.clear();
            if (title.text.isEmpty()) continue;
            const QFont font = FontOf(t, p);
            title.lines = Lay(font, title.text, area_.width(), false, anywhere_);
            for (LaidLine& l : title.lines) {
                if (l.width > area_.width() + kSlack) return std::nullopt;
                // Measured as drawn: the line's text laid out alone, whose glyphs may sit by a
                // pixel otherwise than in the broken text.
                if (ink && l.length > 0) {
                    const LaidLine alone = LayOne(font, title.text.mid(l.start, l.length));
                    l.width = alone.width;
                    l.ink = alone.ink;
                }
            }
        }
        double height = 0, previous = -1;
        for (const Title& title : titles_) {
            if (title.lines.empty()) continue;
            const double first = title.lines.front().height;
            if (previous >= 0) height += std::min(previous, first) / 4;
            for (const LaidLine& l : title.lines) height += l.height;
            previous = first;
        }
        return height;
    }

    bool Fits(int p) {
        const auto height = LayAll(p, false);
        return height && *height <= area_.height() + kSlack;
    }

    // The lines as laid out last, placed in the area; false when ink leaves it.
    bool Place(int p, SheetFit& fit) const {
        double height = 0, previous = -1;
        for (const Title& title : titles_) {
            if (title.lines.empty()) continue;
            const double first = title.lines.front().height;
            if (previous >= 0) height += std::min(previous, first) / 4;
            for (const LaidLine& l : title.lines) height += l.height;
            previous = first;
        }
        double y = area_.top() + (area_.height() - height) / 2;
        previous = -1;
        bool inside = true;
        const QRectF room = area_.adjusted(-kSlack, -kSlack, kSlack, kSlack);
        for (size_t t = 0; t < titles_.size(); ++t) {
            const Title& title = titles_[t];
            FittedTitle& out = fit.titles[t];
            out.font = FontOf(t, p);
            out.lines.clear();
            if (title.lines.empty()) continue;
            const double first = title.lines.front().height;
            if (previous >= 0) y += std::min(previous, first) / 4;
            previous = first;
            for (const LaidLine& l : title.lines) {
                // Centred by the ink where there is some: what the eye weighs.
                const bool inked = !l.ink.isEmpty();
                const double left = inked ? area_.center().x() - l.ink.center().x()
                                          : area_.center().x() - l.width / 2;
                FittedLine line;
                line.text = title.text.mid(l.start, l.length);
                line.text.replace(QChar::LineSeparator, QChar(' '));
                line.box = QRectF(left, y, l.width, l.height);
                line.baseline = y + l.ascent;
                if (inked && !room.contains(l.ink.translated(left, y))) inside = false;
                out.lines.push_back(line);
                y += l.height;
            }
        }
        return inside;
    }

    // At size `p`, which does not fit: the lines up to the last that fits, the text cut there.
    void Cut(int p, SheetFit& fit) {
        LayAll(p, true);
        double used = 0, previous = -1;
        bool cut = false;
        for (size_t t = 0; t < titles_.size(); ++t) {
            Title& title = titles_[t];
            if (title.lines.empty()) continue;
            if (cut) {
                title.lines.clear();
                fit.titles[t].fits = false;
                continue;
            }
            const double first = title.lines.front().height;
            double y = used + (previous >= 0 ? std::min(previous, first) / 4 : 0);
            size_t kept = 0;
            while (kept < title.lines.size()) {
                const LaidLine& l = title.lines[kept];
                if (y + l.height > area_.height() + kSlack || l.width > area_.width() + kSlack)
                    break;
                y += l.height;
                ++kept;
            }
            if (kept == title.lines.size()) {
                used = y;
                previous = first;
                continue;
            }
            cut = true;
            fit.titles[t].fits = false;
            title.lines.resize(kept);
            if (kept == 0) continue;
            used = y;
            previous = first;
            // The last line kept ends with "…"; laid out alone, as it is drawn.
            LaidLine& last = title.lines.back();
            const QFont font = FontOf(t, p);
            const QString shown = Elided(
                font, title.text.mid(last.start, last.length).replace(QChar::LineSeparator, ' '),
                area_.width());
            const int start = int(title.text.size());
            title.text += shown;
            LaidLine alone = LayOne(font, shown);
            alone.start = start;
            alone.length = int(shown.size());
            used += alone.height - last.height;
            last = alone;
        }
    }

  private:
    const std::vector<TitleToFit>& given_;
    QRectF area_;
    std::vector<Title> titles_;
    double largest_ = 0, smallest_ = 0;
    bool anywhere_ = false;
};

}  // namespace

std::optional<SheetFit> FitTitlesOnSheet(const Quad& sheet, const std::vector<TitleToFit>& titles,
                                         std::optional<QRectF> within) {
    const auto to_canvas = SheetPlaneToCanvas(sheet);
    if (!to_canvas) return std::nullopt;
    const SizeF size = NaturalSize(sheet);
    SheetFit fit;
    fit.to_canvas = *to_canvas;
    fit.plane = QRectF(0, 0, size.width, size.height);
    const double margin = kSheetFitMargin * std::min(size.width, size.height);
    fit.area = fit.plane.adjusted(margin, margin, -margin, -margin);
    fit.titles.resize(titles.size());
    for (size_t t = 0; t < titles.size(); ++t) {
        fit.titles[t].font = titles[t].font;
        // The ink is measured from outlines, which a glyph drawn earlier on this thread would
        // move by a fraction of a pixel: the fit would depend on what was drawn before it.
        ClearFaceTranslations(titles[t].font, titles[t].text);
    }

    Fitter fitter(titles, within ? *within : fit.area);
    if (fitter.empty()) return fit;
    const int smallest = fitter.SmallestSize();
    int p = smallest;
    // Whole words at a smaller size read better than broken ones at a larger: a word is broken
    // only when it does not fit even at the smallest size.
    if (!fitter.Fits(smallest)) fitter.BreakWordsToo();
    if (!fitter.Fits(smallest)) {
        fitter.Cut(smallest, fit);
        fitter.Place(smallest, fit);
    } else {
        // The largest size that fits: no line box is taller than its pixel size by less than
        // the toolkit's rounding, so one as tall as the area is out of it.
        const double tall = within ? within->height() : fit.area.height();
        int lo = smallest, hi = std::max(smallest + 1, int(std::ceil(tall)) + 2);
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (fitter.Fits(mid) ? lo : hi) = mid;
        }
        // Sizes in whole pixels round the advances and line heights unevenly, so fitting is not
        // quite monotonous: a size or two up may fit after one that did not.
        for (int up = lo + 1; up <= lo + 2; ++up)
            if (fitter.Fits(up)) lo = up;
        // Glyphs reaching past their boxes (an italic's overhang, a tall fallback face) may still
        // leave the area: a size smaller until they do not.
        for (p = lo;; --p) {
            fitter.LayAll(p, true);
            if (fitter.Place(p, fit) || p == smallest) break;
        }
    }
    fit.scale = p / fitter.largest();
    return fit;
}

}  // namespace marevisk
