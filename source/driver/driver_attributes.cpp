/*
 * Takes attribute objects into the driver's current state. Some setters share the given object
 * through hold(), some have an object of the driver's own become a copy of it, and the rest read
 * its values into plain members and keep nothing of the argument. Several text attributes come in
 * a plain and an annotation form, told apart by type(); the two go to separate members, so setting
 * one leaves the other alone.
 */
#include <qvs/driver/driver.h>

#include <qvs/element/annotation_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud_attributes.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/platform/utility/saturate.h>

#include <cmath>

// Here held is the driver's own member, passed by reference, and must already point to an object,
// because unreference() is called on it without a test. The reference taken on the new object is
// released when the next one replaces it.
template <class Attribute>
void qvDriver::hold(const Attribute*& held, const Attribute& given) {
    // The new one first, so that setting the object already held cannot delete it.
    given.reference();
    held->unreference();
    held = &given;
}

void qvDriver::curve_approx(const qvCurveApprox& approx) {
    // The driver's own object takes on the new state, so no reference to approx is kept here.
    the_curve_approx->become(utCOPY, approx);
}

void qvDriver::surf_draw_style(const qvSurfDrawStyle& style) {
    hold(the_surf_draw_style, style);
}

void qvDriver::surf_approx(const qvSurfApprox& approx) {
    hold(the_surf_approx, approx);
}

void qvDriver::interior_style(const qvInteriorStyle& style) {
    hold(the_interior_style, style);
}

void qvDriver::polygon_mode(const qvPolygonMode& mode) {
    hold(the_polygon_mode, mode);
}

void qvDriver::point_cloud_atts(const qvPointCloudAtts& atts) {
    hold(the_point_cloud_atts, atts);
}

void qvDriver::slp(const qvSLP& program) {
    hold(the_slp, program);
}

void qvDriver::surf_characteristic(const qvSurfCharacteristic& characteristic) {
    hold(the_surf_charac, characteristic);
}

void qvDriver::char_height(const qvCharHeight& height) {
    if (height.type() == qvCHAR_HEIGHT) {
        the_height = height.height();
        return;
    }
    the_a_height = height.height();
    // The cast relies on type(): whatever is not qvCHAR_HEIGHT must be a qvACharHeight, which has
    // units as well.
    the_a_height_units = static_cast<const qvACharHeight&>(height).units();
}

void qvDriver::char_spacing(const qvCharSpacing& spacing) {
    the_spacing = spacing.spacing();
}

void qvDriver::char_expansion(const qvCharExpansion& expansion) {
    the_expansion = expansion.expansion();
}

void qvDriver::char_upvector(const qvCharUpVector& up) {
    const giVector2 vector = up.upvector();
    if (up.type() != qvCHAR_UPVECTOR) {
        the_a_upvector = vector;
        return;
    }
    the_upvector = vector;
    // Default means the vector (0, 1) itself within 1e-15, not just its direction: (0, 2) also
    // points up but clears the flag. An annotation up vector returns earlier and leaves the flag
    // as it was.
    the_upvector_is_default = std::abs(vector.x) < 1e-15 && std::abs(vector.y - 1) < 1e-15;
}

void qvDriver::text_path(const qvTextPath& path) {
    (path.type() == qvTEXT_PATH ? the_path : the_a_path) = path.path_type();
}

void qvDriver::text_precision(const qvTextPrecision& precision) {
    // The two parts are independent: an attribute may carry either, both or neither, and a part it
    // lacks keeps its present value.
    if (precision.use_data(qvTEXT_PRECISION_DATA))
        the_precision = precision.precision_type();
    if (precision.use_data(qvTEXT_PRECISION_BITMAP_DATA)) {
        the_max_bitmap_height = precision.max_bitmap_height();
        // The limit in pixels uses the pixels_per_mm() of this moment: 5 mm at 4 pixels per mm
        // gives 20.
        the_max_bitmap_height_pixels = ut_saturate(the_max_bitmap_height * pixels_per_mm());
    }
}

void qvDriver::text_kerning(const qvTextKerning& kerning) {
    the_kerning = kerning.kerning_type();
}

void qvDriver::text_alignment(const qvTextAlignment& alignment) {
    const bool plain = alignment.type() == qvTEXT_ALIGNMENT;
    (plain ? the_h_alignment : the_a_h_alignment) = alignment.horizontal();
    (plain ? the_v_alignment : the_a_v_alignment) = alignment.vertical();
}

void qvDriver::text_curve_approx(const qvTextCurveApprox& approx) {
    the_text_curve_approx->become(utCOPY, approx);
}

void qvDriver::hatch_style(const qvHatchStyle& style) {
    the_hatch_type = style.hatch_type();
    the_number_hatches = style.number_hatches();
}

void qvDriver::annotation_text_style(const qvATextStyle& style) {
    the_a_style = style.style_type();
}

void qvDriver::marker_type(const qvMarkerType& type) {
    the_m_type = type.marker_type();
}

void qvDriver::marker_scale(const qvMarkerScale& scale) {
    the_m_scale = scale.scale();
    the_m_scale_units = scale.units();
}

void qvDriver::marker_precision(const qvMarkerPrecision& precision) {
    the_m_precision = precision.precision_type();
}

void qvDriver::depth_cueing(const qvDepthCueControl& control) {
    the_depth_cue_control->become(utCOPY, control);
}
