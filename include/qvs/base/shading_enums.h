#pragma once

/// \file
/// Lighting, shading and hidden-surface removal.

#include <iosfwd>

/// How colour varies across a triangle.
enum qvShadingMethodType : int {
    qvFLAT_SHADING,
    qvGOURAUD_SHADING,
    qvPHONG_SHADING,
    qvDOT_PRODUCT_SHADING,
    qvMAX_SHADING_METHOD_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvShadingMethodType value);

/// Whether surfaces are lit, and whether highlights are those of a viewer at infinity or at the eye
/// point.
enum qvReflectionModelType : int {
    qvREFLECTION_NONE,
    qvREFLECTION_SPECULAR,
    qvREFLECTION_SPECULAR_LOCAL,
    qvMAX_REFLECTION_MODEL_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvReflectionModelType value);

/// Whether shading uses the normals that a triangle block carries.
enum qvUseNormalData : int { qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_NORMAL_DATA };
std::ostream& operator<<(std::ostream& out, qvUseNormalData value);

/// Whether shading uses the colours that a triangle block carries.
enum qvUseColourData : int { qvDO_USE_COLOUR_DATA, qvDO_NOT_USE_COLOUR_DATA };
std::ostream& operator<<(std::ostream& out, qvUseColourData value);

/// The kinds of light.
enum qvLightType : int {
    qvAMBIENT_LIGHT,
    qvPOINT_LIGHT,
    qvDIRECTIONAL_LIGHT,
    qvSPOT_LIGHT,
    qvOBSERVER_LIGHT,
    qvSKY_LIGHT,
    qvENV_LIGHT,
    qvMAX_LIGHT_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvLightType value);

/// Selects the light set that holds the default lights.
enum qvLightSetDefault : int { qvLIGHT_SET_DEFAULT };
std::ostream& operator<<(std::ostream& out, qvLightSetDefault value);

/// How colours fade with distance.
enum qvDepthCueType : int {
    qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE,
    qvDEPTH_CUE_LINEAR_TYPE,
    qvDEPTH_CUE_EXP_TYPE,
    qvDEPTH_CUE_EXP2_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvDepthCueType value);

/// Where the fading of depth cueing is worked out.
enum qvDepthCueCalculationControl : int { qvDEPTH_CUE_AT_EACH_PIXEL, qvDEPTH_CUE_AT_EACH_VERTEX };
std::ostream& operator<<(std::ostream& out, qvDepthCueCalculationControl value);

/// The method of hidden-line and hidden-surface removal.
enum qvHLHSRMode : int {
    qvHL_HSR_OFF,
    qvHL_HSR_ZBUFFER,
    qvHL_HSR_PAINTERS,
    qvHL_HSR_SCANLINE,
    qvHL_HSR_HIDDEN_LINE_ONLY,
    qvHL_HSR_ZBUFFER_ID,
    qvMAX_HLHSR_MODE,
};
std::ostream& operator<<(std::ostream& out, qvHLHSRMode value);

/// The pass that is being drawn when opaque surfaces go before transparent ones.
enum qvTwoPassTransparencyMode : int {
    qvTPT_MODE_OFF,
    qvTPT_MODE_OPAQUE_PHASE,
    qvTPT_MODE_TRANSPARENT_PHASE,
};
std::ostream& operator<<(std::ostream& out, qvTwoPassTransparencyMode value);

/// How much of a polygon lies within the clip volume.
enum qvPolygonClipStatus : int { qvPOLYGON_CLIP_OUT, qvPOLYGON_CLIP_PARTIAL, qvPOLYGON_CLIP_IN };
std::ostream& operator<<(std::ostream& out, qvPolygonClipStatus value);

/// Which side of a triangle faces the viewer.
enum qvTriangleStatus : int { qvTRIANGLE_ON_EDGE, qvTRIANGLE_FRONT_FACING, qvTRIANGLE_BACK_FACING };
std::ostream& operator<<(std::ostream& out, qvTriangleStatus value);

/// The data of a triangle block's nodes that is read or interpolated.
enum qvTriFeatureType : int {
    qvTRI_FEATURE_TU,
    qvTRI_FEATURE_XYZ,
    qvTRI_FEATURE_NORM,
    qvTRI_FEATURE_ARC,
    qvTRI_FEATURE_CURV,
    qvTRI_FEATURE_THICKNESS, ///< Not printed.
};
std::ostream& operator<<(std::ostream& out, qvTriFeatureType value);

/// The first fault found in the links between the triangles of a block.
enum qvLinkState : int {
    qvLinkState_OK,
    qvLinkState_NUM_LINKS,
    qvLinkState_TRI_IDX_RANGE,
    qvLinkState_NODE_IDX_RANGE,
    qvLinkState_UNREQUITED_LINK,
    qvLinkState_BAD_NODE_LINKING,
};
std::ostream& operator<<(std::ostream& out, qvLinkState value);
