/*
 * Prints the drawing quality enums by the names of their constants, and parses two of them,
 * qvDrawQualityFlag and qvPixelRendering. Each macro call builds a table and a stream operator
 * that looks the value up in it. The tables are constexpr and so local to this source file, which
 * is why the two parsers stand next to the tables they read. The parsers report an unknown name in
 * different ways, one with qvDQ_FLAG_MAX and the other with -1.
 */
#include <qvs/base/draw_quality_enums.h>

#include "base/enum_table.h"

// This table serves both the printer and qv_string_to_draw_quality_flag, so a constant added here
// can be printed and parsed at once. One left out prints the fallback text.
QV_PRINT_NAMES(qvDrawQualityFlag, "unknown qvDrawQualityFlag type", qvDQ_FLAG_HARDWARE_NURB_CURVE,
               qvDQ_FLAG_HARDWARE_BEZ_CURVE, qvDQ_FLAG_HARDWARE_NURB_SURF,
               qvDQ_FLAG_HARDWARE_BEZIER_SURF, qvDQ_FLAG_HARDWARE_CONIC_CURVE,
               qvDQ_FLAG_TRIANGLE_BLOCK_RENDERING, qvDQ_FLAG_HARDWARE_ZBUFFER,
               qvDQ_FLAG_PIXEL_RENDERING, qvDQ_FLAG_VERTEX_PIXEL_RENDERING,
               qvDQ_FLAG_REGENERATE_CURVE, qvDQ_FLAG_REGENERATE_SURF,
               qvDQ_FLAG_CURVE_POLYGONIZE_METHOD, qvDQ_FLAG_HARDWARE_TEXTURE_QUALITY,
               qvDQ_FLAG_TEXT_RENDERING_STYLE, qvDQ_FLAG_TEXT_RENDERING_BITMAP_CACHING,
               qvDQ_FLAG_TEXT_RENDERING_OUTLINE_STYLE, qvDQ_FLAG_MAX);

// A null, empty or unknown name gives qvDQ_FLAG_MAX, and so does the text "qvDQ_FLAG_MAX" itself;
// a caller can't tell these apart.
qvDrawQualityFlag qv_string_to_draw_quality_flag(const char* name) {
    // An extra spelling for input only: the value it gives prints as
    // "qvDQ_FLAG_HARDWARE_BEZIER_SURF", so this text does not survive a round trip.
    if (qv_text_or_empty(name) == "qvDQ_FLAG_HARDWARE_BEZ_SURF")
        return qvDQ_FLAG_HARDWARE_BEZIER_SURF;
    return qvDrawQualityFlag_table.find(name).value_or(qvDQ_FLAG_MAX);
}

QV_PRINT_NAMES(qvHardwareNurbCurve, "unknown qvHardwareNurbCurve type", qvUSE_HARDWARE_NURB_CURVE,
               qvUSE_SOFTWARE_NURB_CURVE);

QV_PRINT_NAMES(qvHardwareBezCurve, "unknown qvHardwareBezCurve type", qvUSE_HARDWARE_BEZ_CURVE,
               qvUSE_SOFTWARE_BEZ_CURVE);

QV_PRINT_NAMES(qvHardwareNurbSurf, "unknown qvHardwareNurbsSurf type", qvUSE_HARDWARE_NURB_SURF,
               qvUSE_SOFTWARE_NURB_SURF);

QV_PRINT_NAMES(qvHardwareBezierSurf, "unknown qvHardwareBeziersSurf type", qvUSE_HARDWARE_BEZ_SURF,
               qvUSE_SOFTWARE_BEZ_SURF);

QV_PRINT_NAMES(qvHardwareConicCurve, "unknown qvHardwareConicCurve type",
               qvUSE_HARDWARE_CONIC_CURVE, qvUSE_SOFTWARE_CONIC_CURVE);

QV_PRINT_NAMES(qvTriangleBlockRendering, "unknown qvTriangleBlockRendering type",
               qvUSE_HARDWARE_TRIANGLE_BLOCK, qvUSE_SOFTWARE_TRIANGLE_BLOCK, qvDRAW_TRIANGLE_BLOCK);

QV_PRINT_NAMES(qvHardwareZBuffer, "unknown qvHardwareZBuffer type", qvUSE_HARDWARE_ZBUFFER,
               qvUSE_SOFTWARE_ZBUFFER);

// The parser below reads this table too, so a change to the list also changes the names it
// accepts.
QV_PRINT_NAMES(qvPixelRendering, "unknown qvPixelRendering type", qvDEFAULT_PIXEL_RENDERING,
               qvFLAT_PIXEL_RENDERING, qvGOURAUD_PIXEL_RENDERING, qvPHONG_PIXEL_RENDERING,
               qvUSER_PIXEL_RENDERING);

// Returns an int so that -1 can stand for a null, empty or unknown name. Callers must test for it
// before they convert the result to qvPixelRendering.
int qv_string_to_pixel_rendering(const char* name) {
    return qvPixelRendering_table.find(name).value_or(qvPixelRendering{-1});
}

QV_PRINT_NAMES(qvRegenerateCurve, "unknown qvRegenerateCurve type", qvDO_REGENERATE_CURVE,
               qvDO_NOT_REGENERATE_CURVE);

QV_PRINT_NAMES(qvRegenerateSurf, "unknown qvRegenerateSurf type", qvDO_REGENERATE_SURF,
               qvDO_NOT_REGENERATE_SURF);

QV_PRINT_NAMES(qvCurvePolygonizeMethod, "unknown qvCurvePolygonizeMethod type",
               qvCURVE_POLYGONIZE_METHOD_TRP, qvCURVE_POLYGONIZE_METHOD_TUP);

QV_PRINT_NAMES(qvHardwareTextureQuality, "unknown qvHardwareTextureQuality type",
               qvTEXTURE_QUALITY_VCTM, qvTEXTURE_QUALITY_FULL);

// From here on the fallback text starts with the type's name, where the tables above start with
// "unknown". Code that looks for the text of an unlisted value has to allow for both forms.
QV_PRINT_NAMES(qvTextRenderingStyle, "qvTextRenderingStyle type unknown",
               qvTEXT_RENDERING_USE_BITMAPS, qvTEXT_RENDERING_USE_OUTLINES);

QV_PRINT_NAMES(qvTextRenderingBitmapCaching, "qvTextRenderingBitmapCaching type unknown",
               qvTEXT_RENDERING_CACHE_BITMAPS_ON, qvTEXT_RENDERING_CACHE_BITMAPS_OFF);

QV_PRINT_NAMES(qvTextRenderingOutlineStyle, "qvTextRenderingOutlineStyle type unknown",
               qvTEXT_RENDERING_OUTLINE_POLYLINE, qvTEXT_RENDERING_OUTLINE_CURVE);
