/*
 * Scales, compares and clamps colour values, and converts colours to and from hexadecimal and 0 to
 * 255 decimal text. The functions keep no state; failed parsing shows in the result, as a default
 * gsRGB or a zero return.
 */
#include <qvs/base/colour_utils.h>

#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

gsColour gsColourUtils::attenuate(const gsColour& colour, double factor) {
    double rgb[3] = {};
    colour.rgb(rgb);
    return {rgb[0] * factor, rgb[1] * factor, rgb[2] * factor};
}

int gsColourUtils::clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

// Compares the channel that differs most, so every channel must be within the tolerance. With a
// tolerance of 10, (100, 50, 20) equals (110, 45, 20), as the differences are 10, 5 and 0.
int gsColourUtils::colours_equal(const giColour& first, const giColour& second,
                                 unsigned char tolerance) {
    return std::max({std::abs(first.r - second.r), std::abs(first.g - second.g),
                     std::abs(first.b - second.b)}) <= tolerance;
}

// Takes exactly six characters, two to a channel: "ff8000" gives 255, 128, 0. A leading '#' makes
// seven and so yields the default gsRGB.
gsRGB gsColourUtils::hex_to_rgb(const utString& text) {
    unsigned red = 0, green = 0, blue = 0;
    if (text.length() != 6 || std::sscanf(text.c_str(), "%2x%2x%2x", &red, &green, &blue) != 3)
        return {};
    return {static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue)};
}

utString gsColourUtils::to_hex(const gsColour& colour) {
    gsRGB packed;
    colour.rgb(packed);
    return packed.as_hex();
}

int gsColourUtils::read_colour_255(std::istream& in, gsColour& colour) {
    const utScopedFormat format(in);
    // Shorts make >> parse whole numbers; into unsigned char it would take single characters.
    short red = 0, green = 0, blue = 0;
    if (!(in >> std::dec >> red >> green >> blue))
        return 0;
    // Reached only once all three numbers are read, so a failed read leaves the caller's colour as
    // it was.
    colour = gsColour(red / 255.0, green / 255.0, blue / 255.0);
    return 1;
}

void gsColourUtils::write_colour_255(const gsColour& colour, std::ostream& out) {
    const utScopedFormat format(out);
    short channels[3];
    colour.rgb(channels);
    out << std::dec << channels[0] << ' ' << channels[1] << ' ' << channels[2];
}
