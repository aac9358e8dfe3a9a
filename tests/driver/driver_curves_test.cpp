/*
 * Draws curves, conics and Bezier surfaces through a recording driver and measures what comes out,
 * either polylines or NURBS. The fixture fixes the size of a pixel, so a tolerance in pixels can
 * be turned into model units and compared with the measured deviation. Software drawing must stay
 * within that tolerance and reuse a kept polyline where it can; the hardware route must hand over
 * NURBS that trace the same shape. The recordings pile up until forget() is called, so tests clear
 * them before counting.
 */
#include "driver/curve_driver.h"

#include <qvs/element/conic_curve.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/render/camera.h>

#include "support/bezier.h"
#include "support/geometry.h"
#include "support/kernel_shapes.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

/// A Bezier curve that shows what software drawing keeps in it.
class KeptBezier : public qvBezCurve {
public:
    using qvBezCurve::lowest_tolerance;
    using qvBezCurve::polyline;
    using qvBezCurve::qvBezCurve;
    using qvBezCurve::tolerance;
};

/// A driver on a camera of 1000 by 500 pixels whose view window is `width` wide, so that a pixel
/// is width / 1000 model units; curves are drawn within half a pixel.
class CurveDrawing : public OpenLibrary {
protected:
    CurveDrawing() {
        // The view window set by zoom is half as high as it is wide, matching these 1000 by 500
        // pixels. At width 10 a pixel is 0.01 units, and half a pixel is 0.005.
        camera.window_size({0, 0, 1000, 500});
        zoom(10);
        driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 0.5, 0));
    }

    void zoom(double width) {
        camera.view_window({-width / 2, -width / 4, width / 2, width / 4});
        // The camera is handed over again after each change of its window, before anything is
        // drawn at the new scale.
        driver.camera(&camera);
    }
    /// Asks for the tolerance t in model units at the present zoom of 10.
    void tolerance(double t) {
        // At width 10 a pixel is 10 / 1000 = 0.01 units, so t units are t * 100 pixels: 0.1
        // becomes 10 pixels. At another zoom the factor would be wrong.
        driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, t * 100, 0));
    }
    void hardware(bool on) {
        gsDrawQuality& quality = driver.draw_quality();
        quality.hardware_bez_curve(on ? qvUSE_HARDWARE_BEZ_CURVE : qvUSE_SOFTWARE_BEZ_CURVE);
        quality.hardware_bez_surf(on ? qvUSE_HARDWARE_BEZ_SURF : qvUSE_SOFTWARE_BEZ_SURF);
        quality.hardware_conic_curve(on ? qvUSE_HARDWARE_CONIC_CURVE : qvUSE_SOFTWARE_CONIC_CURVE);
        // Must follow the three settings, so that the choice of hard or soft routes is made from
        // the new values and not the earlier ones.
        driver.sort_out_function_ptrs();
    }

    HeldWindow window;
    // Declared before the driver, which is given its address, so that the camera outlives the
    // driver.
    qvCamera camera{0, 0};
    CurveDriver driver{window, {{qvHAS_HARDWARE_NURB_CURVE, 1}, {qvHAS_HARDWARE_NURB_SURF, 1}}};
};

/// The furthest that the circle of radius r about the origin strays from the polyline.
double greatest_distance_from_circle(const std::vector<giPoint3>& polyline, double r) {
    double worst = 0;
    // Walks round the circle and takes the nearest segment for each sample, so a gap or a missing
    // stretch of polyline counts as distance. For r = 2 the samples are about 0.003 apart.
    for (int k = 0; k < 4000; ++k) {
        const double a = 2 * std::numbers::pi * k / 4000;
        const giPoint3 p(r * std::cos(a), r * std::sin(a), 0);
        // With fewer than two points there is no segment, so this stays infinite and the
        // comparison with a tolerance fails.
        double nearest = HUGE_VAL;
        // Written as i + 1 < size because size() - 1 would wrap round for an empty polyline.
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
            nearest = std::min(nearest, distance_to_segment(p, polyline[i], polyline[i + 1]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

TEST_F(CurveDrawing, KeepsCurvesWithinHalfAPixelAtEveryZoom) {
    const giPoint3 control[] = {{-2, 0, 0}, {-1, 3, 0}, {1, -3, 1}, {2, 1, 0}};
    const qvCurve round(circle(2));
    const qvCurve cubic(wbxCurvePtr3(new wbxBezCurve3(3, control)));
    KeptBezier bezier(4, control);
    hardware(false);
    std::size_t points = 0;
    for (const double width : {40.0, 10.0, 1.0}) {
        zoom(width);
        const double t = driver.curve_tolerance();
        // Half a pixel of width / 1000 units: 0.02, 0.005 and 0.0005 for the three widths.
        EXPECT_DOUBLE_EQ(t, width / 2000);
        driver.forget();
        driver.curve(round);
        driver.curve(cubic);
        driver.bez_curve(bezier);
        // One polyline per draw in the order of the calls: the circle, the kernel cubic, then the
        // Bezier element.
        ASSERT_EQ(driver.polylines.size(), 3u);
        EXPECT_LE(greatest_distance_from_circle(driver.polylines[0], 2), t) << width;
        for (const giPoint3& p : driver.polylines[0])
            EXPECT_NEAR(p.vector().length(), 2, 1e-9);
        for (const int k : {1, 2})
            EXPECT_LE(greatest_distance_from_polyline(control, csPolyline3(driver.polylines[k])), t)
                << width << " " << k;
        EXPECT_GT(driver.polylines[0].size(), points) << "closer in, more points";
        points = driver.polylines[0].size();
    }
}

TEST_F(CurveDrawing, DrawsAKernelPolylineAsItIs) {
    const qvCurve polyline(wbxCurvePtr3(new wbxPolyline3({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}})));
    // The tolerances here are 0.05 and 0.000005, yet the points must come back exactly, with none
    // added or dropped.
    for (const double width : {100.0, 0.01}) {
        zoom(width);
        driver.forget();
        driver.curve(polyline);
        EXPECT_EQ(driver.polylines,
                  (std::vector<std::vector<giPoint3>>{{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}}));
    }
}

TEST_F(CurveDrawing, KeepsTheKernelPolygonWhileCurvesAreNotRegenerated) {
    int count = 0;
    const qvCurve curve(wbxCurvePtr3(new CountingCurve(circle(1), &count)));
    driver.curve(curve);
    driver.curve(curve);
    EXPECT_EQ(count, 1) << "a second draw at the same zoom polygonises nothing";
    // The tolerance falls from 0.005 to 0.0005, too fine for the kept polygon, so the kernel is
    // asked once more.
    zoom(1);
    driver.curve(curve);
    EXPECT_EQ(count, 2);

    // From here the polygon made at width 1 is drawn at widths 100 and 0.1 alike, so the count
    // stays at 2 and both polylines are equal.
    driver.draw_quality().regenerate_curve(qvDO_NOT_REGENERATE_CURVE);
    driver.forget();
    zoom(100);
    driver.curve(curve);
    zoom(0.1);
    driver.curve(curve);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(driver.polylines.size(), 2u);
    EXPECT_EQ(driver.polylines[0], driver.polylines[1]);
}

TEST_F(CurveDrawing, KeepsASoftPolylineFromAHundredthFinerToTwiceCoarser) {
    const giPoint3 control[] = {{0, 0, 0}, {1, 3, 0}, {3, -2, 1}, {4, 1, 0}};
    hardware(false);
    for (const qvRegenerateCurve regenerate : {qvDO_REGENERATE_CURVE, qvDO_NOT_REGENERATE_CURVE}) {
        driver.draw_quality().regenerate_curve(regenerate);
        // A new element for each setting, so that no polyline is carried over from the pass
        // before.
        KeptBezier bezier(4, control);
        tolerance(0.1);
        driver.bez_curve(bezier);
        const csPolyline3* first = bezier.polyline();
        ASSERT_NE(first, nullptr);
        EXPECT_DOUBLE_EQ(bezier.tolerance(), 0.1);
        // With 0.1 kept, these lie inside the range from 0.099 to 0.2, ends included. Comparing
        // the pointer shows that the polyline was not rebuilt, even with equal points.
        for (const double t : {0.15, 0.2, 0.099}) {
            tolerance(t);
            driver.bez_curve(bezier);
            EXPECT_EQ(bezier.polyline(), first) << t;
        }
        EXPECT_EQ(bezier.lowest_tolerance(), 0.0);
        // Both fall outside the range. When regenerating, the first makes a polyline of tolerance
        // 0.098, and 0.21 is then beyond twice that, 0.196, so it is made again. lowest_tolerance
        // takes the latest such request, even where that is the higher one.
        for (const double t : {0.098, 0.21}) {
            tolerance(t);
            driver.bez_curve(bezier);
            EXPECT_DOUBLE_EQ(bezier.lowest_tolerance(), t);
            if (regenerate == qvDO_REGENERATE_CURVE)
                EXPECT_DOUBLE_EQ(bezier.tolerance(), t);
            else
                EXPECT_EQ(bezier.polyline(), first) << "the first is drawn at every scale";
        }
    }
}

TEST_F(CurveDrawing, DrawsOnlyCubicsInSoftware) {
    const giPoint3 control[] = {{0, 0, 0}, {1, 3, 0}, {3, -2, 1}, {4, 1, 0}, {5, 0, 0}};
    hardware(false);
    KeptBezier quartic(5, control), quadratic(3, control);
    driver.bez_curve(quartic);
    driver.bez_curve(quadratic);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(quartic.polyline(), nullptr);

    // Nor a cubic so fine that its points would not fit in a polyline.
    KeptBezier cubic(4, control);
    // The deviation of a polyline falls with the square of its segment count, so this would take
    // on the order of 1e150 segments. Nothing may be drawn or kept.
    tolerance(1e-300);
    driver.bez_curve(cubic);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(cubic.polyline(), nullptr);
}

TEST_F(CurveDrawing, HandsBezierCurvesToTheDevicesNurbs) {
    const giPoint3 control[] = {{0, 0, 0}, {1, 3, 0}, {3, -2, 1}, {4, 1, 0}, {5, 0, 0}};
    hardware(true);
    // The second cubic uses points 1 to 4 of the same array, which is why its first recorded point
    // is control[1].
    const qvBezCurve cubic(4, control), again(4, control + 1), quartic(5, control);
    driver.bez_curve(cubic);
    const csNurbCurve3* kept = driver.cached_nurb_curve.get();
    // The NURBS is the Bezier curve itself.
    for (const double t : {0.0, 0.3, 0.5, 0.9, 1.0})
        EXPECT_LT(kept->point_at(t).distance(bernstein_point({control, 4}, t)), 1e-12) << t;
    driver.bez_curve(again);
    // A curve of the same order reuses the kept object. The pointer is not used after the quartic,
    // which needs five points.
    EXPECT_EQ(driver.cached_nurb_curve.get(), kept);
    driver.bez_curve(quartic);
    EXPECT_EQ(driver.cached_nurb_curve->num_points(), 5);
    ASSERT_EQ(driver.nurbs.size(), 3u);
    EXPECT_EQ(driver.nurbs[2].order, 5);
    EXPECT_EQ(driver.nurbs[1].points[0], control[1]);

    // The deep dump writes the kept NURBS, and a 0 for those not made.
    std::ostringstream dump, nurbs;
    driver.print(dump, 2);
    nurbs << "cached_nurb_curve is " << *driver.cached_nurb_curve;
    EXPECT_NE(dump.str().find(nurbs.str()), std::string::npos);
    EXPECT_NE(dump.str().find("cached_conic_nurb_curve is 0\n"), std::string::npos);
    EXPECT_NE(dump.str().find("cached_nurb_surf is 0\n"), std::string::npos);
}

TEST_F(CurveDrawing, HandsTrimmedBezierSurfacesOnWithTheirTrimCurves) {
    const giPoint3 points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    auto* trimmed = new csTrimmedSurf(std::make_unique<csBezSurf>(2, 2, points));
    // The trim curve is closed by repeating its first point at the end.
    trimmed->add_trim_curve(
        std::make_unique<csPolyline2>(csPolyline2{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {0.2, 0.2}}));
    const qvBezSurf surface(trimmed, 1);
    hardware(true);
    driver.bez_surf(surface);
    ASSERT_EQ(driver.nurbs.size(), 1u);
    EXPECT_EQ(driver.nurbs[0].trim_curves, 1);
    EXPECT_EQ(surface.t_surface().num_trim_curves(), 1) << "the element keeps its own";
    // The midpoint of this bilinear patch is the mean of its corners, (0.5, 0.5, 0.25), on both
    // surfaces.
    EXPECT_EQ(driver.cached_nurb_surf->point_at(0.5, 0.5), surface.surface().point_at(0.5, 0.5));

    hardware(false);
    driver.bez_surf(surface);
    // The software route draws no trimmed surface here and reports error 170.
    EXPECT_EQ(errors.take(), std::vector<int>{170});
}

TEST_F(CurveDrawing, HandsConicsToTheDevicesNurbsUnlessTheyWouldDivideByNothing) {
    hardware(true);
    // Bulge 1: the parabola through (0, 0), (1, 1) and (2, 0), whose single quadratic would
    // have the middle control point 2 P - M = (1, 2) with weight 1. It turns more than a quarter,
    // so it goes as its two halves, parabolas too, that meet at the middle point.
    const qvConicCurve parabola({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0);
    driver.conic_curve(parabola);
    ASSERT_EQ(driver.nurbs.size(), 1u);
    // Halving (0, 0), (1, 2), (2, 0) gives the midpoints (0.5, 1) and (1.5, 1), and between them
    // (1, 1), where the halves join.
    EXPECT_EQ(driver.nurbs[0].points,
              (std::vector<giPoint3>{{0, 0, 0}, {0.5, 1, 0}, {1, 1, 0}, {1.5, 1, 0}, {2, 0, 0}}));
    EXPECT_EQ(driver.nurbs[0].weights, (std::vector<double>{1, 1, 1, 1, 1}));
    // A flatter bulge of the circle through the same three points passes the middle halfway.
    const qvConicCurve arc({0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, 1);
    driver.conic_curve(arc);
    const csNurbCurve3& nurbs = *driver.cached_conic_nurb_curve;
    const auto at = [&](double s) {
        // Maps s from 0 to 1 onto the curve's own parameter range, whatever its knots are.
        return nurbs.point_at(std::lerp(nurbs.start(), nurbs.end(), s));
    };
    EXPECT_LT(at(0.5).distance(arc.middle()), 1e-12);
    for (const double s : {0.2, 0.7})
        EXPECT_NEAR(at(s).distance(giPoint3(1, -0.75, 0)), 1.25, 1e-12) << s;
    // An arc of a quarter turn or less stays one rational quadratic, with middle weight 2/b - 1.
    const qvConicCurve quarter({1, 0, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, 1);
    driver.forget();
    driver.conic_curve(quarter);
    ASSERT_EQ(driver.nurbs.size(), 1u);
    ASSERT_EQ(driver.nurbs[0].weights.size(), 3u);
    EXPECT_NEAR(driver.nurbs[0].weights[1], 2 / quarter.bulge_factor() - 1, 1e-12);
    // Here b = 2 / (1 + 0.7071) = 1.1716, so 2 / b - 1 is 0.7071, the cosine of half the quarter
    // turn.
    EXPECT_NEAR(driver.nurbs[0].weights[1], std::sqrt(0.5), 1e-9);

    // A semicircle and a conic of bulge 0 are polygonised instead, with finite points.
    driver.forget();
    const qvConicCurve semicircle({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    const qvConicCurve flat({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, -1);
    // These check the premises: bulge 2 gives a middle weight of 2 / 2 - 1 = 0, and bulge 0 would
    // divide by zero.
    ASSERT_NEAR(semicircle.bulge_factor(), 2, 1e-12);
    ASSERT_EQ(flat.bulge_factor(), 0);
    driver.conic_curve(semicircle);
    driver.conic_curve(flat);
    EXPECT_TRUE(driver.nurbs.empty());
    ASSERT_EQ(driver.polylines.size(), 2u);
    for (const giPoint3& p : driver.polylines[0])
        EXPECT_NEAR(p.distance(giPoint3(1, 0, 0)), 1, 1e-9);
    for (const auto& polyline : driver.polylines)
        for (const giPoint3& p : polyline)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p;
}

TEST_F(CurveDrawing, HandsLongArcsOnAsPiecesOfAQuarterTurnAtMost) {
    // A single rational quadratic of an arc longer than half a turn has a negative middle
    // weight; the pieces must each be an arc of their own, of positive weights, on the circle.
    hardware(true);
    // The angles lie just past one and two quarters, at three, and close to a full turn. 91
    // degrees needs at least 2 pieces and 359 at least 4.
    for (const double degrees : {91.0, 180.5, 270.0, 330.0, 350.0, 359.0}) {
        const double a = degrees * std::numbers::pi / 180;
        const qvConicCurve conic(on_circle(2, 0), on_circle(2, a / 2), on_circle(2, a), 1);
        driver.forget();
        driver.conic_curve(conic);
        ASSERT_EQ(driver.nurbs.size(), 1u) << degrees;
        const csNurbCurve3& nurbs = *driver.cached_conic_nurb_curve;
        // Neighbouring quadratics share an end point, so n pieces have 2n + 1 control points; 9
        // points mean 4 pieces.
        const int pieces = (nurbs.num_points() - 1) / 2;
        EXPECT_GE(pieces, int(std::ceil(degrees / 90))) << degrees;
        for (const double w : driver.nurbs[0].weights)
            EXPECT_GT(w, 0) << degrees;
        // Each piece turns a quarter at most: its ends' spokes are that far apart at most.
        for (int i = 0; i < pieces; ++i) {
            const giVector3 from = nurbs.point(2 * i) - giORIGIN,
                            to = nurbs.point(2 * i + 2) - giORIGIN;
            // A dot product that is not negative means at most 90 degrees between the spokes. The
            // small slack allows for rounding at exactly a quarter, where it is 0.
            EXPECT_GE(dot(from, to), -1e-9) << degrees << " piece " << i;
        }
        double off = 0;
        // Both ends are sampled, and 1000.0 keeps the division from being done in integers.
        for (int k = 0; k <= 1000; ++k) {
            const giPoint3 p = nurbs.point_at(std::lerp(nurbs.start(), nurbs.end(), k / 1000.0));
            off = std::max(off, std::abs((p - giORIGIN).length() - 2));
        }
        EXPECT_LT(off, 1e-9) << degrees;
        EXPECT_LT(nurbs.point_at(nurbs.end()).distance(on_circle(2, a)), 1e-12) << degrees;
    }
}

TEST_F(CurveDrawing, EndsTheHardRoutesInErrorsOnADriverWithoutNurbs) {
    // This driver claims the NURBS capabilities but does not draw NURBS, so each of the four calls
    // below ends in one error 170.
    ProbeDriver plain(window, {{qvHAS_HARDWARE_NURB_CURVE, 1}, {qvHAS_HARDWARE_NURB_SURF, 1}});
    plain.camera(&camera);
    gsDrawQuality& quality = plain.draw_quality();
    quality.hardware_bez_curve(qvUSE_HARDWARE_BEZ_CURVE);
    quality.hardware_conic_curve(qvUSE_HARDWARE_CONIC_CURVE);
    quality.hardware_bez_surf(qvUSE_HARDWARE_BEZ_SURF);
    plain.sort_out_function_ptrs();
    const giPoint3 control[] = {{0, 0, 0}, {1, 3, 0}, {3, -2, 1}, {4, 1, 0}};
    plain.bez_curve(qvBezCurve(4, control));
    plain.conic_curve(qvConicCurve({0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, 1));
    plain.bez_surf(qvBezSurf(2, 2, control));
    plain.nurb_curve(qvNurbCurve(new csNurbCurve3(4, 4, csKNOTS_BEZIER), 1));
    EXPECT_EQ(errors.take(), (std::vector<int>{170, 170, 170, 170}));
}

} // namespace
