/*
 * Builds curves and surfaces from control points, weights and knots, so that round shapes are
 * exact and not approximated. The sphere octant and the torus patch share quarter_turn, which
 * sweeps a quarter-circle profile about the z axis; the full circles use nine points round a
 * square. In the surface arrays v runs fastest, so point (i, j) sits at i times the v count plus
 * j. The last part wraps existing surfaces, so that the curves extracted from them count their
 * polygonisations or yield no points.
 */
#include "kernel_shapes.h"

#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include <cmath>

namespace {

const double root_half = std::sqrt(0.5);
const double quadratic_knots[] = {0, 0, 0, 1, 1, 1};

} // namespace

namespace {

/// The quarter circle of profile points (distance from the z axis, height) swept through a
/// quarter turn about the axis, from +x to +y: a rational biquadratic.
wbxSurfPtr quarter_turn(const double (&rho)[3], const double (&z)[3], double range = 1) {
    const double ring_weights[] = {1, root_half, 1};
    giPoint3 points[9];
    double weights[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // For i = 0, 1, 2 the control points are (rho, 0), (rho, rho) and (0, rho): the two
            // ends of the turn with the corner between them.
            const double x = i == 2 ? 0 : rho[j];
            const double y = i == 0 ? 0 : rho[j];
            points[i * 3 + j] = {x, y, z[j]};
            // A product of the two arcs' weights keeps both directions circular; the corner of
            // both, i = j = 1, weighs 0.5.
            weights[i * 3 + j] = ring_weights[i] * ring_weights[j];
        }
    }
    const double knots[] = {0, 0, 0, range, range, range};
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(3, 3, 3, 3, points, knots, knots, weights)));
}

} // namespace

wbxSurfPtr sphere_octant(double r, double range) {
    // The last profile point has rho 0, so its three control points coincide at the pole.
    return quarter_turn({r, r, 0}, {0, r, r}, range);
}

wbxSurfPtr quarter_cylinder(double r, double height) {
    const giPoint3 points[] = {{r, 0, 0},      {r, 0, height}, {r, r, 0},
                               {r, r, height}, {0, r, 0},      {0, r, height}};
    const double v_knots[] = {0, 0, 1, 1};
    const double weights[] = {1, 1, root_half, root_half, 1, 1};
    return wbxSurfPtr(
        new wbxNurbSurf(csNurbSurf(3, 2, 3, 2, points, quadratic_knots, v_knots, weights)));
}

wbxSurfPtr cylinder(double r, double height) {
    // Even entries lie on the unit circle and odd ones are the corners of the square round it,
    // which take the weight root_half. The last repeats the first to close the turn.
    const double x[] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, y[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    giPoint3 points[18];
    double weights[18];
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 2; ++j) {
            points[i * 2 + j] = {r * x[i], r * y[i], j * height};
            weights[i * 2 + j] = i % 2 ? root_half : 1;
        }
    }
    // Each inner knot is doubled, so the surface passes through the even points: u = 0.25 lies at
    // (0, r), a quarter turn on.
    const double u_knots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    const double v_knots[] = {0, 0, 1, 1};
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(9, 2, 3, 2, points, u_knots, v_knots, weights)));
}

wbxSurfPtr saddle(double size) {
    // Only the far corner is raised, which gives z = size u v. With size 10 and u = v = 0.5 the
    // point is (5, 5, 2.5), and 5 * 5 / 10 = 2.5.
    const giPoint3 points[] = {{0, 0, 0}, {0, size, 0}, {size, 0, 0}, {size, size, size}};
    const double knots[] = {0, 0, 1, 1};
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(2, 2, 2, 2, points, knots, knots)));
}

csNurbCurve2 nine_point_circle(const giPoint2& centre, double ru, double rv, bool clockwise) {
    const double x[] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, y[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    const double turn = clockwise ? -1 : 1;
    giPoint2 points[9];
    double weights[9];
    for (int k = 0; k < 9; ++k) {
        // Scaling or mirroring the control points does the same to the whole curve, so the
        // circle's weights serve for the ellipse and for either direction.
        points[k] = {centre.x + ru * x[k], centre.y + turn * rv * y[k]};
        weights[k] = k % 2 ? root_half : 1;
    }
    const double knots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    return csNurbCurve2(9, 3, points, knots, weights);
}

wbxCurvePtr2 param_circle(const giPoint2& centre, double r) {
    return wbxCurvePtr2(new wbxNurbCurve2(nine_point_circle(centre, r, r)));
}

wbxCurvePtr2 param_rectangle(const giPoint2& low, const giPoint2& high) {
    // The order is counter-clockwise only while low is below high in both parameters.
    return wbxCurvePtr2(new wbxPolyline2({low, {high.x, low.y}, high, {low.x, high.y}, low}));
}

wbxSurfPtr torus_patch(double major, double minor) {
    // The profile is a quarter of the tube's circle about (major, 0). Radii 3 and 1 give (4, 0),
    // (4, 1) and (3, 1).
    return quarter_turn({major + minor, major + minor, major}, {0, minor, minor});
}

wbxCurvePtr3 circle(double r) {
    const double x[] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, y[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    giPoint3 points[9];
    double weights[9];
    for (int k = 0; k < 9; ++k) {
        points[k] = {r * x[k], r * y[k], 0};
        weights[k] = k % 2 ? root_half : 1;
    }
    const double knots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    return wbxCurvePtr3(new wbxNurbCurve3(csNurbCurve3(9, 3, points, knots, weights)));
}

namespace {

// A copy of a NURBS surface that wraps each iso-curve it extracts in a CountingCurve. The count
// belongs to the caller and must outlive the surface, its copies and their curves, which all add
// to the same one.
class CountingSurface : public wbxNurbSurf {
public:
    CountingSurface(const wbxNurbSurf& surface, int* count)
        : wbxNurbSurf(surface), the_count(count) {}

    wbxCurvePtr3 extract_u_curve(wbxT v) const override {
        return wbxCurvePtr3(new CountingCurve(wbxNurbSurf::extract_u_curve(v), the_count));
    }
    wbxCurvePtr3 extract_v_curve(wbxT u) const override {
        return wbxCurvePtr3(new CountingCurve(wbxNurbSurf::extract_v_curve(u), the_count));
    }
    CountingSurface* copy() const override { return new CountingSurface(*this); }

private:
    int* the_count;
};

} // namespace

wbxSurfPtr counting_surface(const wbxSurfPtr& surface, int* count) {
    // The surface must be a wbxNurbSurf, as the cast's result is dereferenced at once; the plane
    // from xy_plane will not do.
    return wbxSurfPtr(new CountingSurface(*wbxNurbSurf::ut_dynamic_cast(surface.get()), count));
}

namespace {

/// A curve whose polygons hold no points.
class EmptyPolygonCurve : public CountingCurve {
public:
    using CountingCurve::CountingCurve;
    // Leaves the points as they were and the count too; the curve's ends, points and derivatives
    // still come from the curve it holds.
    void polygonize_range(const wbxPolygonizer&, double, double,
                          std::vector<giPoint3>&) const override {}
    EmptyPolygonCurve* copy() const override { return new EmptyPolygonCurve(*this); }
};

// Only the curves at fixed v are replaced; those at fixed u polygonise as usual.
class EmptyUCurvesSurface : public wbxNurbSurf {
public:
    explicit EmptyUCurvesSurface(const wbxNurbSurf& surface) : wbxNurbSurf(surface) {}

    wbxCurvePtr3 extract_u_curve(wbxT v) const override {
        return wbxCurvePtr3(new EmptyPolygonCurve(wbxNurbSurf::extract_u_curve(v), &the_count));
    }
    EmptyUCurvesSurface* copy() const override { return new EmptyUCurvesSurface(*this); }

private:
    // Only supplies the address that the CountingCurve constructor takes: the overriding
    // polygonize_range never counts, so it stays 0. It is mutable because extract_u_curve is
    // const.
    mutable int the_count = 0;
};

} // namespace

wbxSurfPtr surface_with_empty_u_curves(const wbxSurfPtr& surface) {
    return wbxSurfPtr(new EmptyUCurvesSurface(*wbxNurbSurf::ut_dynamic_cast(surface.get())));
}

wbxSurfPtr plate(double range) {
    const giPoint3 points[] = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}};
    // The knots stretch the parameters and not the plate: with range 2, u = 1 is at x = 5.
    const double knots[] = {0, 0, range, range};
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(2, 2, 2, 2, points, knots, knots)));
}

wbxSurfPtr xy_plane() {
    return wbxSurfPtr(new wbxPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
}
