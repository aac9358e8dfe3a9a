/*
 * Finds where an infinite line and a bounded segment come closest, or returns 1 with both outputs
 * untouched when they are nearly parallel.
 */
#include <qvs/platform/geometry/line.h>

#include <algorithm>

int closest_points(const giInfLine3& line, const giLine3& segment, const giAngle& tolerance,
                   double& on_line, double& on_segment) {
    const giVector3 normal = cross(line.direction(), segment.direction());
    if (normal.is_zero(std::abs(std::sin(tolerance.radians()))))
        return 1;
    const giVector3 gap = segment.origin() - line.origin();
    const double unbounded = dot(cross(gap, line.direction()), normal) / normal.length_squared();
    on_segment = std::clamp(unbounded, 0.0, segment.length());
    // Projects the clamped point, since clamping may have moved it from the unbounded solution.
    on_line = dot(segment.point(on_segment) - line.origin(), line.direction());
    return 0;
}
