#pragma once

#include <qvs/texture/image.h>

/// Images made from other images or from formulas, and edits of whole images. Every pixel they
/// write is opaque. Unless said otherwise a new image has a count of 0 and the caller takes it.
class gsImageUtils {
public:
    /// 0.3 red + 0.59 green + 0.11 blue, of channels from 0 to 1.
    static double rgb_luminance(const double* rgb);

    /// A normal map, named "BumpMap", of the slopes of the source's luminance: red follows the
    /// slope along y and green the slope along x, each scaled into 0 to 1, and blue is the
    /// normal's z. A source less than 3
    /// pixels wide or high gives a flat map of its size, every pixel (0.5, 0.5, 1.0).
    static qvVellImage* bump_map(const qvVellImage& source);
    /// An image "hls" whose column x has the hue hue0 + x / width * (hue1 - hue0) degrees, at
    /// lightness 0.5 and full saturation.
    static qvVellImage* hue_image(int width, int height, double hue0, double hue1);
    /// An image "luminance" of the source's size, grey at wr red + wg green + wb blue.
    static qvVellImage* luminance(const qvVellImage& source, double wr, double wg, double wb);
    /// An n by n image "NormalMap" of the normals of a hemisphere of diameter n seen from above,
    /// each component quantised as red (x + 1) / 2, green (y + 1) / 2 and blue z; outside the
    /// circle z is 0. It comes with a count of 1: the caller releases it. A negative n gives an
    /// empty image.
    static qvVellImage* normal_map_of_sphere(int n);
    /// Sets to `to` every pixel whose red, green and blue each differ from `from`'s by less than
    /// `tolerance`. An index colour `from` matches nothing.
    static void replace_pixels(qvVellImage& image, const gsColour& from, const gsColour& to,
                               double tolerance);
    /// Paints the outer `n` rows and columns; n <= 0 paints nothing.
    static void set_border(qvVellImage& image, const gsColour& colour, int n);
    /// The largest rectangle of w by h's shape that fits in W by H, centred across the spare
    /// room: its corner and size, in whole units.
    static void stretch_rectangle(int w, int h, int W, int H, int& x0, int& y0, int& width,
                                  int& height);
};

/// A byte of a 32-bit word: bits 8i to 8i + 7.
enum gsByteIndex : int { gsBYTE_0, gsBYTE_1, gsBYTE_2, gsBYTE_3 };
/// A half of a 32-bit word: bits 16i to 16i + 15.
enum gsWordIndex : int { gsWORD_0, gsWORD_1 };

/// Small unsigned fields in a 32-bit word. A field is given by its highest bit (0 to 31) and its
/// width in bits (1 to 31); a field outside the word leaves it alone and reads 0.
class gsPackBits {
public:
    /// Stores the low `nbits` bits of `value`; the other bits of the word stay.
    static void pack_bits(int& word, int value, int high_bit, int nbits);
    static int unpack_bits(int word, int high_bit, int nbits);
    /// Stores the low 8 bits of `value`.
    static void pack_byte(int& word, int value, gsByteIndex index);
    /// From 0 to 255.
    static int unpack_byte(int word, gsByteIndex index);
    /// Stores the low 16 bits of `value`.
    static void pack_word(int& word, int value, gsWordIndex index);
    /// From 0 to 65535.
    static int unpack_word(int word, gsWordIndex index);
};
