/*
 * Checks how a conic arc becomes a polyline: how many spans it gets, how far the result strays
 * from a closed form of the same arc, and when the arc is drawn as two halves. One helper gives
 * the count for a conic taken as a single piece and another draws it, and the tests set the two
 * against each other. Whether a strongly bulging arc is halved depends on a static flag shared by
 * the drawers, which a scoped guard changes and puts back.
 */
#include <qvs/element/conic_curve.h>
#include <qvs/tblock/draw_conic_curve.h>

#include "support/geometry.h"
#include "support/open_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using DrawConicCurve = OpenLibrary;
using std::numbers::pi;

/// Sets the split flag for one test.
class SplitFlag {
public:
    // The guard must be a named object, since a temporary would restore the flag at the end of its
    // own statement. The destructor also runs when a failed ASSERT returns early from the test.
    explicit SplitFlag(int on)
        : the_old(std::exchange(qvDrawConicCurve::the_can_split_conic_flag, on)) {}
    ~SplitFlag() { qvDrawConicCurve::the_can_split_conic_flag = the_old; }

private:
    int the_old;
};

// The drawer hands over a raw pointer that the caller must delete, so it is wrapped at once. A
// null result passes through, and a maximum of -1 means no maximum.
std::unique_ptr<csPolyline3> polygonise(const qvConicCurve& conic, double tolerance,
                                        int max_spans = -1) {
    return std::unique_ptr<csPolyline3>(qvDrawConicCurve(conic, tolerance, max_spans).polyline());
}

// This count ignores splitting, whatever the flag says, so for an arc that is halved it differs
// from what polyline() uses.
int spans_of(const qvConicCurve& conic, double tolerance) {
    return qvDrawConicCurve(conic, tolerance).nspans_for_conic(conic, tolerance);
}

double distance_to_segment(const giPoint3& p, const giPoint3& a, const giPoint3& b) {
    const giVector3 along = b - a;
    const double length2 = along.length_squared();
    // Clamping keeps the nearest point on the segment. For p = (5, 4, 0), a at the origin and b =
    // (2, 0, 0), t = 10 / 4 is cut to 1 and the distance is 5. A segment of no length takes t = 0,
    // which avoids dividing by zero and measures to a.
    const double t = length2 > 0 ? std::clamp(dot(p - a, along) / length2, 0.0, 1.0) : 0.0;
    return p.distance(a + t * along);
}

/// A conic with its closed form: `at(s)` for s from -1 to 1 runs along the same arc.
struct Arc {
    const char* name;
    std::function<giPoint3(double)> at;
    // With the middle of the arc on the x axis, this is the squared ratio of the y half-axis to
    // the x half-axis: 1 for a circle, 1/9 for half-axes 3 and 1. It is 0 for a parabola and
    // negative for a hyperbola, where 1 and 2 give -4.
    double shape;

    qvConicCurve conic() const { return {at(-1), at(0), at(1), shape}; }

    /// How far the arc strays from the polyline, or a little more: each point of the arc is
    /// measured to the segments about the one nearest to the point before it.
    double deviation_from(const csPolyline3& polyline) const {
        const int segments = polyline.num_points() - 1;
        const int samples = 16 * segments;
        double worst = 0;
        // near is the number of a segment, counted from 1, whose ends are points near - 1 and
        // near. It carries over from one sample to the next, so the search follows the arc and
        // does not jump to a distant part that happens to pass close by, as on the circle of 359
        // degrees.
        for (int i = 0, near = 1; i <= samples; ++i) {
            const giPoint3 p = at(2.0 * i / samples - 1);
            double nearest = HUGE_VAL;
            // The window is fixed before the loop starts: one segment back and four ahead.
            // Changing near inside the loop therefore does not move it.
            for (int k = std::max(near - 1, 1), last = std::min(near + 4, segments); k <= last;
                 ++k) {
                const double distance =
                    distance_to_segment(p, polyline.point(k - 1), polyline.point(k));
                if (distance < nearest) {
                    nearest = distance;
                    near = k;
                }
            }
            worst = std::max(worst, nearest);
        }
        return worst;
    }
};

Arc circle(double radius, double degrees) {
    // Half the angle in radians, so that s from -1 to 1 covers the whole arc: 90 degrees gives pi
    // / 4 on each side of the x axis.
    const double half = degrees * pi / 360;
    return {"circle",
            [=](double s) {
                return giPoint3(radius * std::cos(s * half), radius * std::sin(s * half), 0);
            },
            1};
}

// The order matters, because the semicircle is taken as arcs[2] below. The circles run from slight
// to extreme bulges: 2 at 180 degrees, about 33 at 320 and about 132 at 340.
const Arc arcs[] = {
    circle(10, 30),
    circle(10, 90),
    circle(10, 180),
    circle(1, 270),
    circle(10, 320),
    circle(10, 340),
    circle(2, 359),
    {"ellipse", [](double s) { return giPoint3(3 * std::cos(s * 2), std::sin(s * 2), 0); },
     1.0 / 9},
    {"ellipse", [](double s) { return giPoint3(2 * std::cos(s * 2.6), 3 * std::sin(s * 2.6), 0); },
     9.0 / 4},
    {"parabola", [](double s) { return giPoint3(3 * s, 9 * s * s / 2, 0); }, 0},
    {"hyperbola", [](double s) { return giPoint3(std::cosh(2 * s), 2 * std::sinh(2 * s), 0); }, -4},
};

TEST_F(DrawConicCurve, StaysWithinToleranceOfTheTrueCurve) {
    for (const Arc& arc : arcs) {
        const qvConicCurve conic = arc.conic();
        for (const double tolerance : {0.5, 0.05, 0.001}) {
            SCOPED_TRACE(testing::Message() << arc.name << " bulge " << conic.bulge_factor()
                                            << " tolerance " << tolerance);
            const auto polyline = polygonise(conic, tolerance);
            ASSERT_NE(polyline, nullptr);
            EXPECT_THAT(polyline->point(0), IsNear(conic.start()));
            EXPECT_THAT(polyline->point(polyline->num_points() - 1), IsNear(conic.end()));
            EXPECT_LE(arc.deviation_from(*polyline), tolerance);
        }
    }
    // The measure sees a polyline that is too coarse.
    const Arc& semicircle = arcs[2];
    // With eight chords over 180 degrees, at least one covers 22.5 degrees or more and strays by
    // at least 10 * (1 - cos 11.25°), about 0.19.
    EXPECT_GT(semicircle.deviation_from(*polygonise(semicircle.conic(), 0.001, 8)), 0.001);
}

TEST_F(DrawConicCurve, CountsSpansFromTheSecondDifferenceAndTheBulge) {
    // P0 - 2 P1 + P2 has length 2 and the bulge is 1, so s = sqrt(1 / tolerance) + 1.
    const qvConicCurve parabola({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0);
    EXPECT_EQ(spans_of(parabola, 0.01), 11);
    EXPECT_EQ(spans_of(parabola, 0.0001), 101);
    // sqrt(10) + 1 is 4.16, and the fraction is dropped.
    EXPECT_EQ(spans_of(parabola, 0.1), 4);
    // Fewer than 4 are enough while the ends head along the chord.
    EXPECT_EQ(spans_of(parabola, 1), 2);
    // With a bulge of 2 there are sqrt(2) times as many, and the tangents turn back at the ends.
    const qvConicCurve semicircle({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    // sqrt(2 / 0.0002) + 1 = 101.
    EXPECT_EQ(spans_of(semicircle, 0.0002), 101);
    // The formula gives 2.41, cut to 2, which the turned end tangents raise to 4.
    EXPECT_EQ(spans_of(semicircle, 1), 4);

    EXPECT_EQ(spans_of(parabola, 1e-300), qvDrawConicCurve::max_span_count);
    // A tolerance of 0 still has a count, the maximum. It is drawing that refuses such a
    // tolerance, as the last test shows.
    EXPECT_EQ(spans_of(parabola, 0), qvDrawConicCurve::max_span_count);
}

TEST_F(DrawConicCurve, GivesFourSpansToFlatOrPointLikeConics) {
    // A bulge below 0.1 gets 4 without the tangent test.
    const qvConicCurve flat({0, 0, 0}, {1, 0.1, 0}, {2, 0, 0}, -100);
    ASSERT_LT(flat.bulge_factor(), 0.1);
    EXPECT_EQ(spans_of(flat, 100), 4);
    // Three coincident points: no second difference and no chord.
    for (const double shape : {1.0, -1.0}) {
        const qvConicCurve point({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, shape);
        EXPECT_EQ(spans_of(point, 0.1), 4) << shape;
        EXPECT_EQ(polygonise(point, 0.1)->num_points(), 5);
    }
    // A straight conic needs one span, even for a tolerance of 0.
    EXPECT_EQ(spans_of(qvConicCurve({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0), 0), 1);
}

TEST_F(DrawConicCurve, StepsEvenlyInTheParameterUpToTheMaximum) {
    const qvConicCurve semicircle({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    const int spans = spans_of(semicircle, 0.001);
    // Here spans is 45, from sqrt(2 / 0.001) + 1 = 45.7. So -1 and 0 set no maximum, 45 and 50
    // change nothing, and 7 gives 8 points.
    for (const int max_spans : {-1, 0, spans, spans + 5, 7}) {
        const auto polyline = polygonise(semicircle, 0.001, max_spans);
        const int expected = max_spans >= 1 && max_spans < spans ? max_spans : spans;
        ASSERT_EQ(polyline->num_points(), expected + 1) << max_spans;
        for (int i = 0; i <= expected; ++i)
            EXPECT_THAT(polyline->point(i),
                        IsNear(semicircle.evaluate(i / double(expected)), 1e-12));
    }
}

/// A circular arc of radius 1 about the origin whose bulge is 60.
qvConicCurve bulge_sixty() {
    // For a circular arc the bulge is 1 / cos²(half / 2), so this half angle gives 60. The arc
    // covers about 330 degrees.
    const double half = 2 * std::acos(1 / std::sqrt(60.0));
    return {
        {std::cos(half), -std::sin(half), 0}, {1, 0, 0}, {std::cos(half), std::sin(half), 0}, 1};
}

TEST_F(DrawConicCurve, DrawsAStronglyBulgingCircularArcAsTwoHalves) {
    const qvConicCurve arc = bulge_sixty();
    ASSERT_NEAR(arc.bulge_factor(), 60, 1e-9);
    qvConicCurve *first = nullptr, *second = nullptr;
    ASSERT_TRUE(arc.split(&first, &second));
    // split() makes two new conics that the caller owns. The raw pointers stay in use below, while
    // these two delete the halves.
    const std::unique_ptr<qvConicCurve> first_half(first), second_half(second);
    const int first_spans = spans_of(*first, 0.01), second_spans = spans_of(*second, 0.01);

    const auto polyline = polygonise(arc, 0.01);
    // The halves share the middle point, which is stored once. That is why the second loop starts
    // at 1.
    ASSERT_EQ(polyline->num_points(), first_spans + second_spans + 1);
    for (int i = 0; i <= first_spans; ++i)
        EXPECT_THAT(polyline->point(i), IsNear(first->evaluate(i / double(first_spans)), 1e-12));
    for (int i = 1; i <= second_spans; ++i) {
        EXPECT_THAT(polyline->point(first_spans + i),
                    IsNear(second->evaluate(i / double(second_spans)), 1e-12));
    }
    EXPECT_THAT(polyline->point(first_spans), IsNear(arc.middle()));
    for (const giPoint3& point : polyline->points())
        EXPECT_NEAR(point.vector().length(), 1, 1e-12);

    // Without splitting, the same arc takes one run of even steps.
    const SplitFlag no_split(0);
    const auto whole = polygonise(arc, 0.01);
    const int spans = spans_of(arc, 0.01);
    ASSERT_EQ(whole->num_points(), spans + 1);
    EXPECT_THAT(whole->point(1), IsNear(arc.evaluate(1.0 / spans), 1e-12));
}

TEST_F(DrawConicCurve, FollowsTheSplitFlagAsItIsWhenItDraws) {
    const qvConicCurve arc = bulge_sixty();
    const int whole = spans_of(arc, 0.01) + 1;
    // One drawer serves both calls, so the differing counts show that the flag is read in
    // polyline() and not kept from construction.
    qvDrawConicCurve drawer(arc, 0.01);
    {
        const SplitFlag no_split(0);
        EXPECT_EQ(std::unique_ptr<csPolyline3>(drawer.polyline())->num_points(), whole);
    }
    EXPECT_NE(std::unique_ptr<csPolyline3>(drawer.polyline())->num_points(), whole);
}

TEST_F(DrawConicCurve, SharesAMaximumBetweenTheHalvesInProportion) {
    // A conic that passes for circular only under a wide eps, with unequal halves.
    const auto at = [](double degrees) {
        return giPoint3(std::cos(degrees * pi / 180), std::sin(degrees * pi / 180), 0);
    };
    // The first half covers 164 degrees and the second 90, which is why their counts differ.
    const qvConicCurve conic(at(0), at(164), at(254), 16, 100);
    ASSERT_GT(conic.bulge_factor(), 50);
    qvConicCurve *first = nullptr, *second = nullptr;
    ASSERT_TRUE(conic.split(&first, &second));
    const std::unique_ptr<qvConicCurve> first_half(first), second_half(second);
    const double tolerance = 0.0128;
    ASSERT_EQ(spans_of(*first, tolerance), 30);
    ASSERT_EQ(spans_of(*second, tolerance), 10);

    // The first half gets 10 * 30 / 40 = 7.5, cut to 7, and the second gets the remaining 3. The
    // middle of the conic is therefore point 7.
    const auto polyline = polygonise(conic, tolerance, 10);
    ASSERT_EQ(polyline->num_points(), 11);
    EXPECT_THAT(polyline->point(7), IsNear(conic.middle()));
    EXPECT_THAT(polyline->point(1), IsNear(first->evaluate(1.0 / 7), 1e-12));
    EXPECT_THAT(polyline->point(8), IsNear(second->evaluate(1.0 / 3), 1e-12));
    EXPECT_THAT(polyline->point(10), IsNear(conic.end()));

    EXPECT_EQ(polygonise(conic, tolerance, 100)->num_points(), 41);
    // One span in all leaves the first half none.
    const auto one = polygonise(conic, tolerance, 1);
    ASSERT_EQ(one->num_points(), 2);
    EXPECT_THAT(one->point(1), IsNear(conic.end()));
}

TEST_F(DrawConicCurve, MakesNothingForAToleranceThatIsNotAboveZero) {
    const qvConicCurve semicircle({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    // NaN compares false with everything, so a check for tolerance <= 0 would let it through. The
    // condition has to be that the tolerance is not greater than 0.
    for (const double tolerance : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(polygonise(semicircle, tolerance), nullptr) << tolerance;
}

} // namespace
