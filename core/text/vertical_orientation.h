// How a character stands in vertical text: the Unicode Vertical_Orientation property (UAX #50,
// the VerticalOrientation.txt data of Unicode 15).
#pragma once

namespace marevisk {

enum class VerticalOrientation {
    kUpright,             // U: stands upright, as in horizontal text (ideographs, kana, Hangul)
    kRotated,             // R: turned 90° clockwise (Latin, digits, most punctuation)
    kTransformedUpright,  // Tu: a vertical form of its own, upright when the font has none (。、)
    kTransformedRotated,  // Tr: a vertical form of its own, turned when the font has none (「」ー)
};

// The property's value for `c`. Code points the data leaves out, surrogates and values beyond
// U+10FFFF are R; unassigned ones in the CJK blocks and in planes 2, 3, 15 and 16 are U, as the
// data assigns them.
VerticalOrientation VerticalOrientationOf(char32_t c);

}  // namespace marevisk
