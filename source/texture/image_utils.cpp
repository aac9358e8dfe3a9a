/*
 * Makes new images from other images or from formulas, edits images in place, fits one rectangle
 * into another, and packs bit fields into ints. The makers allocate a qvVellImage and hand its raw
 * pointer to the caller. Pixels are written as doubles or as gsColour, so each pixel written gets
 * a fresh alpha instead of keeping its old one. The gsPackBits functions stand apart from the
 * images and rest on field_mask, which answers 0 for a field that does not fit the word.
 */
#include <qvs/texture/image_utils.h>

#include <qvs/base/colour_space.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The weights add up to 1, so channels from 0 to 1 give a result from 0 to 1, and a grey gives its
// own level.
double gsImageUtils::rgb_luminance(const double* rgb) {
    return 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
}

namespace {

double luminance_at(const qvVellImage& image, int x, int y) {
    double rgb[3];
    image.get_pixel(x, y, rgb);
    return gsImageUtils::rgb_luminance(rgb);
}

/// The normal of a surface whose height rises by a along y and by b along x over two pixels,
/// with its z stretched so that slopes show.
giVector3 slope_normal(double a, double b) {
    const giVector3 along_x(2, 0, a), along_y(0, 2, b);
    giVector3 normal = cross(along_x, along_y);
    // Shrinking z tilts the normal further. With a = 0.4 and b = 0 the cross product has an x of
    // size 0.8 and a z of 4; z becomes 0.8, so the normal leans 45 degrees.
    normal.z *= 0.2;
    return normal.unit();
}

void copy_pixel(qvVellImage& image, int from_x, int from_y, int to_x, int to_y) {
    image.set_pixel(to_x, to_y, image.get_pixel(from_x, from_y));
}

} // namespace

qvVellImage* gsImageUtils::bump_map(const qvVellImage& source) {
    const int w = source.width(), h = source.height();
    auto* map = new qvVellImage("BumpMap", w, h);
    // Too small to have slopes: a source from a file may be any size.
    if (w < 3 || h < 3) {
        // This is the colour of a flat surface: with no slope the normal is (0, 0, 1), which the
        // loop below would store as 0.5, 0.5, 1.0.
        map->set_all(gsColour(0.5, 0.5, 1.0));
        return map;
    }
    // The differences reach one pixel to each side, so only inner pixels can be computed; the
    // border is filled in afterwards.
    for (int x = 1; x < w - 1; ++x) {
        for (int y = 1; y < h - 1; ++y) {
            const double a = luminance_at(source, x, y + 1) - luminance_at(source, x, y - 1);
            const double b = luminance_at(source, x + 1, y) - luminance_at(source, x - 1, y);
            const giVector3 n = slope_normal(a, b);
            // x and y run from -1 to 1 and are moved into 0 to 1. z is never negative here, so it
            // is stored as it is.
            const double rgb[3] = {n.x * 0.5 + 0.5, n.y * 0.5 + 0.5, n.z};
            map->set_pixel(x, y, rgb);
        }
    }
    // The top and bottom rows are copied from their inner neighbours first. The side columns
    // follow and cover the full height, so the corners take values already copied: (0, 0) comes
    // from (1, 0), which came from (1, 1).
    for (int x = 0; x < w - 1; ++x) {
        copy_pixel(*map, x, 1, x, 0);
        copy_pixel(*map, x, h - 2, x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        copy_pixel(*map, 1, y, 0, y);
        copy_pixel(*map, w - 2, y, w - 1, y);
    }
    return map;
}

// Each column has one hue at lightness 0.5 and full saturation. The division is by width, not
// width - 1, so hue1 itself is not reached: a width of 4 from 0 to 360 gives 0, 90, 180 and 270.
qvVellImage* gsImageUtils::hue_image(int width, int height, double hue0, double hue1) {
    auto* image = new qvVellImage("hls", width, height);
    for (int x = 0; x < image->width(); ++x) {
        const double hls[3] = {static_cast<double>(x) / width * (hue1 - hue0) + hue0, 0.5, 1.0};
        double rgb[3];
        gshls_to_rgb(hls, rgb);
        for (int y = 0; y < image->height(); ++y)
            image->set_pixel(x, y, rgb);
    }
    return image;
}

// The weights are the caller's and need not add up to 1; a sum above 1 can take l past 1, where
// channel_byte wraps.
qvVellImage* gsImageUtils::luminance(const qvVellImage& source, double wr, double wg, double wb) {
    auto* image = new qvVellImage("luminance", source.width(), source.height());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            double rgb[3];
            source.get_pixel(x, y, rgb);
            const double l = rgb[0] * wr + rgb[1] * wg + rgb[2] * wb;
            const double grey[3] = {l, l, l};
            image->set_pixel(x, y, grey);
        }
    }
    return image;
}

namespace {

/// A component from -1 to 1 (or 0 to 1) as a byte, truncated.
double quantised(double value) {
    return (ut_saturate(value * 255) & 0xFF) / 255.0;
}

} // namespace

// Draws a sphere seen from the front, each pixel holding the unit normal at that point. Pixel (n /
// 2, n / 2) is the centre.
qvVellImage* gsImageUtils::normal_map_of_sphere(int n) {
    auto* image = new qvVellImage("NormalMap", n, n);
    // The image is returned with this reference already taken, unlike those from the other makers
    // here.
    image->reference();
    const int half = n / 2;
    // One pixel has no extent to divide by; it is the centre.
    const double hd = half > 0 ? half : 1;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const double u = (x - half) / hd, v = (y - half) / hd;
            const double d = std::sqrt(u * u + v * v);
            // Outside the disc z is 0, so unit gives a normal lying flat and pointing away from
            // the centre. The test also keeps the square root from a negative number.
            const giVector3 normal = giVector3(u, v, d < 1 ? std::sqrt(1 - d * d) : 0).unit();
            image->set_pixel(x, y,
                             gsColour(quantised((normal.x + 1) * 0.5),
                                      quantised((normal.y + 1) * 0.5), quantised(normal.z)));
        }
    }
    return image;
}

void gsImageUtils::replace_pixels(qvVellImage& image, const gsColour& from, const gsColour& to,
                                  double tolerance) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            gsColour pixel;
            image.get_pixel(x, y, pixel);
            // Matching looks at the colour as gsColour compares it within the tolerance. Pixels
            // that do not match are not written and keep their alpha.
            if (pixel.equal(from, tolerance))
                image.set_pixel(x, y, to);
        }
    }
}

void gsImageUtils::set_border(qvVellImage& image, const gsColour& colour, int n) {
    const int w = image.width(), h = image.height();
    // Limiting n to the image's size keeps both k and h - 1 - k inside it, so a border wider than
    // the image paints all of it. A negative n paints nothing.
    for (int k = 0; k < std::min(n, h); ++k) {
        for (int x = 0; x < w; ++x) {
            image.set_pixel(x, k, colour);
            image.set_pixel(x, h - 1 - k, colour);
        }
    }
    for (int k = 0; k < std::min(n, w); ++k) {
        for (int y = 0; y < h; ++y) {
            image.set_pixel(k, y, colour);
            image.set_pixel(w - 1 - k, y, colour);
        }
    }
}

namespace {

/// (whole - part) / 2, truncated toward zero, for any two ints.
int half_of_difference(int whole, int part) {
    // The subtraction is done in 64 bits because the difference of two ints may not fit in one. An
    // odd difference drops its half: 100 and 51 give 24.
    return static_cast<int>((std::int64_t{whole} - part) / 2);
}

} // namespace

// Fits a w by h shape into W by H, keeping its proportions and centring it on the axis with room
// to spare. For 100 by 200 into 100 by 100, 2 > 1, so the height becomes 100, the width 100 / 200
// * 100 = 50, and x0 = 25.
void gsImageUtils::stretch_rectangle(int w, int h, int W, int H, int& x0, int& y0, int& width,
                                     int& height) {
    if (static_cast<double>(h) / w > static_cast<double>(H) / W) {
        height = H;
        width = ut_saturate(static_cast<double>(H) / h * w);
        x0 = half_of_difference(W, width);
        y0 = 0;
    } else {
        width = W;
        height = ut_saturate(static_cast<double>(W) / w * h);
        x0 = 0;
        y0 = half_of_difference(H, height);
    }
}

// Bit fields

namespace {

/// The mask of a field, in place, or 0 for one that does not lie within the word.
std::uint32_t field_mask(int high_bit, int nbits) {
    const int low_bit = high_bit - nbits + 1;
    if (nbits < 1 || low_bit < 0 || high_bit > 31)
        return 0;
    // A full word is handled apart, because shifting a 32-bit value by 32 is undefined.
    const std::uint32_t ones = nbits >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << nbits) - 1;
    return ones << low_bit;
}

} // namespace

// Replaces one field and leaves the other bits alone. Bits of value that do not fit are dropped,
// so 0x1FF stored in 8 bits becomes 0xFF; a field outside the word changes nothing.
void gsPackBits::pack_bits(int& word, int value, int high_bit, int nbits) {
    const std::uint32_t mask = field_mask(high_bit, nbits);
    if (!mask)
        return;
    const int low_bit = high_bit - nbits + 1;
    const std::uint32_t bits = static_cast<std::uint32_t>(word);
    word =
        static_cast<int>((bits & ~mask) | ((static_cast<std::uint32_t>(value) << low_bit) & mask));
}

// The shift is unsigned, so the sign does not come back: -1 packed into 8 bits is read as 255. A
// field outside the word gives 0, the same as an empty one.
int gsPackBits::unpack_bits(int word, int high_bit, int nbits) {
    const std::uint32_t mask = field_mask(high_bit, nbits);
    if (!mask)
        return 0;
    return static_cast<int>((static_cast<std::uint32_t>(word) & mask) >> (high_bit - nbits + 1));
}

void gsPackBits::pack_byte(int& word, int value, gsByteIndex index) {
    // Index 1 makes the high bit 15, so the field is bits 8 to 15.
    pack_bits(word, value, 8 * index + 7, 8);
}

int gsPackBits::unpack_byte(int word, gsByteIndex index) {
    return unpack_bits(word, 8 * index + 7, 8);
}

void gsPackBits::pack_word(int& word, int value, gsWordIndex index) {
    pack_bits(word, value, 16 * index + 15, 16);
}

int gsPackBits::unpack_word(int word, gsWordIndex index) {
    return unpack_bits(word, 16 * index + 15, 16);
}
