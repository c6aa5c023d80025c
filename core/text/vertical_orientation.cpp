#include "core/text/vertical_orientation.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace marevisk {
namespace {

// Unicode's Vertical_Orientation (UAX #50, VerticalOrientation.txt of Unicode 15.0) as the
// ranges whose value is not R, in order; everything between them is R. Where the data gives
// whole blocks (reserved code points included) the ranges are whole blocks too.
struct Range {
    char32_t first, last;
    VerticalOrientation value;
};

constexpr VerticalOrientation U = VerticalOrientation::kUpright;
constexpr VerticalOrientation Tu = VerticalOrientation::kTransformedUpright;
constexpr VerticalOrientation Tr = VerticalOrientation::kTransformedRotated;

constexpr Range kRanges[] = {
    // Latin-1: § © ® ± ¼–¾ × ÷; modifier tone letters.
    {0x00A7, 0x00A7, U},
    {0x00A9, 0x00A9, U},
    {0x00AE, 0x00AE, U},
    {0x00B1, 0x00B1, U},
    {0x00BC, 0x00BE, U},
    {0x00D7, 0x00D7, U},
    {0x00F7, 0x00F7, U},
    {0x02EA, 0x02EB, U},
    // Hangul Jamo, Canadian Syllabics (and their extension).
    {0x1100, 0x11FF, U},
    {0x1401, 0x167F, U},
    {0x18B0, 0x18FF, U},
    // General Punctuation: ‖ † ‡ ‰ ‱ ※ ‼ ⁂ ⁇–⁉ ⁑; combining enclosing marks.
    {0x2016, 0x2016, U},
    {0x2020, 0x2021, U},
    {0x2030, 0x2031, U},
    {0x203B, 0x203C, U},
    {0x2042, 0x2042, U},
    {0x2047, 0x2049, U},
    {0x2051, 0x2051, U},
    {0x2065, 0x2065, U},
    {0x20DD, 0x20E0, U},
    {0x20E2, 0x20E4, U},
    // Letterlike symbols and number forms (℃, №, ℡, Roman numerals…), but not the letters.
    {0x2100, 0x2101, U},
    {0x2103, 0x2109, U},
    {0x210F, 0x210F, U},
    {0x2113, 0x2114, U},
    {0x2116, 0x2117, U},
    {0x211E, 0x2123, U},
    {0x2125, 0x2125, U},
    {0x2127, 0x2127, U},
    {0x2129, 0x2129, U},
    {0x212E, 0x212E, U},
    {0x2135, 0x213F, U},
    {0x2145, 0x214A, U},
    {0x214C, 0x214D, U},
    {0x214F, 0x2189, U},
    {0x218C, 0x218F, U},
    // Mathematical and technical symbols: ∞ ∴ ∵, most of Miscellaneous Technical; 〈 〉 turn.
    {0x221E, 0x221E, U},
    {0x2234, 0x2235, U},
    {0x2300, 0x2307, U},
    {0x230C, 0x231F, U},
    {0x2324, 0x2328, U},
    {0x2329, 0x232A, Tr},
    {0x232B, 0x232B, U},
    {0x237D, 0x239A, U},
    {0x23BE, 0x23CD, U},
    {0x23CF, 0x23CF, U},
    {0x23D1, 0x23DB, U},
    {0x23E2, 0x2422, U},
    // Control pictures, OCR, enclosed alphanumerics; shapes, symbols and dingbats.
    {0x2424, 0x24FF, U},
    {0x25A0, 0x2619, U},
    {0x2620, 0x2767, U},
    {0x2776, 0x2793, U},
    {0x2B12, 0x2B2F, U},
    {0x2B50, 0x2B59, U},
    {0x2B97, 0x2B97, U},
    {0x2BB8, 0x2BD1, U},
    {0x2BD3, 0x2BEB, U},
    {0x2BF0, 0x2BFF, U},
    {0x2E50, 0x2E51, U},
    // CJK radicals, ideographic description, CJK symbols and punctuation: 、。 and the small
    // kana take vertical forms, the brackets 〈〉《》「」『』【】〔〕… and the wave dash turn.
    {0x2E80, 0x3000, U},
    {0x3001, 0x3002, Tu},
    {0x3003, 0x3007, U},
    {0x3008, 0x3011, Tr},
    {0x3012, 0x3013, U},
    {0x3014, 0x301F, Tr},
    {0x3020, 0x302F, U},
    {0x3030, 0x3030, Tr},
    {0x3031, 0x3040, U},
    // Hiragana: the small letters sit in the top-right corner of their cell.
    {0x3041, 0x3041, Tu},
    {0x3042, 0x3042, U},
    {0x3043, 0x3043, Tu},
    {0x3044, 0x3044, U},
    {0x3045, 0x3045, Tu},
    {0x3046, 0x3046, U},
    {0x3047, 0x3047, Tu},
    {0x3048, 0x3048, U},
    {0x3049, 0x3049, Tu},
    {0x304A, 0x3062, U},
    {0x3063, 0x3063, Tu},
    {0x3064, 0x3082, U},
    {0x3083, 0x3083, Tu},
    {0x3084, 0x3084, U},
    {0x3085, 0x3085, Tu},
    {0x3086, 0x3086, U},
    {0x3087, 0x3087, Tu},
    {0x3088, 0x308D, U},
    {0x308E, 0x308E, Tu},
    {0x308F, 0x3094, U},
    {0x3095, 0x3096, Tu},
    {0x3097, 0x309A, U},
    {0x309B, 0x309C, Tu},
    {0x309D, 0x309F, U},
    // Katakana: the double hyphen and the long vowel mark ー turn, small letters as in hiragana.
    {0x30A0, 0x30A0, Tr},
    {0x30A1, 0x30A1, Tu},
    {0x30A2, 0x30A2, U},
    {0x30A3, 0x30A3, Tu},
    {0x30A4, 0x30A4, U},
    {0x30A5, 0x30A5, Tu},
    {0x30A6, 0x30A6, U},
    {0x30A7, 0x30A7, Tu},
    {0x30A8, 0x30A8, U},
    {0x30A9, 0x30A9, Tu},
    {0x30AA, 0x30C2, U},
    {0x30C3, 0x30C3, Tu},
    {0x30C4, 0x30E2, U},
    {0x30E3, 0x30E3, Tu},
    {0x30E4, 0x30E4, U},
    {0x30E5, 0x30E5, Tu},
    {0x30E6, 0x30E6, U},
    {0x30E7, 0x30E7, Tu},
    {0x30E8, 0x30ED, U},
    {0x30EE, 0x30EE, Tu},
    {0x30EF, 0x30F4, U},
    {0x30F5, 0x30F6, Tu},
    {0x30F7, 0x30FB, U},
    {0x30FC, 0x30FC, Tr},
    // Bopomofo, Hangul compatibility jamo, kanbun, CJK strokes, small katakana, enclosed and
    // compatibility CJK (the square words take vertical forms), ideographs, Yi.
    {0x30FD, 0x3126, U},
    {0x3127, 0x3127, Tu},
    {0x3128, 0x31EF, U},
    {0x31F0, 0x31FF, Tu},
    {0x3200, 0x32FE, U},
    {0x32FF, 0x3357, Tu},
    {0x3358, 0x337A, U},
    {0x337B, 0x337F, Tu},
    {0x3380, 0xA4CF, U},
    // Hangul Jamo Extended-A, Hangul syllables and Jamo Extended-B.
    {0xA960, 0xA97F, U},
    {0xAC00, 0xD7FF, U},
    // Private use, CJK compatibility ideographs.
    {0xE000, 0xFAFF, U},
    // Vertical forms, CJK compatibility forms, small form variants.
    {0xFE10, 0xFE1F, U},
    {0xFE30, 0xFE48, U},
    {0xFE50, 0xFE52, Tu},
    {0xFE53, 0xFE57, U},
    {0xFE59, 0xFE5E, Tr},
    {0xFE5F, 0xFE62, U},
    {0xFE67, 0xFE6F, U},
    // Full-width forms: ！，．？ take vertical forms, brackets, ：； and ～ turn; －＜＝＞ are R.
    {0xFF01, 0xFF01, Tu},
    {0xFF02, 0xFF07, U},
    {0xFF08, 0xFF09, Tr},
    {0xFF0A, 0xFF0B, U},
    {0xFF0C, 0xFF0C, Tu},
    {0xFF0E, 0xFF0E, Tu},
    {0xFF0F, 0xFF19, U},
    {0xFF1A, 0xFF1B, Tr},
    {0xFF1F, 0xFF1F, Tu},
    {0xFF20, 0xFF3A, U},
    {0xFF3B, 0xFF3B, Tr},
    {0xFF3C, 0xFF3C, U},
    {0xFF3D, 0xFF3D, Tr},
    {0xFF3E, 0xFF3E, U},
    {0xFF3F, 0xFF3F, Tr},
    {0xFF40, 0xFF5A, U},
    {0xFF5B, 0xFF60, Tr},
    {0xFFE0, 0xFFE2, U},
    {0xFFE3, 0xFFE3, Tr},
    {0xFFE4, 0xFFE7, U},
    // Specials: the reserved run before the interlinear annotations, ￼ and �.
    {0xFFF0, 0xFFF8, U},
    {0xFFFC, 0xFFFD, U},
    // Supplementary planes: Meroitic hieroglyphs, Siddham, Zanabazar Square, Soyombo, Canadian
    // Syllabics Extended-A, Egyptian and Anatolian hieroglyphs (with the format
    // controls that Unicode 15 added), Tangut, Khitan and the ideographic symbols, kana
    // extensions, Nushu, musical symbols, Kaktovik and Mayan numerals, Tai Xuan Jing, counting
    // rods, Sutton SignWriting, game symbols, enclosed supplements (🈀🈁 take vertical forms),
    // pictographs and emoji.
    {0x10980, 0x1099F, U},
    {0x11580, 0x115FF, U},
    {0x11A00, 0x11ABF, U},
    {0x13000, 0x1345F, U},
    {0x14400, 0x1467F, U},
    {0x16FE0, 0x18D7F, U},
    {0x1AFF0, 0x1B2FF, U},
    {0x1CF00, 0x1CFCF, U},
    {0x1D000, 0x1D1FF, U},
    {0x1D2C0, 0x1D37F, U},
    {0x1D800, 0x1DAAF, U},
    {0x1F000, 0x1F1FF, U},
    {0x1F200, 0x1F201, Tu},
    {0x1F202, 0x1F7FF, U},
    {0x1F900, 0x1FAFF, U},
    // Planes 2 and 3 (ideographs) and the private-use planes 15 and 16, but their last two code
    // points (noncharacters).
    {0x20000, 0x2FFFD, U},
    {0x30000, 0x3FFFD, U},
    {0xF0000, 0xFFFFD, U},
    {0x100000, 0x10FFFD, U},
};

constexpr bool Sorted() {
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        if (kRanges[i].first > kRanges[i].last) return false;
        if (i > 0 && kRanges[i - 1].last >= kRanges[i].first) return false;
    }
    return true;
}
static_assert(Sorted(), "the ranges must be in order and apart, for the binary search");

}  // namespace

VerticalOrientation VerticalOrientationOf(char32_t c) {
    // The last range starting at or before c.
    const Range* after = std::upper_bound(std::begin(kRanges), std::end(kRanges), c,
                                          [](char32_t v, const Range& r) { return v < r.first; });
    if (after == std::begin(kRanges)) return VerticalOrientation::kRotated;
    const Range& range = *(after - 1);
    return c <= range.last ? range.value : VerticalOrientation::kRotated;
}

}  // namespace marevisk
