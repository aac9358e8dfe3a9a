#pragma once

/// \file
/// The settings that make up a draw quality.

#include <iosfwd>

/// Names one setting of a draw quality.
enum qvDrawQualityFlag : int {
    qvDQ_FLAG_HARDWARE_NURB_CURVE,
    qvDQ_FLAG_HARDWARE_BEZ_CURVE,
    qvDQ_FLAG_HARDWARE_NURB_SURF,
    qvDQ_FLAG_HARDWARE_BEZIER_SURF,
    qvDQ_FLAG_HARDWARE_CONIC_CURVE,
    qvDQ_FLAG_TRIANGLE_BLOCK_RENDERING,
    qvDQ_FLAG_HARDWARE_ZBUFFER,
    qvDQ_FLAG_PIXEL_RENDERING,
    qvDQ_FLAG_VERTEX_PIXEL_RENDERING,
    qvDQ_FLAG_REGENERATE_CURVE,
    qvDQ_FLAG_REGENERATE_SURF,
    qvDQ_FLAG_CURVE_POLYGONIZE_METHOD,
    qvDQ_FLAG_HARDWARE_TEXTURE_QUALITY,
    qvDQ_FLAG_TEXT_RENDERING_STYLE,
    qvDQ_FLAG_TEXT_RENDERING_BITMAP_CACHING,
    qvDQ_FLAG_TEXT_RENDERING_OUTLINE_STYLE,
    qvDQ_FLAG_MAX,
};
std::ostream& operator<<(std::ostream& out, qvDrawQualityFlag value);

/// The flag with this name, or `qvDQ_FLAG_MAX`. "qvDQ_FLAG_HARDWARE_BEZ_SURF" is accepted too.
qvDrawQualityFlag qv_string_to_draw_quality_flag(const char* name);

/// Who turns NURBS curves into lines.
enum qvHardwareNurbCurve : int { qvUSE_HARDWARE_NURB_CURVE, qvUSE_SOFTWARE_NURB_CURVE };
std::ostream& operator<<(std::ostream& out, qvHardwareNurbCurve value);

/// Who turns Bezier curves into lines.
enum qvHardwareBezCurve : int { qvUSE_HARDWARE_BEZ_CURVE, qvUSE_SOFTWARE_BEZ_CURVE };
std::ostream& operator<<(std::ostream& out, qvHardwareBezCurve value);

/// Who tessellates NURBS surfaces.
enum qvHardwareNurbSurf : int { qvUSE_HARDWARE_NURB_SURF, qvUSE_SOFTWARE_NURB_SURF };
std::ostream& operator<<(std::ostream& out, qvHardwareNurbSurf value);

/// Who tessellates Bezier surfaces.
enum qvHardwareBezierSurf : int { qvUSE_HARDWARE_BEZ_SURF, qvUSE_SOFTWARE_BEZ_SURF };
std::ostream& operator<<(std::ostream& out, qvHardwareBezierSurf value);

/// Who turns conic curves into lines.
enum qvHardwareConicCurve : int { qvUSE_HARDWARE_CONIC_CURVE, qvUSE_SOFTWARE_CONIC_CURVE };
std::ostream& operator<<(std::ostream& out, qvHardwareConicCurve value);

/// Who shades triangle blocks; `qvDRAW_TRIANGLE_BLOCK` draws the edges of the triangles instead.
enum qvTriangleBlockRendering : int {
    qvUSE_HARDWARE_TRIANGLE_BLOCK,
    qvUSE_SOFTWARE_TRIANGLE_BLOCK,
    qvDRAW_TRIANGLE_BLOCK,
};
std::ostream& operator<<(std::ostream& out, qvTriangleBlockRendering value);

/// Who keeps the depth buffer.
enum qvHardwareZBuffer : int { qvUSE_HARDWARE_ZBUFFER, qvUSE_SOFTWARE_ZBUFFER };
std::ostream& operator<<(std::ostream& out, qvHardwareZBuffer value);

/// The function with which the software shader colours a pixel or a vertex.
enum qvPixelRendering : int {
    qvDEFAULT_PIXEL_RENDERING,
    qvFLAT_PIXEL_RENDERING,
    qvGOURAUD_PIXEL_RENDERING,
    qvPHONG_PIXEL_RENDERING,
    qvUSER_PIXEL_RENDERING,
};
std::ostream& operator<<(std::ostream& out, qvPixelRendering value);

/// The value with this name, or -1.
int qv_string_to_pixel_rendering(const char* name);

/// Whether curves are polygonised afresh when the view asks for another tolerance.
enum qvRegenerateCurve : int { qvDO_REGENERATE_CURVE, qvDO_NOT_REGENERATE_CURVE };
std::ostream& operator<<(std::ostream& out, qvRegenerateCurve value);

/// Whether surfaces are tessellated afresh when the view asks for another tolerance.
enum qvRegenerateSurf : int { qvDO_REGENERATE_SURF, qvDO_NOT_REGENERATE_SURF };
std::ostream& operator<<(std::ostream& out, qvRegenerateSurf value);

/// Which of the kernel's polygonisers turns curves into lines.
enum qvCurvePolygonizeMethod : int { qvCURVE_POLYGONIZE_METHOD_TRP, qvCURVE_POLYGONIZE_METHOD_TUP };
std::ostream& operator<<(std::ostream& out, qvCurvePolygonizeMethod value);

/// Whether a device textures by the colours at the vertices or at every pixel.
enum qvHardwareTextureQuality : int { qvTEXTURE_QUALITY_VCTM, qvTEXTURE_QUALITY_FULL };
std::ostream& operator<<(std::ostream& out, qvHardwareTextureQuality value);

/// Whether glyphs are drawn as bitmaps or as outlines.
enum qvTextRenderingStyle : int { qvTEXT_RENDERING_USE_BITMAPS, qvTEXT_RENDERING_USE_OUTLINES };
std::ostream& operator<<(std::ostream& out, qvTextRenderingStyle value);

/// Whether the bitmaps of glyphs are kept for the next use.
enum qvTextRenderingBitmapCaching : int {
    qvTEXT_RENDERING_CACHE_BITMAPS_ON,
    qvTEXT_RENDERING_CACHE_BITMAPS_OFF,
};
std::ostream& operator<<(std::ostream& out, qvTextRenderingBitmapCaching value);

/// Whether the outlines of glyphs reach the driver as polylines or as curves.
enum qvTextRenderingOutlineStyle : int {
    qvTEXT_RENDERING_OUTLINE_POLYLINE,
    qvTEXT_RENDERING_OUTLINE_CURVE,
};
std::ostream& operator<<(std::ostream& out, qvTextRenderingOutlineStyle value);
