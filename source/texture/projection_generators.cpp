/*
 * Maps points, normals or thicknesses at mesh nodes to texture coordinates, using a plane,
 * cylinder, cone, hemisphere of normals or thickness scale. The per-node generate methods fetch
 * the node's value from the feature handed to the base class, then return 1 after writing the
 * coordinates, or 0 without touching them when there is nothing to read. The plane, cylinder and
 * cone also have an invert, which goes from texture coordinates back to a point and normal. The
 * cone borrows the cylinder's angle calculation, then works in a flat unrolled copy of its
 * surface. The are_equal methods decide whether two generators are interchangeable.
 */
#include <qvs/texture/projection_generators.h>

#include <qvs/render/camera.h>

#include <cmath>

namespace {

// An absolute limit, not scaled to the model. It serves as the equality margin for lengths, angles
// in degrees and workplanes, as the radius below which a point counts as on the axis, and as the
// smallest extent that is divided by.
constexpr double tolerance = 1e-5;

bool close(double a, double b) {
    return std::abs(a - b) < tolerance;
}

double sin_of(const giAngle& angle) {
    return std::sin(angle.radians());
}

double cos_of(const giAngle& angle) {
    return std::cos(angle.radians());
}

giAngle degrees(double value) {
    return {giAngleDegrees, value};
}

} // namespace

// Plane

qvTextureCoordGenPlane::qvTextureCoordGenPlane(const giWorkplane3& workplane, double width,
                                               double height, qvTextureXform* xform, int unit)
    : qvTextureCoordGenOf(new qvTriFeatureXYZ, xform, unit), the_workplane(workplane),
      the_width(width), the_height(height) {}

// Adding 0.5 puts the workplane's origin in the middle of the texture: with a width of 4, x = 1
// gives s = 0.75. Points beyond the rectangle give values outside 0 to 1, which are not clamped
// here. The third coordinate is the unscaled distance from the plane. Both sizes are divisors, so
// they must not be 0.
int qvTextureCoordGenPlane::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    const giPoint3 p = the_workplane.to_work(feature_as<qvTriFeature3P>().point(node));
    str = {p.x / the_width + 0.5, p.y / the_height + 0.5, p.z};
    return 1;
}

// Undoes generate for a point lying in the plane: s = 0.75 with a width of 4 gives x = 1. The
// distance from the plane cannot be recovered from two coordinates, so it is taken as 0.
void qvTextureCoordGenPlane::invert(const giPoint2& st, giPoint3& point, giUnitVec3& normal) const {
    point =
        the_workplane.to_world(giPoint3((st.x - 0.5) * the_width, (st.y - 0.5) * the_height, 0));
    normal = the_workplane.z_axis();
}

// same_kind yields null for a generator of another kind, and the && chain then stops before that
// is dereferenced. The other equality tests here rely on the same order.
int qvTextureCoordGenPlane::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGenPlane>(other, qvCOORD_GEN_TYPE_PLANE);
    return that && texture_coord_gen_equal(*that) && close(the_width, that->the_width) &&
           close(the_height, that->the_height) &&
           the_workplane.coincident(that->the_workplane, tolerance);
}

// Cylinder

qvTextureCoordGenCylinder::qvTextureCoordGenCylinder(const giWorkplane3& workplane, double length,
                                                     qvTextureXform* xform, int unit)
    : qvTextureCoordGenOf(new qvTriFeatureXYZ, xform, unit), the_workplane(workplane),
      the_length(length) {}

// Gives the fraction of a turn about z, the height as a fraction of the length, and the distance
// from the axis. For a workplane point (0, -2, 3) and a length of 6, the angle of -90 becomes 270,
// so the result is (0.75, 0.5, 2). The tolerance parameter hides the file's constant of the same
// name.
void qvTextureCoordGenCylinder::generate(const giWorkplane3& workplane, double length,
                                         const giPoint3& p, double tolerance, giPoint3& stq,
                                         int& on_axis) {
    const giPoint3 w = workplane.to_work(p);
    on_axis = 1;
    // A length of 0 would divide by zero.
    const double t = length > 0 ? w.z / length : 0;
    double angle = 0;
    // So near the axis the direction is mostly rounding noise, so the angle stays 0 and on_axis
    // stays 1 to tell the caller that the angle means nothing.
    if (std::hypot(w.x, w.y) > tolerance) {
        angle = std::atan2(w.y, w.x) / giPI * 180;
        // atan2 gives -180 to 180. Moving the negative half up by a turn keeps s from going below
        // 0.
        if (angle < 0)
            angle += 360;
        on_axis = 0;
    }
    stq = {angle / 360, t, std::hypot(w.x, w.y)};
}

int qvTextureCoordGenCylinder::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    int on_axis = 0;
    generate(feature_as<qvTriFeature3P>().point(node), tolerance, str, on_axis);
    return 1;
}

// Only the angle and height are encoded in s and t, so the point is placed at distance 1 from the
// axis. The normal is worked out at height 0, level with the origin, which keeps it perpendicular
// to the axis whatever t is.
void qvTextureCoordGenCylinder::invert(const giPoint2& st, giPoint3& point,
                                       giUnitVec3& normal) const {
    const double a = st.x * 2 * giPI;
    point = the_workplane.to_world(giPoint3(std::cos(a), std::sin(a), the_length * st.y));
    normal = giUnitVec3(the_workplane.origin() -
                        the_workplane.to_world(giPoint3(std::cos(a), std::sin(a), 0)));
}

int qvTextureCoordGenCylinder::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGenCylinder>(other, qvCOORD_GEN_TYPE_CYLINDER);
    return that && texture_coord_gen_equal(*that) && close(the_length, that->the_length) &&
           the_workplane.coincident(that->the_workplane, tolerance);
}

// Cone

qvTextureCoordGenCone::qvTextureCoordGenCone(const giWorkplane3& workplane,
                                             const giAngle& half_angle, double length,
                                             qvTextureXform* xform, int unit)
    : qvTextureCoordGenOf(new qvTriFeatureXYZ, xform, unit), the_workplane(workplane),
      the_half_angle(half_angle), the_length(length), the_box(unwrapped_box(half_angle, length)) {}

// The slant length from apex to rim: a length of 3 and a half angle of 60 degrees give 6.
// unwrapped_box uses the same value as the radius of the unrolled sector.
double qvTextureCoordGenCone::generator_length() const {
    return the_length / cos_of(the_half_angle);
}

// Unrolling a cone keeps distances from the apex, which is the workplane's origin, so only that
// distance and the angle about the axis are needed. The cylinder supplies the angle, and its other
// two results are ignored. On the axis the angle is taken as 0.
giPoint3 qvTextureCoordGenCone::world_to_plane(const giWorkplane3& workplane,
                                               const giAngle& half_angle, double length,
                                               const giPoint3& p, int& on_axis) {
    giPoint3 cylinder;
    qvTextureCoordGenCylinder::generate(workplane, length, p, tolerance, cylinder, on_axis);
    const giAngle a = degrees(on_axis ? 0 : cylinder.x * 360);
    return cone_to_plane(half_angle, length, p.distance(workplane.origin()), a);
}

// Unrolling shrinks angles by the sine of the half angle. For 30 degrees, halfway round (180)
// becomes 90, which added to the start at 180 gives 270, the point (0, -d). The third value is the
// distance from the axis of a point on the cone at slant distance d. The length has no influence,
// so its parameter is unnamed.
giPoint3 qvTextureCoordGenCone::cone_to_plane(const giAngle& half_angle, double, double d,
                                              const giAngle& a) {
    const double phi = (a.degrees() * sin_of(half_angle) + 180) / 180 * giPI;
    return {d * std::cos(phi), d * std::sin(phi), d * sin_of(half_angle)};
}

namespace {

/// The size of the box along an axis, where an extent too small to divide by gives 0.
double texture_coordinate(double value, double min, double extent) {
    // Gives how far the value lies along the extent, as a fraction: 1 in a box that starts at -3
    // and is 8 wide gives 0.5.
    return extent <= tolerance ? 0 : (value - min) / extent;
}

} // namespace

giPoint3 qvTextureCoordGenCone::plane_to_texture(const giPoint3& plane_point) const {
    return {texture_coordinate(plane_point.x, the_box.min.x, the_box.width()),
            texture_coordinate(plane_point.y, the_box.min.y, the_box.height()), plane_point.z};
}

// Reverses plane_to_texture. The third value passes through both unchanged, since only x and y are
// scaled to the box.
giPoint3 qvTextureCoordGenCone::texture_to_plane(const giPoint3& str) const {
    return {str.x * the_box.width() + the_box.min.x, str.y * the_box.height() + the_box.min.y,
            str.z};
}

// Finds the bounds of the unrolled cone, a circular sector with its apex at the origin. A half
// angle of 30 degrees gives a sector of 180, which ends at (r, 0) and has the box from (-r, -r) to
// (r, 0).
giBox2 qvTextureCoordGenCone::unwrapped_box(const giAngle& half_angle, double length) {
    const double r = length / cos_of(half_angle);
    // The sector starts at 180 degrees and turns counter-clockwise through `sector` degrees.
    const double sector = 360 * sin_of(half_angle);
    const double end = (sector + 180) / 180 * giPI;
    // The apex, the starting edge and the end of the arc always count. Beyond these, the arc can
    // only widen the box where it crosses an axis, which happens after 90, 180 and 270 degrees of
    // turning, hence the three tests below.
    giBox2 box({0, 0}, {-r, 0});
    box.merge({r * std::cos(end), r * std::sin(end)});
    if (sector > 90)
        box.merge({0, -r});
    if (sector > 180)
        box.merge({r, 0});
    if (sector > 270)
        box.merge({0, r});
    return box;
}

// The reverse of cone_to_plane, giving the slant distance and the angle about the axis. For a half
// angle of 30 degrees, (0, -2) gives d = 2 and a flat angle of 90, which divided by 0.5 is 180.
// The sine is a divisor, so the half angle must not be 0.
void qvTextureCoordGenCone::wrap(const giAngle& half_angle, const giPoint2& plane_point, double& d,
                                 giAngle& a) {
    d = std::hypot(plane_point.x, plane_point.y);
    // The signed angle from (-1, 0) turns negative past 180 degrees of the sector. Only angles
    // beyond the middle of the gap that the sector leaves belong to its far end: at the seam,
    // rounding makes the angle slightly negative.
    double angle = std::atan2(-plane_point.y, -plane_point.x) / giPI * 180;
    const double sine = sin_of(half_angle);
    // With a sine of 0.75 the sector spans 270 degrees and the limit is -45. A flat angle of -120
    // then becomes 240, or 320 about the axis, while -10 is left slightly before the seam.
    if (angle < 180 * sine - 180)
        angle += 360;
    a = degrees(angle / sine);
}

// The tolerance argument is ignored: world_to_plane passes the file's constant to the cylinder
// instead.
void qvTextureCoordGenCone::generate(const giPoint3& p, double, giPoint3& stq, int& on_axis) const {
    stq = plane_to_texture(world_to_plane(the_workplane, the_half_angle, the_length, p, on_axis));
}

int qvTextureCoordGenCone::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    int on_axis = 0;
    generate(feature_as<qvTriFeature3P>().point(node), tolerance, str, on_axis);
    return 1;
}

// Runs the steps of generate backwards: texture to plane, plane to slant distance and angle, then
// out to the cone, which opens toward negative z. With a half angle of 30 degrees, d = 2 and an
// angle of 0, the point is (1, 0, -1.732) and the normal (0.866, 0, 0.5), at right angles to the
// slant line.
void qvTextureCoordGenCone::invert(const giPoint2& st, giPoint3& point, giUnitVec3& normal) const {
    const giPoint3 plane_point = texture_to_plane(giPoint3(st.x, st.y, 0));
    double d = 0;
    giAngle a;
    wrap(the_half_angle, plane_point.xy(), d, a);
    const double sine = sin_of(the_half_angle), cosine = cos_of(the_half_angle);
    const double ca = std::cos(a.radians()), sa = std::sin(a.radians());
    point = the_workplane.to_world(giPoint3(d * sine * ca, d * sine * sa, -d * cosine));
    normal = giUnitVec3(the_workplane.to_world(giVector3(cosine * ca, cosine * sa, sine)));
}

// the_box needs no test of its own, because the constructor derives it from the half angle and
// length compared here.
int qvTextureCoordGenCone::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGenCone>(other, qvCOORD_GEN_TYPE_CONE);
    return that && texture_coord_gen_equal(*that) && close(the_length, that->the_length) &&
           the_workplane.coincident(that->the_workplane, tolerance) &&
           close(the_half_angle.degrees(), that->the_half_angle.degrees());
}

// Sphere

qvTextureCoordGenSphere::qvTextureCoordGenSphere(int unit)
    : qvTextureCoordGenOf(new qvTriFeatureNorm, nullptr, unit) {}

int qvTextureCoordGenSphere::are_equal(const qvGraphicalAttribute& other) const {
    return same_kind<qvTextureCoordGenSphere>(other, qvCOORD_GEN_TYPE_SPHERE) != nullptr;
}

// Hemisphere

qvTextureCoordGenHemisphere::qvTextureCoordGenHemisphere(qvTriFeature3V* normals, qvCoord frame,
                                                         const giWorkplane3& workplane,
                                                         qvTextureXform* xform, int unit)
    : qvTextureCoordGenOf(normals, xform, unit), the_frame(frame), the_workplane(workplane) {}

// A negative node means that the normal comes from the polygon vertex itself, so unlike the other
// projections this one can work without a ready feature.
int qvTextureCoordGenHemisphere::generate(const gsSPolygonVertex& vertex, int node,
                                          giPoint3& str) const {
    giVector3 n;
    if (node < 0)
        n = {vertex[qvSPOLYGON_MASK_NX], vertex[qvSPOLYGON_MASK_NY], vertex[qvSPOLYGON_MASK_NZ]};
    else if (feature_ready())
        n = feature_as<qvTriFeature3V>().vector(node);
    else
        return 0;
    if (n.length() > tolerance)
        n.unitize();
    // A view-space result needs both the qvVIEW frame and a camera; otherwise the normal is taken
    // only as far as model space. An identity model can be skipped in the second case but not the
    // first, where the camera still turns the normal.
    if (const giXform3* model = model_xform()) {
        if (the_frame == qvVIEW && camera())
            n = camera()->qworld2view() * (*model * n);
        else if (!model->identity())
            n = *model * n;
    }
    // The transforms may have changed the length, so the normal is made a unit again before x and
    // y go from -1..1 to 0..1: (0, 0, 1) lands at the centre (0.5, 0.5) and (1, 0, 0) at (1, 0.5).
    // A normal too short to have a direction gets the corner (0, 0) and still counts as success.
    if (n.length() > 0.001) {
        n.unitize();
        str = {(n.x + 1) / 2, (n.y + 1) / 2, 0};
    } else {
        str = {0, 0, 0};
    }
    return 1;
}

int qvTextureCoordGenHemisphere::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGenHemisphere>(other, qvCOORD_GEN_TYPE_HEMISPHERE);
    return that && the_workplane.coincident(that->the_workplane, tolerance) &&
           texture_coord_gen_equal(*that) && the_frame == that->the_frame;
}

// Thickness

double qvTextureCoordGenThickness::the_min_thickness = 0.0;
double qvTextureCoordGenThickness::the_max_thickness = 0.0;

qvTextureCoordGenThickness::qvTextureCoordGenThickness(qvTextureXform* xform, int unit)
    : qvTextureCoordGenOf(new qvTriFeatureThickness, xform, unit) {
    // The limits are static and are_equal does not compare them, so coordinates kept from before a
    // call to thickness_limits would still look current.
    cache_coords(0);
}

// Changes the scale for every thickness generator at once, since the limits belong to the class
// and not to an object.
void qvTextureCoordGenThickness::thickness_limits(double min, double max) {
    the_min_thickness = min;
    the_max_thickness = max;
}

int qvTextureCoordGenThickness::generate(const gsSPolygonVertex&, int node, giPoint3& str) const {
    if (!feature_ready() || node < 0)
        return 0;
    const double h = feature_as<qvTriFeatureS>().scalar(node);
    const double min = the_min_thickness, max = the_max_thickness;
    // Limits of 2 and 6 put a thickness of 3 at 0.25. Nothing is clamped, so 8 gives 1.5. Both
    // limits start at 0, so the division is not reached until thickness_limits has set them apart.
    const double s = max - min > tolerance ? (h - min) / (max - min) : h >= min && h > max;
    str = {s, 0, 0};
    return 1;
}

int qvTextureCoordGenThickness::are_equal(const qvGraphicalAttribute& other) const {
    const auto* that = same_kind<qvTextureCoordGenThickness>(other, qvCOORD_GEN_TYPE_THICKNESS);
    return that && texture_coord_gen_equal(*that);
}
