#pragma once

/// \file
/// The values of line, marker, surface and transform attributes.

#include <iosfwd>

/// The dash pattern of a line.
enum qvLineStyleType : int {
    qvSOLID_LINE,
    qvDOTTED_LINE,
    qvDASH_DOT_LINE,
    qvSHORT_DASH_LINE,
    qvLONG_DASH_LINE,
    qvCENTRE_LINE,
    qvMAX_LINE_STYLE_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvLineStyleType value);

/// What a line width is measured in.
enum qvLineWidthUnits : int { qvLineWidthUnits_PIXELS, qvLineWidthUnits_MM };
std::ostream& operator<<(std::ostream& out, qvLineWidthUnits value);

/// The shape that marks a point.
enum qvMarkerSymbol : int {
    qvMARKER_DOT,
    qvMARKER_CROSS,
    qvMARKER_ASTERISK,
    qvMARKER_CIRCLE,
    qvMARKER_X,
    qvMARKER_DIAMOND,
    qvMARKER_SQUARE,
    qvMARKER_ARROW,
    qvMARKER_SLASH,
    qvMARKER_CROSS_DIAMOND,
    qvMARKER_X_SQUARE,
    qvMARKER_CROSS_CIRCLE,
    qvMAX_MARKER_SYMBOL,
};
std::ostream& operator<<(std::ostream& out, qvMarkerSymbol value);

/// The value with this name, or `qvMAX_MARKER_SYMBOL`.
qvMarkerSymbol qv_string_to_marker_symbol(const char* name);

/// Whether markers come from the device, from the software marker font, or from the device where it
/// has them.
enum qvMarkerPrecisionType : int {
    qvHARDWARE_MARKER_PRECISION,
    qvSOFTWARE_MARKER_PRECISION,
    qvHARDWARE_SOFTWARE_MARKER_PRECISION,
    qvMAX_MARKER_PRECISION_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvMarkerPrecisionType value);

/// Whether the inside of a surface is filled.
enum qvInteriorStyleType : int {
    qvINTERIOR_EMPTY,
    qvINTERIOR_HOLLOW,
    qvINTERIOR_SOLID,
    qvMAX_INTERIOR_STYLE_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvInteriorStyleType value);

/// What the value of a curve approximation limits: the distance of a chord from the curve, in
/// pixels or millimetres, or the length of a chord in pixels.
enum qvCurveApproxType : int {
    qvCURVE_APPROX_DC_CHORDAL_DEV,
    qvCURVE_APPROX_MM_CHORDAL_DEV,
    qvCURVE_APPROX_DC_CHORDAL_SIZE,
    qvMAX_CURVE_APPROX_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvCurveApproxType value);

/// The value with this name, or `qvMAX_CURVE_APPROX_TYPE`.
qvCurveApproxType qv_string_to_curve_approx_type(const char* name);

/// What the values of a surface approximation limit.
enum qvSurfApproxType : int {
    qvSURF_APPROX_DC_CHORDAL_DEV,
    qvSURF_APPROX_MM_CHORDAL_DEV,
    qvSURF_APPROX_DC_CHORDAL_SIZE,
    qvSURF_APPROX_MODEL_CHORDAL_DEV, ///< Not printed.
    qvMAX_SURF_APPROX_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvSurfApproxType value);

/// The lines that a device adds to the NURBS surfaces that it draws itself.
enum qvSurfCharacteristicType : int {
    qvSURF_NONE,
    qvSURF_ISO_PARA_SPACING,
    qvSURF_OUTLINE_POLY,
    qvMAX_SURF_CHARACTERISTIC_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvSurfCharacteristicType value);

/// The kinds of curve that make up the wireframe of a surface.
enum qvSurfCurveType : int {
    qvSURF_CURVE_LOOP,
    qvSURF_CURVE_LATERAL,
    qvSURF_CURVE_LONGIT,
    qvSURF_CURVE_INTERNAL,
    qvMAX_SURF_CURVE_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvSurfCurveType value);

/// One of the two parameters of a surface.
enum qvSurfParam : int { qvPARAM_U, qvPARAM_V };
std::ostream& operator<<(std::ostream& out, qvSurfParam value);

/// How a transform combines with the one in force. A pre-concatenated one acts on points first.
enum qvXformType : int {
    qvXFORM_REPLACE,
    qvXFORM_PRE_CONCATENATE,
    qvXFORM_POST_CONCATENATE,
    qvMAX_XFORM_TYPE,
};
std::ostream& operator<<(std::ostream& out, qvXformType value);

/// The coordinate system in which a local transform is given.
enum qvLocalTransformCoordSys : int {
    qvLOCAL_TRANSFORM_COORD_SYS_WORLD,
    qvLOCAL_TRANSFORM_COORD_SYS_VIEW,
};
std::ostream& operator<<(std::ostream& out, qvLocalTransformCoordSys value);

/// Selects the local transform that translates in view coordinates.
enum qvLocalTransformViewSpace : int { qvLOCAL_TRANSFORM_VIEW_SPACE };
std::ostream& operator<<(std::ostream& out, qvLocalTransformViewSpace value);
