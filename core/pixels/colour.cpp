/*
 * Prints Argb and Colour values as lowercase hex through one snprintf helper, with at least eight
 * digits for Argb and six for Colour.
 */
#include "core/pixels/colour.h"

#include <cstdio>
#include <ostream>

namespace marevisk {
namespace {

std::ostream& Hex(std::ostream& out, std::uint32_t v, const char* form) {
    char text[16];
    std::snprintf(text, sizeof text, form, unsigned(v));
    return out << text;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Argb a) {
    return Hex(out, a.value, "0x%08x");
}

std::ostream& operator<<(std::ostream& out, Colour c) {
    return Hex(out, c.value, "0x%06x");
}

}  // namespace marevisk
