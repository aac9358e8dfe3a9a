#pragma once

#include <qvs/platform/geometry/point.h>

/// A line without ends. Its parameter is the distance from its origin.
class giInfLine3 {
public:
    giInfLine3(const giPoint3& origin, const giVector3& direction)
        : the_origin(origin), the_direction(direction) {}
    giInfLine3(const giPoint3& origin, const giPoint3& through)
        : giInfLine3(origin, through - origin) {}

    const giPoint3& origin() const { return the_origin; }
    const giUnitVec3& direction() const { return the_direction; }
    giPoint3 point(double distance) const { return the_origin + the_direction * distance; }

private:
    giPoint3 the_origin;
    giUnitVec3 the_direction;
};

/// The part of a line between two points.
class giLine3 : public giInfLine3 {
public:
    giLine3(const giPoint3& start, const giPoint3& end)
        : giInfLine3(start, end), the_length(start.distance(end)) {}

    double length() const { return the_length; }

private:
    double the_length;
};

/// Finds the parameters at which a line and a segment come closest. Returns 0, or 1 without
/// setting them when the two are parallel within the tolerance.
int closest_points(const giInfLine3& line, const giLine3& segment, const giAngle& tolerance,
                   double& on_line, double& on_segment);
