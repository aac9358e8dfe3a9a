#pragma once

#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/curve/wbx_surf.h>

// Exact shapes of the kernel, for checking meshes and trimming against their closed forms.

/// The octant of the sphere of radius `r` about the origin with x, y and z all positive, as a
/// rational biquadratic: u runs round the z axis from +x to +y, v up from the equator to the
/// pole at (0, 0, r), where the patch degenerates. The normal points outward. Both parameters
/// run over [0, `range`].
wbxSurfPtr sphere_octant(double r, double range = 1);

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

/// A quarter of the torus about the z axis with radii `major` and `minor`, u round the axis from
/// +x to +y and v round the tube from its outer equator up to its top. The normal points
/// outward. Its area is minor pi / 2 (major pi / 2 + minor).
wbxSurfPtr torus_patch(double major, double minor);

/// The flat plate from (0, 0, 0) to (10, 10, 0), one span each way, with x = 10 u / `range` and
/// y = 10 v / `range`: its knots run from 0 to `range`.
wbxSurfPtr plate(double range = 1);

/// The ellipse of radii `ru` and `rv` about `centre` in the parameters, from the +u side round
/// towards +v, or towards -v when `clockwise`: four rational quadratic arcs through nine points.
csNurbCurve2 nine_point_circle(const giPoint2& centre, double ru, double rv,
                               bool clockwise = false);

/// The unbounded xy plane, with x = u and y = v.
wbxSurfPtr xy_plane();

/// The circle of radius `r` about the origin in the xy plane, as four rational quadratic arcs.
wbxCurvePtr3 circle(double r);

/// A curve that counts how often it is polygonised, and is otherwise the curve it holds.
class CountingCurve : public wbxCurve3 {
public:
    explicit CountingCurve(wbxCurvePtr3 curve, int* count)
        : the_curve(std::move(curve)), the_count(count) {}

    using wbxCurve3::box;
    double start() const override { return the_curve->start(); }
    double end() const override { return the_curve->end(); }
    giPoint3 point(wbxT t) const override { return the_curve->point(t); }
    giVector3 derivative(wbxT t) const override { return the_curve->derivative(t); }
    std::vector<double> breaks() const override { return the_curve->breaks(); }
    giBox3 box(double from, double to) const override { return the_curve->box(from, to); }
    int usable() const override { return the_curve->usable(); }
    void polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                          std::vector<giPoint3>& points) const override {
        ++*the_count;
        the_curve->polygonize_range(polygonizer, from, to, points);
    }
    void transform(const giXform3& xform) override { the_curve->transform(xform); }
    CountingCurve* copy() const override { return new CountingCurve(*this); }
    void print(std::ostream& out) const override { the_curve->print(out); }

private:
    wbxCurvePtr3 the_curve;
    int* the_count;
};

/// A surface whose iso-curves count their polygonisations into `count`.
wbxSurfPtr counting_surface(const wbxSurfPtr& surface, int* count);

/// The surface, but its iso-curves at fixed v polygonise to nothing, as a degenerate curve may.
wbxSurfPtr surface_with_empty_u_curves(const wbxSurfPtr& surface);
