#pragma once

#include <qvs/platform/geometry/colour.h>
#include <qvs/platform/utility/string.h>

#include <iosfwd>

/// A colour packed as 0xRRGGBB, or the invalid colour.
class gsRGB {
public:
    /// The invalid colour.
    constexpr gsRGB() = default;
    /// Keeps the low eight bits of each channel.
    constexpr gsRGB(int red, int green, int blue) : the_value(encode(red, green, blue)) {}
    constexpr explicit gsRGB(const giColour& colour) : gsRGB(colour.r, colour.g, colour.b) {}
    /// Reads "#00ff80", "d000255128" or a colour name in any case. Any other text gives red.
    explicit gsRGB(const utString& text);

    constexpr int red() const { return the_value >> 16 & 0xff; }
    constexpr int green() const { return the_value >> 8 & 0xff; }
    constexpr int blue() const { return the_value & 0xff; }
    /// 0xRRGGBB, or -1 for the invalid colour.
    constexpr int packed() const { return the_value; }
    constexpr int invalid() const { return the_value < 0; }

    /// The same colour with a fourth byte of 0.
    constexpr giColour gi_colour() const {
        return {static_cast<unsigned char>(red()), static_cast<unsigned char>(green()),
                static_cast<unsigned char>(blue())};
    }

    /// Six lower-case hexadecimal digits.
    utString as_hex() const;
    void print_hex(std::ostream& out) const;
    /// Writes the channels in decimal with blanks between them and no line end.
    void print(std::ostream& out) const;

    constexpr bool operator==(const gsRGB&) const = default;

    static constexpr int encode(int red, int green, int blue) {
        return (red & 0xff) << 16 | (green & 0xff) << 8 | (blue & 0xff);
    }
    static constexpr void decode(int value, int& red, int& green, int& blue) {
        red = value >> 16 & 0xff;
        green = value >> 8 & 0xff;
        blue = value & 0xff;
    }

private:
    int the_value = -1;
};

std::ostream& operator<<(std::ostream& out, const gsRGB& colour);

constexpr std::size_t co_hash(const gsRGB& colour) {
    return static_cast<unsigned>(colour.packed());
}

template <>
struct std::hash<gsRGB> {
    std::size_t operator()(const gsRGB& colour) const noexcept { return co_hash(colour); }
};

/// Numbers the packed colours one to one, so that small neighbouring numbers look very different.
class gsIntRGB {
public:
    /// Only the low 24 bits of `number` count.
    static void encode(int number, gsRGB& colour);
    static int decode(const gsRGB& colour);
    static constexpr int max_val() { return 0xffffff; }
};

/// `gsIntRGB::encode` and `gsIntRGB::decode` on separate channels.
void gs_int_rgb_encode(int number, unsigned char& red, unsigned char& green, unsigned char& blue);
int gs_int_rgb_decode(unsigned char red, unsigned char green, unsigned char blue);
