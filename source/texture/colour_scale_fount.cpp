/*
 * Turns the settings of a curvature colour scale into a layout, a number of bands and a rate, and
 * makes from them the image of the scale and the generator that places curvatures on it. derive()
 * recomputes these results from the settings at the start of each request, so changed settings
 * take effect at once. An image and a generator fit together only if the settings were the same
 * when each was made, because the generator's offsets are counted in the image's bands.
 */
#include <qvs/texture/colour_scale.h>

#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>

namespace {

using Gen = qvCSTextureCoordGen;

/// A count of bands, from a number that may be anything.
unsigned band_count(double value) {
    return ut_saturate<unsigned>(value);
}

unsigned ceiled_bands(double value) {
    return band_count(std::ceil(value));
}

} // namespace

void qvCSFount::derive() {
    flat_band = 0;
    // Two-colour scales tell the sides of zero apart by colour, so magnitudes alone would not do
    // for them.
    effective_absolute = representation == qvCS_REP_BICOLOUR ? 0 : absolute;
    // In absolute mode the range runs from zero to the larger magnitude: -4 to 2 becomes 0 to 4.
    const double lo = effective_absolute ? 0.0 : minimum_value;
    const double hi = effective_absolute
                          ? std::max(std::abs(minimum_value), std::abs(maximum_value))
                          : maximum_value;
    if (scale_type == qvCS_SCALE_LINEAR)
        derive_linear(lo, hi);
    else
        derive_logarithmic(lo, hi);
    // An empty or inverted range would leave no band to divide by.
    bands = std::max(bands, 1u);
}

// Here growth_rate is the width of a band, and rate becomes the span of all the bands. A range of
// 10 with bands of 3 gives q = 3.33, so 4 bands and a rate of 12.
void qvCSFount::derive_linear(double lo, double hi) {
    layout = qvCS_LAYOUT_LIN;
    lower_value = lo;
    const double q = (hi - lo) / growth_rate;
    const double whole = std::trunc(q);
    // A remainder under 1e-5 counts as rounding error and adds no band.
    bands = std::max(band_count(q - whole >= 1e-5 ? std::ceil(q) : whole), 1u);
    rate = bands * growth_rate;
}

// Picks the layout by where the range lies against the flat zone from -f to f, with bands that
// each grow by the factor 1 + r. The resulting rate is for the whole coordinate range 0 to 1, not
// for one band.
void qvCSFount::derive_logarithmic(double lo, double hi) {
    const double f = flat_threshold, r = growth_rate;
    if (f >= std::abs(hi) && f >= std::abs(lo)) {
        layout = qvCS_LAYOUT_F;
        bands = 1;
        return;
    }
    if (hi >= -f && lo <= f) {
        if (f >= std::abs(hi)) {
            layout = qvCS_LAYOUT_NF;
            negative_limit = -f;
            // With f = 1, lo = -10 and r = 1 it takes 3.32 doublings, so n = 4 and the bands reach
            // 16. The rate is then 16^(1 / 0.8) - 1 = 31, which puts a magnitude of 16 at four
            // fifths of the scale, four of its five bands.
            const unsigned n = ceiled_bands(Gen::years_to_grow(f, std::abs(lo), r));
            rate = Gen::apr(f, Gen::sum_after_years(f, n, r), 1 - 1.0 / (n + 1.0));
            bands = n + 1;
            flat_band = n;
        } else if (std::abs(lo) > f) {
            layout = qvCS_LAYOUT_NFP;
            negative_limit = -f;
            positive_start = f;
            const unsigned a = ceiled_bands(Gen::years_to_grow(f, std::abs(lo), r));
            const unsigned b = ceiled_bands(Gen::years_to_grow(f, hi, r));
            bands = a + 1 + b;
            rate = Gen::apr(f, Gen::sum_after_years(f, b, r), static_cast<double>(b) / bands);
            flat_band = a;
        } else {
            layout = qvCS_LAYOUT_FP;
            positive_start = f;
            const unsigned n = ceiled_bands(Gen::years_to_grow(f, hi, r));
            rate = Gen::apr(f, Gen::sum_after_years(f, n, r), 1 - 1.0 / (n + 1.0));
            bands = n + 1;
        }
        return;
    }
    // The range lies wholly on one side of the flat zone, so no band is flat.
    layout = qvCS_LAYOUT_PN;
    lower_value = lo;
    // Below zero the scale grows in magnitude toward zero, at a negative rate.
    const double years = Gen::years_to_grow(lo, hi, r);
    bands = std::max(ceiled_bands(lo < 0 ? std::abs(years) : years), 1u);
    // From -10 to -3 at r = 1 there are 2 bands, the value after them is -10 / 4 = -2.5, and the
    // rate is -0.75.
    const double direction = lo < 0 ? -1.0 : 1.0;
    rate = Gen::apr(lo, Gen::sum_after_years(lo, direction * bands, r), 1.0);
}

unsigned qvCSFount::num_bands() {
    derive();
    return bands;
}

qvCSTexImage* qvCSFount::image(gi_Axis axis, unsigned width, unsigned height) {
    derive();
    // In the other layouts with a flat band it lies at an end of the scale and is drawn as an
    // ordinary band.
    const int flat_zone = layout == qvCS_LAYOUT_F || layout == qvCS_LAYOUT_NFP;
    switch (representation) {
    case qvCS_REP_SPECTRUM:
        return new qvCSTexImageSpectrum(axis, width, height, bands, flat_zone, flat_band,
                                        flat_colour, 1);
    case qvCS_REP_BANDED:
        return new qvCSTexImageBanded(axis, width, height, bands, flat_zone, flat_band, flat_colour,
                                      1);
    case qvCS_REP_BICOLOUR: {
        // A scale with no negative side shows only the positive colour.
        const int positive_only = layout == qvCS_LAYOUT_FP ||
                                  (layout == qvCS_LAYOUT_LIN && lower_value >= 0) ||
                                  (layout == qvCS_LAYOUT_PN && lower_value > 0);
        return new qvCSTexImageBicolour(axis, width, height, bands, flat_zone, flat_band,
                                        flat_colour, negative_colour, positive_colour,
                                        positive_only);
    }
    default:
        return nullptr;
    }
}

qvCSTexture* qvCSFount::texture(unsigned length) {
    return new qvCSTexture(image(giAxisY, length, 1));
}

// Offsets are band edges in units of w. Four negative bands, a flat one and two positive ones give
// w = 1/7, a negative offset of 4/7 and a positive offset of 5/7.
qvCSTextureCoordGen* qvCSFount::tex_coord_generator() {
    derive();
    const double w = 1.0 / bands;
    switch (layout) {
    case qvCS_LAYOUT_NFP:
        return new Gen(qvCSNFP, curvature_type, effective_absolute, rate, negative_limit,
                       flat_band * w, positive_start, flat_band * w + w);
    case qvCS_LAYOUT_FP:
        return new Gen(qvCSFP, curvature_type, effective_absolute, rate, positive_start, w);
    case qvCS_LAYOUT_NF:
        return new Gen(qvCSNF, curvature_type, effective_absolute, rate, negative_limit, 1 - w);
    case qvCS_LAYOUT_PN:
        return new Gen(qvCSPN, curvature_type, effective_absolute, rate, lower_value);
    case qvCS_LAYOUT_F:
        return new Gen(qvCSF);
    case qvCS_LAYOUT_LIN:
        return new Gen(qvCSLIN, curvature_type, effective_absolute, rate, lower_value);
    default:
        return nullptr;
    }
}
