#include "render/column_fit.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

#include "render/label_text.h"
#include "render/vertical_text.h"

namespace marevisk {
namespace {

constexpr double kSlack = 1.0 / 64;
constexpr double kColumnGap = 1.0 / 8;  // of an em, between columns of one title
constexpr double kTitleGap = 1.0 / 4;   // of an em, between titles

struct Column {
    int begin = 0, end = 0;
    double length = 0;
    // How far its ink reaches left and right of the axis: at least half an em each way, more
    // for a turned word whose ascent and descent are wider than the column.
    double left = 0, right = 0;
    double span() const { return right - left; }
};

// Sets the column's length and reach across as it is drawn: alone, its characters may be shaped
// otherwise than amid the whole text (a digit beside a word it was turned with stands upright).
void Measure(const QFont& font, const QString& text, double em, Column& c) {
    const QRectF ink =
        VerticalColumnOutline(font, text.mid(c.begin, c.end - c.begin), &c.length).boundingRect();
    c.left = std::min(-em / 2, ink.isEmpty() ? 0.0 : ink.left());
    c.right = std::max(em / 2, ink.isEmpty() ? 0.0 : ink.right());
}

// `pieces` broken into columns no longer than `most`: at the last place allowed before the
// column would grow longer, or, `anywhere`, before any piece; a line feed always breaks.
// The characters [begin, end) of `text`, one turned word or number too long for a column,
// broken into columns no longer than `most`, each as long as it can be (at least a character).
void SplitRun(const QFont& font, const QString& text, int begin, int end, double most,
              std::vector<Column>& columns) {
    while (begin < end) {
        Column c;
        c.begin = begin;
        int to = begin;
        for (int next = begin + 1; next <= end; ++next) {
            if (next < end && text[next].isLowSurrogate()) continue;
            double length = 0;
            VerticalColumnOutline(font, text.mid(begin, next - begin), &length);
            if (to > begin && length > most + kSlack) break;
            to = next;
            c.length = length;
        }
        c.end = to;
        columns.push_back(c);
        begin = to;
    }
}

std::vector<Column> Break(const QFont& font, const QString& text,
                          const std::vector<VerticalPiece>& pieces, double most, bool anywhere) {
    std::vector<Column> columns;
    std::size_t i = 0;
    while (i < pieces.size()) {
        while (i < pieces.size() && pieces[i].space) ++i;  // no spaces where a column starts
        if (i == pieces.size()) break;
        const std::size_t first = i;
        double length = 0;
        std::size_t end = i, allowed = first;  // allowed: the last break seen after `first`
        for (; end < pieces.size(); ++end) {
            const VerticalPiece& piece = pieces[end];
            if (text.mid(piece.begin, piece.end - piece.begin).contains(QChar('\n'))) break;
            if (end > first && (piece.break_before || anywhere)) allowed = end;
            if (end > first && length + piece.advance > most + kSlack) {
                if (allowed > first) end = allowed;
                break;
            }
            length += piece.advance;
        }
        if (end == first) end = first + 1;  // a line feed alone, or one piece too long
        // A turned word or number longer than a column, alone: broken inside when allowed.
        if (anywhere && end == first + 1 && pieces[first].advance > most + kSlack) {
            SplitRun(font, text, pieces[first].begin, pieces[first].end, most, columns);
            i = end;
            continue;
        }
        std::size_t last = end;
        while (last > first && pieces[last - 1].space) --last;
        Column c;
        c.begin = pieces[first].begin;
        c.end = last > first ? pieces[last - 1].end : pieces[first].begin;
        for (std::size_t k = first; k < last; ++k) c.length += pieces[k].advance;
        if (c.end > c.begin) columns.push_back(c);
        i = end;
        // A line feed piece ends its column and is dropped.
        if (i < pieces.size() &&
            text.mid(pieces[i].begin, pieces[i].end - pieces[i].begin).contains(QChar('\n')))
            ++i;
    }
    return columns;
}

struct Laid {
    QFont font;
    QString text;
    std::vector<Column> columns;
    double em = 0;
};

class ColumnFitter {
  public:
    ColumnFitter(const std::vector<TitleToFit>& titles, const QRectF& area)
        : given_(titles), area_(area), laid_(titles.size()) {
        for (const TitleToFit& t : titles) {
            double pixels =
                t.font.pixelSize() > 0 ? t.font.pixelSize() : QFontInfo(t.font).pixelSize();
            if (pixels <= 0) pixels = 16;
            pixels_.push_back(pixels);
            if (t.text.trimmed().isEmpty()) continue;
            largest_ = std::max(largest_, pixels);
            smallest_ = smallest_ > 0 ? std::min(smallest_, pixels) : pixels;
        }
    }

    bool empty() const { return largest_ <= 0; }
    double largest() const { return largest_; }
    void breakAnywhere() { anywhere_ = true; }

    int smallestSize() const {
        int p = std::max(1, int(std::floor(7.5 * largest_ / smallest_)));
        while (std::lround(smallest_ * p / largest_) < kSheetFitSmallestPixels) ++p;
        return p;
    }

    // Lays every title out at size `p` of the largest; the block's width.
    double layAll(int p) {
        for (std::size_t t = 0; t < given_.size(); ++t) {
            Laid& l = laid_[t];
            l.font = given_[t].font;
            l.font.setPixelSize(std::max(1, int(std::lround(pixels_[t] * p / largest_))));
            l.text = given_[t].text.trimmed();
            l.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            l.text.replace(QChar('\r'), QChar('\n'));
            l.columns.clear();
            if (l.text.isEmpty()) continue;
            l.em = VerticalColumnWidth(l.font);
            l.columns =
                Break(l.font, l.text, VerticalPieces(l.font, l.text), area_.height(), anywhere_);
            for (Column& c : l.columns) Measure(l.font, l.text, l.em, c);
        }
        return blockWidth();
    }

    // The titles' columns side by side, with the gaps between them.
    double blockWidth() const {
        double width = 0, previous = -1;
        for (const Laid& l : laid_) {
            if (l.columns.empty()) continue;
            if (previous >= 0) width += std::min(previous, l.em) * kTitleGap;
            for (const Column& c : l.columns) width += c.span();
            width += (l.columns.size() - 1) * l.em * kColumnGap;
            previous = l.em;
        }
        return width;
    }

    bool longest(double& length) const {
        length = 0;
        for (const Laid& l : laid_)
            for (const Column& c : l.columns) length = std::max(length, c.length);
        return true;
    }

    bool fits(int p) {
        const double width = layAll(p);
        double length = 0;
        longest(length);
        return width <= area_.width() + kSlack && length <= area_.height() + kSlack;
    }

    // At a size that does not fit: the columns from the right that do, the last one shown cut
    // to end with "…".
    void cut(std::vector<FittedTitle>& out) {
        double used = 0, previous = -1;
        bool cutting = false;
        for (std::size_t t = 0; t < laid_.size(); ++t) {
            Laid& l = laid_[t];
            if (l.columns.empty()) continue;
            if (cutting) {
                l.columns.clear();
                out[t].fits = false;
                continue;
            }
            double x = used + (previous >= 0 ? std::min(previous, l.em) * kTitleGap : 0);
            std::size_t kept = 0;
            for (; kept < l.columns.size(); ++kept) {
                const double next = x + (kept ? l.em * kColumnGap : 0) + l.columns[kept].span();
                if (next > area_.width() + kSlack ||
                    l.columns[kept].length > area_.height() + kSlack)
                    break;
                x = next;
            }
            previous = l.em;
            if (kept == l.columns.size()) {
                used = x;
                continue;
            }
            cutting = true;
            out[t].fits = false;
            l.columns.resize(kept);
            used = x;
            if (kept == 0) continue;
            // The last column ends with "…" in place of what no longer fits.
            Column& last = l.columns.back();
            QString shown = l.text.mid(last.begin, last.end - last.begin);
            for (;;) {
                double length = 0;
                VerticalColumnOutline(l.font, shown + QChar(0x2026), &length);
                if (shown.isEmpty() || length <= area_.height() + kSlack) break;
                shown.chop(shown.size() >= 2 && shown.back().isLowSurrogate() ? 2 : 1);
            }
            shown += QChar(0x2026);
            last.begin = int(l.text.size());
            l.text += shown;
            last.end = int(l.text.size());
            VerticalColumnOutline(l.font, shown, &last.length);
            Measure(l.font, l.text, l.em, last);
        }
    }

    void place(std::vector<FittedTitle>& out) const {
        double length = 0;
        for (const Laid& l : laid_)
            for (const Column& c : l.columns) length = std::max(length, c.length);
        double right = area_.center().x() + blockWidth() / 2;
        const double top = area_.center().y() - length / 2;
        double previous = -1;
        for (std::size_t t = 0; t < laid_.size(); ++t) {
            const Laid& l = laid_[t];
            out[t].font = l.font;
            out[t].lines.clear();
            if (l.columns.empty()) continue;
            if (previous >= 0) right -= std::min(previous, l.em) * kTitleGap;
            previous = l.em;
            for (std::size_t c = 0; c < l.columns.size(); ++c) {
                if (c) right -= l.em * kColumnGap;
                const Column& column = l.columns[c];
                const double axis = right - column.right;
                FittedLine line;
                line.text = l.text.mid(column.begin, column.end - column.begin);
                line.text.replace(QChar('\n'), QChar(' '));
                line.box = QRectF(axis - l.em / 2, top, l.em, column.length);
                line.baseline = top;
                out[t].lines.push_back(line);
                right -= column.span();
            }
        }
    }

  private:
    const std::vector<TitleToFit>& given_;
    QRectF area_;
    std::vector<Laid> laid_;
    std::vector<double> pixels_;
    double largest_ = 0, smallest_ = 0;
    bool anywhere_ = false;
};

}  // namespace

double FitColumnsInArea(const QRectF& area, const std::vector<TitleToFit>& titles,
                        std::vector<FittedTitle>& out) {
    out.assign(titles.size(), FittedTitle{});
    for (std::size_t t = 0; t < titles.size(); ++t) {
        out[t].font = titles[t].font;
        ClearFaceTranslations(titles[t].font, titles[t].text);
    }
    ColumnFitter fitter(titles, area);
    if (fitter.empty()) return 1.0;
    const int smallest = fitter.smallestSize();
    int p = smallest;
    if (!fitter.fits(smallest)) fitter.breakAnywhere();
    if (!fitter.fits(smallest)) {
        fitter.layAll(smallest);
        fitter.cut(out);
    } else {
        int lo = smallest,
            hi = std::max(smallest + 1, int(std::ceil(std::max(area.width(), area.height()))) + 2);
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (fitter.fits(mid) ? lo : hi) = mid;
        }
        for (int up = lo + 1; up <= lo + 2; ++up)
            if (fitter.fits(up)) lo = up;
        p = lo;
        fitter.layAll(p);
    }
    fitter.place(out);
    return p / fitter.largest();
}

}  // namespace marevisk
