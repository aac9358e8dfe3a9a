#pragma once

#include <cstdint>

/// A colour as device contexts take it: red in the low byte, then green, then blue; the top
/// byte is 0.
using gdColour = std::uint32_t;

/// What `gdDeviceContext::pixel` answers for a point outside the surface.
inline constexpr gdColour gdINVALID_COLOUR = 0xFFFFFFFF;

constexpr gdColour gd_rgb(int red, int green, int blue) {
    return static_cast<gdColour>(red & 0xFF) | static_cast<gdColour>(green & 0xFF) << 8 |
           static_cast<gdColour>(blue & 0xFF) << 16;
}
constexpr int gd_red(gdColour colour) {
    return colour & 0xFF;
}
constexpr int gd_green(gdColour colour) {
    return colour >> 8 & 0xFF;
}
constexpr int gd_blue(gdColour colour) {
    return colour >> 16 & 0xFF;
}

/// A point in the integer coordinates of a device context.
struct gdPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const gdPoint&, const gdPoint&) = default;
};

/// A rectangle that holds the points from (left, top) up to, but not including, (right, bottom).
struct gdRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const gdRect&, const gdRect&) = default;
};

/// Why the last call of the device-context layer that could fail did fail.
enum gdError : int {
    gdNO_ERROR = 0,
    gdBAD_ARGUMENT = 1,
    gdNO_MEMORY = 2,
    gdNOTHING_SAVED = 3,
    gdNO_PATH = 4,
    gdNO_FONT = 5,
    gdNO_GLYPH = 6,
    gdNOT_DRAWN = 7, ///< the drawing library refused a shape; the context draws on
};

/// The code of the last failure in this layer, kept until the next failure, so that a caller
/// can pass it to its error report.
int gd_last_error();

/// Anything of this layer that holds memory or faces outside the C++ heap: device contexts and
/// fonts. Their number tells a test whether a caller leaks them.
class gdObject {
public:
    /// How many such objects exist now.
    static int live();

protected:
    gdObject();
    gdObject(const gdObject&);
    gdObject& operator=(const gdObject&) = default;
    ~gdObject();
};
