#pragma once

#include <compare>
#include <iosfwd>

/// A colour of four bytes. Meshes keep transparency in the fourth, so there 0 is opaque.
class giColour {
public:
    unsigned char r = 0, g = 0, b = 0, a = 0;

    constexpr giColour() = default;
    constexpr giColour(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 0)
        : r(r), g(g), b(b), a(a) {}

    /// 0xRRGGBB.
    constexpr int rgb() const { return r << 16 | g << 8 | b; }

    constexpr bool operator==(const giColour&) const = default;
    /// The fourth byte takes no part in the order.
    constexpr std::weak_ordering operator<=>(const giColour& other) const {
        return rgb() <=> other.rgb();
    }
};

std::ostream& operator<<(std::ostream& out, const giColour& colour);
