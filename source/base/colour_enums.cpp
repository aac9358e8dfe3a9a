/*
 * Prints the colour enums by name and turns a name back into a qvColourType. The tables take their
 * text from the constants as spelled in the macro calls, so renaming a constant changes what is
 * printed and what is accepted. Only qvColourType goes by shortened names.
 */
#include <qvs/base/colour_enums.h>

#include "base/enum_table.h"

QV_ENUM_TABLE(qvColourType, qvRGB_COLOUR, qvHLS_COLOUR, qvHSV_COLOUR, qvINDEX_COLOUR,
              qvMAX_COLOUR_TYPE);

namespace {

// Drops the leading "qv", so that qvRGB_COLOUR gives "RGB_COLOUR". The type must be in the table:
// an unlisted one has an empty name, on which substr(2) throws.
std::string_view name_without_prefix(qvColourType type) {
    return qvColourType_table.name(type).substr(2);
}

} // namespace

std::ostream& operator<<(std::ostream& out, qvColourType type) {
    // qvMAX_COLOUR_TYPE lies outside this range and so prints in full, prefix included.
    if (type >= qvRGB_COLOUR && type < qvMAX_COLOUR_TYPE)
        return out << name_without_prefix(type);
    return out << qvColourType_table.name(type, "qvColourType unknown");
}

qvColourType qv_string_to_colour_type(const char* name) {
    // Short names are tried before full ones, so "HLS_COLOUR" and "qvHLS_COLOUR" give the same
    // value. A null, empty or unknown name ends up as qvMAX_COLOUR_TYPE.
    for (const qvColourType type : {qvRGB_COLOUR, qvHLS_COLOUR, qvHSV_COLOUR, qvINDEX_COLOUR}) {
        if (qv_text_or_empty(name) == name_without_prefix(type))
            return type;
    }
    return qvColourType_table.find(name).value_or(qvMAX_COLOUR_TYPE);
}

QV_PRINT_NAMES(qvRGBColourType, "qvRGBColourType unknown", qvRED, qvGREEN, qvBLUE);

QV_PRINT_NAMES(qvColourApproximationType, "qvColourApproximationType type unknown",
               qvCOLOUR_SPACE_APPROXIMATION, qvCOLOUR_RANGE_APPROXIMATION,
               qvINDEXED_COLOUR_APPROXIMATION, qvRGB_COLOUR_APPROXIMATION,
               qvMONO_COLOUR_RANGE_APPROXIMATION, qvHP_COLOUR_SPACE_APPROXIMATION,
               qvMAX_COLOUR_APPROXIMATION_TYPE);

QV_PRINT_NAMES(qvColourTableType, "qvColourTableType type unknown", qvUNDEFINED_COLOUR_TABLE,
               qvRGB_COLOUR_TABLE, qvGRAY_SCALE_COLOUR_TABLE, qvMONO_COLOUR_TABLE);

QV_PRINT_NAMES(qvDitherType, "qvDitherType type unknown", qvCOLOUR_SPACE_DITHER,
               qvHP_COLOUR_SPACE_DITHER);
