/*
 * Checks a conic arc given by a start, a middle and an end point and a shape factor, from which a
 * bulge factor is derived: shape 0 makes a parabola, a positive shape an ellipse and a negative
 * one a hyperbola. Reference curves are set up in a plane's own coordinates, moved into space,
 * evaluated there and brought back to be held against their equation. Evaluation and drawing leave
 * caches in the conic; the later tests see to it that bounding stores no polyline and that copies
 * start without caches.
 */
#include <qvs/element/conic_curve.h>
#include <qvs/platform/geometry/xform.h>

#include "support/geometry.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

using ConicCurve = OpenLibrary;
using std::numbers::pi;

/// A conic that shows what software drawing keeps in it.
class CachingConic : public qvConicCurve {
public:
    using qvConicCurve::lowest_tolerance;
    using qvConicCurve::polyline;
    using qvConicCurve::qvConicCurve;
    using qvConicCurve::tolerance;
};

/// A plane in space, so that the conics are tested off the axes too.
struct Frame {
    giPoint3 origin;
    // u and v must be perpendicular and of length 1, or local() would not undo at().
    giVector3 u, v;

    giPoint3 at(double x, double y) const { return origin + x * u + y * v; }
    /// The point in the frame's own coordinates: x, y in the plane and z off it.
    giVector3 local(const giPoint3& p) const {
        return {dot(p - origin, u), dot(p - origin, v), dot(p - origin, cross(u, v))};
    }
};

const Frame flat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// (1, 2, 2) and (2, 1, -2) both have length 3, hence the division, and their dot product is 2 + 2
// - 4 = 0, so the axes are perpendicular.
const Frame tilted{{3, -2, 7}, giVector3(1, 2, 2) / 3, giVector3(2, 1, -2) / 3};

/// The conics x^2/a^2 + kind y^2/b^2 = 1 (kind 1 an ellipse, -1 a hyperbola) over a symmetric arc
/// through (a, 0), which takes the shape factor kind b^2 / a^2; and, for kind 0, y = x^2 / (4 a)
/// from x = -b to b.
struct Closed {
    int kind;
    // For an ellipse or hyperbola these are the semi-axes; for a parabola a is the focal length
    // and b half the width of the arc.
    double a, b;
    /// Half the arc's angle for an ellipse, the hyperbolic parameter of its end for a hyperbola.
    double half_arc;

    // Parameter 0 gives the middle of the arc, which is (a, 0), or the origin for a parabola. s
    // and -s give mirrored points, so the three points of the conic lie symmetrically.
    giVector3 local(double s) const {
        if (kind == 1)
            return {a * std::cos(s), b * std::sin(s), 0};
        if (kind == -1)
            return {a * std::cosh(s), b * std::sinh(s), 0};
        return {s, s * s / (4 * a), 0};
    }
    double end_parameter() const { return kind == 0 ? b : half_arc; }
    double shape() const { return kind * b * b / (a * a); }
    /// How far a point in the plane is from satisfying the equation.
    double residual(const giVector3& p) const {
        if (kind == 0)
            return p.y - p.x * p.x / (4 * a);
        return p.x * p.x / (a * a) + kind * p.y * p.y / (b * b) - 1;
    }
    qvConicCurve conic(const Frame& frame) const {
        const auto point = [&](double s) {
            const giVector3 p = local(s);
            return frame.at(p.x, p.y);
        };
        return {point(-end_parameter()), point(0), point(end_parameter()), shape()};
    }
};

TEST_F(ConicCurve, FollowsTheEllipseParabolaOrHyperbolaThroughItsPoints) {
    // The half arcs of the ellipses run from nearly nothing, 0.01, to nearly the full turn, 0.999
    // pi, with pi / 2 for exactly half of the ellipse.
    const Closed cases[] = {
        {1, 3, 2, pi / 3}, {1, 3, 2, pi / 2}, {1, 1, 4, 5 * pi / 6},
        {1, 2, 2, 0.01},   {0, 0.5, 3, 0},    {0, 10, 1, 0},
        {-1, 2, 1, 1.5},   {-1, 1, 3, 0.2},   {1, 5, 5, 0.999 * pi},
    };
    for (const Closed& shape : cases) {
        for (const Frame& frame : {flat, tilted}) {
            const qvConicCurve conic = shape.conic(frame);
            SCOPED_TRACE(printed(conic));
            EXPECT_EQ(conic.circular(), shape.kind == 1 && shape.a == shape.b);
            EXPECT_THAT(conic.evaluate(0), IsNear(conic.start()));
            EXPECT_THAT(conic.evaluate(0.5), IsNear(conic.middle()));
            EXPECT_THAT(conic.evaluate(1), IsNear(conic.end()));
            for (int i = 0; i <= 64; ++i) {
                const giVector3 p = frame.local(conic.evaluate(i / 64.0));
                EXPECT_NEAR(p.z, 0, 1e-9);
                EXPECT_NEAR(shape.residual(p), 0, 1e-9) << i;
                // The arc runs from the start to the end without leaving the branch.
                if (shape.kind == -1) {
                    // The equation holds on both branches of a hyperbola; the branch through the
                    // middle point is the one with positive x.
                    EXPECT_GT(p.x, 0);
                }
            }
        }
    }
}

TEST_F(ConicCurve, IsTheQuadraticThroughItsPointsWhenShapeIsZero) {
    const giPoint3 start(0, 0, 1), middle(4, 3, -2), end(5, -1, 0);
    const qvConicCurve conic(start, middle, end, 0);
    EXPECT_EQ(conic.bulge_factor(), 1);
    EXPECT_FALSE(conic.circular());
    // At t = 0.5 a quadratic Bezier curve is S/4 + C/2 + E/4; solved for C, this makes it pass
    // through the middle point. In x: 2 * 4 - 5 / 2 = 5.5, and 5.5 / 2 + 5 / 4 = 4.
    const giVector3 control = 2 * middle.vector() - (start.vector() + end.vector()) / 2;
    for (const double t : {0.1, 0.25, 0.7, 0.95}) {
        const giVector3 bezier =
            (1 - t) * (1 - t) * start.vector() + 2 * t * (1 - t) * control + t * t * end.vector();
        EXPECT_THAT(conic.evaluate(t), IsNear(giPoint3(bezier)));
    }
}

TEST_F(ConicCurve, DerivesItsBulgeFromPointsAndShape) {
    const giPoint3 o(0, 0, 0), tiny_end(1e-4, 0, 0);
    // h is the distance of the middle point from the middle of the chord and L the chord's length:
    // h = 2 and L = 2 with shape 0.5 give 1 + 4 * 0.5 * 4 / 4 = 3, and shape -10 with h = 1 gives
    // -9, which is raised to 0. Where the chord is tiny and the ratio extreme, or the chord is
    // zero, the expected value is 1 + shape, as if the ratio were 1.
    const struct {
        giPoint3 start, middle, end;
        double shape, bulge;
    } cases[] = {
        {o, {1, 1, 0}, {2, 0, 0}, 1, 2},   // a semicircle
        {o, {1, 1, 0}, {2, 0, 0}, 0, 1},   // a parabola
        {o, {1, 2, 0}, {2, 0, 0}, 0.5, 3}, // 1 + 4 shape h^2 / L^2
        {o, {1, 1, 0}, {2, 0, 0}, -10, 0}, // never below 0
        {o, {1, 0, 0}, {2, 0, 0}, 1, 1},   // straight
        // With a tiny chord the formula holds only while 4 h^2 / L^2 is moderate.
        {o, {5e-5, 5e-5, 0}, tiny_end, 3, 4},
        {o, {5e-5, 1, 0}, tiny_end, 2, 3},
        {o, {5e-5, 1e-8, 0}, tiny_end, 3, 4},
        {o, {1, 1, 1}, o, 3, 4},
    };
    for (const auto& [start, middle, end, shape, bulge] : cases) {
        EXPECT_NEAR(qvConicCurve(start, middle, end, shape).bulge_factor(), bulge, 1e-9)
            << middle << ' ' << shape;
        EXPECT_EQ(qvconic_bulge_factor(start, middle, end, shape, 1e-15),
                  qvConicCurve(start, middle, end, shape).bulge_factor());
    }
    // On a circular arc the bulge is 1 / cos^2 of a quarter of its angle.
    for (const double angle : {0.1, pi / 2, pi, 1.5 * pi, 1.9 * pi}) {
        // With q for a quarter of the angle, the chord is 4 sin q cos q and the height 2 sin^2 q,
        // so 4 h^2 / L^2 is tan^2 q and the bulge 1 + tan^2 q = 1 / cos^2 q. A semicircle gives 2.
        const qvConicCurve arc({std::cos(angle / 2), -std::sin(angle / 2), 0}, {1, 0, 0},
                               {std::cos(angle / 2), std::sin(angle / 2), 0}, 1);
        EXPECT_NEAR(arc.bulge_factor(), 1 / std::pow(std::cos(angle / 4), 2), 1e-9) << angle;
        EXPECT_TRUE(arc.circular());
    }
}

TEST_F(ConicCurve, FindsTheCircleOfACircularArcAndSplitsItThere) {
    const qvConicCurve semicircle({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    EXPECT_EQ(semicircle.bulge_factor(), 2);
    ASSERT_TRUE(semicircle.circular());
    giPoint3 centre;
    double radius = 0;
    ASSERT_TRUE(semicircle.centre_and_radius(centre, radius));
    EXPECT_THAT(centre, IsNear(giPoint3(1, 0, 0)));
    EXPECT_NEAR(radius, 1, 1e-12);
    EXPECT_THAT(semicircle.evaluate(0.5), IsNear(giPoint3(1, 1, 0)));

    qvConicCurve *first = nullptr, *second = nullptr;
    ASSERT_TRUE(semicircle.split(&first, &second));
    const std::unique_ptr<qvConicCurve> first_half(first), second_half(second);
    // Seen from the centre (1, 0) the halves have their middles at 135 and 45 degrees, that is at
    // 1 - r and 1 + r in x and at r in y.
    const double r = 1 / std::sqrt(2.0);
    EXPECT_THAT(first->middle(), IsNear(giPoint3(1 - r, r, 0)));
    EXPECT_THAT(second->middle(), IsNear(giPoint3(1 + r, r, 0)));
    EXPECT_EQ(first->start(), semicircle.start());
    EXPECT_EQ(first->end(), semicircle.middle());
    EXPECT_EQ(second->start(), semicircle.middle());
    EXPECT_EQ(second->end(), semicircle.end());
    EXPECT_TRUE(first->circular() && second->circular());
    EXPECT_EQ(first->eps(), 1e-5);
}

TEST_F(ConicCurve, SplitsIntoHalvesThatLieOnTheArc) {
    // Arcs of a circle of radius 2 about (1, 1) in the tilted plane, symmetric about the x axis.
    for (const double angle : {0.3, pi / 2, pi, 1.8 * pi}) {
        const auto on_arc = [&](double a) {
            const giPoint3 p = on_circle(2, a, {1, 1, 0});
            return tilted.at(p.x, p.y);
        };
        const qvConicCurve arc(on_arc(-angle / 2), on_arc(0), on_arc(angle / 2), 1);
        qvConicCurve *first = nullptr, *second = nullptr;
        ASSERT_TRUE(arc.split(&first, &second)) << angle;
        const std::unique_ptr<qvConicCurve> first_half(first), second_half(second);
        for (const qvConicCurve* half : {first, second}) {
            // Each half spans half the angle, so the quarter angle of the rule above becomes an
            // eighth: for pi the bulge falls from 2 to about 1.17.
            EXPECT_NEAR(half->bulge_factor(), 1 / std::pow(std::cos(angle / 8), 2), 1e-9);
            for (int i = 0; i <= 32; ++i) {
                const giVector3 p = tilted.local(half->evaluate(i / 32.0));
                const double a = std::atan2(p.y - 1, p.x - 1);
                EXPECT_NEAR(p.z, 0, 1e-12);
                EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 2, 1e-9);
                EXPECT_LE(std::abs(a), angle / 2 + 1e-9);
                EXPECT_GE(half == first ? -a : a, -1e-9);
            }
        }
    }
}

TEST_F(ConicCurve, TellsWhenItIsCircular) {
    const giPoint3 start(0, 0, 0), end(2, 0, 0);
    // The refusals in turn: the shape is not 1, the middle point is not equally far from both
    // ends, the ends coincide. The last three rows test the shape against eps: 1e-6 is within the
    // default of 1e-5, while 1e-3 is not, but passes with 0.01.
    EXPECT_FALSE(qvConicCurve(start, {1, 1, 0}, end, 1.5).circular());
    EXPECT_FALSE(qvConicCurve(start, {1.1, 1, 0}, end, 1).circular());
    EXPECT_FALSE(qvConicCurve(start, {1, 1, 0}, start, 1).circular());
    EXPECT_TRUE(qvConicCurve(start, {1, 1, 0}, end, 1 + 1e-6).circular());
    EXPECT_FALSE(qvConicCurve(start, {1, 1, 0}, end, 1.001).circular());
    EXPECT_TRUE(qvConicCurve(start, {1, 1, 0}, end, 1.001, 0.01).circular());
}

TEST_F(ConicCurve, HasNoCircleWhenNotCircularOrStraight) {
    // Straight, yet circular by its test: the circle through the points cannot be found.
    const qvConicCurve straight({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1);
    const qvConicCurve parabola({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0);
    EXPECT_TRUE(straight.circular());
    for (const qvConicCurve* conic : {&straight, &parabola}) {
        // Odd starting values show what a failure writes: the lowest double in x and -1 as the
        // radius, while y and z stay as they were.
        giPoint3 centre(7, 8, 9);
        double radius = 5;
        EXPECT_FALSE(conic->centre_and_radius(centre, radius));
        EXPECT_EQ(centre, giPoint3(std::numeric_limits<double>::lowest(), 8, 9));
        EXPECT_EQ(radius, -1.0);

        // Both pointers start out non-null, so that the nulls after a failed split are known to
        // come from split().
        qvConicCurve marker = *conic;
        qvConicCurve *first = &marker, *second = &marker;
        EXPECT_FALSE(conic->split(&first, &second));
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
    }
}

TEST_F(ConicCurve, ComparesShapeAndPointsWithinATolerance) {
    const qvConicCurve conic({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    // Tolerance 0 rejects even an equal conic, so a difference has to be strictly below the
    // tolerance. A shape of 1.01 against 1 differs by 0.01, which passes at 0.1 and fails at
    // 0.001.
    const struct {
        qvConicCurve other;
        double tolerance;
        int equal;
    } cases[] = {
        {conic, 1e-9, 1},
        {conic, 0, 0},
        {qvConicCurve({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1, 0.5), 1e-9, 1}, // eps is not compared
        {qvConicCurve({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1.01), 0.1, 1},
        {qvConicCurve({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1.01), 0.001, 0},
        {qvConicCurve({0, 0, 0.01}, {1, 1, 0}, {2, 0, 0}, 1), 0.001, 0},
        {qvConicCurve({0, 0, 0}, {1, 1.01, 0}, {2, 0, 0}, 1), 0.001, 0},
        {qvConicCurve({0, 0, 0}, {1, 1, 0}, {2.01, 0, 0}, 1), 0.001, 0},
    };
    for (const auto& [other, tolerance, equal] : cases)
        EXPECT_EQ(conic.equal(other, tolerance), equal) << other << tolerance;
}

TEST_F(ConicCurve, EvaluatesTheEndsOfAConicOfBulgeZero) {
    // The ends have weight 0, so the formula divides 0 by 0 there.
    const qvConicCurve flat_out({5, 5, 5}, {6, 7, 5}, {7, 5, 5}, -10);
    // h = 2 and L = 2 give 1 - 40 = -39, which is raised to 0.
    ASSERT_EQ(flat_out.bulge_factor(), 0);
    EXPECT_EQ(flat_out.evaluate(0), flat_out.start());
    EXPECT_EQ(flat_out.evaluate(1), flat_out.end());
    // With no weight on the ends, the points between them fall on the middle point.
    EXPECT_THAT(flat_out.evaluate(0.3), IsNear(flat_out.middle()));
}

TEST_F(ConicCurve, BoundsItsPointsAndTheCurveBetweenThem) {
    const qvConicCurve semicircle({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    const giBox3 box = semicircle.bounding_box();
    EXPECT_THAT(box.min, IsNear(giPoint3(0, 0, 0), 1e-12));
    EXPECT_THAT(box.max, IsNear(giPoint3(2, 1, 0), 1e-12));
    // The negative factor turns y = 1 into -1, the new minimum, so min and max must be taken anew
    // after the transform.
    const giXform3 scale(giXformScale, 2, -1, 1);
    const giBox3 scaled = semicircle.bounding_box_with_xform(scale);
    EXPECT_THAT(scaled.min, IsNear(giPoint3(0, -1, 0), 1e-12));
    EXPECT_THAT(scaled.max, IsNear(giPoint3(4, 0, 0), 1e-12));

    // Three quarters of the unit circle, round by (-1, 0): its box is within a hundredth of the
    // size of its points' box of the true one, and no larger.
    const double c = std::cos(pi / 4);
    // The arc reaches y = 1 and y = -1 between its given points, which lie at y = c, 0 and -c with
    // c about 0.71, so their box alone would be too small.
    const qvConicCurve arc({c, c, 0}, {-1, 0, 0}, {c, -c, 0}, 1);
    const giBox3 arc_box = arc.bounding_box();
    const double tolerance = std::hypot(1 + c, 2 * c) / 100;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = axis == 0 ? -1 : axis == 1 ? -1 : 0;
        const double high = axis == 0 ? c : axis == 1 ? 1 : 0;
        EXPECT_GE(arc_box.min[axis], low - 1e-12);
        // The box may fall short of the true one by the tolerance, about 0.022, but may pass it
        // only by rounding.
        EXPECT_LE(arc_box.min[axis], low + tolerance);
        EXPECT_LE(arc_box.max[axis], high + 1e-12);
        EXPECT_GE(arc_box.max[axis], high - tolerance);
    }
}

TEST_F(ConicCurve, BoundsItsCachedPolylineWithoutFillingTheCache) {
    CachingConic conic({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    conic.bounding_box();
    EXPECT_EQ(conic.polyline(), nullptr);
    conic.polyline(new csPolyline3{{0, 0, 0}, {5, 5, 5}});
    // (5, 5, 5) is not on the arc, so this box can only come from the stored polyline. The next
    // one also shows the conic's own points being included: the polyline ends at x = 0, yet the
    // box reaches 2.
    EXPECT_EQ(conic.bounding_box(), giBox3(0, 0, 0, 5, 5, 5));
    conic.polyline(new csPolyline3{{0, 0, 0}, {-1, 0, 0}});
    EXPECT_EQ(conic.bounding_box(), giBox3(-1, 0, 0, 2, 1, 0));
}

TEST_F(ConicCurve, CopiesItsGeometryAndNothingThatIsCached) {
    CachingConic original({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1, 1e-3);
    // The caches are filled here, the evaluation's work included, so that a copy which took one of
    // them along would show it.
    original.evaluate(0.25);
    original.polyline(new csPolyline3{{0, 0, 0}, {2, 0, 0}});
    original.tolerance(0.5);
    original.lowest_tolerance(0.25);

    const std::unique_ptr<qvGraphicalElement> element(original.copy());
    const auto& copy = dynamic_cast<const qvConicCurve&>(*element);
    EXPECT_TRUE(copy.equal(original, 1e-12));
    EXPECT_EQ(copy.bulge_factor(), original.bulge_factor());
    EXPECT_EQ(copy.circular(), 1);
    EXPECT_EQ(copy.eps(), 1e-3);
    const std::string copied = printed(copy);
    EXPECT_THAT(copied, testing::HasSubstr("the_polyline 0\nthe_tolerance 0\n"
                                           "the_lowest_tolerance 0\nwork_valid 0\n"));
    copy.evaluate(0.5);
    EXPECT_THAT(printed(copy), testing::HasSubstr("work_valid 1\n"));
}

TEST_F(ConicCurve, PrintsItsGeometryAndItsCaches) {
    CachingConic conic({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
    EXPECT_EQ(printed(conic), "qvConicCurve {\nqvBase {\n  reference count is 0\n}\n"
                              "  start (0, 0, 0)\n  middle (1, 1, 0)\n  end (2, 0, 0)\n"
                              "  shape factor 1\n  bulge factor 2\n"
                              "circular conic is 1\nthe_eps is 1e-05\n"
                              "the_polyline 0\nthe_tolerance 0\nthe_lowest_tolerance 0\n"
                              "work_valid 0\n}\n");
    EXPECT_EQ(printed_tersely(conic), "qvConicCurve {\nqvBase {\n0\n}\n"
                                      "(0, 0, 0)\n(1, 1, 0)\n(2, 0, 0)\n1\n2\n"
                                      "circular conic is 1\nthe_eps is 1e-05\n"
                                      "0\n0\n0\n0\n}\n");

    // With a polyline stored, the verbose dump gives its address and then its own dump.
    conic.polyline(new csPolyline3{{0, 0, 0}, {2, 0, 0}});
    conic.tolerance(0.5);
    conic.lowest_tolerance(0.25);
    conic.evaluate(0.5);
    const std::string text = printed(conic);
    EXPECT_THAT(text, testing::HasSubstr("\n" + printed(*conic.polyline()) +
                                         "the_tolerance 0.5\nthe_lowest_tolerance 0.25\n"
                                         "work_valid 1\n}\n"));
    EXPECT_THAT(text, testing::HasSubstr("the_polyline " +
                                         printed(static_cast<const void*>(conic.polyline()))));
}

} // namespace
