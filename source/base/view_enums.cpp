/*
 * Gives the view enums their printed names and reads a qvPosType back from text.
 */
#include <qvs/base/view_enums.h>

#include "base/enum_table.h"

QV_PRINT_NAMES(qvCoord, "unknown", qvWORLD, qvVIEW, qvVIEWPLANE, qvNPC, qvDC);

QV_PRINT_NAMES(qvCoordXform, "qvCoordXform unknown", qvWORLD2VIEW, qvVIEW2NPC, qvNPC2DC);

QV_PRINT_NAMES(qvResetViewType, "unknown qvResetViewType type", qvVIEW_AS_DC, qvVIEW_AS_NPC,
               qvVIEW_AS_ZEROED_DC, qvVIEW_AS_ZEROED_NPC);

QV_PRINT_NAMES(qvPosType, "unknown qvPosType type", qvPOS_RIGHT, qvPOS_LEFT, qvPOS_TOP,
               qvPOS_BOTTOM, qvPOS_TOP_RIGHT, qvPOS_TOP_LEFT, qvPOS_BOTTOM_RIGHT,
               qvPOS_BOTTOM_LEFT);

int qv_string_to_pos_type(const char* name, qvPosType& result) {
    // Names and values pair up by position, so both lists must keep the same order: the fifth
    // name, top_right, belongs to qvPOS_TOP_RIGHT.
    static constexpr qvEnumTable short_names(
        "right, left, top, bottom, top_right, top_left, bottom_right, bottom_left",
        {qvPOS_RIGHT, qvPOS_LEFT, qvPOS_TOP, qvPOS_BOTTOM, qvPOS_TOP_RIGHT, qvPOS_TOP_LEFT,
         qvPOS_BOTTOM_RIGHT, qvPOS_BOTTOM_LEFT});
    // The short names are tried when this table has no match.
    std::optional<qvPosType> found = qvPosType_table.find(name);
    if (!found)
        found = short_names.find(name);
    // An unknown name still overwrites result with qvPOS_BOTTOM_LEFT; the returned 0 is what tells
    // it from a real bottom_left.
    result = found.value_or(qvPOS_BOTTOM_LEFT);
    return found.has_value();
}

QV_PRINT_NAMES(qvBeginState, "unknown qvBeginState type", qvBEGIN_RUBBER_BAND, qvBEGIN_PICK,
               qvBEGIN_DEFAULT, qvBEGIN_MAX);

QV_PRINT_NAME_LINES(qvCullingMode, "", qvCULLING_DRAW_MODE_DISABLED, qvCULLING_DRAW_MODE_ENABLED,
                    qvCULLING_DRAW_MODE_DEBUG);
