// The polylines that software drawing keeps in Bezier and conic elements, against elements made
// afresh from the same data and drawn at the tolerance that the kept polyline says it was made for.
#include "driver/curve_driver.h"

#include <qvs/element/conic_curve.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/render/camera.h>

#include "support/open_library.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

class KeptBezier : public qvBezCurve {
public:
    using qvBezCurve::polyline;
    using qvBezCurve::qvBezCurve;
    using qvBezCurve::tolerance;
};

class KeptConic : public qvConicCurve {
public:
    using qvConicCurve::polyline;
    using qvConicCurve::qvConicCurve;
    using qvConicCurve::tolerance;
};

/// A software driver on a camera of 1000 pixels across a view window 10 wide.
class KeptPolylines : public OpenLibrary {
protected:
    KeptPolylines() {
        camera.window_size({0, 0, 1000, 500});
        camera.view_window({-5, -2.5, 5, 2.5});
        driver.camera(&camera);
        gsDrawQuality& quality = driver.draw_quality();
        quality.hardware_bez_curve(qvUSE_SOFTWARE_BEZ_CURVE);
        quality.hardware_conic_curve(qvUSE_SOFTWARE_CONIC_CURVE);
        driver.sort_out_function_ptrs();
        approximate(0.5, 0);
    }

    /// The curve approximation in pixels, with at most `max_lines` lines (0 for no limit).
    void approximate(double pixels, int max_lines) {
        driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, pixels, max_lines));
    }
    /// What the driver draws of the element, which is forgotten first.
    template <class Element>
    std::vector<giPoint3> drawn(const Element& element) {
        driver.forget();
        draw(element);
        return driver.polylines.empty() ? std::vector<giPoint3>{} : driver.polylines.back();
    }
    void draw(const qvBezCurve& curve) { driver.bez_curve(curve); }
    void draw(const qvConicCurve& curve) { driver.conic_curve(curve); }

    HeldWindow window;
    qvCamera camera{0, 0};
    CurveDriver driver{window};
};

TEST_F(KeptPolylines, FollowTheMaximumOfLinesAtTheSameTolerance) {
    const giPoint3 control[] = {{-4, 0, 0}, {-1, 3, 0}, {1, -3, 0}, {4, 0, 0}};
    KeptBezier bezier(4, control);
    KeptConic conic({-4, 0, 0}, {0, 2, 0}, {4, 0, 0}, 1);
    for (const int first : {3, 0}) {
        for (const int second : {0, 3, 5}) {
            if (first == second)
                continue;
            KeptBezier kept_bezier(4, control);
            KeptConic kept_conic({-4, 0, 0}, {0, 2, 0}, {4, 0, 0}, 1);
            approximate(0.5, first);
            drawn(kept_bezier);
            drawn(kept_conic);
            approximate(0.5, second);
            EXPECT_EQ(drawn(kept_bezier), drawn(KeptBezier(4, control))) << first << " " << second;
            EXPECT_EQ(drawn(kept_conic), drawn(KeptConic({-4, 0, 0}, {0, 2, 0}, {4, 0, 0}, 1)))
                << first << " " << second;
        }
    }
}

TEST_F(KeptPolylines, FollowPointsMovedThroughTheCurveKeptFromBefore) {
    csBezCurve3 curve{{-4, 0, 0}, {-1, 3, 0}, {1, -3, 0}, {4, 0, 0}};
    KeptBezier bezier(&curve, 0);
    drawn(bezier);
    curve.set_point(1, {-1, -3, 0});
    curve.set_point(2, {1, 3, 0});
    csBezCurve3 copy(utCOPY, curve);
    EXPECT_EQ(drawn(bezier), drawn(KeptBezier(&copy, 0)));
}

/// Random tolerances, maxima, regeneration settings and point moves through the kept curve: each
/// polyline drawn is the one that a new element on a copy of the curve gives at the tolerance
/// the kept polyline claims, and that tolerance lies in the window that the kept polyline serves.
TEST_F(KeptPolylines, MatchNewElementsUnderRandomEdits) {
    std::mt19937 random(31);
    std::uniform_real_distribution<double> unit(0, 1);
    csBezCurve3 curve{{-4, 0, 0}, {-1, 3, 0}, {1, -3, 0}, {4, 0, 0}};
    KeptBezier bezier(&curve, 0);
    KeptConic conic({-4, 0, 0}, {0, 2, 0}, {4, 0, 0}, 0.5);
    // The approximation that gave each tolerance, to draw the new element at it again.
    std::map<double, double> pixels_for;
    for (int step = 0; step < 300; ++step) {
        const int max_lines = std::array{0, 0, 2, 4, 9}[random() % 5];
        const double pixels = std::array{0.05, 0.1, 0.15, 0.3, 0.5, 2.0}[random() % 6];
        const bool regenerate = random() % 4 != 0;
        if (random() % 3 == 0)
            curve.set_point(int(random() % 4), {8 * unit(random) - 4, 8 * unit(random) - 4, 0});
        driver.draw_quality().regenerate_curve(regenerate ? qvDO_REGENERATE_CURVE
                                                          : qvDO_NOT_REGENERATE_CURVE);
        approximate(pixels, max_lines);
        const double asked = driver.get_curve_tolerance();
        pixels_for.emplace(asked, pixels);
        const std::vector<giPoint3> kept = drawn(bezier), kept_conic = drawn(conic);
        if (regenerate) {
            for (const double made : {bezier.tolerance(), conic.tolerance()})
                EXPECT_TRUE(0.99 * made <= asked && asked <= 2 * made) << step;
        }
        driver.draw_quality().regenerate_curve(qvDO_REGENERATE_CURVE);
        csBezCurve3 copy(utCOPY, curve);
        approximate(pixels_for.at(bezier.tolerance()), max_lines);
        EXPECT_EQ(kept, drawn(KeptBezier(&copy, 0))) << step;
        approximate(pixels_for.at(conic.tolerance()), max_lines);
        EXPECT_EQ(kept_conic, drawn(KeptConic({-4, 0, 0}, {0, 2, 0}, {4, 0, 0}, 0.5))) << step;
    }
}

} // namespace
