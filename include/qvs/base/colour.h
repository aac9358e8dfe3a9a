#pragma once

#include <qvs/base/colour_enums.h>
#include <qvs/base/rgb.h>
#include <qvs/platform/utility/copy.h>

#include <iosfwd>

/// Selects the colour constructors that take channels from 0 to 255.
enum qvRange_0_255 : int { qvRANGE_0_255 };

/// A colour as three components of a colour model, or as an index into a colour table.
///
/// Components are never clamped. Those of an index colour are the red, green and blue that stand
/// for it where no table is at hand. With a model outside the four, whatever has to convert the
/// colour reports error 2280; readers of doubles and floats then leave their output alone, and the
/// others give black.
class gsColour {
public:
    /// Black.
    constexpr gsColour() = default;
    constexpr explicit gsColour(int index) : gsColour(index, 0, 0, 0) {}
    constexpr gsColour(int index, double red, double green, double blue)
        : the_components{red, green, blue}, the_type(qvINDEX_COLOUR), the_index(index) {}
    constexpr gsColour(double red, double green, double blue) : the_components{red, green, blue} {}
    constexpr explicit gsColour(const double* rgb) : gsColour(qvRGB_COLOUR, rgb) {}
    constexpr gsColour(qvColourType type, const double* components)
        : the_components{components[0], components[1], components[2]}, the_type(type) {}
    constexpr gsColour(qvRange_0_255, unsigned char red, unsigned char green, unsigned char blue)
        : gsColour(gsRGB(red, green, blue)) {}
    constexpr gsColour(qvRange_0_255, const unsigned char* rgb)
        : gsColour(gsRGB(rgb[0], rgb[1], rgb[2])) {}
    constexpr gsColour(const gsRGB& packed)
        : gsColour(packed.red() / 255.0, packed.green() / 255.0, packed.blue() / 255.0) {}
    /// Reads the texts that `gsRGB` reads.
    explicit gsColour(const char* text) : gsColour(gsRGB(text)) {}
    constexpr gsColour(utCopy, const gsColour& other) : gsColour(other) {}

    gsColour& become(utCopy, const gsColour& other) { return *this = other; }
    void colour(const gsColour& other) { *this = other; }

    qvColourType type() const { return the_type; }
    int index() const { return the_index; }
    void index(int index) { the_index = index; }

    /// The three components in another model.
    void rgb(double* components) const;
    void rgb(float* components) const;
    void hls(double* components) const;
    void hsv(double* components) const;

    /// The channels scaled to 255 and rounded. What does not fit the type wraps around.
    void rgb(short* channels) const;
    void rgb(unsigned char* channels) const;
    void rgb(gsRGB& packed) const;

    double red() const { return channel(qvRED); }
    double green() const { return channel(qvGREEN); }
    double blue() const { return channel(qvBLUE); }

    /// Replaces one channel; the colour stays in its model.
    void red(double value) { channel(qvRED, value); }
    void green(double value) { channel(qvGREEN, value); }
    void blue(double value) { channel(qvBLUE, value); }

    /// Whether every channel differs by less than `tolerance`. An index colour equals only another
    /// of the same index, whatever their components.
    int equal(const gsColour& other, double tolerance) const;
    /// Whether the colour is a grey, of any lightness.
    int white(double tolerance) const;

    void print(std::ostream& out) const;

private:
    bool holds_rgb() const { return the_type == qvRGB_COLOUR || the_type == qvINDEX_COLOUR; }
    bool convert_to_rgb(double* rgb) const;
    void convert_to(qvColourType type, double* components) const;

    double channel(qvRGBColourType which) const {
        return holds_rgb() ? the_components[which] : converted_channel(which);
    }
    double converted_channel(qvRGBColourType which) const;
    void channel(qvRGBColourType which, double value);

    double the_components[3] = {};
    qvColourType the_type = qvRGB_COLOUR;
    int the_index = 0;
};

inline int equal(const gsColour& first, const gsColour& second, double tolerance) {
    return first.equal(second, tolerance);
}

std::ostream& operator<<(std::ostream& out, const gsColour& colour);
