/*
 * Paints a colour scale into an image as bands along one axis, repeated across the other.
 * draw_scale() steps a scale coordinate from pixel to pixel and asks the virtual scale_colour()
 * for each colour. With a flat zone, the parts before and after it are drawn first and the flat
 * colour goes on last, over any pixel they share. The concrete images draw from their own
 * constructors, where the call reaches their own colours, and the texture at the end samples the
 * result along s alone.
 */
#include <qvs/texture/colour_scale.h>

#include <qvs/base/colour_space.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>

// The scale runs along the height for axis 0 and along the width otherwise. The band width is 1 /
// (bands - 1), so that the first band gets position 0 and the last gets 1; a single band would
// divide by zero and has a fixed width instead.
qvCSTexImage::qvCSTexImage(gi_Axis axis, unsigned width, unsigned height, unsigned bands,
                           int flat_zone, unsigned flat_band, const gsColour& flat_colour)
    : qvVellImage(" ", ut_saturate(width), ut_saturate(height)), the_axis(axis),
      the_flat_zone(flat_zone), the_flat_colour(flat_colour),
      the_length(axis == 0 ? height : width), the_thickness(axis == 0 ? width : height),
      the_bands(std::max(bands, 1u)), the_flat_band(flat_band),
      the_band_width(the_bands == 1 ? 1000.0 : 1.0 / (the_bands - 1.0)) {}

// Pixels outside the scale are skipped, and the others are filled across the whole thickness.
void qvCSTexImage::write_pixel(int p, const gsColour& colour) {
    if (p < 0 || static_cast<unsigned>(p) >= the_length)
        return;
    for (int j = 0; j < static_cast<int>(the_thickness); ++j) {
        if (the_axis == 0)
            set_pixel(j, p, colour);
        else
            set_pixel(p, j, colour);
    }
}

void qvCSTexImage::draw_scale(double s0, double s1, int p0, int p1) {
    if (p1 <= p0)
        return;
    // Each pixel takes the coordinate at its near edge: from 0 to 1 over pixels 0 to 9 the step is
    // 0.1 and pixel 9 gets 0.9, not 1. The difference is taken in double because the ends may be
    // saturated integers.
    const double step = (s1 - s0) / (static_cast<double>(p1) - p0 + 1);
    // Only the loop is cut to the image. The step still comes from the full span, so the colours
    // of the visible part do not shift.
    const int first = std::max(p0, 0);
    const int last = std::min<std::int64_t>(p1, static_cast<std::int64_t>(the_length) - 1);
    for (int p = first; p <= last; ++p)
        write_pixel(p, scale_colour(s0 + (static_cast<double>(p) - p0) * step));
}

// Rounds inwards, so that the zone takes only whole pixels between its edges. Adding 1.0 moves the
// band number to double, where it cannot wrap around.
void qvCSTexImage::flat_pixels(int* first, int* last) const {
    *first = ut_saturate(std::ceil(pixel_of(s_of_band(the_flat_band))));
    *last = ut_saturate(std::floor(pixel_of(s_of_band(the_flat_band + 1.0))));
}

void qvCSTexImage::draw_flat_zone() {
    if (!the_flat_zone)
        return;
    int first = 0, last = 0;
    flat_pixels(&first, &last);
    first = std::max(first, 0);
    last =
        static_cast<int>(std::min<std::int64_t>(last, static_cast<std::int64_t>(the_length) - 1));
    for (int p = first; p <= last; ++p)
        write_pixel(p, the_flat_colour);
}

// A side exists only if the flat band is not the first or the last. The ends are rounded
// differently from flat_pixels() and may overlap the zone by a pixel.
qvCSTexImage::Sides qvCSTexImage::sides() const {
    return {the_flat_band != 0, ut_saturate(pixel_of(s_of_band(the_flat_band))),
            the_flat_band < the_bands - 1,
            ut_saturate(pixel_of(s_of_band(the_flat_band + 1.0)) + 0.5)};
}

// The hue falls evenly from the start hue at q = 0 to zero at q = 1.
gsColour qvCSTexImage::spectrum_colour(double q) const {
    const double hls[3] = {(1 - q) * the_start_hue, 0.5, 1.0};
    double rgb[3];
    gshls_to_rgb(hls, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// Snaps a coordinate to its band: with 5 bands, 0.5 gives trunc(2.5) * 0.25 = 0.5. At t = 1 the
// product is 1.25, which the minimum brings back to the last band.
double qvCSTexImage::band_position(double t) const {
    return std::min(std::trunc(the_bands * t) * the_band_width, 1.0);
}

// Spectrum and banded scales

qvCSTexImageSpectrum::qvCSTexImageSpectrum(gi_Axis axis, unsigned width, unsigned height,
                                           unsigned bands, int flat_zone, unsigned flat_band,
                                           const gsColour& flat_colour, int initialise)
    : qvCSTexImage(axis, width, height, bands, flat_zone, flat_band, flat_colour) {
    if (initialise)
        this->initialise();
}

void qvCSTexImageSpectrum::initialise() {
    if (the_initialised)
        return;
    // Set before drawing, so that a later call does not paint over the image again.
    the_initialised = 1;
    const int last = static_cast<int>(length()) - 1;
    if (!flat_zone()) {
        draw_scale(0, 1, 0, last);
        return;
    }
    const Sides side = sides();
    if (side.before)
        draw_scale(0, s_of_band(flat_band()), 0, side.before_end);
    if (side.after)
        draw_scale(s_of_band(flat_band() + 1.0), 1, side.after_start, last);
    draw_flat_zone();
}

// The spectrum's constructor would draw with its own colours, so this one draws after it.
qvCSTexImageBanded::qvCSTexImageBanded(gi_Axis axis, unsigned width, unsigned height,
                                       unsigned bands, int flat_zone, unsigned flat_band,
                                       const gsColour& flat_colour, int initialise)
    : qvCSTexImageSpectrum(axis, width, height, bands, flat_zone, flat_band, flat_colour, 0) {
    if (initialise)
        this->initialise();
}

// Two-colour scales

qvCSTexImageBicolour::qvCSTexImageBicolour(gi_Axis axis, unsigned width, unsigned height,
                                           unsigned bands, int flat_zone, unsigned flat_band,
                                           const gsColour& flat_colour, const gsColour& negative,
                                           const gsColour& positive, int positive_only)
    : qvCSTexImage(axis, width, height, bands, flat_zone, flat_band, flat_colour) {
    const int last = static_cast<int>(length()) - 1;
    if (!flat_zone) {
        // scale_colour() reads the_colour, so it must be set before each draw_scale().
        the_colour = positive_only ? positive : negative;
        draw_scale(0, 1, 0, last);
        return;
    }
    const Sides side = sides();
    if (side.before) {
        the_colour = negative;
        // The negative side is brightest at its outer end and darkens toward the flat zone, and
        // the positive side mirrors it. The shades still snap to bands: with 7 of them, 0.9 gives
        // 1 and 0.8 gives 5/6.
        draw_scale(1.0, 0.8, 0, side.before_end);
    }
    if (side.after) {
        the_colour = positive;
        draw_scale(0.8, 1.0, side.after_start, last);
    }
    draw_flat_zone();
}

// Scales the colour toward black, which it reaches in the first band.
gsColour qvCSTexImageBicolour::scale_colour(double t) const {
    const double q = band_position(t);
    double rgb[3];
    the_colour.rgb(rgb);
    return {rgb[0] * q, rgb[1] * q, rgb[2] * q};
}

// The texture

qvCSTexture::qvCSTexture(qvCSTexImage* image)
    : qvTexture(image, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP,
                qvTEXTURE_COMPOSITION_DECAL, 0, 0.5) {}

int qvCSTexture::filter(double s, double, const double** texel) const {
    return qvTexture::filter(s, 0.0, texel);
}
