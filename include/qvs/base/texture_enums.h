#pragma once

/// \file
/// Images, textures, texture coordinates and colour scales.

#include <iosfwd>

/// The classes of raster image.
enum qvImageType : int { qvVELL_IMAGE };
std::ostream& operator<<(std::ostream& out, qvImageType value);

/// Whether an image read from a window gets a given alpha value.
enum qvSetAlpha : int { qvSET_ALPHA, qvDO_NOT_SET_ALPHA };
std::ostream& operator<<(std::ostream& out, qvSetAlpha value);

/// The classes of image that a texture can hold.
enum qvTextureImageType : int { qvVELL_TEXTURE_IMAGE };
std::ostream& operator<<(std::ostream& out, qvTextureImageType value);

/// The channels of a texture.
enum qvTextureImageFormat : int {
    qvTEXTURE_IMAGE_RGB,
    qvTEXTURE_IMAGE_RGBA,
    qvTEXTURE_IMAGE_ALPHA,
    qvTEXTURE_IMAGE_LUMINANCE,
    qvTEXTURE_IMAGE_LUMINANCE_ALPHA,
    qvTEXTURE_IMAGE_DEPTH,           ///< Not printed.
    qvTEXTURE_IMAGE_RGB_FLOAT,       ///< Not printed.
    qvTEXTURE_IMAGE_RGBA_FLOAT,      ///< Not printed.
    qvTEXTURE_IMAGE_LUMINANCE_FLOAT, ///< Not printed.
};
std::ostream& operator<<(std::ostream& out, qvTextureImageFormat value);

/// How a texture is sampled between texels.
enum qvTextureFilterType : int { qvTEXTURE_FILTER_NEAREST, qvTEXTURE_FILTER_LINEAR };
std::ostream& operator<<(std::ostream& out, qvTextureFilterType value);

/// What a texture gives for coordinates outside 0 to 1.
enum qvTextureWrapType : int {
    qvTEXTURE_CLAMP,
    qvTEXTURE_REPEAT,
    qvTEXTURE_NO_WRAP,       ///< A transparent border.
    qvTEXTURE_CLAMP_TO_EDGE, ///< Not printed.
};
std::ostream& operator<<(std::ostream& out, qvTextureWrapType value);

/// How a texel combines with the colour of the surface.
enum qvTextureCompositionType : int {
    qvTEXTURE_COMPOSITION_DECAL,
    qvTEXTURE_COMPOSITION_MODULATE,
    qvTEXTURE_COMPOSITION_COMBINE, ///< A blend by the combine factor; OpenGL only. Not printed.
};
std::ostream& operator<<(std::ostream& out, qvTextureCompositionType value);

/// Whether a texture is applied before or after specular highlights.
enum qvTextureComposeType : int { qvTEXTURE_COMPOSE_PRE_SPECULAR, qvTEXTURE_COMPOSE_POST_SPECULAR };
std::ostream& operator<<(std::ostream& out, qvTextureComposeType value);

/// One of the two texture coordinates.
enum qvTextureCoordType : int { qvTEXTURE_S, qvTEXTURE_T };
std::ostream& operator<<(std::ostream& out, qvTextureCoordType value);

/// The kinds of texture-coordinate generator.
enum qvTextureCoordGenType : int {
    qvCOORD_GEN_TYPE_2P,
    qvCOORD_GEN_TYPE_3P,
    qvCOORD_GEN_TYPE_3V,
    qvCOORD_GEN_TYPE_CS,
    qvCOORD_GEN_TYPE_CONCAVE,
    qvCOORD_GEN_TYPE_CYLINDER, ///< Not printed.
    qvCOORD_GEN_TYPE_PLANE,    ///< Not printed.
    qvCOORD_GEN_TYPE_UV,       ///< Not printed.
    qvCOORD_GEN_TYPE_ARC,      ///< Not printed.
    qvCOORD_GEN_TYPE_3V_VIEW,
    qvCOORD_GEN_TYPE_SPHERE,     ///< Not printed.
    qvCOORD_GEN_TYPE_WRAP,       ///< Not printed.
    qvCOORD_GEN_TYPE_CONE,       ///< Not printed.
    qvCOORD_GEN_TYPE_THICKNESS,  ///< Not printed.
    qvCOORD_GEN_TYPE_HEMISPHERE, ///< Not printed.
};
std::ostream& operator<<(std::ostream& out, qvTextureCoordGenType value);

/// The coordinate system of the geometry from which texture coordinates are generated.
enum qvTextureCoordGenObjGeomType : int { qvMODELLING_OBJECT_GEOMETRY, qvVIEW_OBJECT_GEOMETRY };
std::ostream& operator<<(std::ostream& out, qvTextureCoordGenObjGeomType value);

/// The kinds of step in a texture transform.
enum qvTextureXformCompType : int {
    qvXFORM_COMP_TYPE_3,
    qvXFORM_COMP_TYPE_DISCON,
    qvXFORM_COMP_TYPE_ACOS,
};
std::ostream& operator<<(std::ostream& out, qvTextureXformCompType value);

/// The curvature that a colour scale shows: the least, the greatest, their mean or their product.
enum qvCSCurveType : int { qvCS_CURVE_MIN, qvCS_CURVE_MAX, qvCS_CURVE_MEAN, qvCS_CURVE_GAUSS };
std::ostream& operator<<(std::ostream& out, qvCSCurveType value);

/// The zones of a colour scale: negative, flat and positive values in their combinations, or one
/// linear run.
enum qvCScaleLayout : int {
    qvCS_LAYOUT_NFP,
    qvCS_LAYOUT_FP,
    qvCS_LAYOUT_NF,
    qvCS_LAYOUT_PN,
    qvCS_LAYOUT_F,
    qvCS_LAYOUT_LIN,
};
std::ostream& operator<<(std::ostream& out, qvCScaleLayout value);

/// How the zones of a colour scale are coloured.
enum qvCSRepType : int { qvCS_REP_SPECTRUM, qvCS_REP_BANDED, qvCS_REP_BICOLOUR };
std::ostream& operator<<(std::ostream& out, qvCSRepType value);

/// How values are spread along a colour scale.
enum qvCSScaleType : int { qvCS_SCALE_LOG, qvCS_SCALE_LINEAR };
std::ostream& operator<<(std::ostream& out, qvCSScaleType value);

/// Selects a colour scale with a negative, a flat and a positive zone.
enum qvCSnfp : int { qvCSNFP };
std::ostream& operator<<(std::ostream& out, qvCSnfp value);

/// Selects a colour scale with a flat and a positive zone.
enum qvCSfp : int { qvCSFP };
std::ostream& operator<<(std::ostream& out, qvCSfp value);

/// Selects a colour scale with a negative and a flat zone.
enum qvCSnf : int { qvCSNF };
std::ostream& operator<<(std::ostream& out, qvCSnf value);

/// Selects a colour scale of one sign, without a flat zone.
enum qvCSpn : int { qvCSPN };
std::ostream& operator<<(std::ostream& out, qvCSpn value);

/// Selects a colour scale that is all flat zone.
enum qvCSf : int { qvCSF };
std::ostream& operator<<(std::ostream& out, qvCSf value);

/// Selects a linear colour scale.
enum qvCSlin : int { qvCSLIN };
std::ostream& operator<<(std::ostream& out, qvCSlin value);
