/*
 * Finds the circle through three points in the plane or in space, and holds a few independent
 * checks on boxes and curves. The spatial case expresses the points in a work plane, lets the
 * planar case solve there, and maps the centre back. Failure is told by a return value of 0, so
 * callers test that before using the centre.
 */
#include <qvs/tblock/geometry_utils.h>

#include <qvs/platform/geometry/plane.h>

#include <algorithm>

namespace {

// The height of `p0` in the frame is given to the result, so the frame must be parallel to the
// plane of the points but need not pass through them.
int centre_in(const giWorkplane3& frame, const giPoint3& p0, const giPoint3& p1, const giPoint3& p2,
              double tolerance, giPoint3& centre, double& radius) {
    const giPoint3 first = frame.to_work(p0);
    giPoint2 flat;
    const int found = gsGeometry::centre(first.xy(), frame.to_work(p1).xy(), frame.to_work(p2).xy(),
                                         tolerance, flat, radius);
    centre = found ? frame.to_world(flat.xyz(first.z)) : giPoint3();
    return found;
}

} // namespace

int gsGeometry::centre(const giPoint2& p0, const giPoint2& p1, const giPoint2& p2, double tolerance,
                       giPoint2& centre, double& radius) {
    // Relative to the first point, so that a small circle far from the origin keeps its digits.
    const giVector2 a = p1 - p0, b = p2 - p0;
    // This is four times the signed area of the triangle, and so 0 when the points lie on a line
    // or coincide. For (0,0), (2,0), (0,2) it is 8, the spoke is (8,8)/8 = (1,1) and the radius is
    // the square root of 2.
    const double divisor = 2 * cross(a, b);
    // The second test matters for a tolerance of 0, where nothing is less than the tolerance and
    // the division by zero would go ahead.
    if (std::abs(divisor) < tolerance || divisor == 0) {
        centre = {};
        radius = 0;
        return 0;
    }
    const giVector2 spoke = giVector2(a.length_squared() * b.y - b.length_squared() * a.y,
                                      b.length_squared() * a.x - a.length_squared() * b.x) /
                            divisor;
    centre = p0 + spoke;
    radius = spoke.length();
    return 1;
}

int gsGeometry::centre(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2, double tolerance,
                       giPoint3& centre, double& radius) {
    if (std::abs(p0.z - p1.z) < tolerance && std::abs(p0.z - p2.z) < tolerance)
        return centre_in(giWorkplane3(), p0, p1, p2, tolerance, centre, radius);

    const giVector3 chord = p1 - p0, normal = cross(chord, p1 - p2);
    // The chord is zero when the first two points coincide, the normal when all three are in line.
    // Neither case defines a plane.
    if (chord.is_zero(tolerance) || normal.is_zero(tolerance))
        return 0;
    return centre_in(giWorkplane3(p1, normal, chord), p0, p1, p2, tolerance, centre, radius);
}

giLength gsGeometry::longest_side(const giBox3& box) {
    return std::max({box.width(), box.height(), box.depth()});
}

int qv_check_bbox(const double box[6]) {
    // Up to this length the square of a side is still a finite double.
    static const double longest = std::sqrt(DBL_MAX);
    for (int i = 0; i < 6; i += 2) {
        const double extent = box[i + 1] - box[i];
        // Negating the whole condition also turns away NaN, which fails both comparisons. A flat
        // box, with an extent of 0, passes.
        if (!(extent >= 0 && extent <= longest))
            return 0;
    }
    return 1;
}

void gsCurveUtils::find_tangent_breaks(const wbxCurve3& curve, const giAngle& angle,
                                       doublecoDList& out) {
    const std::vector<double> breaks = curve.breaks();
    // The two ends of the curve are skipped, and `i + 1` instead of `size() - 1` keeps an empty
    // list from wrapping around. Results are added to whatever `out` holds.
    for (std::size_t i = 1; i + 1 < breaks.size(); ++i) {
        const giVector3 below = curve.tangent(wbxT(breaks[i], 0));
        const giVector3 above = curve.tangent(wbxT(breaks[i], 1));
        // Parallel accepts opposite directions, but a curve that turns back has a corner.
        if (!below.parallel(above, angle) || dot(below, above) < 0)
            out.push_back(breaks[i]);
    }
}
