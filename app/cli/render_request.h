// What one placard made from the command line is made of: the project it starts from, the
// picture, the five titles, the sheet, the size and the output. Plain data; the command line
// fills it, the renderer reads it. A setting left unset keeps what the project has; without a
// project it takes the default written beside it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace marevisk::cli {

inline constexpr int kTitleCount = 5;

enum class TitleEffect : std::uint8_t { kNone, kOutline, kShadow, kEmboss };

struct TitleFont {
    std::string face;
    int points = 0;
    bool bold = false, italic = false, underline = false, strikeout = false;
};

struct TitleRequest {
    std::optional<std::string> text;       // unset: the title draws nothing
    std::optional<std::uint32_t> rgb;      // 0xRRGGBB; unset: black
    std::optional<TitleFont> font;         // unset: the form's title font
    std::optional<std::array<int, 2>> at;  // canvas pixels; unset: the form's place
    std::optional<bool> on_sheet;          // unset: level text
    std::optional<bool> fit;               // unset: fitted to the sheet once put on it
    std::optional<bool> vertical;          // unset: in rows
    std::optional<bool> light;             // unset: taking the sheet's light once put on it
    std::optional<TitleEffect> effect;     // unset: none
};

enum class SizeMode : std::uint8_t { kFull, kPlacard, kExact };
enum class OutputKind : std::uint8_t { kPng, kJpeg, kBmp };

struct RenderRequest {
    std::string project;     // a project file to start from; empty: the window's form
    std::string background;  // a picture file; empty: the project's picture, or the base photograph
    std::array<TitleRequest, kTitleCount> titles;
    std::optional<std::array<double, 8>> sheet;  // x1,y1 ... x4,y4 in canvas pixels
    SizeMode size = SizeMode::kFull;
    int width = 0, height = 0;  // with kExact
    int quality = 92;           // JPEG
    std::string out;            // a path, or "-" for standard output (PNG)
};

// The kind of picture a name asks for by its extension; "-" is PNG. Nothing for others.
std::optional<OutputKind> OutputKindFor(const std::string& out);

}  // namespace marevisk::cli
