/*
 * Intersects planes with lines, and builds and compares workplanes whose three axes are
 * perpendicular unit vectors.
 */
#include <qvs/platform/geometry/plane.h>

giPoint3 giPlane::intersect(const giInfLine3& line, const giAngle& tolerance) const {
    const double approach = dot(the_normal, line.direction());
    if (std::abs(approach) <= std::abs(std::sin(tolerance.radians())))
        return {};
    // A step t along the line changes the distance to the plane by t times approach, so this step
    // brings it to zero.
    return line.point(-distance(line.origin()) / approach);
}

giWorkplane3::giWorkplane3(const giPoint3& origin, const giVector3& z, const giVector3& y)
    : the_origin(origin) {
    constexpr double lost_in_rounding = 1e-12;
    if (!z.is_zero(0))
        the_z = giUnitVec3(z);
    // A y along z has no part across it to keep, so another perpendicular stands in.
    const giVector3 up = y.parallel(the_z, lost_in_rounding) ? the_z.perpendicular() : y;
    the_y = giUnitVec3(cross(the_z, cross(up, the_z)));
    the_x = giUnitVec3(cross(the_y, the_z));
}

int giWorkplane3::coincident(const giWorkplane3& other, double tolerance) const {
    return the_origin.coincident(other.the_origin, tolerance) &&
           (the_y - other.the_y).is_zero(tolerance) && (the_z - other.the_z).is_zero(tolerance);
}
