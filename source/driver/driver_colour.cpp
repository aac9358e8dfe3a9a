/*
 * Sets the colour approximation and derives from it the one used for pixels.
 * set_colour_approximation() stores the new object and then calls
 * set_pixel_colour_approximation(), which works out the_encoding_of_pixels_flag and, when the
 * device does not dither, asks dither_of_colour_approximation() for a dither. A dither left from
 * the previous call is reused while it still matches. Without a dither, pixels share the colour
 * approximation itself. Both members hold a counted reference of their own.
 */
#include <qvs/driver/driver.h>

#include <qvs/base/error.h>
#include <qvs/shading/colour_space_dither.h>
#include <qvs/shading/hp_colour_approximation.h>

namespace {

/// Whether a dither kept from before dithers the HP colour space as a new one would.
bool same_hp_dither(const qvColourApproximation& old, const qvColourSpaceApproximation& space) {
    const auto* dither = qvColourSpaceDither::ut_dynamic_cast(&old);
    if (!dither || dither->type() != qvCOLOUR_SPACE_APPROXIMATION ||
        dither->dither_type() != qvHP_COLOUR_SPACE_DITHER)
        return false;
    for (int channel = 0; channel < 3; ++channel) {
        if (dither->max(channel) != space.max(channel) ||
            dither->mult(channel) != space.mult(channel))
            return false;
    }
    return dither->base_pixel() == space.base_pixel() && dither->dithering() == space.dithering();
}

} // namespace

void qvDriver::set_colour_approximation(qvColourApproximation* approximation) {
    // Null is ignored and the current approximation stays.
    if (!approximation)
        return;
    approximation->reference();
    if (the_colour_approximation)
        the_colour_approximation->unreference();
    the_colour_approximation = approximation;
    // Must come after the assignment, because it reads the_colour_approximation, which it needs to
    // be non-null.
    set_pixel_colour_approximation();
}

void qvDriver::set_pixel_colour_approximation() {
    qvColourApproximation& approximation = *the_colour_approximation;
    const qvColourApproximationType kind = approximation.type();
    the_encoding_of_pixels_flag = 1;
    switch (kind) {
    case qvINDEXED_COLOUR_APPROXIMATION:
        qvSerr(qvERR_IMAGE_WITH_INDEXED_APPROX);
        break;
    case qvRGB_COLOUR_APPROXIMATION:
        the_encoding_of_pixels_flag = 0;
        break;
    case qvCOLOUR_SPACE_APPROXIMATION:
    case qvCOLOUR_RANGE_APPROXIMATION:
    case qvMONO_COLOUR_RANGE_APPROXIMATION:
    case qvHP_COLOUR_SPACE_APPROXIMATION:
    case qvHP_HOAX_332_COLOUR_SPACE_APPROXIMATION:
    case qvHP_HOAX_MOD_332_COLOUR_SPACE_APPROXIMATION:
        // With 24 planes the flag is the opposite of long_is_vell_image_format(); with any other
        // number it stays 1.
        if ((*this)(qvNUMBER_OF_PLANES) == 24)
            the_encoding_of_pixels_flag = !approximation.long_is_vell_image_format();
        break;
    default:
        qvSerr(qvERR_BAD_COLOUR_APPROX_TYPE);
        break;
    }

    qvColourApproximation* old = the_pixel_colour_approximation;
    const int old_dithering = the_pixel_dithering_flag;
    the_pixel_colour_approximation = nullptr;
    the_pixel_dithering_flag = 0;
    qvColourApproximation* pixel = nullptr;
    // qvDriver's own answer to qvCAN_DITHER is no when the approximation asks for dithering, so
    // that is when a dither is sought.
    if (!(*this)(qvCAN_DITHER))
        pixel = dither_of_colour_approximation(old, old_dithering);
    if (pixel) {
        the_pixel_dithering_flag = 1;
        // A reused dither keeps the reference it already has; a new one is referenced here, since
        // the function that made it took none.
        if (pixel != old) {
            pixel->reference();
            if (old)
                old->unreference();
        }
        the_pixel_colour_approximation = pixel;
        return;
    }
    // This reference is separate from the one the_colour_approximation holds. If old is the same
    // object, the count ends where it began.
    approximation.reference();
    if (old)
        old->unreference();
    the_pixel_colour_approximation = &approximation;
}

qvColourApproximation* qvDriver::dither_of_colour_approximation(qvColourApproximation* old,
                                                                int old_dithering) const {
    const qvColourApproximation& approximation = *the_colour_approximation;
    switch (approximation.type()) {
    case qvCOLOUR_SPACE_APPROXIMATION:
    case qvHP_HOAX_332_COLOUR_SPACE_APPROXIMATION:
    case qvHP_HOAX_MOD_332_COLOUR_SPACE_APPROXIMATION: {
        // An HP dither has the type of a plain colour space and compares equal to one, yet its
        // pixels are indirected: only a plain dither may stand for a plain colour space.
        const auto* kept = old ? qvColourSpaceDither::ut_dynamic_cast(old) : nullptr;
        // A zero old_dithering means old is a shared colour approximation, not a dither made here,
        // so it is not handed back.
        if (kept && old_dithering && kept->dither_type() == qvCOLOUR_SPACE_DITHER &&
            kept->equal(approximation))
            return old;
        return new qvColourSpaceDither(
            static_cast<const qvColourSpaceApproximation&>(approximation));
    }
    case qvHP_COLOUR_SPACE_APPROXIMATION: {
        const auto& space = static_cast<const qvHPColourSpaceApproximation&>(approximation);
        if (old && old_dithering && same_hp_dither(*old, space))
            return old;
        return new qvHPColourSpaceDither(space);
    }
    case qvINDEXED_COLOUR_APPROXIMATION:
        qvSerr(qvERR_IMAGE_WITH_INDEXED_APPROX);
        return nullptr;
    case qvCOLOUR_RANGE_APPROXIMATION:
    case qvRGB_COLOUR_APPROXIMATION:
    case qvMONO_COLOUR_RANGE_APPROXIMATION:
        return nullptr;
    default:
        qvSerr(qvERR_BAD_COLOUR_APPROX_TYPE);
        return nullptr;
    }
}
