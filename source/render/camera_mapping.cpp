// The view volume and its map onto NPC follow Foley, van Dam, Feiner and Hughes, "Computer
// Graphics: Principles and Practice", second edition, section 6.5.

#include <qvs/render/camera.h>

#include <qvs/base/error.h>

#include <algorithm>
#include <iostream>

namespace {

/// Whether a setter goes on to make its change. A failure is passed to the caller on the way.
bool accept(bool unchanged, bool valid, int code, int* error) {
    // A value that equals the present one is no failure, even if it would not be valid. When the
    // caller passes an error pointer, it receives the code or 0 and qvSerr is not called.
    const bool failed = !unchanged && !valid;
    if (error)
        *error = failed ? code : 0;
    else if (failed)
        qvSerr(code);
    return !unchanged && valid;
}

// The factors are kept apart so that print_mapping() can show them; projection is filled in for
// perspective alone.
struct MappingFactors {
    giXform3 translate, shear, scale, projection;
};

void print_mapping(const giXform3& view2npc, const MappingFactors& factors, bool perspective) {
    std::cout << "In qvCamera::mapping\n"
              << "  xform from VRC to NPC is\n"
              << view2npc << '\n'
              << "  = translate * " << factors.translate << '\n'
              << "  = shear * " << factors.shear << '\n'
              << "  = scale * " << factors.scale << '\n';
    if (perspective)
        std::cout << "  = m * " << factors.projection << '\n';
}

} // namespace

void qvCamera::view_window(const giBox2& window) {
    if (window.coincident(the_mapping.window, tolerance))
        return;
    if (same_aspect_ratio())
        calc_view_window(window, the_device.port_dc);
    else
        the_mapping.window = window;
    calc_mapping();
}

// The factor multiplies the window about its centre, so 2 doubles the window and halves the scale.
void qvCamera::zoom(double factor) {
    if (!accept(false, factor >= tolerance, qvERR_CAMERA_ZOOM, nullptr))
        return;
    the_mapping.window.expand(the_mapping.window.centre(), factor);
    calc_mapping();
}

// Millimetres on the device per unit of the window: a port 1000 pixels wide at 4 pixels per mm,
// showing 50 units, has a scale of 5. A window with almost no width gives DBL_MAX in place of a
// division by zero.
double qvCamera::scale() const {
    constexpr double least_width = 1e-21;
    const double width = view_window_width();
    return width < least_width ? DBL_MAX : view_port_dc_width() / pixels_per_mm() / width;
}

void qvCamera::scale(double millimetres_per_unit) {
    if (degenerate(the_device.port_dc))
        return;
    size_window_for(millimetres_per_unit);
    calc_mapping();
}

// Both sides come from the port, so the window takes its proportions and keeps its own centre. An
// 800 by 600 port at 4 pixels per mm and scale 2 has 8 pixels per unit, hence a window of 100 by
// 75. It must not call calc_mapping(), which itself calls this function.
void qvCamera::size_window_for(double scale) {
    const double pixels_per_unit =
        pixels_per_mm() * std::min(std::max(scale, min_scale()), max_scale());
    const giVector2 half =
        giVector2(view_port_dc_width(), view_port_dc_height()) / pixels_per_unit / 2;
    const giPoint2 centre = the_mapping.window.centre();
    the_mapping.window = {centre - half, centre + half};
}

// The plane may not pass through the eye, because mapping() divides by the distance between them.
void qvCamera::view_plane(double z, int* error) {
    if (!accept(near(z, view_plane()), !near(z, proj_distance()), qvERR_CAMERA_VIEW_PLANE, error))
        return;
    the_mapping.view_plane = z;
    calc_mapping();
}

void qvCamera::back_plane(double z, int* error) {
    if (!accept(near(z, back_plane()), z < front_plane(), qvERR_CAMERA_BACK_PLANE, error))
        return;
    the_mapping.back = z;
    calc_mapping();
}

void qvCamera::front_plane(double z, int* error) {
    set_planes(z, back_plane(), qvERR_CAMERA_FRONT_PLANE, error);
}

// Checks the planes as a pair. Going from 5 and -5 to 20 and 10 works here, whereas back_plane(10)
// on its own would be refused while the front is still at 5.
void qvCamera::front_back_plane(double front, double back, int* error) {
    set_planes(front, back, qvERR_CAMERA_FRONT_BACK_PLANE, error);
}

void qvCamera::set_planes(double front, double back, int code, int* error) {
    const bool unchanged = near(front, front_plane()) && near(back, back_plane());
    // The back plane has to be strictly behind the front, since mapping() divides by their
    // distance. In perspective the front may touch the eye but not pass it.
    const bool valid = back < front && (!perspective() || front <= proj_distance());
    if (!accept(unchanged, valid, code, error))
        return;
    the_mapping.front = front;
    the_mapping.back = back;
    calc_mapping();
}

void qvCamera::perspective(int on) {
    if (on == perspective())
        return;
    // The flag is set first because reset_for_field_of_view() does nothing unless the view is
    // perspective.
    the_mapping.perspective = on;
    reset_for_field_of_view();
    calc_mapping();
}

void qvCamera::field_of_view(double radians, int* error) {
    // Within this range the tangent of half the angle is positive and finite, as finding the eye's
    // distance requires.
    const bool valid = radians > tolerance && radians < giPI;
    if (!accept(near(radians, field_of_view()), valid, qvERR_CAMERA_FIELD_OF_VIEW, error))
        return;
    the_mapping.field_of_view = radians;
    reset_for_field_of_view();
    calc_mapping();
}

/// Moves the eye to where the window fills the field of view, and the planes out of its way.
void qvCamera::reset_for_field_of_view() {
    if (!perspective())
        return;
    Mapping& m = the_mapping;
    const auto step = [&m] {
        const double hundredth = (m.front - m.back) / 100;
        return hundredth < tolerance ? 0.1 : hundredth;
    };

    // The longer side decides: a window of 20 by 10, a field of view of 90 degrees and a view
    // plane at 0 put the eye at 10. A front plane at 12 with the back at -8 then has a step of 0.2
    // and moves to 9.8, while the back stays.
    const double half_size = std::max(m.window.width(), m.window.height()) / 2;
    m.eye.z = half_size / std::tan(m.field_of_view / 2) + m.view_plane;
    if (m.front >= m.eye.z - tolerance) {
        const double gap = step();
        m.front = m.eye.z - gap;
        if (m.back > m.front - tolerance)
            m.back = m.front - gap;
    }
    // A tiny window can bring the eye onto the view plane, which would leave mapping() dividing by
    // zero.
    if (near(m.eye.z, m.view_plane))
        m.view_plane = m.eye.z - step();
}

void qvCamera::proj_ref_point(const giPoint3& point, int* error) {
    set_eye(point, qvERR_CAMERA_PROJ_REF_POINT, error);
}

void qvCamera::proj_distance(double z, int* error) {
    set_eye(the_mapping.eye.xy().xyz(z), qvERR_CAMERA_PROJ_DISTANCE, error);
}

void qvCamera::set_eye(const giPoint3& eye, int code, int* error) {
    if (!accept(eye.coincident(the_mapping.eye, tolerance), !near(eye.z, view_plane()), code,
                error))
        return;
    the_mapping.eye = eye;
    calc_mapping();
}

// With the eye straight above the window's centre, the line of sight runs along z and the shear in
// mapping() vanishes.
void qvCamera::centre_proj_ref_point() {
    the_mapping.eye = the_mapping.window.centre().xyz(proj_distance());
    calc_mapping();
}

void qvCamera::reset_mapping() {
    the_mapping = {};
    calc_mapping();
}

// The common last step of the setters: brings the scale within its limits, rebuilds the matrix and
// sends the notice. With a degenerate port the old matrix stays, but the notice still goes out.
void qvCamera::calc_mapping() {
    if (!degenerate(the_device.port_dc)) {
        if (const double now = scale(); now < min_scale() || now > max_scale())
            size_window_for(now);
        the_view2npc = mapping();
    }
    view2npc_altered();
}

giXform3 qvCamera::mapping() const {
    const Mapping& m = the_mapping;
    const double width = m.window.width(), height = m.window.height();
    const giPoint3 centre = m.window.centre().xyz(m.view_plane);
    const giVector3 sight = centre - m.eye;

    MappingFactors f;
    // Makes the line of sight parallel to z. For a sight of (2, 0, -10) the factor for x is 0.2,
    // and 2 + 0.2 * -10 is 0.
    f.shear.become(giXformShear, 0, -sight.x / sight.z, 0, -sight.y / sight.z, 0, 0);
    giXform3 view2npc;
    if (m.perspective) {
        // Distances are measured from the eye. With the eye at 10, front at 5 and back at -10,
        // back is -20 and nearest is -0.25, the front plane's z once the scale has put the back
        // plane at -1.
        const double back = m.back - m.eye.z;
        const double nearest = -(m.front - m.eye.z) / back;
        f.translate.become(giXformTranslate, -m.eye.vector());
        f.scale.become(giXformScale, 2 * sight.z / (width * back), 2 * sight.z / (height * back),
                       -1 / back);
        giMatrix4 projection;
        // Maps z from nearest up to 0 and keeps -1 at -1, with w = -z. For nearest = -0.25 the
        // entries are 4/3 and 1/3: the front gives -1/3 + 1/3 = 0, the back -4/3 + 1/3 = -1 with w
        // = 1.
        projection(2, 2) = 1 / (1 + nearest);
        projection(2, 3) = -nearest / (1 + nearest);
        projection(3, 2) = -1;
        projection(3, 3) = 0;
        f.projection.become(projection);
        view2npc = f.projection * f.scale * f.shear * f.translate;
    } else {
        // The shear leaves the view plane, not the plane z = 0, where it is.
        const giXform3 to_view_plane(giXformTranslate, 0, 0, m.view_plane);
        f.shear = to_view_plane * f.shear * to_view_plane.inverse();
        // Puts the front plane at z = 0 and, after the scale, the back plane at -1, the same range
        // as in perspective. With front 5 and back -15, the back goes to -20 and then to -20 / 20.
        f.translate.become(giXformTranslate, -centre.x, -centre.y, -m.front);
        f.scale.become(giXformScale, 2 / width, 2 / height, 1 / (m.front - m.back));
        view2npc = f.scale * f.translate * f.shear;
    }
    if (the_debug_level > 0)
        print_mapping(view2npc, f, m.perspective);
    return view2npc;
}
