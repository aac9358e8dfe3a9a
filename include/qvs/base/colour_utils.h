#pragma once

#include <qvs/base/colour.h>

#include <iosfwd>

/// Small operations on colours, and their text forms.
class gsColourUtils {
public:
    /// An RGB colour whose channels are those of `colour` times `factor`.
    static gsColour attenuate(const gsColour& colour, double factor);

    /// Where the limits cross, `high` wins.
    static int clamp(int value, int low, int high);

    /// Whether red, green and blue each differ by at most `tolerance`.
    static int colours_equal(const giColour& first, const giColour& second,
                             unsigned char tolerance);

    /// Reads six hexadecimal digits; any other text gives the invalid colour.
    static gsRGB hex_to_rgb(const utString& text);
    /// Six lower-case hexadecimal digits.
    static utString to_hex(const gsColour& colour);

    /// Reads three channels scaled to 255 and returns 1, or leaves `colour` alone and returns 0.
    static int read_colour_255(std::istream& in, gsColour& colour);
    /// Writes the channels scaled to 255, with blanks between them and no line end.
    static void write_colour_255(const gsColour& colour, std::ostream& out);
};
