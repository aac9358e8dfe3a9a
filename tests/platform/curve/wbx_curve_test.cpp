/*
 * Checks reference-counted curves and surfaces, above all the polygons made from them: these must
 * stay within a tolerance of the true curve, begin and end on it exactly and keep to a limit on
 * segments. The builders at the top make new geometry at each call, and greatest_deviation samples
 * the true curve densely and measures each sample against the polygon. The later tests cover
 * boxes, tangents from either side of a corner, iso-parameter curves and shared geometry, where
 * reference counts show who still holds an object.
 */
#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/curve/wbx_polygonize.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/curve/wbx_trimmed_curve.h>

#include <qvs/platform/geometry/xform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

const double root_half = std::sqrt(0.5);

/// The unit circle in the plane z = 0 as four rational quadratic arcs.
wbxCurvePtr3 circle() {
    const giPoint3 points[] = {{1, 0, 0},   {1, 1, 0},  {0, 1, 0},  {-1, 1, 0}, {-1, 0, 0},
                               {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}};
    // Each inner knot is double, so the curve passes through every second control point, and each
    // quarter of the circle takes a quarter of the range.
    const double knots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    const double weights[] = {1, root_half, 1, root_half, 1, root_half, 1, root_half, 1};
    return wbxCurvePtr3(new wbxNurbCurve3(csNurbCurve3(9, 3, points, knots, weights)));
}

/// y = x squared from x = -1 to 1, as a quadratic Bezier.
wbxCurvePtr3 parabola() {
    // The middle point lies below the curve: at t = 0.5 the sum is 0.25 * (-1, 1) + 0.5 * (0, -1)
    // + 0.25 * (1, 1) = (0, 0). The spacing in x is even, so x = 2t - 1.
    const giPoint3 points[] = {{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}};
    return wbxCurvePtr3(new wbxBezCurve3(2, points));
}

// Each call makes a new curve, so a test that counts references starts from one that nobody else
// holds.
wbxCurvePtr3 wiggly() {
    const giPoint3 points[] = {{0, 0, 0},   {1, 2, 0}, {2, -1, 1}, {3, 2, 0},
                               {4, -2, -1}, {5, 1, 0}, {6, 0, 2},  {7, 1, 1}};
    const double knots[] = {0, 0, 0, 0, 0.2, 0.3, 0.5, 0.8, 1, 1, 1, 1};
    const double weights[] = {1, 2, 0.5, 1, 3, 1, 0.7, 1};
    return wbxCurvePtr3(new wbxNurbCurve3(csNurbCurve3(8, 4, points, knots, weights)));
}

/// A quarter of a cylinder of radius 2 about the z axis, u round it and v up it to height 3.
wbxSurfPtr cylinder() {
    const giPoint3 points[] = {{2, 0, 0}, {2, 0, 3}, {2, 2, 0}, {2, 2, 3}, {0, 2, 0}, {0, 2, 3}};
    const double u_knots[] = {0, 0, 0, 1, 1, 1};
    const double v_knots[] = {0, 0, 1, 1};
    const double weights[] = {1, 1, root_half, root_half, 1, 1};
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(3, 2, 3, 2, points, u_knots, v_knots, weights)));
}

// Projects p on each segment and clamps s, so that a point beyond an end is measured to that end.
// The polygon must have at least one point. Two equal neighbours make s not a number; std::min
// then keeps best, because the comparison with such a distance is false.
double distance_to_polygon(const giPoint3& p, const wbxPolyline3& polygon) {
    double best = p.distance(polygon.point(0));
    for (int i = 1; i < polygon.num_points(); ++i) {
        const giPoint3& a = polygon.point(i - 1);
        const giVector3 along = polygon.point(i) - a;
        const double s = std::clamp(dot(p - a, along) / along.length_squared(), 0.0, 1.0);
        best = std::min(best, p.distance(a + along * s));
    }
    return best;
}

/// The furthest that a dense sampling of the true curve strays from the polygon.
double greatest_deviation(const std::function<giPoint3(double)>& truth,
                          const wbxPolyline3& polygon) {
    // Distance is measured from the curve to the nearest part of the polygon, so the two need not
    // run at the same speed. The truth function takes 0 to 1 whatever the range of the curve
    // itself.
    double worst = 0;
    for (int i = 0; i <= 5000; ++i)
        worst = std::max(worst, distance_to_polygon(truth(i / 5000.0), polygon));
    return worst;
}

// A max_segments of 0 sets no limit, and the tolerance alone decides.
std::unique_ptr<wbxPolygonizer> polygonizer(int kind, double tolerance, int max_segments) {
    if (kind == 0)
        return std::make_unique<wbxPolygonizeTRP3>(tolerance, max_segments);
    if (kind == 1)
        return std::make_unique<wbxPolygonizeTUP3>(tolerance, max_segments);
    return std::make_unique<wbxPolygonizeTAP3>(tolerance, max_segments);
}

} // namespace

TEST(Polygonize, StaysWithinToleranceOfCircleParabolaAndWigglyCurve) {
    // This curve has no simple formula, so its own evaluation serves as the truth. The pointer is
    // kept in a variable because the function in the table captures it by reference.
    const wbxCurvePtr3 wiggle = wiggly();
    const struct {
        const char* name;
        wbxCurvePtr3 curve;
        std::function<giPoint3(double)> truth;
    } cases[] = {
        {"circle", circle(),
         [](double s) { return giPoint3(std::cos(2 * giPI * s), std::sin(2 * giPI * s), 0); }},
        {"parabola", parabola(),
         [](double s) { return giPoint3(2 * s - 1, std::pow(2 * s - 1, 2), 0); }},
        {"wiggly", wiggle, [&](double s) { return wiggle->point(wbxT(s)); }},
    };
    for (const auto& c : cases) {
        for (const double tolerance : {0.1, 0.01, 0.001}) {
            for (int kind = 0; kind < 3; ++kind) {
                wbxPolyline3 polygon(0, 32);
                c.curve->polygonize(*polygonizer(kind, tolerance, 0), polygon, 0);
                ASSERT_GE(polygon.num_points(), 2) << c.name;
                EXPECT_LE(greatest_deviation(c.truth, polygon), tolerance) << c.name << tolerance;
                // The ends must match to the last bit, not just within the tolerance, so that
                // polygons of curves that share an end point can meet without a gap.
                EXPECT_EQ(polygon.point(0), c.curve->point(wbxT(c.curve->start())));
                EXPECT_EQ(polygon.point(polygon.num_points() - 1),
                          c.curve->point(wbxT(c.curve->end())));
            }
        }
    }
}

TEST(Polygonize, NeedsFewSegmentsMoreThanTheBestPolygon) {
    for (const double tolerance : {0.1, 0.001, 1e-5}) {
        wbxPolyline3 polygon(0, 32);
        circle()->polygonize(wbxPolygonizeTRP3(tolerance, 0), polygon, 0);
        // The fewest chords of a unit circle within a tolerance.
        const double fewest = giPI / std::acos(1 - tolerance);
        // A chord that spans an angle of 2a strays 1 - cos a from the unit circle. For a tolerance
        // of 0.1, acos(0.9) is 0.451 and the fewest is 6.97, so the bound is 28.9, or 28 whole
        // segments.
        EXPECT_LE(polygon.num_points() - 1, 3 * fewest + 8) << tolerance;
        for (int i = 0; i < polygon.num_points(); ++i)
            EXPECT_NEAR(polygon.point(i).vector().length(), 1.0, 1e-12);
    }
}

TEST(Polygonize, HonoursTheMaximumTheFlagAndABadTolerance) {
    const wbxCurvePtr3 curve = wiggly();
    // The tolerance is so fine that the limit governs. Even then the polygon must run to the true
    // end of the curve instead of stopping where the segments run out.
    for (const int most : {1, 3, 5, 12}) {
        wbxPolyline3 polygon;
        curve->polygonize(wbxPolygonizeTUP3(1e-6, most), polygon, 0);
        EXPECT_LE(polygon.num_points() - 1, most);
        EXPECT_GE(polygon.num_points(), 2);
        EXPECT_EQ(polygon.point(polygon.num_points() - 1), curve->point(wbxT(1)));
    }
    wbxPolyline3 polygon{{9, 9, 9}, {0, 0, 0}};
    const wbxPolyline3 line{{0, 0, 0}, {1, 0, 0}};
    // With a last argument of 1 the line is added to the two points already there, and the point
    // they share appears once: 2 + 2 - 1 = 3. With 0 the old points are dropped.
    line.polygonize(wbxPolygonizeTRP3(0.1, 0), polygon, 1);
    EXPECT_EQ(polygon.num_points(), 3);
    line.polygonize(wbxPolygonizeTRP3(0.1, 0), polygon, 0);
    EXPECT_EQ(polygon.num_points(), 2);
    // A tolerance that is zero, negative or not a number empties the polygon, so no points of an
    // earlier call are left to be taken for a result.
    for (const double bad : {0.0, -1.0, std::nan("")}) {
        curve->polygonize(wbxPolygonizeTRP3(bad, 0), polygon, 0);
        EXPECT_EQ(polygon.num_points(), 0);
    }
}

TEST(Polygonize, OfATrimmedCurveRunsBetweenItsEnds) {
    wbxCurvePtr3 curve = wiggly();
    const wbxCurvePtr3 whole = curve;
    // The ends come in falling order and are sorted. The call replaces the pointer it is given
    // with a trimmed curve that holds the old one, so whole has to be copied first; the count of 2
    // is whole and that trimmed curve.
    wbxCurve3::trim(curve, 0.7, 0.2);
    ASSERT_TRUE(wbxTrimmedCurve3::ut_dynamic_cast(curve.get()));
    EXPECT_EQ(whole.get()->reference_count(), 2);
    EXPECT_DOUBLE_EQ(curve->start(), 0.2);
    // The breaks are the two ends and the knots between them. The end 0.2 is itself a knot and
    // appears once; 0.8 lies outside.
    EXPECT_EQ(curve->breaks(), (std::vector<double>{0.2, 0.3, 0.5, 0.7}));
    wbxPolyline3 polygon;
    curve->polygonize(wbxPolygonizeTRP3(0.001, 0), polygon, 0);
    EXPECT_EQ(polygon.point(0), whole->point(wbxT(0.2)));
    EXPECT_EQ(polygon.point(polygon.num_points() - 1), whole->point(wbxT(0.7)));
    EXPECT_LE(
        greatest_deviation([&](double s) { return whole->point(wbxT(0.2 + 0.5 * s)); }, polygon),
        0.001);
}

TEST(Polygonize, OfACurveOnASurfaceFollowsTheSurface) {
    const wbxCurvePtr2 across(new wbxLine2(giPoint2(0, 0.5), giPoint2(1, 0.5)));
    const wbxCurveOnSurf3 arc(across, cylinder());
    wbxPolyline3 polygon;
    arc.polygonize(wbxPolygonizeTAP3(0.001, 0), polygon, 0);
    // The line at v = 0.5 runs halfway up a cylinder of height 3, hence z = 1.5. The angle grows
    // evenly here but not along the rational arc, which does not matter to a measure of distance
    // alone.
    const auto truth = [](double s) {
        return giPoint3(2 * std::cos(giPI / 2 * s), 2 * std::sin(giPI / 2 * s), 1.5);
    };
    EXPECT_LE(greatest_deviation(truth, polygon), 0.001);
    EXPECT_EQ(arc.recommended_drawing_strategy(), 1);
    // Each leg of steps keeps u or v fixed, while the second leg of slant changes both. Of these
    // two, only steps gets strategy 2.
    const wbxCurvePtr2 steps(new wbxPolyline2{{0, 0}, {0, 1}, {0.5, 1}});
    const wbxCurvePtr2 slant(new wbxPolyline2{{0, 0}, {0, 1}, {0.7, 0.8}});
    EXPECT_EQ(wbxCurveOnSurf3(steps, cylinder()).recommended_drawing_strategy(), 2);
    EXPECT_EQ(wbxCurveOnSurf3(slant, cylinder()).recommended_drawing_strategy(), 1);
    EXPECT_FALSE(wbxCurveOnSurf3(across, wbxSurfPtr()).usable());
}

TEST(Polygonize, GivesALineItsEndsAndAPolylineItsPoints) {
    // A line between two points is parametrised by length: (3, 4, 0) is 5 long, so 0.4 of the way
    // is parameter 2, at (1 + 1.2, 1 + 1.6, 1).
    const wbxLine3 segment(giPoint3(1, 1, 1), giPoint3(4, 5, 1));
    EXPECT_DOUBLE_EQ(segment.end(), 5.0);
    EXPECT_EQ(segment.point(wbxT(segment.denormalize(0.4))), giPoint3(2.2, 2.6, 1));
    wbxPolyline3 polygon;
    segment.polygonize(wbxPolygonizeTRP3(0.1, 0), polygon, 0);
    EXPECT_EQ(polygon.num_points(), 2);

    // An unbounded line can be evaluated and boxed but gives no polygon. Its box is unbounded in x
    // only, since the direction has no part in y.
    const wbxLine3 endless(giORIGIN, giVector3(1, 0, 0), -DBL_MAX, DBL_MAX);
    EXPECT_FALSE(endless.usable());
    endless.polygonize(wbxPolygonizeTRP3(0.1, 0), polygon, 0);
    EXPECT_EQ(polygon.num_points(), 0);
    EXPECT_EQ(endless.box().min.x, -DBL_MAX);
    EXPECT_EQ(endless.box().max.x, DBL_MAX);
    EXPECT_EQ(endless.box().max.y, 0.0);

    const wbxPolyline3 zigzag{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    zigzag.polygonize(wbxPolygonizeTRP3(0.1, 0), polygon, 0);
    EXPECT_EQ(polygon.num_points(), 5);
    // The limit outranks the tolerance: two segments must stand for four, so just the ends and the
    // middle point remain.
    zigzag.polygonize(wbxPolygonizeTRP3(0.1, 2), polygon, 0);
    EXPECT_EQ(polygon.num_points(), 3);
    EXPECT_EQ(polygon.point(1), giPoint3(2, 0, 0));
    EXPECT_EQ(zigzag.point(wbxT(2.5)), giPoint3(2.5, 0.5, 0));
}

TEST(KernelCurve, BoxesHoldSampledPoints) {
    wbxCurvePtr3 trimmed = wiggly();
    wbxCurve3::trim(trimmed, 0.25, 0.6);
    const wbxCurvePtr2 diagonal(new wbxLine2(giPoint2(0, 0), giPoint2(1, 1)));
    const wbxCurvePtr3 on_surface(new wbxCurveOnSurf3(diagonal, cylinder()));
    for (const wbxCurvePtr3& curve : {circle(), parabola(), wiggly(), trimmed, on_surface}) {
        const giBox3 box = curve->box();
        ASSERT_FALSE(box.empty());
        // The range differs from curve to curve, so the fraction is mapped to it first. For the
        // trimmed curve, i = 500 gives 0.25 + 0.5 * 0.35 = 0.425.
        for (int i = 0; i <= 1000; ++i)
            EXPECT_TRUE(box.contains(curve->point(wbxT(curve->denormalize(i / 1000.0))), 1e-12));
        EXPECT_TRUE(curve->usable());
    }
    const wbxSurfPtr surface = cylinder();
    for (double u = 0; u <= 1; u += 0.05)
        EXPECT_TRUE(surface->box().contains(surface->point(u, 0.3)));
}

TEST(KernelCurve, TangentsKeepTheirSideAtCornersAndCusps) {
    const giPoint3 there_and_back[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    const wbxNurbCurve3 corner(
        csNurbCurve3(3, 2, there_and_back, csKnots(3, 2, csKNOTS_CLAMPED).values().data()));
    // The second value of the parameter picks the side at a break: 0 the curve before it, 1 the
    // curve after it.
    EXPECT_EQ(corner.tangent(wbxT(0.5, 0)), giVector3(1, 0, 0));
    EXPECT_EQ(corner.tangent(wbxT(0.5, 1)), giVector3(-1, 0, 0));

    // The derivative vanishes on both sides of the double knot, where the curve stops and turns.
    const giPoint3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    const double knots[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    const wbxNurbCurve3 cusp(csNurbCurve3(5, 3, points, knots));
    // The first arc ends with two equal control points, so its derivative is zero there and cannot
    // give a direction. The tangent has to come from the way the curve arrives, along x; the next
    // arc leaves towards (1, 1, 0), along y.
    EXPECT_LE(cusp.derivative(wbxT(0.5, 0)).length(), 1e-12);
    EXPECT_LE((cusp.tangent(wbxT(0.5, 0)) - giVector3(1, 0, 0)).length(), 1e-6);
    EXPECT_LE((cusp.tangent(wbxT(0.5, 1)) - giVector3(0, 1, 0)).length(), 1e-6);
}

TEST(KernelSurf, IsoCurvesAreTheSurfaceAtTheFixedParameter) {
    giPoint3 points[30];
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 5; ++j)
            points[i * 5 + j] = giPoint3(i, j, std::cos(i * j * 0.7));
    }
    const double u_knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const double v_knots[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    const wbxNurbSurf surface(csNurbSurf(6, 5, 4, 3, points, u_knots, v_knots));
    EXPECT_EQ(std::vector(surface.u_breaks().begin(), surface.u_breaks().end()),
              (std::vector<double>{0, 1, 2, 3}));
    // Continuity is the degree less the number of times the knot occurs: 3 - 1 = 2 in u, 2 - 2 = 0
    // at the double knot in v, and 3 - 4 = -1 at the end of the range.
    EXPECT_EQ(surface.u_break_continuity(1), 2);
    EXPECT_EQ(surface.v_break_continuity(1), 0);
    EXPECT_EQ(surface.u_break_continuity(0), -1);
    EXPECT_DOUBLE_EQ(surface.normalize_u(1.5), 0.5);
    for (const double fixed : {0.0, 0.5, 0.9}) {
        // A u curve is taken at a value of v, which runs to 1, and a v curve at a value of u,
        // which runs to 3; hence the factor 3 in one call and not in the other.
        const wbxCurvePtr3 along_u = surface.extract_u_curve(wbxT(fixed));
        const wbxCurvePtr3 along_v = surface.extract_v_curve(wbxT(3 * fixed));
        for (double t = 0; t <= 1; t += 0.05) {
            EXPECT_LE(along_u->point(wbxT(3 * t)).distance(surface.point(3 * t, fixed)), 1e-12);
            EXPECT_LE(along_v->point(wbxT(t)).distance(surface.point(3 * fixed, t)), 1e-12);
        }
    }

    const wbxPlane plane(giPoint3(0, 0, 2), giVector3(2, 0, 0), giVector3(0, 3, 0));
    EXPECT_TRUE(plane.u_infinite_domain() && plane.v_infinite_domain());
    EXPECT_TRUE(plane.u_breaks().empty());
    EXPECT_EQ(plane.box().min.x, -DBL_MAX);
    EXPECT_EQ(plane.box().max.z, 2.0);
    EXPECT_EQ(plane.extract_v_curve(wbxT(1.5))->point(wbxT(-2)), plane.point(1.5, -2));
    EXPECT_EQ(plane.extract_u_curve(wbxT(1.5))->point(wbxT(-2)), plane.point(-2, 1.5));
}

TEST(KernelSurf, TransformsAndCopiesLeaveSharedGeometryAlone) {
    const wbxSurfPtr surface = cylinder();
    const wbxCurvePtr2 across(new wbxLine2(giPoint2(0, 0), giPoint2(1, 1)));
    wbxCurveOnSurf3 arc(across, surface);
    const giPoint3 before = arc.point(wbxT(0.5));
    const giXform3 lift(giXformTranslate, 0, 0, 10);
    wbxCurvePtr3 copy(arc.copy());
    copy->transform(lift);
    EXPECT_EQ(arc.point(wbxT(0.5)), before);
    EXPECT_LE(copy->point(wbxT(0.5)).distance(before + giVector3(0, 0, 10)), 1e-12);
    // The two holders are surface and arc. The transformed copy must have a surface of its own by
    // now, or the move would have shifted arc too.
    EXPECT_EQ(surface.get()->reference_count(), 2);
    copy.reset();
    EXPECT_EQ(wbxNurbSurf::ut_dynamic_cast(surface.get()), surface.get());
    EXPECT_EQ(wbxPlane::ut_dynamic_cast(surface.get()), nullptr);
}
