#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

/// A colour of four bytes. Meshes keep transparency in the fourth, so there 0 is opaque.
class giColour {
public:
    unsigned char r = 0, g = 0, b = 0, a = 0;

    constexpr giColour() = default;
    constexpr giColour(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 0)
        : r(r), g(g), b(b), a(a) {}

    /// Red is the lowest byte and `a` the highest.
    constexpr std::uint32_t packed() const { return r | g << 8 | b << 16 | std::uint32_t{a} << 24; }

    constexpr bool operator==(const giColour&) const = default;
    constexpr auto operator<=>(const giColour& other) const { return packed() <=> other.packed(); }
};

std::ostream& operator<<(std::ostream& out, const giColour& colour);
