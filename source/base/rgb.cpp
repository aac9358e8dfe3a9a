/*
 * Converts 24-bit colours to and from text, and to and from integers. The text constructor accepts
 * a hexadecimal form, a decimal form or a name, while the printing methods write hexadecimal
 * digits or three decimal channels. The integer functions pass their number through one bit table
 * that both directions share, so decoding undoes encoding for numbers from 0 to 2^24 - 1.
 */
#include <qvs/base/rgb.h>

#include <qvs/platform/utility/compare.h>

#include <array>
#include <cstdio>
#include <ostream>

namespace {

// Text that cannot be read gives this colour, so callers cannot tell it from "red".
constexpr int unreadable_colour = 0xff0000;

struct NamedColour {
    std::string_view name;
    int value;
};

constexpr NamedColour named_colours[] = {
    {"black", 0x000000},  {"silver", 0xc0c0c0}, {"gray", 0xc0c0c0},   {"white", 0xffffff},
    {"maroon", 0x800000}, {"red", 0xff0000},    {"purple", 0x800080}, {"fuchsia", 0xff00ff},
    {"green", 0x008000},  {"lime", 0x00ff00},   {"olive", 0x808000},  {"yellow", 0xffff00},
    {"navy", 0x000080},   {"blue", 0x0000ff},   {"teal", 0x008080},   {"aqua", 0x00ffff},
    {"grey", 0xc0c0c0},   {"cyan", 0x00ffff},   {"magenta", 0xff00ff}};

/// The bit of the colour that receives each bit of a number. The low bits of the number go to the
/// high bits of the channels.
constexpr std::array colour_bit_of = {23, 15, 7,  22, 14, 6,  21, 13, 20, 12, 5, 19,
                                      11, 4,  18, 10, 3,  17, 9,  2,  16, 8,  1, 0};

int parse_hexadecimal(const char* digits) {
    unsigned value = 0;
    return std::sscanf(digits, "%x", &value) == 1 ? static_cast<int>(value) : unreadable_colour;
}

int parse_decimal(const char* digits) {
    int red = 0, green = 0, blue = 0;
    // Three digits go to each channel, zeros included: "d255128000" gives 255, 128 and 0, packed
    // as 0xff8000.
    if (std::sscanf(digits, "%3d%3d%3d", &red, &green, &blue) != 3)
        return unreadable_colour;
    return (red << 8 | green) << 8 | blue;
}

int parse_colour(const char* text) {
    const std::string_view whole = text;
    // Length and first character choose the form, so "#fff" is looked up as a name and ends as the
    // fallback colour.
    if (whole.size() == 7 && whole.front() == '#')
        return parse_hexadecimal(text + 1);
    if (whole.size() == 10 && whole.front() == 'd')
        return parse_decimal(text + 1);
    for (const NamedColour& colour : named_colours) {
        if (qk_equal_ignoring_case(whole, colour.name))
            return colour.value;
    }
    return unreadable_colour;
}

} // namespace

gsRGB::gsRGB(const utString& text) : the_value(parse_colour(text.c_str()) & 0xffffff) {}

utString gsRGB::as_hex() const {
    // Six digits and the terminating null.
    char digits[7];
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(the_value & 0xffffff));
    return digits;
}

void gsRGB::print_hex(std::ostream& out) const {
    out << as_hex();
}

void gsRGB::print(std::ostream& out) const {
    out << std::to_string(red()) << ' ' << std::to_string(green()) << ' ' << std::to_string(blue());
}

std::ostream& operator<<(std::ostream& out, const gsRGB& colour) {
    colour.print(out);
    return out;
}

// Neighbouring numbers get clearly different colours: 1 gives red 128, 2 gives green 128 and 3
// gives both. Bits above the lowest 24 are ignored.
void gsIntRGB::encode(int number, gsRGB& colour) {
    int value = 0;
    for (std::size_t bit = 0; bit < colour_bit_of.size(); ++bit)
        value |= (number >> bit & 1) << colour_bit_of[bit];
    // `value >> 8` still holds the red bits, so the constructor must keep just the low byte of its
    // arguments.
    colour = gsRGB(value >> 16, value >> 8, value);
}

int gsIntRGB::decode(const gsRGB& colour) {
    int number = 0;
    for (std::size_t bit = 0; bit < colour_bit_of.size(); ++bit)
        number |= (colour.packed() >> colour_bit_of[bit] & 1) << bit;
    return number;
}

void gs_int_rgb_encode(int number, unsigned char& red, unsigned char& green, unsigned char& blue) {
    gsRGB colour;
    gsIntRGB::encode(number, colour);
    const giColour bytes = colour.gi_colour();
    red = bytes.r;
    green = bytes.g;
    blue = bytes.b;
}

int gs_int_rgb_decode(unsigned char red, unsigned char green, unsigned char blue) {
    return gsIntRGB::decode(gsRGB(red, green, blue));
}
