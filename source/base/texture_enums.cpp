/*
 * Gives the texture, image and curve enumerations their printed names. A line holds a type, the
 * text for a value outside its list, and the enumerators that print under their own names. A new
 * enumerator is printed as unknown until it is added here.
 */
#include <qvs/base/texture_enums.h>

#include "base/enum_table.h"

// One image type is listed, so other values print as unknown.
QV_PRINT_NAMES(qvImageType, "unknown qvImageType type", qvVELL_IMAGE);

QV_PRINT_NAMES(qvSetAlpha, "unknown qvSetAlpha type", qvSET_ALPHA, qvDO_NOT_SET_ALPHA);

QV_PRINT_NAMES(qvTextureImageType, "unknown qvTextureImageType type", qvVELL_TEXTURE_IMAGE);

QV_PRINT_NAMES(qvTextureImageFormat, "unknown qvTextureImageFormat type", qvTEXTURE_IMAGE_RGB,
               qvTEXTURE_IMAGE_RGBA, qvTEXTURE_IMAGE_ALPHA, qvTEXTURE_IMAGE_LUMINANCE,
               qvTEXTURE_IMAGE_LUMINANCE_ALPHA);

QV_PRINT_NAMES(qvTextureFilterType, "unknown qvTextureFilterType type", qvTEXTURE_FILTER_NEAREST,
               qvTEXTURE_FILTER_LINEAR);

QV_PRINT_NAMES(qvTextureWrapType, "unknown qvTextureWrapType type", qvTEXTURE_CLAMP,
               qvTEXTURE_REPEAT, qvTEXTURE_NO_WRAP);

// Easily confused with qvTextureComposeType below: this type chooses between decal and modulate,
// that one between before and after specular.
QV_PRINT_NAMES(qvTextureCompositionType, "unknown qvTextureCompositionType type",
               qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_COMPOSITION_MODULATE);

QV_PRINT_NAMES(qvTextureComposeType, "unknown qvTextureComposeType type",
               qvTEXTURE_COMPOSE_PRE_SPECULAR, qvTEXTURE_COMPOSE_POST_SPECULAR);

QV_PRINT_NAMES(qvTextureCoordType, "unknown qvTextureCoordType type", qvTEXTURE_S, qvTEXTURE_T);

QV_PRINT_NAMES(qvTextureCoordGenType, "unknown qvTextureCoordGenType type", qvCOORD_GEN_TYPE_2P,
               qvCOORD_GEN_TYPE_3P, qvCOORD_GEN_TYPE_3V, qvCOORD_GEN_TYPE_CS,
               qvCOORD_GEN_TYPE_CONCAVE, qvCOORD_GEN_TYPE_3V_VIEW);

QV_PRINT_NAMES(qvTextureCoordGenObjGeomType, "unknown qvTextureCoordGenObjGeomType type",
               qvMODELLING_OBJECT_GEOMETRY, qvVIEW_OBJECT_GEOMETRY);

QV_PRINT_NAMES(qvTextureXformCompType, "unknown qvTextureXformCompType type", qvXFORM_COMP_TYPE_3,
               qvXFORM_COMP_TYPE_DISCON, qvXFORM_COMP_TYPE_ACOS);

// qvCS_CURVE_MIN and qvCS_CURVE_MAX are choices beside the mean and qvCS_CURVE_GAUSS, not bounds
// of the list.
QV_PRINT_NAMES(qvCSCurveType, "unknown qvCSCurveType type", qvCS_CURVE_MIN, qvCS_CURVE_MAX,
               qvCS_CURVE_MEAN, qvCS_CURVE_GAUSS);

QV_PRINT_NAMES(qvCScaleLayout, "unknown qvCScaleLayout type", qvCS_LAYOUT_NFP, qvCS_LAYOUT_FP,
               qvCS_LAYOUT_NF, qvCS_LAYOUT_PN, qvCS_LAYOUT_F, qvCS_LAYOUT_LIN);

QV_PRINT_NAMES(qvCSRepType, "unknown qvCSRepType type", qvCS_REP_SPECTRUM, qvCS_REP_BANDED,
               qvCS_REP_BICOLOUR);

QV_PRINT_NAMES(qvCSScaleType, "unknown qvCSScaleType type", qvCS_SCALE_LOG, qvCS_SCALE_LINEAR);

// This type and the five below have one enumerator each, spelt like the type but with capitals
// throughout after the prefix. Mixing up the two spellings names a type where a value is needed.
QV_PRINT_NAMES(qvCSnfp, "unknown qvCSnfp type", qvCSNFP);

QV_PRINT_NAMES(qvCSfp, "unknown qvCSfp type", qvCSFP);

QV_PRINT_NAMES(qvCSnf, "unknown qvCSnf type", qvCSNF);

QV_PRINT_NAMES(qvCSpn, "unknown qvCSpn type", qvCSPN);

QV_PRINT_NAMES(qvCSf, "unknown qvCSf type", qvCSF);

QV_PRINT_NAMES(qvCSlin, "unknown qvCSlin type", qvCSLIN);
