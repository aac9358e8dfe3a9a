#pragma once

/// \file
/// The values of text attributes, and what describes a font.

#include <iosfwd>

/// The direction in which one character follows another.
enum qvTextPathType : int {
    qvPATH_RIGHT,
    qvPATH_LEFT,
    qvPATH_UP,
    qvPATH_DOWN,
    qvMAX_TEXT_PATH_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvTextPathType value);

/// Where the anchor lies across a text. The normal alignment depends on the text path.
enum qvHorizontalAlignmentType : int {
    qvH_ALIGN_NORMAL,
    qvH_ALIGN_LEFT,
    qvH_ALIGN_CENTRE,
    qvH_ALIGN_RIGHT,
    qvMAX_HORIZONTAL_ALIGNMENT_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvHorizontalAlignmentType value);

/// Where the anchor lies on the height of a text. The normal alignment depends on the text path.
enum qvVerticalAlignmentType : int {
    qvV_ALIGN_NORMAL,
    qvV_ALIGN_TOP,
    qvV_ALIGN_CAP,
    qvV_ALIGN_HALF,
    qvV_ALIGN_BASE,
    qvV_ALIGN_BOTTOM,
    qvMAX_VERTICAL_ALIGNMENT_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvVerticalAlignmentType value);

/// How closely text must follow its attributes.
enum qvTextPrecisionType : int {
    qvSTRING_PRECISION,
    qvCHAR_PRECISION,
    qvSTROKE_PRECISION,
    qvMAX_TEXT_PRECISION_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvTextPrecisionType value);

/// The value with this name, or `qvMAX_TEXT_PRECISION_TYPE`.
qvTextPrecisionType qv_string_to_text_precision_type(const char* name);

/// One of the two settings that a text precision carries.
enum qvTextPrecisionDataType : int { qvTEXT_PRECISION_DATA, qvTEXT_PRECISION_BITMAP_DATA };
std::ostream& operator<<(std::ostream& out, qvTextPrecisionDataType value);

/// Whether pairs of characters are kerned. Note that on is 0.
enum qvTextKerningType : int { qvTEXT_KERNING_ON, qvTEXT_KERNING_OFF };
std::ostream& operator<<(std::ostream& out, qvTextKerningType value);

/// The value with this name, or `qvTEXT_KERNING_OFF`.
qvTextKerningType qv_string_to_text_kerning_type(const char* name);

/// Whether the inside of outline glyphs is hatched.
enum qvHatchStyleType : int { qvHATCH_OFF, qvHATCH_ON };
std::ostream& operator<<(std::ostream& out, qvHatchStyleType value);

/// What the height of annotation text, or the size of a marker, is measured in.
enum qvACharHeightUnits : int {
    qvA_CHAR_HEIGHT_UNITS_NPC,
    qvA_CHAR_HEIGHT_UNITS_MM,
    qvA_CHAR_HEIGHT_UNITS_PIXELS,
    qvA_CHAR_HEIGHT_UNITS_WORLD,
};
std::ostream& operator<<(std::ostream& out, qvACharHeightUnits value);

/// The value with this name, or -1.
int qv_string_to_achar_height_units(const char* name);

/// Whether a leader joins annotation text to its reference point.
enum qvATextStyleType : int { qvA_TEXT_NOT_CONNECTED, qvA_TEXT_CONNECTED, qvMAX_A_TEXT_STYLE_TYPE };
std::ostream& operator<<(std::ostream& out, qvATextStyleType value);

/// Whether a font holds characters or marker symbols.
enum qvFontType : int { qvFONT_TEXT, qvFONT_MARKERS };
std::ostream& operator<<(std::ostream& out, qvFontType value);

/// The file format from which a font is read.
enum qvFontFormatType : int {
    qvFONT_OLD_VELL_FORMAT, ///< The text format of stroke fonts.
    qvFONT_ADOBE_TYPE1,
    qvFONT_TRUETYPE,
    qvFONT_APPLICATION_FORMAT, ///< Whatever the application's reader takes. Not printed.
};
std::ostream& operator<<(std::ostream& out, qvFontFormatType value);

/// The outcome of reading a font.
enum qvFontStatus : int { qvFONT_OK, qvFONT_NOT_FOUND, qvFONT_BAD };
std::ostream& operator<<(std::ostream& out, qvFontStatus value);
