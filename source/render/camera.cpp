/*
 * Holds a camera's state, compares, copies and prints it, and handles its orientation. The
 * orientation exists twice, as a reference point with two directions and as the world2view matrix,
 * and each change has to keep the two in step. Setters for a single part store it and let
 * calc_orientation() rebuild the matrix, while a given matrix is stored and the parts are read
 * back from it. Both ways end in world2view_altered(), which must come last so that listeners find
 * the finished state.
 */
#include <qvs/render/camera.h>

constinit const coCallReason QV_WORLD2VIEW_CHANGED;
constinit const coCallReason QV_VIEW2NPC_CHANGED;
constinit const coCallReason QV_NPC2DC_CHANGED;

// The sender's ten slots are only a hint of how many views and drivers listen.
qvCamera::qvCamera(int same_aspect_ratio, int debug_level)
    : coSender(10), the_debug_level(debug_level) {
    the_device.same_aspect_ratio = same_aspect_ratio;
    reset();
    calc_dc_mapping();
}

// The sender is built afresh, so listeners to the other camera are not taken over.
qvCamera::qvCamera(utCopy, const qvCamera& other) : coSender(10) {
    become(utCOPY, other);
}

// The three matrices are copied, not worked out again. All state is in place before the first
// notice goes out, so a listener that reads the camera does not meet a mixture of old and new.
qvCamera& qvCamera::become(utCopy, const qvCamera& other) {
    the_orientation = other.the_orientation;
    the_mapping = other.the_mapping;
    the_device = other.the_device;
    the_view_centre = other.the_view_centre;
    the_debug_level = other.the_debug_level;
    the_world2view = other.the_world2view;
    the_view2npc = other.the_view2npc;
    the_npc2dc = other.the_npc2dc;
    world2view_altered();
    view2npc_altered();
    npc2dc_altered();
    return *this;
}

void qvCamera::reset() {
    reset_orientation();
    reset_mapping();
}

void qvCamera::altered(const coCallReason& reason) {
    // Derived values are dropped before the notice, or a listener that asks for one while handling
    // it could get a stale result.
    the_derived.reset();
    send(reason);
}

// Points, boxes and directions are compared within the tolerance, but plane distances, field of
// view and pixel density must match exactly. The normal and up vectors count by direction alone,
// and the view centre and debug level are not compared.
int qvCamera::equal(const qvCamera& other) const {
    const auto close = [](const auto& a, const auto& b) { return a.coincident(b, tolerance); };
    const Mapping& mapping = other.the_mapping;
    const Device& device = other.the_device;
    return close(reference_point(), other.reference_point()) &&
           normal().same_direction(other.normal(), tolerance) &&
           upvector().same_direction(other.upvector(), tolerance) &&
           close(the_mapping.window, mapping.window) && close(the_mapping.eye, mapping.eye) &&
           the_mapping.view_plane == mapping.view_plane && the_mapping.back == mapping.back &&
           the_mapping.front == mapping.front && the_mapping.perspective == mapping.perspective &&
           the_mapping.field_of_view == mapping.field_of_view &&
           close(the_device.port, device.port) && close(the_device.port_dc, device.port_dc) &&
           close(the_device.window, device.window) &&
           the_device.window.diagonal() == device.window.diagonal() &&
           the_device.pixels_per_mm == device.pixels_per_mm &&
           the_device.same_aspect_ratio == device.same_aspect_ratio;
}

void qvCamera::print(std::ostream& out) const {
    qvPrintFrame(out, "qvCamera")
        .line("  reference point is ", reference_point())
        .line("  normal vector is ", normal())
        .line("  up vector is ", upvector())
        .line("  view centre is ", view_centre())
        .line("  view window is ", view_window())
        .line("  scale is ", scale())
        .line("  pixels / mm is ", pixels_per_mm())
        .line("  view plane distance is ", view_plane())
        .line("  back plane distance is ", back_plane())
        .line("  front plane distance is ", front_plane())
        .line("  do_clip_back flag is ", clip_back())
        .line("  do_clip_front flag is ", clip_front())
        .line(perspective() ? "  view is perspective" : "  view is orthographic")
        .line("  projection reference point is ", proj_ref_point())
        .line("  field of view is ", field_of_view(), " radians (",
              giAngle(giAngleRadians, field_of_view()).degrees(), " degrees)")
        .line("  view port in NPC is ", view_port())
        .line("  view port in DC is ", view_port_dc())
        .line("  DC window size is ", window_size())
        .line("  do_preserve_scale is ", preserve_scale())
        .line("  same_aspect_ratio is ", same_aspect_ratio())
        .line("  world2view transform is ")
        .line(the_world2view)
        .line("  view2npc transform is ")
        .line(the_view2npc)
        .line("  npc2dc transform is ")
        .line(the_npc2dc);
}

// A point within tolerance of the present one is dropped without a rebuild or a notice; the normal
// and up vector setters do the same for directions.
void qvCamera::reference_point(const giPoint3& point) {
    if (point.coincident(reference_point(), tolerance))
        return;
    the_orientation.reference_point = point;
    calc_orientation();
}

void qvCamera::normal(const giVector3& toward_viewer) {
    if (toward_viewer.same_direction(normal(), tolerance))
        return;
    the_orientation.normal = toward_viewer.unit();
    calc_orientation();
}

void qvCamera::upvector(const giVector3& up) {
    if (!up.same_direction(upvector(), tolerance))
        orientation(reference_point(), normal().unit(), up);
}

void qvCamera::orientation(const giPoint3& reference_point, const giVector3& normal,
                           const giVector3& up) {
    orientation(reference_point, normal, up, the_world2view);
    // The up vector is read back from the matrix's Y row, so what is stored is the direction the
    // matrix uses and not the argument as it was passed.
    the_orientation = {reference_point, normal, the_world2view.row(giAxisY).unit()};
    world2view_altered();
}

// Here the matrix is the source: it is kept as given, and the reference point, normal and up
// vector are derived from it.
void qvCamera::orientation(const giXform3& world2view) {
    the_world2view = world2view;
    orientation(world2view, &the_orientation.reference_point, &the_orientation.normal,
                &the_orientation.up);
    world2view_altered();
}

void qvCamera::reset_orientation() {
    the_orientation = {};
    calc_orientation();
}

// The arguments are fractions of the view window. With a window 200 wide, fx = 0.25 gives a shift
// of 50 along the view's X axis; the reference point moves 50 the other way, so the scene appears
// to move a quarter of the window towards positive X.
void qvCamera::pan_view(double fx, double fy) {
    const giVector3 shift(fx * view_window_width(), fy * view_window_height(), 0);
    the_orientation.reference_point -= view2world() * shift;
    calc_orientation();
}

void qvCamera::rotate_view(gi_Axis axis, double radians) {
    // Multiplying on the left turns the scene about the axes of the view, not those of the world.
    // Angles within the tolerance of zero, of either sign, change nothing and send no notice.
    if (std::abs(radians) > tolerance)
        orientation(giXform3(giXformRotate, {giAngleRadians, radians}, axis) * the_world2view);
}

void qvCamera::calc_orientation() {
    orientation(reference_point(), normal(), upvector(), the_world2view);
    world2view_altered();
}

// Both directions are brought to unit length here, so callers may pass vectors of other lengths.
void qvCamera::orientation(const giPoint3& reference_point, const giVector3& normal,
                           const giVector3& up, giXform3& world2view) {
    world2view.become(giXformLocal, reference_point, normal.unit(), up.unit());
}

void qvCamera::orientation(const giXform3& world2view, giPoint3* reference_point, giVector3* normal,
                           giVector3* up) {
    *reference_point = world2view.origin();
    *normal = world2view.row(giAxisZ).unit();
    *up = world2view.row(giAxisY).unit();
}
