#pragma once

/// \file
/// Colour models, and the ways of showing colours on a limited display.

#include <iosfwd>

/// The model in which a colour's components are given. The four models print without their "qv".
enum qvColourType : int {
    qvRGB_COLOUR,
    qvHLS_COLOUR,
    qvHSV_COLOUR,
    qvINDEX_COLOUR,
    qvMAX_COLOUR_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvColourType value);

/// The model with this name, with or without its "qv", or `qvMAX_COLOUR_TYPE`.
qvColourType qv_string_to_colour_type(const char* name);

/// One channel of an RGB colour.
enum qvRGBColourType : int { qvRED, qvGREEN, qvBLUE };
std::ostream& operator<<(std::ostream& out, qvRGBColourType value);

/// How colours become the pixel values of a device.
enum qvColourApproximationType : int {
    qvCOLOUR_SPACE_APPROXIMATION,
    qvCOLOUR_RANGE_APPROXIMATION,
    qvINDEXED_COLOUR_APPROXIMATION,
    qvRGB_COLOUR_APPROXIMATION,
    qvMONO_COLOUR_RANGE_APPROXIMATION,
    qvHP_COLOUR_SPACE_APPROXIMATION,
    qvHP_HOAX_332_COLOUR_SPACE_APPROXIMATION,     ///< Not printed.
    qvHP_HOAX_MOD_332_COLOUR_SPACE_APPROXIMATION, ///< Not printed.
    qvMAX_COLOUR_APPROXIMATION_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvColourApproximationType value);

/// What a colour table was filled with.
enum qvColourTableType : int {
    qvUNDEFINED_COLOUR_TABLE,
    qvRGB_COLOUR_TABLE,
    qvGRAY_SCALE_COLOUR_TABLE,
    qvMONO_COLOUR_TABLE,
};
std::ostream& operator<<(std::ostream& out, qvColourTableType value);

/// The colour space that a dither spreads colours over.
enum qvDitherType : int { qvCOLOUR_SPACE_DITHER, qvHP_COLOUR_SPACE_DITHER };
std::ostream& operator<<(std::ostream& out, qvDitherType value);
