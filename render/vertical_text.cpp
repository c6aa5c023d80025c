#include "render/vertical_text.h"

#include <hb.h>

#include <QByteArray>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "core/text/vertical_orientation.h"
#include "render/label_text.h"

namespace marevisk {
namespace {

// ---- HarfBuzz faces made from the faces Qt chose -------------------------------------------

// The tables HarfBuzz shapes and measures with, copied once out of Qt's face: a face made of
// them holds nothing of Qt's (whose faces belong to the thread that made them), so one face
// serves every thread. The glyph outlines stay with Qt.
const char* const kShapingTables[] = {"head", "maxp", "cmap", "hhea", "hmtx", "OS/2", "vhea",
                                      "vmtx", "VORG", "GDEF", "GSUB", "GPOS", "kern"};

struct Tables {
    std::map<hb_tag_t, hb_blob_t*> blobs;
    ~Tables() {
        for (auto& [tag, blob] : blobs) hb_blob_destroy(blob);
    }
};

hb_tag_t TagOf(const char* name) {
    return hb_tag_from_string(name, 4);
}

void AddTable(Tables& tables, const QRawFont& raw, const char* name) {
    auto* data = new QByteArray(raw.fontTable(name));
    if (data->isEmpty()) {
        delete data;
        return;
    }
    tables.blobs[TagOf(name)] = hb_blob_create(
        data->constData(), static_cast<unsigned>(data->size()), HB_MEMORY_MODE_READONLY, data,
        [](void* owned) { delete static_cast<QByteArray*>(owned); });
}

hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* user) {
    const auto& blobs = static_cast<Tables*>(user)->blobs;
    const auto found = blobs.find(tag);
    return found == blobs.end() ? nullptr : hb_blob_reference(found->second);
}

struct Face {
    hb_face_t* face = nullptr;
    hb_font_t* unscaled = nullptr;  // at the face's units, for telling glyphs apart
    std::mutex lock;                // over vertical_forms
    std::map<std::pair<char32_t, hb_script_t>, bool> vertical_forms;
    ~Face() {
        hb_font_destroy(unscaled);
        hb_face_destroy(face);
    }
};

Face* MakeFace(const QRawFont& raw) {
    auto* tables = new Tables;
    for (const char* name : kShapingTables) AddTable(*tables, raw, name);
    // Without VORG, HarfBuzz places an upright glyph by its outline's extents, read from glyf;
    // CFF outlines are not copied (they are large), and there the font's ascent serves.
    if (tables->blobs.count(TagOf("vmtx")) && !tables->blobs.count(TagOf("VORG"))) {
        AddTable(*tables, raw, "loca");
        AddTable(*tables, raw, "glyf");
    }
    auto* face = new Face;
    face->face = hb_face_create_for_tables(ReferenceTable, tables,
                                           [](void* owned) { delete static_cast<Tables*>(owned); });
    hb_face_make_immutable(face->face);
    face->unscaled = hb_font_create(face->face);
    hb_font_make_immutable(face->unscaled);
    return face;
}

// The HarfBuzz face of one of Qt's, made at its first use. Faces are told apart by their names
// and their 'head' table (revision, dates, checksum): two files of one name are two faces.
Face& FaceOf(const QRawFont& raw) {
    static std::mutex lock;
    static std::map<QByteArray, std::unique_ptr<Face>> faces;
    QByteArray key = raw.familyName().toUtf8();
    key += '\0';
    key += raw.styleName().toUtf8();
    key += '\0';
    key += raw.fontTable("head");
    std::lock_guard<std::mutex> hold(lock);
    std::unique_ptr<Face>& face = faces[key];
    if (!face) face.reset(MakeFace(raw));
    return *face;
}

// A scaled HarfBuzz font for the length of one layout.
struct Font {
    QRawFont raw;
    Face* face = nullptr;
    hb_font_t* font = nullptr;
    explicit Font(const QRawFont& r) : raw(r), face(&FaceOf(r)), font(hb_font_create(face->face)) {
        // In 1/64 of a pixel, as Qt's own shaping measures.
        const int scale = static_cast<int>(std::lround(raw.pixelSize() * 64));
        hb_font_set_scale(font, scale, scale);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() { hb_font_destroy(font); }
};

constexpr double kUnit = 1.0 / 64;

// ---- The text's characters --------------------------------------------------------------

enum class Stance {
    kUpright,  // stands: ideographs, kana, vertical forms
    kTurned,   // part of a run laid out level and turned
    kSpace,
};

struct Cluster {
    int begin = 0, end = 0;  // UTF-16 indexes
    char32_t first = 0;      // its first code point
    int font = 0;            // index into the layout's fonts
    hb_script_t script = HB_SCRIPT_COMMON;
    Stance stance = Stance::kUpright;
};

char32_t CodePointAt(const QString& text, int i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

// A space that separates words; no-break spaces and the ideographic space (a full cell that
// Chinese indents with) are characters like any other.
bool IsSpace(char32_t c) {
    return QChar::isSpace(c) && c != 0x00A0 && c != 0x2007 && c != 0x202F && c != 0x3000;
}

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Marks that may not begin a column (closing brackets and quotes, pauses and stops, the long
// vowel mark, dashes and ellipses that must stay with what they follow, small kana).
bool NoBreakBefore(char32_t c) {
    static const std::u32string marks =
        U",.!?:;)]}»›’”%‰、。，．！？：；）］｝〉》」』】〕〗〙〛｠｣〞・ー～〜…‥—―"
        U"ゝゞヽヾ々〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽ"
        U"ㇾㇿ";
    return marks.find(c) != std::u32string::npos;
}

// Marks that may not end a column (opening brackets and quotes).
bool NoBreakAfter(char32_t c) {
    static const std::u32string marks = U"([{«‹‘“（［｛〈《「『【〔〖〘〚｟｢〝";
    return marks.find(c) != std::u32string::npos;
}

std::vector<Cluster> ClustersOf(const QString& text) {
    std::vector<Cluster> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int begin = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        Cluster c;
        c.begin = begin;
        c.end = static_cast<int>(end);
        c.first = CodePointAt(text, begin);
        clusters.push_back(c);
        begin = c.end;
    }
    return clusters;
}

// Characters of no script of their own (punctuation, digits, marks) take their neighbours' as
// Qt's shaping does: the one before them, or at the start the first one after.
void ResolveScripts(std::vector<Cluster>& clusters) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t last = HB_SCRIPT_INVALID;
    std::size_t unresolved = 0;  // clusters at the start still waiting for a script
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const hb_script_t own = hb_unicode_script(unicode, clusters[i].first);
        if (own != HB_SCRIPT_COMMON && own != HB_SCRIPT_INHERITED && own != HB_SCRIPT_UNKNOWN) {
            last = own;
            for (; unresolved < i; ++unresolved) clusters[unresolved].script = own;
        }
        if (last == HB_SCRIPT_INVALID) continue;
        clusters[i].script = last;
        unresolved = i + 1;
    }
}

// The face Qt draws each cluster with, its fallback included.
std::vector<std::unique_ptr<Font>> AssignFonts(const QFont& font, const QString& text,
                                               std::vector<Cluster>& clusters) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<QRawFont> raws;
    const auto index = [&](const QRawFont& raw) {
        const auto found = std::find(raws.begin(), raws.end(), raw);
        if (found != raws.end()) return static_cast<int>(found - raws.begin());
        raws.push_back(raw);
        return static_cast<int>(raws.size() - 1);
    };
    const QList<QGlyphRun> all = layout.glyphRuns();
    if (all.size() == 1) {
        index(all.first().rawFont());  // one face for the whole text
    } else {
        int previous = -1;
        for (Cluster& c : clusters) {
            int found = -1;
            for (const QGlyphRun& run : layout.glyphRuns(c.begin, c.end - c.begin))
                if (!run.glyphIndexes().isEmpty()) {
                    found = index(run.rawFont());
                    break;
                }
            // Characters Qt shows no glyph for keep their neighbour's face.
            if (found < 0) found = previous >= 0 ? previous : index(QRawFont::fromFont(font));
            c.font = previous = found;
        }
    }
    if (raws.empty()) raws.push_back(QRawFont::fromFont(font));
    std::vector<std::unique_ptr<Font>> fonts;
    for (const QRawFont& raw : raws) fonts.push_back(std::make_unique<Font>(raw));
    return fonts;
}

// Whether the font's vertical forms ('vert', which vertical shaping applies) give `c` a glyph
// of its own.
bool HasVerticalForm(Font& font, char32_t c, hb_script_t script) {
    Face& face = *font.face;
    {
        std::lock_guard<std::mutex> hold(face.lock);
        const auto found = face.vertical_forms.find({c, script});
        if (found != face.vertical_forms.end()) return found->second;
    }
    hb_codepoint_t nominal = 0;
    bool changed = false;
    if (hb_font_get_nominal_glyph(face.unscaled, c, &nominal)) {
        hb_buffer_t* buffer = hb_buffer_create();
        const uint32_t one[] = {c};
        hb_buffer_add_utf32(buffer, one, 1, 0, 1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
        hb_buffer_set_script(buffer, script);
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_shape(face.unscaled, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        changed = count == 1 && glyphs[0].codepoint != nominal;
        hb_buffer_destroy(buffer);
    }
    std::lock_guard<std::mutex> hold(face.lock);
    face.vertical_forms[{c, script}] = changed;
    return changed;
}

// How each cluster stands: by its vertical orientation, except that a Tr character without a
// vertical form in its face lies turned, and so do other characters of turned ones' kind
// (dashes, ellipses, quotes) unless the face has a vertical form for them.
void AssignStances(std::vector<Cluster>& clusters,
                   const std::vector<std::unique_ptr<Font>>& fonts) {
    for (Cluster& c : clusters) {
        if (IsSpace(c.first)) {
            c.stance = Stance::kSpace;
            continue;
        }
        Font& font = *fonts[c.font];
        switch (VerticalOrientationOf(c.first)) {
            case VerticalOrientation::kUpright:
            case VerticalOrientation::kTransformedUpright:
                c.stance = Stance::kUpright;
                break;
            case VerticalOrientation::kTransformedRotated:
                c.stance =
                    HasVerticalForm(font, c.first, c.script) ? Stance::kUpright : Stance::kTurned;
                break;
            case VerticalOrientation::kRotated:
                c.stance = c.first > 0x7F && !QChar::isLetterOrNumber(c.first) &&
                                   HasVerticalForm(font, c.first, c.script)
                               ? Stance::kUpright
                               : Stance::kTurned;
                break;
        }
    }
}

// ---- Shaping ----------------------------------------------------------------------------

struct Shaper {
    const QString& text;
    const std::vector<Cluster>& clusters;
    const std::vector<std::unique_ptr<Font>>& fonts;
    hb_buffer_t* buffer = hb_buffer_create();
    ~Shaper() { hb_buffer_destroy(buffer); }

    // Shapes clusters [from, to) of one font and script in `direction`.
    void Shape(std::size_t from, std::size_t to, hb_direction_t direction) {
        hb_buffer_clear_contents(buffer);
        const int begin = clusters[from].begin, end = clusters[to - 1].end;
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()),
                            static_cast<int>(text.size()), static_cast<unsigned>(begin),
                            end - begin);
        hb_buffer_set_direction(buffer, direction);
        hb_buffer_set_script(buffer, clusters[from].script);
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_shape(fonts[clusters[from].font]->font, buffer, nullptr, 0);
    }

    // A level run of clusters [from, to), its baseline at y 0 from x 0; `width` gets its
    // advance. Parts in other fonts or scripts are shaped apart and follow one another.
    QPainterPath Level(std::size_t from, std::size_t to, double* width) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        double x = 0;
        for (std::size_t i = from; i < to;) {
            std::size_t j = i + 1;
            while (j < to && clusters[j].font == clusters[i].font &&
                   clusters[j].script == clusters[i].script)
                ++j;
            Shape(i, j,
                  hb_script_get_horizontal_direction(clusters[i].script) == HB_DIRECTION_RTL
                      ? HB_DIRECTION_RTL
                      : HB_DIRECTION_LTR);
            const QRawFont& raw = fonts[clusters[i].font]->raw;
            unsigned count = 0;
            const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                const QPointF origin(x + at[g].x_offset * kUnit, -at[g].y_offset * kUnit);
                path.addPath(raw.pathForGlyph(glyphs[g].codepoint).translated(origin));
                x += at[g].x_advance * kUnit;
            }
            i = j;
        }
        *width = x;
        return path;
    }

    // The middle between the ascent and the descent of the cluster's face, from the baseline
    // (negative: above it): what turned words and paired digits are centred by.
    double Middle(std::size_t cluster) const {
        const QRawFont& raw = fonts[clusters[cluster].font]->raw;
        return (raw.descent() - raw.ascent()) / 2;
    }

    // Upright clusters [from, to) of one font and script, shaped as a column: a piece each
    // (clusters that the font joins into one glyph make one piece).
    void Upright(std::size_t from, std::size_t to, std::vector<VerticalPiece>& pieces) {
        Shape(from, to, HB_DIRECTION_TTB);
        const QRawFont& raw = fonts[clusters[from].font]->raw;
        unsigned count = 0;
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(buffer, &count);
        const std::size_t first = pieces.size();
        for (std::size_t c = from; c < to; ++c) {
            VerticalPiece piece;
            piece.begin = clusters[c].begin;
            piece.end = clusters[c].end;
            piece.outline.setFillRule(Qt::WindingFill);
            pieces.push_back(std::move(piece));
        }
        std::vector<bool> shown(to - from, false);
        std::size_t c = from;
        for (unsigned g = 0; g < count; ++g) {
            // Glyphs come in the text's order; each belongs to the cluster it starts in.
            while (c + 1 < to && static_cast<int>(glyphs[g].cluster) >= clusters[c + 1].begin) ++c;
            VerticalPiece& piece = pieces[first + (c - from)];
            shown[c - from] = true;
            // HarfBuzz's y grows upwards; its offsets place the glyph's own origin.
            const QPointF origin(at[g].x_offset * kUnit, piece.advance - at[g].y_offset * kUnit);
            piece.outline.addPath(raw.pathForGlyph(glyphs[g].codepoint).translated(origin));
            piece.advance -= at[g].y_advance * kUnit;
        }
        // A cluster joined into the one before it widens that piece.
        for (std::size_t k = to - from; k-- > 1;)
            if (!shown[k]) {
                pieces[first + k - 1].end = pieces[first + k].end;
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(first + k));
            }
    }

    // A word of clusters [from, to) laid level and turned 90° clockwise: its start at the top,
    // the tops of its letters to the right, the middle of its face's height on the axis.
    VerticalPiece Turned(std::size_t from, std::size_t to) {
        VerticalPiece piece;
        piece.begin = clusters[from].begin;
        piece.end = clusters[to - 1].end;
        const QPainterPath level = Level(from, to, &piece.advance);
        piece.outline = QTransform(0, 1, -1, 0, Middle(from), 0).map(level);
        return piece;
    }

    // One or two digits side by side in an upright cell of the column's width, centred on the
    // axis and in the cell, squeezed to the column's width if wider.
    VerticalPiece Paired(std::size_t from, std::size_t to, double column) {
        VerticalPiece piece;
        piece.begin = clusters[from].begin;
        piece.end = clusters[to - 1].end;
        piece.advance = column;
        double width = 0;
        const QPainterPath level = Level(from, to, &width);
        const double squeeze = width > column ? column / width : 1.0;
        QTransform place;
        place.translate(0, column / 2 - Middle(from));
        place.scale(squeeze, 1);
        place.translate(-width / 2, 0);
        piece.outline = place.map(level);
        return piece;
    }

    VerticalPiece Space(std::size_t c, double advance) {
        VerticalPiece piece;
        piece.begin = clusters[c].begin;
        piece.end = clusters[c].end;
        piece.advance = advance;
        piece.space = true;
        return piece;
    }
};

// A run of turned clusters [from, to) (spaces inside it included): one or two digits alone
// stand paired; otherwise each word is a turned piece and each space between words the face's
// own space.
void AddTurnedRun(Shaper& shaper, std::size_t from, std::size_t to, double column,
                  std::vector<VerticalPiece>& pieces) {
    const auto& clusters = shaper.clusters;
    const bool digits =
        to - from <= 2 &&
        std::all_of(clusters.begin() + from, clusters.begin() + to,
                    [](const Cluster& c) { return IsAsciiDigit(c.first) && c.end - c.begin == 1; });
    if (digits) {
        pieces.push_back(shaper.Paired(from, to, column));
        return;
    }
    for (std::size_t i = from; i < to;) {
        std::size_t j = i + 1;
        const bool space = clusters[i].stance == Stance::kSpace;
        while (j < to && !space && clusters[j].stance != Stance::kSpace) ++j;
        if (space) {
            double width = 0;
            shaper.Level(i, j, &width);
            pieces.push_back(shaper.Space(i, width));
        } else {
            pieces.push_back(shaper.Turned(i, j));
        }
        i = j;
    }
}

// Where a column may start, from the characters on either side of each piece's start.
void MarkBreaks(const QString& text, std::vector<VerticalPiece>& pieces) {
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const int last = pieces[i - 1].end - 1;
        const char32_t before =
            last > 0 && text.at(last).isLowSurrogate() && text.at(last - 1).isHighSurrogate()
                ? CodePointAt(text, last - 1)
                : text.at(last).unicode();
        const char32_t after = CodePointAt(text, pieces[i].begin);
        pieces[i].break_before = !NoBreakBefore(after) && !NoBreakAfter(before);
    }
}

double EmOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QRawFont::fromFont(font).pixelSize();
}

}  // namespace

double VerticalColumnWidth(const QFont& font) {
    return EmOf(font);
}

std::vector<VerticalPiece> VerticalPieces(const QFont& font, const QString& text) {
    std::vector<VerticalPiece> pieces;
    if (text.isEmpty()) return pieces;
    std::vector<Cluster> clusters = ClustersOf(text);
    ResolveScripts(clusters);
    const std::vector<std::unique_ptr<Font>> fonts = AssignFonts(font, text, clusters);
    AssignStances(clusters, fonts);
    ClearFaceTranslations(font, text);

    const double column = EmOf(font);
    Shaper shaper{text, clusters, fonts};
    for (std::size_t i = 0; i < clusters.size();) {
        std::size_t j = i + 1;
        switch (clusters[i].stance) {
            case Stance::kSpace:
                pieces.push_back(shaper.Space(i, column / 2));
                break;
            case Stance::kUpright:
                while (j < clusters.size() && clusters[j].stance == Stance::kUpright &&
                       clusters[j].font == clusters[i].font &&
                       clusters[j].script == clusters[i].script)
                    ++j;
                shaper.Upright(i, j, pieces);
                break;
            case Stance::kTurned: {
                // Spaces belong to the run when turned clusters follow them.
                std::size_t end = j;
                for (std::size_t k = j; k < clusters.size(); ++k) {
                    if (clusters[k].stance == Stance::kUpright) break;
                    if (clusters[k].stance == Stance::kTurned) end = k + 1;
                }
                j = end;
                AddTurnedRun(shaper, i, j, column, pieces);
                break;
            }
        }
        i = j;
    }
    MarkBreaks(text, pieces);
    return pieces;
}

QPainterPath VerticalColumnOutline(const QFont& font, const QString& text, double* length) {
    QPainterPath column;
    column.setFillRule(Qt::WindingFill);
    double y = 0;
    for (const VerticalPiece& piece : VerticalPieces(font, text)) {
        column.addPath(piece.outline.translated(0, y));
        y += piece.advance;
    }
    if (length) *length = y;
    return column;
}

}  // namespace marevisk
