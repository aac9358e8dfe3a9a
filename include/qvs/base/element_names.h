/*
 * Ties the code of an element type to the spelling of its enumerator and of its class, so that a
 * number can be turned into text and text back into a number. The library's own types are rows of
 * a constant table fixed at compile time, while an application's types arrive at run time as a
 * borrowed span. What the look-ups know of registered types therefore depends on which span was
 * set last. Failure looks different in each direction: a null row, -1 or the text "unknown", so a
 * caller has to test for the one that belongs to its function.
 */
#pragma once

#include <qvs/base/element_type.h>
#include <qvs/platform/utility/string.h>

#include <span>

/// What an element type is called.
struct qvElementNames {
    // The row carries its own code, so a caller that was handed only a pointer to a row can still
    // tell which type it describes. In the library's table the code must also equal the row's
    // position: qvLINE_COLOUR stands first and so has code 0, qvLINE_STYLE has 1 and qvLINE_WIDTH
    // has 2. A row inserted or left out in the middle shifts all later ones, so the table and the
    // enum have to change together.
    qvGraphicalElementType type;
    // The enumerator exactly as spelled, prefix included, such as "qvLINE_COLOUR". The row holds
    // only a pointer and owns no text, and copying a row copies just that pointer. In the
    // library's table it points at string literals, which last as long as the program; in a
    // registered row the text must stay alive for as long as the row is in use.
    const char* type_name;
    // The class name is stored because it cannot be worked out from the enumerator:
    // qvSHADER_LANGUAGE_PROGRAM goes with "qvSLP". This is the name that qv_element_type_to_name
    // gives, whereas qv_element_to_int takes either spelling. Both kinds of name thus share one
    // set of texts, and a spelling used for two types would leave that look-up ambiguous.
    const char* class_name;
};

// Builds one row from two bare words, in the order of the struct's fields: (qvLINE_STYLE,
// qvLineStyle) becomes {qvLINE_STYLE, "qvLINE_STYLE", "qvLineStyle"}. The first word serves as
// both value and text, so the two cannot drift apart, but renaming an enumerator also changes the
// text that the look-ups accept. The second word is only ever turned into text, so no such class
// has to be declared here, and the compiler will not notice a misspelled one. The macro is
// undefined again after the table, which keeps it out of the files that include this header.
#define QV_ELEMENT_NAMES(type, Class)                                                              \
    qvElementNames {                                                                               \
        type, #type, #Class                                                                        \
    }

/// The names of the library's own element types, indexed by code.
inline constexpr qvElementNames qv_element_names[] = {
    QV_ELEMENT_NAMES(qvLINE_COLOUR, qvLineColour),
    QV_ELEMENT_NAMES(qvLINE_STYLE, qvLineStyle),
    QV_ELEMENT_NAMES(qvLINE_WIDTH, qvLineWidth),
    QV_ELEMENT_NAMES(qvTEXTFONT_INDEX, qvTextFontIndex),
    QV_ELEMENT_NAMES(qvCHAR_HEIGHT, qvCharHeight),
    QV_ELEMENT_NAMES(qvCHAR_SPACING, qvCharSpacing),
    QV_ELEMENT_NAMES(qvCHAR_EXPANSION, qvCharExpansion),
    QV_ELEMENT_NAMES(qvCHAR_UPVECTOR, qvCharUpVector),
    QV_ELEMENT_NAMES(qvCHAR_LINE_WIDTH, qvCharLineWidth),
    QV_ELEMENT_NAMES(qvTEXT_PATH, qvTextPath),
    QV_ELEMENT_NAMES(qvTEXT_PRECISION, qvTextPrecision),
    QV_ELEMENT_NAMES(qvTEXT_ALIGNMENT, qvTextAlignment),
    QV_ELEMENT_NAMES(qvTEXT_COLOUR, qvTextColour),
    QV_ELEMENT_NAMES(qvTEXT_CURVE_APPROX, qvTextCurveApprox),
    QV_ELEMENT_NAMES(qvTEXT_KERNING, qvTextKerning),
    QV_ELEMENT_NAMES(qvHATCH_STYLE, qvHatchStyle),
    QV_ELEMENT_NAMES(qvA_CHAR_HEIGHT, qvACharHeight),
    QV_ELEMENT_NAMES(qvA_CHAR_UPVECTOR, qvACharUpVector),
    QV_ELEMENT_NAMES(qvA_TEXT_PATH, qvATextPath),
    QV_ELEMENT_NAMES(qvA_TEXT_ALIGNMENT, qvATextAlignment),
    QV_ELEMENT_NAMES(qvA_TEXT_STYLE, qvATextStyle),
    QV_ELEMENT_NAMES(qvMARKER_TYPE, qvMarkerType),
    QV_ELEMENT_NAMES(qvMARKER_COLOUR, qvMarkerColour),
    QV_ELEMENT_NAMES(qvMARKER_SCALE, qvMarkerScale),
    QV_ELEMENT_NAMES(qvMARKER_PRECISION, qvMarkerPrecision),
    QV_ELEMENT_NAMES(qvLIGHTSET_INDEX, qvLightSetIndex),
    QV_ELEMENT_NAMES(qvLIGHT_STATE, qvLightState),
    QV_ELEMENT_NAMES(qvSHADING_METHOD, qvShadingMethod),
    QV_ELEMENT_NAMES(qvREFLECTION_MODEL, qvReflectionModel),
    QV_ELEMENT_NAMES(qvSURF_COLOUR, qvSurfColour),
    QV_ELEMENT_NAMES(qvREFLECTION_ATTRIBUTES, qvReflectionAttributes),
    QV_ELEMENT_NAMES(qvBACK_FACE_SURF_COLOUR, qvBackFaceSurfColour),
    QV_ELEMENT_NAMES(qvBACK_FACE_REFLECTION_ATTRIBUTES, qvBackFaceReflectionAttributes),
    QV_ELEMENT_NAMES(qvBACK_FACE_FLAG, qvBackFaceFlag),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG, qvTextureFlag),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG1, qvTextureFlag1),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG2, qvTextureFlag2),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG3, qvTextureFlag3),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG4, qvTextureFlag4),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG5, qvTextureFlag5),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG6, qvTextureFlag6),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG7, qvTextureFlag7),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG8, qvTextureFlag8),
    QV_ELEMENT_NAMES(qvTEXTURE_FLAG9, qvTextureFlag9),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN, qvTextureCoordGen),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN1, qvTextureCoordGen1),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN2, qvTextureCoordGen2),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN3, qvTextureCoordGen3),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN4, qvTextureCoordGen4),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN5, qvTextureCoordGen5),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN6, qvTextureCoordGen6),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN7, qvTextureCoordGen7),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN8, qvTextureCoordGen8),
    QV_ELEMENT_NAMES(qvTEXTURE_COORD_GEN9, qvTextureCoordGen9),
    QV_ELEMENT_NAMES(qvTEXTURE, qvTexture),
    QV_ELEMENT_NAMES(qvTEXTURE1, qvTexture1),
    QV_ELEMENT_NAMES(qvTEXTURE2, qvTexture2),
    QV_ELEMENT_NAMES(qvTEXTURE3, qvTexture3),
    QV_ELEMENT_NAMES(qvTEXTURE4, qvTexture4),
    QV_ELEMENT_NAMES(qvTEXTURE5, qvTexture5),
    QV_ELEMENT_NAMES(qvTEXTURE6, qvTexture6),
    QV_ELEMENT_NAMES(qvTEXTURE7, qvTexture7),
    QV_ELEMENT_NAMES(qvTEXTURE8, qvTexture8),
    QV_ELEMENT_NAMES(qvTEXTURE9, qvTexture9),
    QV_ELEMENT_NAMES(qvTRIANGLE_BLOCK_SHADING, qvTriangleBlockShading),
    QV_ELEMENT_NAMES(qvZBUFFER_FLAG, qvZbufferFlag),
    QV_ELEMENT_NAMES(qvINTERIOR_STYLE, qvInteriorStyle),
    QV_ELEMENT_NAMES(qvPOLYGON_MODE, qvPolygonMode),
    QV_ELEMENT_NAMES(qvPOINT_CLOUD_ATTS, qvPointCloudAtts),
    QV_ELEMENT_NAMES(qvSHADER_LANGUAGE_PROGRAM, qvSLP),
    QV_ELEMENT_NAMES(qvSURF_CHARACTERISTIC, qvSurfCharacteristic),
    QV_ELEMENT_NAMES(qvCURVE_APPROX, qvCurveApprox),
    QV_ELEMENT_NAMES(qvSURF_DRAW_STYLE, qvSurfDrawStyle),
    QV_ELEMENT_NAMES(qvSURF_APPROX, qvSurfApprox),
    QV_ELEMENT_NAMES(qvCOLOUR_APPROXIMATION_INDEX, qvColourApproximationIndex),
    QV_ELEMENT_NAMES(qvCAMERA_INDEX, qvCameraIndex),
    QV_ELEMENT_NAMES(qvPICK_ID, qvPickID),
    QV_ELEMENT_NAMES(qvDRAW_QUALITY, qvDrawQuality),
    QV_ELEMENT_NAMES(qvADD_TO_NAME_SET, qvAddToNameSet),
    QV_ELEMENT_NAMES(qvREMOVE_FROM_NAME_SET, qvRemoveFromNameSet),
    QV_ELEMENT_NAMES(qvLOCAL_TRANSFORM, qvLocalTransform),
    QV_ELEMENT_NAMES(qvMAX_ATTRIBUTE, qvMaxAttribute),
    QV_ELEMENT_NAMES(qvLINE, qvLine),
    QV_ELEMENT_NAMES(qvPOLYLINE, qvPolyline),
    QV_ELEMENT_NAMES(qvTRIANGLE_BLOCK, qvTriangleBlock),
    QV_ELEMENT_NAMES(qvBOX2, qvBox2),
    QV_ELEMENT_NAMES(qvBOX3, qvBox3),
    QV_ELEMENT_NAMES(qvCURVE, qvCurve),
    QV_ELEMENT_NAMES(qvCURVE_ON_SURF, qvCurveOnSurf),
    QV_ELEMENT_NAMES(qvSURF, qvSurf),
    QV_ELEMENT_NAMES(qvFACE, qvFace),
    QV_ELEMENT_NAMES(qvNURB_CURVE, qvNurbCurve),
    QV_ELEMENT_NAMES(qvNURB_SURF, qvNurbSurf),
    QV_ELEMENT_NAMES(qvBEZ_CURVE, qvBezCurve),
    QV_ELEMENT_NAMES(qvBEZ_SURF, qvBezSurf),
    QV_ELEMENT_NAMES(qvCONIC_CURVE, qvConicCurve),
    QV_ELEMENT_NAMES(qvTEXT2D, qvText2D),
    QV_ELEMENT_NAMES(qvTEXT, qvText),
    QV_ELEMENT_NAMES(qvANNOTATION_TEXT, qvAnnotationText),
    QV_ELEMENT_NAMES(qvMARKERS, qvMarkers),
    QV_ELEMENT_NAMES(qvPOINT_CLOUD, qvPointCloud),
    QV_ELEMENT_NAMES(qvAPPLICATION_PRIMITIVE, qvApplicationPrimitive),
    QV_ELEMENT_NAMES(qvPOLYLINE3, qvPolyline3),
    QV_ELEMENT_NAMES(qvPOLYMARK3, qvPolymark3),
    QV_ELEMENT_NAMES(qvFLOAT_POLYLINE3, qvFloatPolyline3),
    QV_ELEMENT_NAMES(qvFLOAT_POLYMARK3, qvFloatPolymark3),
    QV_ELEMENT_NAMES(qvLABEL, qvLabel),
    QV_ELEMENT_NAMES(qvSTRUCTURE_CALL, qvStructureCall),
    QV_ELEMENT_NAMES(qvLOCK_ATTRIBUTE, qvLockAttribute),
    QV_ELEMENT_NAMES(qvUNLOCK_ATTRIBUTE, qvUnlockAttribute),
    QV_ELEMENT_NAMES(qvAPPLICATION_DATA, qvApplicationData),
    QV_ELEMENT_NAMES(qvNEW_PLOT, qvNewPlot),
    QV_ELEMENT_NAMES(qvAPP_ELEMENT, qvAppElement),
};

#undef QV_ELEMENT_NAMES

/// Makes the types that an application has registered known to the look-ups below. The element
/// store lends its list while it exists and takes it back by passing an empty one.
void qv_set_registered_element_names(std::span<const qvElementNames> names);

/// The names of one of the library's own types or of a registered one, or null.
const qvElementNames* qv_find_element_names(qvGraphicalElementType type);

/// The code of the type with this enum name or class name, or -1.
int qv_element_to_int(const char* name);

/// The class name of a type, or "unknown".
utString qv_element_type_to_name(qvGraphicalElementType type);

/// The number of bytes before a string's terminator.
int mca_strlen(const char* text);
