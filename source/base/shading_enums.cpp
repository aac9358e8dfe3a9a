/*
 * Gives the shading, lighting and triangle enumerations their printed names. The macro lines pass
 * a type, the text for a value without a name, and the enumerators to be named. qvLinkState is
 * handled apart: its table is built first, then its own operator looks names up in it.
 */
#include <qvs/base/shading_enums.h>

#include "base/enum_table.h"

#include <string>

// The qvMAX_ limit is listed as well, so it does not print as unknown. A new enumerator must be
// added to its list to be printed by name.
QV_PRINT_NAMES(qvShadingMethodType, "qvShadingMethodType type unknown", qvFLAT_SHADING,
               qvGOURAUD_SHADING, qvPHONG_SHADING, qvDOT_PRODUCT_SHADING,
               qvMAX_SHADING_METHOD_TYPE);

QV_PRINT_NAMES(qvReflectionModelType, "qvReflectionModelType type unknown", qvREFLECTION_NONE,
               qvREFLECTION_SPECULAR, qvREFLECTION_SPECULAR_LOCAL, qvMAX_REFLECTION_MODEL_TYPE);

QV_PRINT_NAMES(qvUseNormalData, "unknown qvUseNormalData type", qvDO_USE_NORMAL_DATA,
               qvDO_NOT_USE_NORMAL_DATA);

QV_PRINT_NAMES(qvUseColourData, "unknown qvUseColourData type", qvDO_USE_COLOUR_DATA,
               qvDO_NOT_USE_COLOUR_DATA);

QV_PRINT_NAMES(qvLightType, "qvLightType type unknown", qvAMBIENT_LIGHT, qvPOINT_LIGHT,
               qvDIRECTIONAL_LIGHT, qvSPOT_LIGHT, qvOBSERVER_LIGHT, qvSKY_LIGHT, qvENV_LIGHT,
               qvMAX_LIGHT_TYPE);

// With one enumerator listed, other values get the unknown text.
QV_PRINT_NAMES(qvLightSetDefault, "unknown qvLightSetDefault type", qvLIGHT_SET_DEFAULT);

QV_PRINT_NAMES(qvDepthCueType, "unknown qvDepthCueType type", qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE,
               qvDEPTH_CUE_LINEAR_TYPE, qvDEPTH_CUE_EXP_TYPE, qvDEPTH_CUE_EXP2_TYPE);

QV_PRINT_NAMES(qvDepthCueCalculationControl, "unknown qvDepthCueCalculationControl type",
               qvDEPTH_CUE_AT_EACH_PIXEL, qvDEPTH_CUE_AT_EACH_VERTEX);

QV_PRINT_NAMES(qvHLHSRMode, "qvHLHSRMode type unknown", qvHL_HSR_OFF, qvHL_HSR_ZBUFFER,
               qvHL_HSR_PAINTERS, qvHL_HSR_SCANLINE, qvHL_HSR_HIDDEN_LINE_ONLY, qvHL_HSR_ZBUFFER_ID,
               qvMAX_HLHSR_MODE);

QV_PRINT_NAMES(qvTwoPassTransparencyMode, "qvTwoPassTransparencyMode type unknown", qvTPT_MODE_OFF,
               qvTPT_MODE_OPAQUE_PHASE, qvTPT_MODE_TRANSPARENT_PHASE);

QV_PRINT_NAMES(qvPolygonClipStatus, "unknown qvPolygonClipStatus type", qvPOLYGON_CLIP_OUT,
               qvPOLYGON_CLIP_PARTIAL, qvPOLYGON_CLIP_IN);

QV_PRINT_NAMES(qvTriangleStatus, "unknown qvTriangleStatus type", qvTRIANGLE_ON_EDGE,
               qvTRIANGLE_FRONT_FACING, qvTRIANGLE_BACK_FACING);

QV_PRINT_NAMES(qvTriFeatureType, "unknown qvTriFeatureType type", qvTRI_FEATURE_TU,
               qvTRI_FEATURE_XYZ, qvTRI_FEATURE_NORM, qvTRI_FEATURE_ARC, qvTRI_FEATURE_CURV);

// This makes the name table alone, since the printer below has to put the number into its fallback
// text.
QV_ENUM_TABLE(qvLinkState, qvLinkState_OK, qvLinkState_NUM_LINKS, qvLinkState_TRI_IDX_RANGE,
              qvLinkState_NODE_IDX_RANGE, qvLinkState_UNREQUITED_LINK,
              qvLinkState_BAD_NODE_LINKING);

std::ostream& operator<<(std::ostream& out, qvLinkState state) {
    // A value without an entry prints with its number, so 99 would give "Unknown qvLinkState: 99".
    // The text is built before the lookup, for known states too.
    const std::string unknown = "Unknown qvLinkState: " + std::to_string(state);
    return out << qvLinkState_table.name(state, unknown);
}
