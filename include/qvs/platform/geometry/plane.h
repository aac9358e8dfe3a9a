#pragma once

#include <qvs/platform/geometry/line.h>

/// A plane through a point, with a front side that its normal points to. The default is z = 0.
class giPlane {
public:
    giPlane() = default;
    giPlane(const giPoint3& origin, const giVector3& normal)
        : the_origin(origin), the_normal(normal) {}

    const giPoint3& origin() const { return the_origin; }
    const giUnitVec3& normal() const { return the_normal; }

    /// Positive in front of the plane.
    double distance(const giPoint3& p) const { return dot(the_normal, p - the_origin); }
    /// The a, b, c and d for which ax + by + cz + d is the distance.
    giVector4 coefficients() const {
        return {the_normal.x, the_normal.y, the_normal.z, distance(giORIGIN)};
    }
    /// An unset point when the line is parallel to the plane within the tolerance.
    giPoint3 intersect(const giInfLine3& line, const giAngle& tolerance) const;

private:
    giPoint3 the_origin = giORIGIN;
    giUnitVec3 the_normal;
};

/// A right-handed frame of three unit axes at a point. The default is the world's own.
class giWorkplane3 {
public:
    giWorkplane3() = default;
    /// `y` is made perpendicular to `z`; any perpendicular is taken when the two are parallel.
    giWorkplane3(const giPoint3& origin, const giVector3& z, const giVector3& y);

    const giPoint3& origin() const { return the_origin; }
    const giUnitVec3& x_axis() const { return the_x; }
    const giUnitVec3& y_axis() const { return the_y; }
    const giUnitVec3& z_axis() const { return the_z; }

    giVector3 to_work(const giVector3& v) const {
        return {dot(the_x, v), dot(the_y, v), dot(the_z, v)};
    }
    giPoint3 to_work(const giPoint3& p) const { return giPoint3(to_work(p - the_origin)); }
    giVector3 to_world(const giVector3& v) const { return the_x * v.x + the_y * v.y + the_z * v.z; }
    giPoint3 to_world(const giPoint3& p) const { return the_origin + to_world(p.vector()); }

    /// Whether the origins and the axes agree within the tolerance.
    int coincident(const giWorkplane3& other, double tolerance) const;

private:
    giPoint3 the_origin = giORIGIN;
    giUnitVec3 the_x{giAxisX}, the_y{giAxisY}, the_z{giAxisZ};
};

std::ostream& operator<<(std::ostream& out, const giPlane& plane);
std::ostream& operator<<(std::ostream& out, const giWorkplane3& workplane);
