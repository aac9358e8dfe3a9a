/*
 * Checks how a Bezier curve is cut into spans: the count that a tolerance or a caller gives, the
 * distance of the polyline from the curve, and the limits on the count. A drawer gives its points
 * either all at once through polyline() or one by one through ++ and (), and the two ways must
 * agree.
 */
#include <qvs/tblock/draw_bez_curve.h>

#include "support/bezier.h"
#include "support/geometry.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

// The span does not own the points, so the curve must outlive it.
std::span<const giPoint3> control_of(const csBezCurve3& curve) {
    return curve.points();
}

TEST(DrawBezCurveFD, StaysWithinToleranceOfTheCurve) {
    const csBezCurve3 curves[] = {
        {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 1, 0}},
        {{0, 0, 0}, {10, 10, 0}, {-10, 10, 0}, {0, 0, 0}}, // a loop
        {{0, 0, 0}, {0, 0, 0}, {5, 5, 5}, {5, 0, 0}},
    };
    for (const csBezCurve3& curve : curves) {
        for (const double tolerance : {0.5, 0.05, 0.001}) {
            csDrawBezCurve3FD drawer(curve, tolerance);
            const auto polyline = drawer.polyline();
            ASSERT_TRUE(polyline);
            EXPECT_EQ(polyline->num_points(), drawer.nspans() + 1);
            EXPECT_LE(greatest_distance_from_polyline(control_of(curve), *polyline), tolerance)
                << tolerance;
            // Every point lies on the curve, at equal parameter steps.
            for (int i = 0; i < polyline->num_points(); i += 7)
                EXPECT_THAT(
                    polyline->point(i),
                    IsNear(bernstein_point(control_of(curve), double(i) / drawer.nspans()), 1e-9));
        }
    }
}

TEST(DrawBezCurveFD, RaisesShortCountsWhereAnEndTangentTurnsBack) {
    const struct {
        csBezCurve3 curve;
        int nspans;
    } cases[] = {
        // Evenly spaced on a line: D1 = D2 = 0, so one span suffices.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1},
        // A flat S whose first tangent points away from the general direction.
        {{{0, 0, 0}, {-1, 0.01, 0}, {4, -0.01, 0}, {3, 0, 0}}, 4},
        // P1 = P0: a degenerate first tangent.
        {{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 4},
    };
    // A tolerance this wide asks for very few spans, so the 4 comes from the end tangents. In the
    // second case the first tangent (-1, 0.01, 0) has a dot product of -3 with the chord (3, 0,
    // 0).
    for (const auto& [curve, nspans] : cases)
        EXPECT_EQ(csDrawBezCurve3FD(curve, 100.0).nspans(), nspans);
    const csBezCurve3 line = cases[0].curve;
    EXPECT_EQ(csDrawBezCurve3FD(line, 0.01).nspans(), 1);
    const auto two_points = csDrawBezCurve3FD(line, 0.01).polyline();
    EXPECT_THAT(std::vector(two_points->points().begin(), two_points->points().end()),
                testing::ElementsAre(line.point(0), line.point(3)));
}

TEST(DrawBezCurveFD, KeepsToTheGreatestCount) {
    const csBezCurve3 curve{{0, 0, 0}, {1, 5, 0}, {2, -5, 0}, {3, 0, 0}};
    EXPECT_GT(csDrawBezCurve3FD(curve, 1e-6).nspans(), 10);
    EXPECT_EQ(csDrawBezCurve3FD(curve, 1e-6, 10).nspans(), 10);
    // The count asked for here is far beyond an int, so it must be held at INT_MAX before it is
    // converted.
    EXPECT_EQ(csDrawBezCurve3FD(curve, 1e-300).nspans(), INT_MAX);
}

TEST(DrawBezCurveFD, StepsThroughThePointsAgainAfterEachPass) {
    const csBezCurve3 curve{{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}};
    // An int as second argument is a span count, a double is a tolerance: 5 gives five spans and
    // six points, where 5.0 would choose the other constructor.
    csDrawBezCurve3FD drawer(curve, 5);
    const auto polyline = drawer.polyline();
    for (int pass = 0; pass < 2; ++pass) {
        int count = 0;
        // The first ++ moves onto point 0, so it must come before the first read. The ++ that
        // returns false also rewinds the drawer, which lets the second pass start without reset().
        while (++drawer) {
            ASSERT_LT(count, polyline->num_points());
            EXPECT_THAT(drawer(), IsNear(polyline->point(count), 1e-12));
            ++count;
        }
        EXPECT_EQ(count, 6);
    }
    drawer.reset();
    ASSERT_TRUE(++drawer);
    EXPECT_EQ(drawer(), curve.point(0));
}

// Negative counts once made a polyline of negative size and a walk without end, and the largest
// count overflowed the point count.
TEST(DrawBezCurveFD, TakesANegativeCountAsNoneAndGivesNoPolylineItCannotHold) {
    const csBezCurve3 curve{{1, 1, 1}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}};
    csDrawBezCurve3FD none(curve, -5);
    EXPECT_EQ(none.nspans(), 0);
    const auto start = none.polyline();
    ASSERT_TRUE(start);
    EXPECT_THAT(std::vector(start->points().begin(), start->points().end()),
                testing::ElementsAre(curve.point(0)));
    int count = 0;
    // The limit of 10 ends the loop even if the drawer never does.
    while (++none && count < 10)
        ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(csDrawBezCurve3FD(curve, 0.1, -3).nspans(), 0);
    // INT_MAX spans need one point more than an int can count, so the result is null.
    EXPECT_EQ(csDrawBezCurve3FD(curve, INT_MAX).polyline(), nullptr);
}

TEST(DrawBezCurveRec, KeepsATolerableToleranceAndMakesNoPolyline) {
    const csBezCurve3 quadratic{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // A tolerance of 0 is replaced by 1e-5, while 0.5 is kept as given.
    csDrawBezCurve3Rec drawer(quadratic, 0.0);
    EXPECT_EQ(drawer.tolerance(), 1e-5);
    EXPECT_EQ(drawer.polyline(), nullptr);
    EXPECT_EQ(csDrawBezCurve3Rec(quadratic, 0.5).tolerance(), 0.5);
}

} // namespace
