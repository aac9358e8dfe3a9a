#pragma once

#include <qvs/platform/container/list.h>
#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/geometry/angle.h>
#include <qvs/platform/geometry/box.h>

class gsGeometry {
public:
    /// Finds the circle through three points. Returns 0 when they lie on a line, within the
    /// tolerance.
    static int centre(const giPoint2& p0, const giPoint2& p1, const giPoint2& p2, double tolerance,
                      giPoint2& centre, double& radius);
    static int centre(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2, double tolerance,
                      giPoint3& centre, double& radius);

    /// The largest double for a box that is empty or unbounded.
    static giLength longest_side(const giBox3& box);
};

/// Whether x min, x max, y min, y max, z min and z max are in order, and close enough for the
/// sides to be squared.
int qv_check_bbox(const double box[6]);

class gsCurveUtils {
public:
    /// Appends the interior breaks of the curve at which its direction jumps: where the tangents
    /// from below and from above are not parallel within the angle, or run opposite ways, as at a
    /// cusp.
    static void find_tangent_breaks(const wbxCurve3& curve, const giAngle& angle,
                                    doublecoDList& out);
};
