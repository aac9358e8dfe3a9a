#pragma once

#include <qvs/base/colour.h>

/// How an image marks what is background.
enum qvTransparencyType : int {
    qvNOT_TRANSPARENT,
    qvTRANSPARENT_COLOUR, ///< pixels of one colour are background
    qvTRANSPARENT_ALPHA,  ///< the pixels' own alpha says
};

/// The colour that an image declares transparent, if it declares one.
class gsTransparentBackground {
public:
    /// Not transparent, with black as the colour.
    gsTransparentBackground() = default;

    qvTransparencyType transparency_type() const { return the_type; }
    void transparency_type(qvTransparencyType type) { the_type = type; }
    /// Whether pixels of the colour are background.
    int transparent() const { return the_type == qvTRANSPARENT_COLOUR; }
    /// Non-zero makes pixels of the colour background; 0 makes nothing background.
    void transparent(int on) { the_type = on ? qvTRANSPARENT_COLOUR : qvNOT_TRANSPARENT; }

    const gsColour& colour() const { return the_colour; }
    gsColour& colour() { return the_colour; }
    void colour(const gsColour& colour) { the_colour = colour; }

    /// The types agree and, where a colour is transparent, so do its 8-bit red, green and blue.
    int equal(const gsTransparentBackground& other) const;

private:
    qvTransparencyType the_type = qvNOT_TRANSPARENT;
    gsColour the_colour;
};
