/*
 * Supplies the name tables for the attribute enumerations and turns names back into values for two
 * of them. A QV_PRINT_NAMES entry gives an enumeration, the text for a value outside its list, and
 * the enumerators themselves. The two string functions search the tables for qvMarkerSymbol and
 * qvCurveApproxType, so those entries have to stand above them. An enumerator added to an
 * enumeration has to be added to its entry here as well.
 */
#include <qvs/base/attribute_enums.h>

#include "base/enum_table.h"

QV_PRINT_NAMES(qvLineStyleType, "qvLineStyleType type unknown", qvSOLID_LINE, qvDOTTED_LINE,
               qvDASH_DOT_LINE, qvSHORT_DASH_LINE, qvLONG_DASH_LINE, qvCENTRE_LINE,
               qvMAX_LINE_STYLE_TYPE);

// This list has no qvMAX enumerator, so a lookup by name over it would need another way to report
// an unknown name.
QV_PRINT_NAMES(qvLineWidthUnits, "unknown qvLineWidthUnits type", qvLineWidthUnits_PIXELS,
               qvLineWidthUnits_MM);

QV_PRINT_NAMES(qvMarkerSymbol, "qvMarkerSymbol type unknown", qvMARKER_DOT, qvMARKER_CROSS,
               qvMARKER_ASTERISK, qvMARKER_CIRCLE, qvMARKER_X, qvMARKER_DIAMOND, qvMARKER_SQUARE,
               qvMARKER_ARROW, qvMARKER_SLASH, qvMARKER_CROSS_DIAMOND, qvMARKER_X_SQUARE,
               qvMARKER_CROSS_CIRCLE, qvMAX_MARKER_SYMBOL);

// An unknown name gives qvMAX_MARKER_SYMBOL rather than an error, so callers compare the result
// with that value before using it as a symbol.
qvMarkerSymbol qv_string_to_marker_symbol(const char* name) {
    return qvMarkerSymbol_table.find(name).value_or(qvMAX_MARKER_SYMBOL);
}

QV_PRINT_NAMES(qvMarkerPrecisionType, "unknown qvMarkerPrecisionType type",
               qvHARDWARE_MARKER_PRECISION, qvSOFTWARE_MARKER_PRECISION,
               qvHARDWARE_SOFTWARE_MARKER_PRECISION, qvMAX_MARKER_PRECISION_TYPE);

QV_PRINT_NAMES(qvInteriorStyleType, "qvInteriorStyleType type unknown", qvINTERIOR_EMPTY,
               qvINTERIOR_HOLLOW, qvINTERIOR_SOLID, qvMAX_INTERIOR_STYLE_TYPE);

QV_PRINT_NAMES(qvCurveApproxType, "qvCurveApproxType type unknown", qvCURVE_APPROX_DC_CHORDAL_DEV,
               qvCURVE_APPROX_MM_CHORDAL_DEV, qvCURVE_APPROX_DC_CHORDAL_SIZE,
               qvMAX_CURVE_APPROX_TYPE);

// Works as the marker lookup does: a name that the table lacks comes back as
// qvMAX_CURVE_APPROX_TYPE.
qvCurveApproxType qv_string_to_curve_approx_type(const char* name) {
    return qvCurveApproxType_table.find(name).value_or(qvMAX_CURVE_APPROX_TYPE);
}

QV_PRINT_NAMES(qvSurfApproxType, "qvSurfApproxType type unknown", qvSURF_APPROX_DC_CHORDAL_DEV,
               qvSURF_APPROX_MM_CHORDAL_DEV, qvSURF_APPROX_DC_CHORDAL_SIZE, qvMAX_SURF_APPROX_TYPE);

QV_PRINT_NAMES(qvSurfCharacteristicType, "qvSurfCharacteristicType type unknown", qvSURF_NONE,
               qvSURF_ISO_PARA_SPACING, qvSURF_OUTLINE_POLY, qvMAX_SURF_CHARACTERISTIC_TYPE);

QV_PRINT_NAMES(qvSurfCurveType, "qvSurfCurveType type unknown", qvSURF_CURVE_LOOP,
               qvSURF_CURVE_LATERAL, qvSURF_CURVE_LONGIT, qvSURF_CURVE_INTERNAL,
               qvMAX_SURF_CURVE_TYPE);

QV_PRINT_NAMES(qvSurfParam, "qvSurfParam unknown", qvPARAM_U, qvPARAM_V);

QV_PRINT_NAMES(qvXformType, "ERROR : qvXformType unknown", qvXFORM_REPLACE, qvXFORM_PRE_CONCATENATE,
               qvXFORM_POST_CONCATENATE, qvMAX_XFORM_TYPE);

QV_PRINT_NAMES(qvLocalTransformCoordSys, "ERROR : qvLocalTransformCoordSys unknown",
               qvLOCAL_TRANSFORM_COORD_SYS_WORLD, qvLOCAL_TRANSFORM_COORD_SYS_VIEW);

QV_PRINT_NAMES(qvLocalTransformViewSpace, "ERROR : qvLocalTransformViewSpace unknown",
               qvLOCAL_TRANSFORM_VIEW_SPACE);
