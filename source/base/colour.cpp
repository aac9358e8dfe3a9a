/*
 * Converts colours between RGB, HLS and HSV, compares them and prints them. RGB is the common
 * ground: convert_to_rgb() reads the stored components according to the_type, and
 * convert_from_rgb() turns the result into the type wanted. An unknown type is reported through
 * qvSerr and leaves the output untouched.
 */
#include <qvs/base/colour.h>

#include <qvs/base/colour_space.h>
#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

std::array<double, 3> rgb_of(const gsColour& colour) {
    // Starting from zeros gives a defined result, 0 in all three channels, when the conversion
    // fails.
    std::array<double, 3> rgb{};
    colour.rgb(rgb.data());
    return rgb;
}

template <class Channel>
void scale_to_255(const gsColour& colour, Channel* channels) {
    // Adding 0.5 rounds to the nearest whole number: a channel of 0.5 becomes 127.5 + 0.5 = 128.
    for (const double value : rgb_of(colour))
        *channels++ = static_cast<Channel>(ut_saturate(value * 255 + 0.5));
}

void convert_from_rgb(const double* rgb, qvColourType type, double* components) {
    // Any type other than HLS and HSV, an index colour included, takes the RGB values as they are.
    if (type == qvHLS_COLOUR)
        gsrgb_to_hls(rgb, components);
    else if (type == qvHSV_COLOUR)
        gsrgb_to_hsv(rgb, components);
    else
        std::copy_n(rgb, 3, components);
}

} // namespace

bool gsColour::convert_to_rgb(double* rgb) const {
    switch (the_type) {
    case qvRGB_COLOUR:
    case qvINDEX_COLOUR:
        std::copy_n(the_components, 3, rgb);
        return true;
    case qvHLS_COLOUR:
        gshls_to_rgb(the_components, rgb);
        return true;
    case qvHSV_COLOUR:
        gshsv_to_rgb(the_components, rgb);
        return true;
    default:
        qvSerr(qvERR_BAD_COLOUR_TYPE);
        return false;
    }
}

void gsColour::convert_to(qvColourType type, double* components) const {
    // Components already of the wanted type are copied directly, which spares them the rounding of
    // a trip through RGB.
    if (type == the_type)
        std::copy_n(the_components, 3, components);
    else if (double rgb[3]; convert_to_rgb(rgb))
        convert_from_rgb(rgb, type, components);
}

void gsColour::rgb(double* components) const {
    // The result is not passed on, so after an error the caller's array still holds its former
    // values.
    convert_to_rgb(components);
}

void gsColour::rgb(float* components) const {
    if (double rgb[3]; convert_to_rgb(rgb))
        std::transform(rgb, rgb + 3, components, [](double c) { return static_cast<float>(c); });
}

void gsColour::hls(double* components) const {
    convert_to(qvHLS_COLOUR, components);
}

void gsColour::hsv(double* components) const {
    convert_to(qvHSV_COLOUR, components);
}

void gsColour::rgb(short* channels) const {
    scale_to_255(*this, channels);
}

void gsColour::rgb(unsigned char* channels) const {
    scale_to_255(*this, channels);
}

void gsColour::rgb(gsRGB& packed) const {
    int channels[3];
    scale_to_255(*this, channels);
    packed = gsRGB(channels[0], channels[1], channels[2]);
}

double gsColour::converted_channel(qvRGBColourType which) const {
    // The enumerator serves directly as the index, so it has to be 0, 1 or 2.
    return rgb_of(*this)[which];
}

// Replaces one RGB channel while the colour keeps its type. In an HLS or HSV colour this can
// change all three stored components, since they are computed afresh.
void gsColour::channel(qvRGBColourType which, double value) {
    if (double rgb[3]; convert_to_rgb(rgb)) {
        rgb[which] = value;
        convert_from_rgb(rgb, the_type, the_components);
    }
}

int gsColour::equal(const gsColour& other, double tolerance) const {
    // An index colour equals just another index colour with the same index; components and
    // tolerance play no part.
    if (the_type == qvINDEX_COLOUR || other.the_type == qvINDEX_COLOUR)
        return the_type == other.the_type && the_index == other.the_index;
    const auto mine = rgb_of(*this), theirs = rgb_of(other);
    // The comparison is strict, so with tolerance 0 even identical components do not count as
    // equal.
    return std::equal(mine.begin(), mine.end(), theirs.begin(),
                      [=](double a, double b) { return std::abs(a - b) < tolerance; });
}

// Tests that green and blue each lie within the tolerance of red, whatever the brightness, so 0.3,
// 0.3, 0.3 passes too.
int gsColour::white(double tolerance) const {
    const auto [red, green, blue] = rgb_of(*this);
    return std::abs(red - green) < tolerance && std::abs(red - blue) < tolerance;
}

void gsColour::print(std::ostream& out) const {
    const auto [first, second, third] = the_components;
    qvPrintFrame(out, "gsColour")
        .enum_field("  of type ", the_type)
        .field("  colour space is ", '<', first, ',', second, ',', third, '>')
        .field("  index is ", the_index);
}

std::ostream& operator<<(std::ostream& out, const gsColour& colour) {
    colour.print(out);
    return out;
}
