// The hexcone and double-hexcone models of Foley, van Dam, Feiner and Hughes, "Computer Graphics:
// Principles and Practice", chapter 13.

#include <qvs/base/colour_space.h>

#include <qvs/base/rgb.h>
#include <qvs/platform/utility/math.h>

#include <algorithm>
#include <cmath>

namespace {

/// Below this a colour counts as grey, and so has no hue.
constexpr double grey_tolerance = 1e-5;

constexpr double full_turn = 360;
constexpr double sector = 60;

double smallest(const double* rgb) {
    return std::min({rgb[0], rgb[1], rgb[2]});
}

/// The hue of a colour whose largest and smallest channels are `spread` apart.
double hue_of(const double* rgb, double spread) {
    const int largest = gsmaximum(rgb);
    const double lean = (rgb[(largest + 1) % 3] - rgb[(largest + 2) % 3]) / spread;
    return utMath::remd((2 * largest + lean) * sector, full_turn);
}

} // namespace

void gshls_to_rgb(const double* hls, double* rgb) {
    // The hue comes into one turn first: the channels below can only take it a turn either way.
    const double hue = utMath::remd(hls[0], full_turn) / full_turn;
    const double lightness = hls[1], saturation = hls[2];
    if (saturation < grey_tolerance) {
        gsfill_cube(rgb, lightness, lightness, lightness);
        return;
    }
    const double high = lightness < 0.5 ? lightness * (1 + saturation)
                                        : lightness + saturation - lightness * saturation;
    const double low = 2 * lightness - high;
    gsfill_cube(rgb, gsvalue_rgb(low, high, hue + 1.0 / 3), gsvalue_rgb(low, high, hue),
                gsvalue_rgb(low, high, hue - 1.0 / 3));
}

void gshsv_to_rgb(const double* hsv, double* rgb) {
    const double saturation = hsv[1], value = hsv[2];
    if (saturation < grey_tolerance) {
        gsfill_cube(rgb, value, value, value);
        return;
    }
    const double sectors = utMath::remd(hsv[0], full_turn) / sector;
    const int whole = static_cast<int>(sectors);
    const double fraction = sectors - whole;
    const double low = value * (1 - saturation);
    const double falling = value * (1 - fraction * saturation);
    const double rising = value * (1 - (1 - fraction) * saturation);

    // Red goes through these levels; green follows two sectors behind it and blue four.
    const double levels[] = {value, falling, low, low, rising, value};
    gsfill_cube(rgb, levels[whole % 6], levels[(whole + 4) % 6], levels[(whole + 2) % 6]);
}

void gsrgb_to_hls(const double* rgb, double* hls) {
    const double high = rgb[gsmaximum(rgb)], low = smallest(rgb);
    const double lightness = (high + low) / 2, spread = high - low;
    if (std::abs(spread) < grey_tolerance) {
        gsfill_cube(hls, 0, lightness, 0);
        return;
    }
    const double saturation = spread / (lightness <= 0.5 ? high + low : 2 - high - low);
    gsfill_cube(hls, hue_of(rgb, spread), lightness, saturation);
}

void gsrgb_to_hsv(const double* rgb, double* hsv) {
    const double value = rgb[gsmaximum(rgb)], spread = value - smallest(rgb);
    const double saturation = value > grey_tolerance ? spread / value : 0;
    gsfill_cube(hsv, saturation < grey_tolerance ? 0 : hue_of(rgb, spread), saturation, value);
}

double gsvalue_rgb(double low, double high, double hue) {
    if (hue < 0)
        hue += 1;
    if (hue > 1)
        hue -= 1;

    if (hue < 1.0 / 6)
        return low + (high - low) * 6 * hue;
    if (hue < 1.0 / 2)
        return high;
    if (hue < 2.0 / 3)
        return low + (high - low) * 6 * (2.0 / 3 - hue);
    return low;
}

int gsmaximum(const double* values) {
    return static_cast<int>(std::max_element(values, values + 3) - values);
}

void gsfill_cube(double* cube, double first, double second, double third) {
    cube[0] = first;
    cube[1] = second;
    cube[2] = third;
}

void gsint24_to_rgb(int value, unsigned char* rgb) {
    rgb[0] = static_cast<unsigned char>(value >> 16);
    rgb[1] = static_cast<unsigned char>(value >> 8);
    rgb[2] = static_cast<unsigned char>(value);
}

int gsrgb_to_int24(const unsigned char* rgb) {
    return gsRGB::encode(rgb[0], rgb[1], rgb[2]);
}
