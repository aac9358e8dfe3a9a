/*
 * Gives the text and font enumerations their printed names, with a text for values outside the
 * lists. The same lines make name tables, which three functions search in reverse to turn a name
 * into a value. Those functions report no error; a name that is not found gives a fixed result
 * that differs between them.
 */
#include <qvs/base/text_enums.h>

#include "base/enum_table.h"

QV_PRINT_NAMES(qvTextPathType, "qvTextPathType type unknown", qvPATH_RIGHT, qvPATH_LEFT, qvPATH_UP,
               qvPATH_DOWN, qvMAX_TEXT_PATH_TYPE);

QV_PRINT_NAMES(qvHorizontalAlignmentType, "qvHorizontalAlignmentType type unknown",
               qvH_ALIGN_NORMAL, qvH_ALIGN_LEFT, qvH_ALIGN_CENTRE, qvH_ALIGN_RIGHT,
               qvMAX_HORIZONTAL_ALIGNMENT_TYPE);

QV_PRINT_NAMES(qvVerticalAlignmentType, "qvVerticalAlignmentType type unknown", qvV_ALIGN_NORMAL,
               qvV_ALIGN_TOP, qvV_ALIGN_CAP, qvV_ALIGN_HALF, qvV_ALIGN_BASE, qvV_ALIGN_BOTTOM,
               qvMAX_VERTICAL_ALIGNMENT_TYPE);

QV_PRINT_NAMES(qvTextPrecisionType, "qvTextPrecisionType type unknown", qvSTRING_PRECISION,
               qvCHAR_PRECISION, qvSTROKE_PRECISION, qvMAX_TEXT_PRECISION_TYPE);

// An unknown name gives the limit value, so callers must compare with qvMAX_TEXT_PRECISION_TYPE
// before using the result.
qvTextPrecisionType qv_string_to_text_precision_type(const char* name) {
    return qvTextPrecisionType_table.find(name).value_or(qvMAX_TEXT_PRECISION_TYPE);
}

QV_PRINT_NAMES(qvTextPrecisionDataType, "qvTextPrecisionDataType type unknown",
               qvTEXT_PRECISION_DATA, qvTEXT_PRECISION_BITMAP_DATA);

QV_PRINT_NAMES(qvTextKerningType, "qvTextKerningType type unknown", qvTEXT_KERNING_ON,
               qvTEXT_KERNING_OFF);

// An unknown name cannot be told from one that asks for kerning off.
qvTextKerningType qv_string_to_text_kerning_type(const char* name) {
    return qvTextKerningType_table.find(name).value_or(qvTEXT_KERNING_OFF);
}

QV_PRINT_NAMES(qvHatchStyleType, "qvHatchStyleType type unknown", qvHATCH_OFF, qvHATCH_ON);

QV_PRINT_NAMES(qvACharHeightUnits, "qvACharHeightUnits type unknown", qvA_CHAR_HEIGHT_UNITS_NPC,
               qvA_CHAR_HEIGHT_UNITS_MM, qvA_CHAR_HEIGHT_UNITS_PIXELS, qvA_CHAR_HEIGHT_UNITS_WORLD);

// The result is an int: -1 stands for an unknown name and must be ruled out before converting back
// to the enumeration.
int qv_string_to_achar_height_units(const char* name) {
    return qvACharHeightUnits_table.find(name).value_or(qvACharHeightUnits{-1});
}

QV_PRINT_NAMES(qvATextStyleType, "qvATextStyleType type unknown", qvA_TEXT_NOT_CONNECTED,
               qvA_TEXT_CONNECTED, qvMAX_A_TEXT_STYLE_TYPE);

QV_PRINT_NAMES(qvFontType, "qvFontType type unknown", qvFONT_TEXT, qvFONT_MARKERS);

QV_PRINT_NAMES(qvFontFormatType, "qvFontFormatType type unknown", qvFONT_OLD_VELL_FORMAT,
               qvFONT_ADOBE_TYPE1, qvFONT_TRUETYPE);

QV_PRINT_NAMES(qvFontStatus, "qvFontStatus type unknown", qvFONT_OK, qvFONT_NOT_FOUND, qvFONT_BAD);
