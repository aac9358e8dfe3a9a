#pragma once

#include <qvs/base/draw_quality_enums.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/utility/copy.h>

#include <array>

/// The settings by which a driver chooses between its device and its software routines.
///
/// Each is either set or not, so that one record can change a few settings of another and leave the
/// rest. At first every value is 0 and none is set; a setter sets its own.
class gsDrawQuality {
public:
    gsDrawQuality() = default;
    gsDrawQuality(utCopy, const gsDrawQuality& other) : gsDrawQuality(other) {}
    gsDrawQuality& become(utCopy, const gsDrawQuality& other) { return *this = other; }

    /// Takes over the settings that are set in `other`.
    void merge(const gsDrawQuality& other);
    /// Marks every setting as set, or none. The values stay.
    void set_flags(int set) { the_is_set.fill(set != 0); }

    qvHardwareNurbCurve hardware_nurb_curve() const {
        return get<qvHardwareNurbCurve>(qvDQ_FLAG_HARDWARE_NURB_CURVE);
    }
    void hardware_nurb_curve(qvHardwareNurbCurve value) {
        store(qvDQ_FLAG_HARDWARE_NURB_CURVE, value);
    }

    qvHardwareBezCurve hardware_bez_curve() const {
        return get<qvHardwareBezCurve>(qvDQ_FLAG_HARDWARE_BEZ_CURVE);
    }
    void hardware_bez_curve(qvHardwareBezCurve value) {
        store(qvDQ_FLAG_HARDWARE_BEZ_CURVE, value);
    }

    qvHardwareNurbSurf hardware_nurb_surf() const {
        return get<qvHardwareNurbSurf>(qvDQ_FLAG_HARDWARE_NURB_SURF);
    }
    void hardware_nurb_surf(qvHardwareNurbSurf value) {
        store(qvDQ_FLAG_HARDWARE_NURB_SURF, value);
    }

    qvHardwareBezierSurf hardware_bez_surf() const {
        return get<qvHardwareBezierSurf>(qvDQ_FLAG_HARDWARE_BEZIER_SURF);
    }
    void hardware_bez_surf(qvHardwareBezierSurf value) {
        store(qvDQ_FLAG_HARDWARE_BEZIER_SURF, value);
    }

    qvHardwareConicCurve hardware_conic_curve() const {
        return get<qvHardwareConicCurve>(qvDQ_FLAG_HARDWARE_CONIC_CURVE);
    }
    void hardware_conic_curve(qvHardwareConicCurve value) {
        store(qvDQ_FLAG_HARDWARE_CONIC_CURVE, value);
    }

    qvTriangleBlockRendering triangle_block_rendering() const {
        return get<qvTriangleBlockRendering>(qvDQ_FLAG_TRIANGLE_BLOCK_RENDERING);
    }
    void triangle_block_rendering(qvTriangleBlockRendering value) {
        store(qvDQ_FLAG_TRIANGLE_BLOCK_RENDERING, value);
    }

    qvHardwareZBuffer hardware_zbuffer() const {
        return get<qvHardwareZBuffer>(qvDQ_FLAG_HARDWARE_ZBUFFER);
    }
    void hardware_zbuffer(qvHardwareZBuffer value) { store(qvDQ_FLAG_HARDWARE_ZBUFFER, value); }

    qvPixelRendering pixel_rendering() const {
        return get<qvPixelRendering>(qvDQ_FLAG_PIXEL_RENDERING);
    }
    void pixel_rendering(qvPixelRendering value) { store(qvDQ_FLAG_PIXEL_RENDERING, value); }

    qvPixelRendering vertex_pixel_rendering() const {
        return get<qvPixelRendering>(qvDQ_FLAG_VERTEX_PIXEL_RENDERING);
    }
    void vertex_pixel_rendering(qvPixelRendering value) {
        store(qvDQ_FLAG_VERTEX_PIXEL_RENDERING, value);
    }

    qvRegenerateCurve regenerate_curve() const {
        return get<qvRegenerateCurve>(qvDQ_FLAG_REGENERATE_CURVE);
    }
    void regenerate_curve(qvRegenerateCurve value) { store(qvDQ_FLAG_REGENERATE_CURVE, value); }

    qvRegenerateSurf regenerate_surf() const {
        return get<qvRegenerateSurf>(qvDQ_FLAG_REGENERATE_SURF);
    }
    void regenerate_surf(qvRegenerateSurf value) { store(qvDQ_FLAG_REGENERATE_SURF, value); }

    qvCurvePolygonizeMethod curve_polygonize_method() const {
        return get<qvCurvePolygonizeMethod>(qvDQ_FLAG_CURVE_POLYGONIZE_METHOD);
    }

    qvHardwareTextureQuality hardware_texture_quality() const {
        return get<qvHardwareTextureQuality>(qvDQ_FLAG_HARDWARE_TEXTURE_QUALITY);
    }
    void hardware_texture_quality(qvHardwareTextureQuality value) {
        store(qvDQ_FLAG_HARDWARE_TEXTURE_QUALITY, value);
    }

    qvTextRenderingStyle text_rendering_style() const {
        return get<qvTextRenderingStyle>(qvDQ_FLAG_TEXT_RENDERING_STYLE);
    }
    void text_rendering_style(qvTextRenderingStyle value) {
        store(qvDQ_FLAG_TEXT_RENDERING_STYLE, value);
    }

    qvTextRenderingBitmapCaching text_rendering_bitmap_caching() const {
        return get<qvTextRenderingBitmapCaching>(qvDQ_FLAG_TEXT_RENDERING_BITMAP_CACHING);
    }
    void text_rendering_bitmap_caching(qvTextRenderingBitmapCaching value) {
        store(qvDQ_FLAG_TEXT_RENDERING_BITMAP_CACHING, value);
    }

    qvTextRenderingOutlineStyle text_rendering_outline_style() const {
        return get<qvTextRenderingOutlineStyle>(qvDQ_FLAG_TEXT_RENDERING_OUTLINE_STYLE);
    }
    void text_rendering_outline_style(qvTextRenderingOutlineStyle value) {
        store(qvDQ_FLAG_TEXT_RENDERING_OUTLINE_STYLE, value);
    }

    void print_attrs(std::ostream& out) const;

    /// The same values, and the same ones set.
    bool operator==(const gsDrawQuality&) const = default;

private:
    template <class Enum>
    Enum get(qvDrawQualityFlag setting) const {
        return Enum{the_values[setting]};
    }
    void store(qvDrawQualityFlag setting, int value) {
        the_values[setting] = value;
        the_is_set[setting] = true;
    }

    std::array<int, qvDQ_FLAG_MAX> the_values{};
    std::array<bool, qvDQ_FLAG_MAX> the_is_set{};
};

/// Changes those of the driver's draw-quality settings that are set in it. The default sets none.
class qvDrawQuality : public qvAttributeOf<qvDrawQuality, qvDRAW_QUALITY, qvOTHER_ATTRIBUTE>,
                      public gsDrawQuality {
public:
    qvDrawQuality() = default;
    static qvGraphicalAttribute* static_default_value();

    /// Takes all the values of `quality` and marks every one as set.
    void set(const gsDrawQuality& quality);

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;
};

/// Three draw-quality settings that an application can keep together: those that decide whether
/// curves, surfaces and text are made afresh. The library itself does not read it.
class gsRegenerate {
public:
    template <class Enum>
    struct Setting {
        int is_set;
        Enum value;
    };

    /// With `regenerate`, curves and surfaces are regenerated and text uses bitmaps.
    gsRegenerate(int defined, int regenerate);

    void regenerate_curve(qvRegenerateCurve value) { curve = {1, value}; }
    void regenerate_surf(qvRegenerateSurf value) { surf = {1, value}; }
    void bitmap_text(qvTextRenderingStyle value) { text = {1, value}; }
    /// Marks all three as not set.
    void undefined() { curve.is_set = surf.is_set = text.is_set = 0; }

    Setting<qvRegenerateCurve> curve;
    Setting<qvRegenerateSurf> surf;
    Setting<qvTextRenderingStyle> text;
};
