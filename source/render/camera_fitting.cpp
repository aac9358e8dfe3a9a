/*
 * Fits the camera to a box: the view_bounding_box() family moves the whole view onto it, while the
 * clip functions only move the front and back planes. The box is first taken into view
 * coordinates, where its z range gives the planes and its width and height give the window. The
 * fitting helpers write straight into the_mapping, so view_bounding_box() has to finish with
 * calc_mapping() to rebuild the matrix.
 */
#include <qvs/render/camera.h>

#include <qvs/base/error.h>

#include <algorithm>

namespace {

giBox2 centred_box(double width, double height) {
    return {-width / 2, -height / 2, width / 2, height / 2};
}

/// Gives a box that is flat along an axis an extent of 1 there, and tells whether it was flat.
bool thicken(giBox3& box, gi_Axis axis, double tolerance) {
    if (std::abs(box.extent(axis)) >= tolerance)
        return false;
    const double centre = box.centre()[axis];
    box.min[axis] = centre - 0.5;
    box.max[axis] = centre + 0.5;
    return true;
}

} // namespace

void qvCamera::view_bounding_box(const giBox3& box, qvBoundingViewType type) {
    if (box.empty())
        return qvSerr(qvERR_VIEW_BOX_INVALID);
    // With the reference point at the box's centre, the box lies around the origin of view
    // coordinates. The window and planes below can therefore be symmetric about zero.
    the_orientation.reference_point = box.centre();
    calc_orientation();

    giBox3 seen = the_world2view * box;
    // The three results are kept separately because each call also alters the box; joined by &&, a
    // later axis could be left flat.
    const bool no_width = thicken(seen, giAxisX, tolerance);
    const bool no_height = thicken(seen, giAxisY, tolerance);
    const bool no_depth = thicken(seen, giAxisZ, tolerance);
    const bool seen_as_point = no_width && no_height;

    fit_planes(box, seen.depth(), type);
    calc_view_window(centred_box(seen.width(), seen.height()), the_device.port_dc);
    the_mapping.eye = {0, 0, proj_distance()};
    if (perspective())
        fit_perspective(seen.depth());
    if (seen_as_point && no_depth)
        fit_planes_to_point();
    // A point, or a line seen end on, gives no size to fit, so the window is set for a scale of 1,
    // one millimetre on the device per unit.
    if (seen_as_point && !degenerate(the_device.port_dc)) {
        size_window_for(1);
        reset_for_field_of_view();
    }
    calc_mapping();

    if (!the_no_reset_view_centre)
        the_view_centre = reference_point();
}

void qvCamera::view_bbox(const giBox3& box, int sphere) {
    view_bounding_box(box, sphere ? qvBOUNDING_VIEW_SPHERE : qvBOUNDING_VIEW_BOX);
}

// A depth of 10 puts the planes at 5 and -5. For a sphere they lie a whole diagonal from the
// centre, or 1 if the diagonal is under the tolerance, so front and back never coincide. Other
// types leave the planes alone.
void qvCamera::fit_planes(const giBox3& box, double depth, qvBoundingViewType type) {
    if (type == qvBOUNDING_VIEW_BOX) {
        the_mapping.front = depth / 2;
    } else if (type == qvBOUNDING_VIEW_SPHERE) {
        const double diagonal = box.diagonal().length();
        the_mapping.front = diagonal < tolerance ? 1 : diagonal;
    } else {
        return;
    }
    the_mapping.back = -the_mapping.front;
}

/// The window is that of the box's front face. Backs away until that face fills the field of view,
/// and takes the window that the same rays cut from the view plane.
void qvCamera::fit_perspective(double depth) {
    // With a square window of 20, a field of view of 90 degrees, a depth of 4 and the view plane
    // at 0, half_size is 10, slope is 1 and eye_z is 12. The window grows by 12 / 10 to 24, from
    // which reset_for_field_of_view() finds the eye at 12 again.
    const double half_size = std::max(view_window_width(), view_window_height()) / 2;
    const double slope = std::tan(field_of_view() / 2);
    const double eye_z = half_size / slope + depth / 2;
    giBox2 window = the_mapping.window;
    calc_view_window(window.expand({0, 0}, slope * (eye_z - view_plane()) / half_size),
                     the_device.port_dc);
    reset_for_field_of_view();
}

/// A point says nothing of the depth to expect, so the planes go far apart.
void qvCamera::fit_planes_to_point() {
    constexpr double least_depth = 500;
    // With the eye at 2000 and the view plane at 0, the gap is 2, the front plane goes to 1998 and
    // the back plane to -2000. With the eye at 100 the back plane goes to -500.
    const double distance = std::abs(proj_distance() - view_plane());
    const double gap = distance / 1000;
    front_plane(proj_distance() - (gap < tolerance ? 1 : gap));
    back_plane(view_plane() - std::max(distance, least_depth));
}

void qvCamera::clip_bounding_box(const giBox3& box, qvBoundingViewType type) {
    if (type != qvBOUNDING_VIEW_BOX && type != qvBOUNDING_VIEW_SPHERE)
        return;
    if (box.empty())
        return qvSerr(qvERR_CAMERA_FRONT_BACK_PLANE);
    const giBox3 seen = the_world2view * box;
    if (type == qvBOUNDING_VIEW_BOX)
        return front_back_plane(seen.max.z, seen.min.z);
    // A centre at z = -5 and a diagonal of 6 give planes at -2 and -8.
    const double radius = seen.diagonal().length() / 2;
    front_back_plane(seen.centre().z + radius, seen.centre().z - radius);
}

// Only ever widens the range between the planes, so it can be called for one box after another.
void qvCamera::add_clip_bounding_box(const giBox3& box) {
    if (box.empty())
        return;
    const giBox3 seen = the_world2view * box;
    const double back = std::min(back_plane(), seen.min.z);
    double front = seen.max.z;
    // The front plane may not lie beyond the eye in perspective. With the eye at 100 and the back
    // plane at 0, it is held at 99.
    if (perspective() && proj_distance() < front)
        front = proj_distance() - (proj_distance() - back) * 0.01;
    front_back_plane(std::max(front, front_plane()), back);
}
