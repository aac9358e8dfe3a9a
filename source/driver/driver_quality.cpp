/*
 * Turns the requested drawing quality into the routines that the driver will run, and
 * approximation settings into tolerances in model units. A change of quality is merged first, then
 * the curve, surface and triangle block routines are chosen, and last the z-buffer functions,
 * which depend on the same merged record. Tolerances start in pixels and are carried back through
 * the viewport, the view window, the camera and the modelling transform. The curve and text
 * tolerances are cached until their setting or a transform changes.
 */
#include <qvs/driver/driver.h>

#include <qvs/base/error.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/text_attributes.h>
#include <qvs/render/camera.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// The width of a box, or the largest double for one unbounded in x.
double width(const giBox2& box) {
    // Testing the sides first avoids subtracting -DBL_MAX from DBL_MAX, which would give infinity.
    return box.max.x == DBL_MAX || box.min.x == -DBL_MAX ? DBL_MAX : box.max.x - box.min.x;
}

/// The smallest and largest factors by which the transform's 3 by 3 part stretches a vector: the
/// square roots of the extreme eigenvalues of its Gram matrix, in closed form (Smith, 1961). A
/// transform that scales alike in every direction gives the length of its first column, as it
/// always did.
struct Stretch {
    // Near zero for a transform that flattens some direction, so dividing by it needs care.
    double least;
    double most;
};

// Column lengths alone are not enough under shear. Columns (1,0,0), (1,1,0), (0,0,1) have lengths
// 1, 1.414 and 1, but their Gram matrix has q = 4/3, p = 2/3 and det = 1.375, giving eigenvalues
// of about 2.618 and 0.382, hence stretches of 1.618 and 0.618.
Stretch stretch(const giXform3& xform) {
    const giVector3 c[3] = {xform.column(0), xform.column(1), xform.column(2)};
    double longest = 0, shortest = DBL_MAX;
    for (const giVector3& column : c) {
        longest = std::max(longest, column.length());
        shortest = std::min(shortest, column.length());
    }
    const double a00 = dot(c[0], c[0]), a11 = dot(c[1], c[1]), a22 = dot(c[2], c[2]);
    const double a01 = dot(c[0], c[1]), a02 = dot(c[0], c[2]), a12 = dot(c[1], c[2]);
    const double off = a01 * a01 + a02 * a02 + a12 * a12;
    double largest = std::max({a00, a11, a22});
    double smallest = std::min({a00, a11, a22});
    // With orthogonal columns the Gram matrix is diagonal and its entries are already the
    // eigenvalues. Skipping the closed form then also avoids dividing by p, which is zero when the
    // three entries are equal.
    if (off > 0) {
        const double q = (a00 + a11 + a22) / 3;
        const double p = std::sqrt(
            ((a00 - q) * (a00 - q) + (a11 - q) * (a11 - q) + (a22 - q) * (a22 - q) + 2 * off) / 6);
        const double b00 = (a00 - q) / p, b11 = (a11 - q) / p, b22 = (a22 - q) / p;
        const double b01 = a01 / p, b02 = a02 / p, b12 = a12 / p;
        const double det = b00 * (b11 * b22 - b12 * b12) - b01 * (b01 * b22 - b12 * b02) +
                           b02 * (b01 * b12 - b11 * b02);
        // Rounding can carry det / 2 just past 1 or -1, where acos would return NaN; the clamp
        // prevents it. The zero floor on the smallest eigenvalue below protects its square root in
        // the same way.
        const double phi = std::acos(std::clamp(det / 2, -1.0, 1.0)) / 3;
        largest = std::max(largest, q + 2 * p * std::cos(phi));
        smallest =
            std::min(smallest, std::max(0.0, q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3)));
    }
    const double most = std::sqrt(largest), least = std::sqrt(smallest);
    // Rounding must not move the tolerance of a transform that scales alike in every direction.
    return {least >= shortest * (1 - 1e-12) ? shortest : least,
            most <= longest * (1 + 1e-12) ? longest : most};
}

} // namespace

// These are requests, not final choices: hardware surfaces are asked for on every driver type, and
// sort_out_function_ptrs falls back to software where the capability is absent. The z-buffer entry
// alone consults a capability here.
void qvDriver::reset_draw_quality(gsDrawQuality& record) const {
    const bool gl = the_driver_type == qvGL_DRIVER || the_driver_type == qvPEX_DRIVER;
    record.hardware_nurb_curve(gl ? qvUSE_SOFTWARE_NURB_CURVE : qvUSE_HARDWARE_NURB_CURVE);
    record.hardware_bez_curve(gl ? qvUSE_SOFTWARE_BEZ_CURVE : qvUSE_HARDWARE_BEZ_CURVE);
    record.hardware_nurb_surf(qvUSE_HARDWARE_NURB_SURF);
    record.hardware_bez_surf(qvUSE_HARDWARE_BEZ_SURF);
    record.hardware_conic_curve(qvUSE_SOFTWARE_CONIC_CURVE);
    record.triangle_block_rendering(gl ? qvUSE_HARDWARE_TRIANGLE_BLOCK
                                       : qvUSE_SOFTWARE_TRIANGLE_BLOCK);
    record.hardware_zbuffer(gl && (*this)(qvHAS_HARDWARE_ZBUFFER) ? qvUSE_HARDWARE_ZBUFFER
                                                                  : qvUSE_SOFTWARE_ZBUFFER);
    record.pixel_rendering(qvDEFAULT_PIXEL_RENDERING);
    record.vertex_pixel_rendering(qvDEFAULT_PIXEL_RENDERING);
    record.regenerate_curve(qvDO_REGENERATE_CURVE);
    record.regenerate_surf(qvDO_NOT_REGENERATE_SURF);
    record.text_rendering_style(qvTEXT_RENDERING_USE_BITMAPS);
    record.text_rendering_bitmap_caching(qvTEXT_RENDERING_CACHE_BITMAPS_ON);
}

void qvDriver::draw_quality(const qvDrawQuality* attribute) {
    the_draw_quality.merge(*attribute);
    // The routine choices are derived from the merged record, so they would go stale if it changed
    // without this call.
    sort_out_function_ptrs();
}

void qvDriver::sort_out_function_ptrs() {
    const gsDrawQuality& quality = the_draw_quality;
    const auto has = [this](qvDriverCapability capability) { return (*this)(capability) != 0; };

    const auto hard_if = [](bool hard) { return hard ? HARD_ROUTINE : SOFT_ROUTINE; };
    // Hardware is used only when it is both requested and available. A NURB capability is enough
    // for Bezier and conic shapes, since NURBS can represent both exactly.
    the_bez_curve_routine =
        hard_if(quality.hardware_bez_curve() == qvUSE_HARDWARE_BEZ_CURVE &&
                (has(qvHAS_HARDWARE_BEZ_CURVE) || has(qvHAS_HARDWARE_NURB_CURVE)));
    the_bez_surf_routine = hard_if(quality.hardware_bez_surf() == qvUSE_HARDWARE_BEZ_SURF &&
                                   (has(qvHAS_HARDWARE_BEZ_SURF) || has(qvHAS_HARDWARE_NURB_SURF)));
    the_conic_curve_routine =
        hard_if(quality.hardware_conic_curve() == qvUSE_HARDWARE_CONIC_CURVE &&
                (has(qvHAS_HARDWARE_CONIC_CURVE) || has(qvHAS_HARDWARE_NURB_CURVE)));

    // The order of the tests matters. A vector device that lacks the block capability gets
    // wireframe even if software blocks were requested, and picking is considered only after both
    // hardware and wireframe have been ruled out.
    const qvTriangleBlockRendering blocks = quality.triangle_block_rendering();
    if (blocks == qvUSE_HARDWARE_TRIANGLE_BLOCK && has(qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING))
        the_triangle_block_routine = HARD_ROUTINE;
    else if (blocks == qvDRAW_TRIANGLE_BLOCK || has(qvIS_VECTOR_DEVICE))
        the_triangle_block_routine = WIREFRAME_ROUTINE;
    else if (picking && the_driver_type != qvPICK_DRIVER)
        the_triangle_block_routine = HARD_ROUTINE;
    else
        the_triangle_block_routine = SOFT_ROUTINE;

    sort_out_zbuffer_function_ptrs();
}

void qvDriver::sort_out_zbuffer_function_ptrs() {
    // Both values are taken before the flag is overwritten below, so that the old and new
    // z-buffers can be compared.
    const bool was_hard = using_hardware_zbuffer_flag;
    const bool enabled = the_zbuffer_enabled_flag;

    const bool can_read_write = (*this)(qvCAN_READ_WRITE_HARDWARE_ZBUFFER) != 0;
    const bool blocks_to_device =
        the_draw_quality.triangle_block_rendering() != qvUSE_SOFTWARE_TRIANGLE_BLOCK &&
        (*this)(qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING);
    // Having a device z-buffer is not sufficient: either triangle blocks go to the device too, or
    // its depths can be read and written from here. A device with block rendering but no depth
    // access therefore drops to the software z-buffer once software blocks are requested.
    const bool hard = the_draw_quality.hardware_zbuffer() == qvUSE_HARDWARE_ZBUFFER &&
                      (*this)(qvHAS_HARDWARE_ZBUFFER) && (blocks_to_device || can_read_write);
    // The flag and all the pointers below must change together, or one operation would clear or
    // read a different z-buffer from the one another writes.
    using_hardware_zbuffer_flag = hard;
    the_enable_zbuffer_function =
        hard ? &qvDriver::enable_zbuffer_hard : &qvDriver::enable_zbuffer_soft;
    the_clear_zbuffer_function =
        hard ? &qvDriver::clear_zbuffer_hard : &qvDriver::clear_zbuffer_soft;
    the_resize_zbuffer_function =
        hard ? &qvDriver::resize_zbuffer_hard : &qvDriver::resize_zbuffer_soft;
    the_min_max_zbuffer_values_function =
        hard ? &qvDriver::min_max_zbuffer_values_hard : &qvDriver::min_max_zbuffer_values_soft;
    the_read_zbuffer_row_function =
        hard ? &qvDriver::read_zbuffer_row_hard : &qvDriver::read_zbuffer_row_soft;
    the_write_zbuffer_row_function =
        hard ? &qvDriver::write_zbuffer_row_hard : &qvDriver::write_zbuffer_row_soft;

    // The enabled state follows the z-buffer across a change, both ways: the device must not keep
    // testing depths that the software now keeps, nor stop testing when it takes them back.
    if (enabled && was_hard != bool(using_hardware_zbuffer_flag)) {
        if (was_hard)
            enable_zbuffer_hard(0);
        (this->*the_enable_zbuffer_function)(1);
    }
    // While the z-buffer is disabled, its size and range are not brought up to date here.
    if (!the_zbuffer_enabled_flag)
        return;
    resize_zbuffer_to_device_box();
    refresh_zbuffer_range();
}

void qvDriver::refresh_zbuffer_range() {
    // A device z-buffer that the framework cannot read keeps its range to itself.
    if (using_hardware_zbuffer_flag && !(*this)(qvCAN_READ_WRITE_HARDWARE_ZBUFFER))
        return;
    // These starting values leave a range of 1, not an undefined one, if the function called does
    // not set them.
    qvLong zmin = 0, zmax = 1;
    (this->*the_min_max_zbuffer_values_function)(zmin, zmax, the_number_zbuffer_bit_planes);
    the_zmin = zmin;
    the_zmax = zmax;
    // Converted before subtracting, since the difference of two extreme integers could overflow.
    the_zmax_minus_the_zmin = double(zmax) - double(zmin);
}

double qvDriver::curve_tolerance() const {
    return cached_tolerance(the_curve_approx->approx_type(), the_curve_approx->value(),
                            the_curve_tolerance, the_cached_curve_approx_type,
                            the_cached_curve_approx_value, xforms_changed_for_curve_tolerance);
}

double qvDriver::text_curve_tolerance() const {
    // Text has its own changed flag as well as its own cache. Computing a tolerance clears the
    // flag it was given, so a shared one would leave the other tolerance stale after a transform
    // change.
    return cached_tolerance(the_text_curve_approx->approx_type(), the_text_curve_approx->value(),
                            the_text_curve_tolerance, the_cached_text_curve_approx_type,
                            the_cached_text_curve_approx_value,
                            xforms_changed_for_text_curve_tolerance);
}

double qvDriver::cached_tolerance(qvCurveApproxType type, double value, double& tolerance,
                                  qvCurveApproxType& cached_type, double& cached_value,
                                  int& xforms_changed) const {
    // Kept by the value in pixels, since a device may change its pixels per millimetre.
    const double pixels = type == qvCURVE_APPROX_MM_CHORDAL_DEV ? value * pixels_per_mm() : value;
    if (!xforms_changed && type == cached_type && pixels == cached_value)
        return tolerance;
    // This return leaves the cache and the changed flag as they were, so the error is reported
    // again on the next call.
    if (type == qvCURVE_APPROX_DC_CHORDAL_SIZE) {
        qvSerr(qvERR_CURVE_TOLERANCE_CHORDAL_SIZE);
        return 0.1;
    }
    tolerance = calculate_curve_tolerance(pixels);
    xforms_changed = 0;
    cached_type = type;
    cached_value = pixels;
    return tolerance;
}

// For a port 1000 pixels wide showing a window 20 units wide, 0.5 pixels become 0.01 in view. If
// the camera does not scale and the modelling transform doubles lengths, the result is 0.005. A
// port of no width leaves the pixel value unscaled.
double qvDriver::calculate_curve_tolerance(double dc_tolerance) const {
    const double port = width(the_camera->view_port_dc());
    const double in_view =
        port <= 0 ? dc_tolerance : dc_tolerance * width(the_camera->view_window()) / port;
    // The direction that the transforms stretch most is the one that needs the finest tolerance.
    const double in_world = in_view / stretch(the_camera->qxform(qvWORLD2VIEW)).most;
    const giXform3& modelling = get_modelling();
    return modelling.identity() ? in_world : in_world / stretch(modelling).most;
}

// Uses the least stretch, so that the result holds in every direction. At 50 pixels per view unit,
// modelling that scales x by 2 and the other axes by 0.5 gives 25.
double qvDriver::least_pixels_per_model_unit() const {
    const double port = width(the_camera->view_port_dc());
    const double view = width(the_camera->view_window());
    const double per_view = port <= 0 || !(view > 0) ? 1 : port / view;
    const double per_world = per_view * stretch(the_camera->qxform(qvWORLD2VIEW)).least;
    const giXform3& modelling = get_modelling();
    return modelling.identity() ? per_world : per_world * stretch(modelling).least;
}

// Nothing is cached here, and only the u value is read. A chordal size, which the curve tolerance
// rejects, is accepted as a deviation of half its length: an arc of up to a semicircle strays from
// its chord by no more than that. Other types return their value unconverted.
double qvDriver::surface_tolerance() const {
    const double value = the_surf_approx->u_value();
    switch (the_surf_approx->approx_type()) {
    case qvSURF_APPROX_DC_CHORDAL_DEV:
        return calculate_curve_tolerance(value);
    case qvSURF_APPROX_MM_CHORDAL_DEV:
        return calculate_curve_tolerance(value * pixels_per_mm());
    case qvSURF_APPROX_DC_CHORDAL_SIZE:
        return calculate_curve_tolerance(value / 2);
    default:
        return value;
    }
}
