/*
 * Turns colours into device pixel values. A space approximation gives each channel its own levels
 * and adds them up by multiplier, while a range approximation weighs the channels into a single
 * ramp, which the mono variant cuts down to two pixels. The indexed kind only shifts an index by a
 * base, and the RGB kind packs three bytes. The dither calls here ignore the position and go
 * straight to approx.
 */
#include <qvs/shading/colour_approximation.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>

#include <cstdint>

namespace {

/// Pixel words wrap around as 32-bit device words do, whatever the colour gave.
qvLong wrapped(std::uint32_t word) {
    return static_cast<qvLong>(word);
}

// Adding as unsigned makes overflow wrap, where signed overflow would be undefined. A maximum of
// -1 plus 1 therefore gives 0 levels.
qvLong wrapped_sum(qvLong a, qvLong b) {
    return wrapped(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

/// The shorts are channels 0 to 255.
void components_of_channels(const short* channels, double* rgb) {
    for (int c = 0; c < 3; ++c)
        rgb[c] = channels[c] / 255.0;
}

} // namespace

int qvColourApproximation::dithering() const {
    return 0;
}

// Channel 128 becomes 128 / 255, about 0.502, and the same colour gives the same pixel at every
// position.
qvLong qvColourApproximation::dither(int, int, const short* channels) const {
    double rgb[3];
    components_of_channels(channels, rgb);
    return approx(rgb[0], rgb[1], rgb[2]);
}

qvLong qvColourApproximation::dither(int, int, const double* rgb) const {
    return approx(rgb[0], rgb[1], rgb[2]);
}

void qvColourApproximation::dither(int, int, gsColour& colour) const {
    approx(colour);
}

// An error for a class that does not override it, though the caller still gets 0.
int qvColourApproximation::long_is_vell_image_format() const {
    qvSerr(qvERR_APPROX_NOT_SPACE_OR_RANGE);
    return 0;
}

// The entry counts its channels from 1 and the arrays here from 0. A wrong entry type is reported,
// but the object is filled in all the same, and the multipliers are taken as they stand.
qvColourSpaceApproximation::qvColourSpaceApproximation(const jxColourApproxEntry& entry)
    : qvColourApproximation(entry.gamma()), the_max{entry.max1(), entry.max2(), entry.max3()},
      the_base_pixel(entry.base_pixel()),
      the_dither(entry.dither()), the_mult{entry.mult1(), entry.mult2(), entry.mult3()} {
    if (entry.type() != jxCOLOUR_APPROX_SPACE)
        qvSerr(qvERR_COLOUR_SPACE_ENTRY_TYPE);
    set_scales();
}

// A negative multiplier asks for the packed default, in which channel 2 varies fastest. Maxima of
// 7, 7 and 3 give multipliers 32, 4 and 1, so the highest levels add up to 224 + 28 + 3 = 255
// above the base pixel.
qvColourSpaceApproximation::qvColourSpaceApproximation(qvLong max0, qvLong max1, qvLong max2,
                                                       qvLong base_pixel, int dither, qvLong mult0,
                                                       qvLong mult1, qvLong mult2, double gamma)
    : qvColourApproximation(gamma), the_max{max0, max1, max2}, the_base_pixel(base_pixel),
      the_dither(dither), the_mult{mult0, mult1, mult2} {
    const qvLong levels1 = wrapped_sum(max1, 1);
    const qvLong levels2 = wrapped_sum(max2, 1);
    if (the_mult[2] < 0)
        the_mult[2] = 1;
    if (the_mult[1] < 0)
        the_mult[1] = levels2;
    if (the_mult[0] < 0)
        the_mult[0] =
            wrapped(static_cast<std::uint32_t>(levels2) * static_cast<std::uint32_t>(levels1));
    set_scales();
}

void qvColourSpaceApproximation::set_scales() {
    // Just below max + 1, so that the unit interval falls into max + 1 equal bands and 1.0 into
    // the top one.
    for (int c = 0; c < 3; ++c)
        the_scale[c] = the_max[c] + 1.0 - 1e-5;
}

// With base 16, multipliers 32, 4 and 1 and levels 7, 0 and 3, the pixel is 16 + 224 + 0 + 3 =
// 243. The sum is unsigned so that it wraps.
qvLong qvColourSpaceApproximation::pixel_of_levels(const qvLong* levels) const {
    std::uint32_t pixel = static_cast<std::uint32_t>(the_base_pixel);
    for (int c = 0; c < 3; ++c)
        pixel += static_cast<std::uint32_t>(levels[c]) * static_cast<std::uint32_t>(the_mult[c]);
    return wrapped(pixel);
}

// Components are expected in 0 to 1. The saturation is to the range of qvLong, not to the
// channel's maximum, so the scale alone keeps a level in bounds: for a maximum of 7 it is 7.99999,
// and 1.0 stays below 8.
qvLong qvColourSpaceApproximation::approx(double red, double green, double blue) const {
    const qvLong levels[] = {ut_saturate<qvLong>(red * the_scale[0]),
                             ut_saturate<qvLong>(green * the_scale[1]),
                             ut_saturate<qvLong>(blue * the_scale[2])};
    return pixel_of_levels(levels);
}

void qvColourSpaceApproximation::approx(gsColour& colour) const {
    index_by_rgb(*this, colour);
}

// Undoes the packed default layout by taking remainders, channel 2 first; it works from the maxima
// and does not look at the multipliers. For pixel 243 with base 16 and maxima 7, 7 and 3, the rest
// is 227: 227 % 4 gives 3, 56 % 8 gives 0 and 7 % 8 gives 7, so the colour is 1.0, 0.0, 1.0.
void qvColourSpaceApproximation::approx(int pixel, double* rgb) const {
    // Widened to 64 bits so that subtracting the base cannot overflow.
    std::int64_t rest = std::int64_t{pixel} - the_base_pixel;
    for (int c = 2; c >= 0; --c) {
        // A maximum below 0 is no channel at all; treat it as one level.
        const std::int64_t levels = the_max[c] < 0 ? 1 : std::int64_t{the_max[c]} + 1;
        const std::int64_t level = rest % levels;
        rest /= levels;
        // A channel with a single level has a maximum of 0, so it gives 0.0 rather than a division
        // by zero.
        rgb[c] = the_max[c] > 0 ? double(level) / the_max[c] : 0.0;
    }
}

// True when channel 0 fills the lowest byte, channel 1 the next and channel 2 the third, with
// nothing added: levels 1, 2 and 3 give 1 + 512 + 196608 = 197121. qvRGBColourApproximation packs
// its bytes in this order too.
int qvColourSpaceApproximation::long_is_vell_image_format() const {
    return the_base_pixel == 0 && the_max[0] == 255 && the_max[1] == 255 && the_max[2] == 255 &&
           the_mult[0] == 1 && the_mult[1] == 256 && the_mult[2] == 65536;
}

// The same test with channels 0 and 2 swapped: levels 1, 2 and 3 give 65536 + 512 + 3 = 66051.
int qvColourSpaceApproximation::long_is_reverse_vell_image_format() const {
    return the_base_pixel == 0 && the_max[0] == 255 && the_max[1] == 255 && the_max[2] == 255 &&
           the_mult[0] == 65536 && the_mult[1] == 256 && the_mult[2] == 1;
}

// The cast is unchecked, so other must be of this same class. Gamma is not compared here.
int qvColourSpaceApproximation::are_equal(const qvColourApproximation& other) const {
    const auto& peer = static_cast<const qvColourSpaceApproximation&>(other);
    for (int c = 0; c < 3; ++c) {
        if (the_max[c] != peer.the_max[c] || the_mult[c] != peer.the_mult[c])
            return 0;
    }
    return the_base_pixel == peer.the_base_pixel && the_dither == peer.the_dither;
}

void qvColourSpaceApproximation::print(std::ostream& out) const {
    qvPrintFrame(out, "qvColourSpaceApproximation")
        .line("  max0 = ", the_max[0])
        .line("  max1 = ", the_max[1])
        .line("  max2 = ", the_max[2])
        .line("  base_pixel = ", the_base_pixel)
        .line("  dither = ", the_dither)
        .line("  mult0 = ", the_mult[0])
        .line("  mult1 = ", the_mult[1])
        .line("  mult2 = ", the_mult[2]);
}

qvColourRangeApproximation::qvColourRangeApproximation(const jxColourApproxEntry& entry)
    : qvColourRangeApproximation(entry.max1(), entry.base_pixel(), entry.dither(), entry.mult1(),
                                 entry.mult2(), entry.mult3(), entry.weight1(), entry.weight2(),
                                 entry.weight3(), entry.gamma()) {
    if (entry.type() != jxCOLOUR_APPROX_RANGE)
        qvSerr(qvERR_COLOUR_SPACE_ENTRY_TYPE);
}

qvColourRangeApproximation::qvColourRangeApproximation(qvLong max0, qvLong base_pixel, int dither,
                                                       qvLong mult0, qvLong mult1, qvLong mult2,
                                                       double weight0, double weight1,
                                                       double weight2, double gamma)
    : qvColourApproximation(gamma), the_max0(max0), the_base_pixel(base_pixel),
      the_dither(dither), the_mult{mult0, mult1, mult2}, the_weight{weight0, weight1, weight2},
      the_single_mult(mult1 == 0 && mult2 == 0) {}

// The weighted sum is stretched to the_max0 and then by the step, which is the first multiplier
// alone when the other two are 0, and otherwise the sum of all three. With weights that add up to
// 1, a maximum of 255 and multipliers 1, 256 and 65536, the step is 65793 and white gives
// 16777215. The sum is taken in 64 bits so that large multipliers do not overflow.
double qvColourRangeApproximation::scaled_value(double red, double green, double blue) const {
    const double value = (the_weight[0] * red + the_weight[1] * green) + the_weight[2] * blue;
    const double step = the_single_mult
                            ? double(the_mult[0])
                            : double(std::int64_t{the_mult[0]} + the_mult[1] + the_mult[2]);
    return step * (value * the_max0);
}

// Saturated before the base is added; only that last addition can wrap.
qvLong qvColourRangeApproximation::approx(double red, double green, double blue) const {
    return wrapped_sum(ut_saturate<qvLong>(scaled_value(red, green, blue)), the_base_pixel);
}

void qvColourRangeApproximation::approx(gsColour& colour) const {
    index_by_rgb(*this, colour);
}

// Needs a peer of the same class. the_single_mult is left out because it follows from the
// multipliers.
int qvColourRangeApproximation::are_equal(const qvColourApproximation& other) const {
    const auto& peer = static_cast<const qvColourRangeApproximation&>(other);
    for (int c = 0; c < 3; ++c) {
        if (the_mult[c] != peer.the_mult[c] || the_weight[c] != peer.the_weight[c])
            return 0;
    }
    return the_max0 == peer.the_max0 && the_base_pixel == peer.the_base_pixel &&
           the_dither == peer.the_dither;
}

void qvColourRangeApproximation::print(std::ostream& out) const {
    qvPrintFrame(out, "qvColourRangeApproximation")
        .line("  max0 = ", the_max0)
        .line("  base_pixel = ", the_base_pixel)
        .line("  dither = ", the_dither)
        .line("  mult0 = ", the_mult[0])
        .line("  mult1 = ", the_mult[1])
        .line("  mult2 = ", the_mult[2])
        .line("  weight0 = ", the_weight[0])
        .line("  weight1 = ", the_weight[1])
        .line("  weight2 = ", the_weight[2]);
}

// Black is whichever of 0 and 1 is not white: white 0 gives black 1, and any other white gives
// black 0. The threshold applies to the scaled value, so with a maximum and multiplier of 1 a grey
// of 0.4 turns black at 0.5 but white when clamping lowers the threshold to 1e-5.
qvMonoColourRangeApproximation::qvMonoColourRangeApproximation(const jxColourApproxEntry& entry,
                                                               int white_pixel, int clamp_to_white)
    : qvColourRangeApproximation(entry), the_white_pixel(white_pixel),
      the_black_pixel(white_pixel == 0), the_clamp_to_white(clamp_to_white),
      the_threshold(clamp_to_white ? 1e-5 : 0.5) {}

qvMonoColourRangeApproximation::qvMonoColourRangeApproximation(qvLong max0, qvLong base_pixel,
                                                               int dither, qvLong mult0,
                                                               qvLong mult1, qvLong mult2,
                                                               double weight0, double weight1,
                                                               double weight2, double gamma,
                                                               int white_pixel, int clamp_to_white)
    : qvColourRangeApproximation(max0, base_pixel, dither, mult0, mult1, mult2, weight0, weight1,
                                 weight2, gamma),
      the_white_pixel(white_pixel), the_black_pixel(white_pixel == 0),
      the_clamp_to_white(clamp_to_white), the_threshold(clamp_to_white ? 1e-5 : 0.5) {}

// Strictly greater, so a value exactly on the threshold is black. The base pixel plays no part.
qvLong qvMonoColourRangeApproximation::approx(double red, double green, double blue) const {
    return scaled_value(red, green, blue) > the_threshold ? the_white_pixel : the_black_pixel;
}

void qvMonoColourRangeApproximation::approx(gsColour& colour) const {
    index_by_rgb(*this, colour);
}

// The threshold needs no comparison of its own, since the constructors derive it from the clamp
// flag.
int qvMonoColourRangeApproximation::are_equal(const qvColourApproximation& other) const {
    const auto& peer = static_cast<const qvMonoColourRangeApproximation&>(other);
    return the_white_pixel == peer.the_white_pixel && the_black_pixel == peer.the_black_pixel &&
           the_clamp_to_white == peer.the_clamp_to_white &&
           qvColourRangeApproximation::are_equal(other);
}

void qvMonoColourRangeApproximation::print(std::ostream& out) const {
    // Named, unlike the frames in the other print methods, so that it is still alive while the
    // base class prints.
    qvPrintFrame frame(out, "qvMonoColourRangeApproximation");
    frame.line("white pixel is ", the_white_pixel)
        .line("black pixel is ", the_black_pixel)
        .line("clamp_to_white is ", the_clamp_to_white ? "utTRUE" : "utFALSE");
    qvColourRangeApproximation::print(out);
}

// An RGB colour has no index to shift, so this reports an error and returns the base pixel as a
// stand-by value.
qvLong qvIndexedColourApproximation::approx(double, double, double) const {
    qvSerr(qvERR_INDEXED_APPROX_OF_RGB);
    return the_base_pixel;
}

void qvIndexedColourApproximation::approx(gsColour& colour) const {
    // Changes the colour in place, so a second call shifts it again: with base 16, index 5 becomes
    // 21 and then 37.
    colour.index(wrapped_sum(colour.index(), the_base_pixel));
}

int qvIndexedColourApproximation::are_equal(const qvColourApproximation& other) const {
    return the_base_pixel == static_cast<const qvIndexedColourApproximation&>(other).the_base_pixel;
}

void qvIndexedColourApproximation::print(std::ostream& out) const {
    qvPrintFrame(out, "qvIndexedColourApproximation").line("  base pixel is ", the_base_pixel);
}

qvLong qvRGBColourApproximation::approx(double red, double green, double blue) const {
    const auto byte = [](double component) {
        // Adding 0.5 rounds to the nearest byte, so 0.5 gives 128. Components should lie in 0 to
        // 1; the mask only keeps a larger one from spilling into the next byte.
        return static_cast<std::uint32_t>(ut_saturate<qvLong>(component * 255.0 + 0.5)) & 255u;
    };
    // Red takes the lowest byte: 1.0, 0.5, 0.0 gives 255 + 128 * 256 = 33023.
    return wrapped(byte(blue) << 16 | byte(green) << 8 | byte(red));
}

// There is no index to give for this kind, so the error is reported and the colour is left as it
// was.
void qvRGBColourApproximation::approx(gsColour&) const {
    qvSerr(qvERR_RGB_APPROX_OF_INDEX);
}

void qvRGBColourApproximation::print(std::ostream& out) const {
    qvPrintFrame(out, "qvRGBColourApproximation");
}
