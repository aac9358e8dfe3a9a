/*
 * Checks the polygons that gsTessCurve makes and when it reuses them. A call to polygonize picks
 * the current slot, taking a stored polygon or making one, and polygonization then returns that
 * polygon and writes its tolerance through the argument. Accuracy is measured against the exact
 * circle or cubic, while reuse shows in a counter that grows when a CountingCurve is polygonised.
 * The last test drives gsCurveTessCache directly, by slot number.
 */
#include <qvs/wbx/tess_curve.h>

#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>

#include "support/bezier.h"
#include "support/kernel_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

/// The furthest that a dense sample of the circle of radius r about the origin lies from the
/// polygon's nearest segment.
double greatest_distance_from_circle(const wbxPolyline3& polygon, double r) {
    double worst = 0;
    for (int k = 0; k < 4000; ++k) {
        const double a = 2 * std::numbers::pi * k / 4000;
        const giPoint3 p(r * std::cos(a), r * std::sin(a), 0);
        // A polygon of fewer than two points has no segment, so the distance stays at HUGE_VAL and
        // the caller's tolerance check fails.
        double nearest = HUGE_VAL;
        for (int i = 0; i + 1 < polygon.num_points(); ++i)
            nearest =
                std::min(nearest, distance_to_segment(p, polygon.point(i), polygon.point(i + 1)));
        worst = std::max(worst, nearest);
    }
    return worst;
}

TEST(TessCurve, PolygonisesACircleAndACubicWithinEachTolerance) {
    const giPoint3 control[] = {{0, 0, 0}, {1, 3, 0}, {3, -2, 1}, {4, 1, 0}};
    for (const double tolerance : {0.5, 0.05, 0.001}) {
        gsTessCurve round(circle(2));
        round.polygonize(tolerance, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
        double found = 0;
        const wbxPolyline3* polygon = round.polygonization(found);
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(found, tolerance);
        for (const giPoint3& p : polygon->points())
            EXPECT_NEAR(p.vector().length(), 2, 1e-9);
        // With the vertices already on the circle, the error left is the bulge between them. A
        // chord that is off by 0.001 at radius 2 spans about 0.063 radians, or some 40 of the 4000
        // samples, so its middle is not missed.
        EXPECT_LE(greatest_distance_from_circle(*polygon, 2), tolerance) << tolerance;

        gsTessCurve cubic(wbxCurvePtr3(new wbxBezCurve3(3, control)));
        cubic.polygonize(tolerance, qvCURVE_POLYGONIZE_METHOD_TUP, 0);
        const wbxPolyline3* bent = cubic.polygonization(found);
        ASSERT_NE(bent, nullptr);
        EXPECT_LE(greatest_distance_from_polyline(control, csPolyline3(bent->points())), tolerance)
            << tolerance;
    }
}

TEST(TessCurve, ReusesASlotWhateverItsMethodAndReplacesTheOneUsedLongestAgo) {
    int count = 0;
    gsTessCurve curve(wbxCurvePtr3(new CountingCurve(circle(1), &count)));
    double found = -1;
    // With no polygon the result is null and the tolerance is overwritten with 0, not left at -1.
    EXPECT_EQ(curve.polygonization(found), nullptr);
    EXPECT_EQ(found, 0.0);

    curve.polygonize(0.1, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    curve.polygonize(0.1, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    EXPECT_EQ(count, 1);
    // The first 0.01 fills the second slot and raises the count to 2; the other three calls find
    // their slots. Ending on 0.1 makes 0.01 the older of the two.
    for (const double t : {0.01, 0.1, 0.01, 0.1})
        curve.polygonize(t, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    EXPECT_EQ(count, 2) << "both slots are reused";
    curve.polygonize(0.001, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    EXPECT_EQ(count, 3);
    // 0.01 was used longest ago, so 0.001 took its slot and 0.1 is still there.
    curve.polygonize(0.1, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    EXPECT_EQ(count, 3);
    // The slots now hold 0.1 and 0.001. The first is too coarse for 0.01 and the second is finer
    // than half of it, so a fourth polygon is made.
    curve.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    EXPECT_EQ(count, 4);
}

TEST(TessCurve, LeavesNothingForAnUnknownMethodOrAfterClearing) {
    gsTessCurve curve(circle(1));
    curve.polygonize(0.1, static_cast<qvCurvePolygonizeMethod>(5), 0);
    double found = 0;
    EXPECT_EQ(curve.polygonization(found), nullptr);

    curve.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    ASSERT_NE(curve.polygonization(found), nullptr);
    curve.clear();
    EXPECT_EQ(curve.polygonization(found), nullptr);
    for (int slot = 0; slot < curve.cache().num_cache_slots(); ++slot)
        EXPECT_EQ(curve.cache().polygonization(slot), nullptr);
}

TEST(TessCurve, KeepsTheMaximumOfSegments) {
    gsTessCurve curve(circle(1));
    curve.polygonize(1e-6, qvCURVE_POLYGONIZE_METHOD_TRP, 12);
    double found = 0;
    // At 1e-6 a unit circle would take some 2,200 chords, so the limit of 12 overrides the
    // tolerance. Twelve segments have 13 points.
    EXPECT_LE(curve.polygonization(found)->num_points(), 13);
}

TEST(TessCurve, CopiesItsPolygonsIntoPolylinesOfItsOwn) {
    gsTessCurve curve(circle(1));
    curve.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    const gsTessCurve copy(utCOPY, curve);
    double found = 0;
    const wbxPolyline3* original = curve.polygonization(found);
    const wbxPolyline3* copied = copy.polygonization(found);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->num_points(), original->num_points());
    // The curve itself is shared with the copy, unlike the polylines.
    EXPECT_EQ(copy.wbx_curve(), curve.wbx_curve());
}

TEST(TessCurve, FollowsTheParameterPolylineOfACurveOnASurface) {
    // Pixel stripping polygonises curves on surfaces whose parameter curves are polylines of
    // more than five points with the polygoniser for them, whatever the method asked for.
    const wbxSurfPtr surface = saddle(10);
    for (const int points : {5, 7}) {
        wbxPolyline2* pcurve = new wbxPolyline2;
        for (int i = 0; i < points; ++i)
            pcurve->append(giPoint2(i / (points - 1.0), 0.5));
        gsCurveTessCache cache(1, wbxCurvePtr3(new wbxCurveOnSurf3(wbxCurvePtr2(pcurve), surface)));
        cache.polygonize_with_pixel_stripping(0, 0.01, static_cast<qvCurvePolygonizeMethod>(5), 0);
        // Method 5 yields nothing by the ordinary route, so a polygon in the slot shows that the
        // parameter polyline was followed. Five points do not exceed the limit; seven do.
        EXPECT_EQ(cache.polygonization(0) != nullptr, points > 5) << points;
    }
}

} // namespace
