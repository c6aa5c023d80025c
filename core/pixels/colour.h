// Colours as the program speaks of them (Colour, 0x00BBGGRR) and as images store them (Argb,
// 0xAARRGGBB). They are distinct types, so passing one where the other is meant does not compile;
// ArgbFromColour and ColourFromArgb are the only ways across.
//
// Argb is the image pixel itself: one 32-bit word, standard-layout and trivially copyable, so
// rows of Argb alias image memory (the toolkit's RGB32 views, libpng's BGRA output). A plain
// 32-bit word converts to Argb implicitly, since every pixel word in memory is in that layout;
// nothing converts to Colour implicitly.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <type_traits>

namespace marevisk {

struct Argb {
    std::uint32_t value = 0;

    constexpr Argb() = default;
    constexpr Argb(std::uint32_t v) : value(v) {}  // NOLINT: a pixel word is an Argb
    explicit constexpr operator std::uint32_t() const { return value; }

    friend constexpr bool operator==(Argb, Argb) = default;

    // Bit operations on the word, for decoders and raster operations.
    friend constexpr Argb operator&(Argb a, Argb b) { return a.value & b.value; }
    friend constexpr Argb operator|(Argb a, Argb b) { return a.value | b.value; }
    friend constexpr Argb operator^(Argb a, Argb b) { return a.value ^ b.value; }
    friend constexpr Argb operator~(Argb a) { return ~a.value; }
    friend constexpr Argb operator<<(Argb a, int n) { return a.value << n; }
    friend constexpr Argb operator>>(Argb a, int n) { return a.value >> n; }
    constexpr Argb& operator&=(Argb b) { return value &= b.value, *this; }
    constexpr Argb& operator|=(Argb b) { return value |= b.value, *this; }
};

struct Colour {
    std::uint32_t value = 0;  // red in the low byte; the high byte is 0 where it matters

    constexpr Colour() = default;
    explicit constexpr Colour(std::uint32_t v) : value(v) {}

    friend constexpr bool operator==(Colour, Colour) = default;

    constexpr int red() const { return int(value & 0xffu); }
    constexpr int green() const { return int((value >> 8) & 0xffu); }
    constexpr int blue() const { return int((value >> 16) & 0xffu); }
    // The colour without its high byte.
    constexpr Colour rgb() const { return Colour(value & 0xffffffu); }
};

static_assert(sizeof(Argb) == 4 && std::is_standard_layout_v<Argb> &&
              std::is_trivially_copyable_v<Argb>);
static_assert(sizeof(Colour) == 4 && std::is_trivially_copyable_v<Colour>);
static_assert(!std::is_convertible_v<Colour, Argb> && !std::is_convertible_v<Argb, Colour>);
static_assert(!std::is_constructible_v<Colour, Argb> && !std::is_constructible_v<Argb, Colour>);

constexpr Argb ArgbFromColour(Colour c) {
    return 0xff000000u | ((c.value & 0xffu) << 16) | (c.value & 0xff00u) |
           ((c.value >> 16) & 0xffu);
}

constexpr Colour ColourFromArgb(Argb a) {
    return Colour(((a.value >> 16) & 0xffu) | (a.value & 0xff00u) | ((a.value & 0xffu) << 16));
}

constexpr Argb MakeArgb(int r, int g, int b, int a = 255) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
           std::uint32_t(b);
}

constexpr int RedOf(Argb a) {
    return int((a.value >> 16) & 0xff);
}
constexpr int GreenOf(Argb a) {
    return int((a.value >> 8) & 0xff);
}
constexpr int BlueOf(Argb a) {
    return int(a.value & 0xff);
}
constexpr int AlphaOf(Argb a) {
    return int(a.value >> 24);
}

// "0xAARRGGBB" and "0x00BBGGRR", for test messages and logs.
std::ostream& operator<<(std::ostream& out, Argb a);
std::ostream& operator<<(std::ostream& out, Colour c);

}  // namespace marevisk
