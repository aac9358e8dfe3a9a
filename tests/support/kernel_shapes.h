#pragma once

#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/curve/wbx_surf.h>

// Exact shapes of the kernel, for checking meshes and trimming against their closed forms.

/// The octant of the sphere of radius `r` about the origin with x, y and z all positive, as a
/// rational biquadratic: u runs round the z axis from +x to +y, v up from the equator to the
/// pole at (0, 0, r), where the patch degenerates. The normal points outward.
wbxSurfPtr sphere_octant(double r);

/// A quarter of the cylinder of radius `r` about the z axis, from +x to +y, u round it and v up
/// it from z = 0 to `height`. The normal points outward.
wbxSurfPtr quarter_cylinder(double r, double height);

/// The whole cylinder of radius `r` about the z axis, u round it from +x, where its seam lies,
/// and v up it from z = 0 to `height`.
wbxSurfPtr cylinder(double r, double height);

/// The saddle z = x y / `size` over the square from (0, 0) to (`size`, `size`): x is `size` u
/// and y is `size` v, with u and v from 0 to 1.
wbxSurfPtr saddle(double size);

/// The circle about `centre` of radius `r` in the parameters, counter-clockwise from its point
/// of largest u, as four rational quadratic arcs.
wbxCurvePtr2 param_circle(const giPoint2& centre, double r);

/// The rectangle with corners `low` and `high` in the parameters, counter-clockwise as a closed
/// polyline from `low`.
wbxCurvePtr2 param_rectangle(const giPoint2& low, const giPoint2& high);
