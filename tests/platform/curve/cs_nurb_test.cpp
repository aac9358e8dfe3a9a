/*
 * Checks curve and surface evaluators against answers known on other grounds: a circle's radius,
 * the Bernstein sum, a bilinear blend, a cylinder's curvatures. Where no formula is at hand, one
 * route through the code is checked against another, such as a curve against its Bezier pieces or
 * a surface against its iso-parameter curves. The helpers at the top build the shared curves and
 * compare points by distance, with tolerances that leave room for rounding only. The last test
 * compares addresses instead, to tell copied parts of a trimmed surface from shared ones.
 */
#include <qvs/platform/curve/cs_bez_surf.h>
#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/cs_trimmed_surf.h>

#include <qvs/platform/geometry/xform.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double root_half = std::sqrt(0.5);

/// The quarter of the unit circle from (1, 0) to (0, 1) as a rational quadratic.
csNurbCurve3 quarter_circle() {
    // The middle weight is the cosine of half the quarter turn; with weight 1 these points would
    // give a parabola. At t = 0.5 the weighted sum is (0.6036, 0.6036) and the weights sum to
    // 0.8536, which gives (0.7071, 0.7071), on the circle.
    const giPoint3 points[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const double weights[] = {1, root_half, 1};
    return {3, 3, points, knots, weights};
}

/// A cubic spline of five spans whose weights differ.
csNurbCurve3 wiggly() {
    const giPoint3 points[] = {{0, 0, 0},   {1, 2, 0}, {2, -1, 1}, {3, 2, 0},
                               {4, -2, -1}, {5, 1, 0}, {6, 0, 2},  {7, 1, 1}};
    // Eight points of order 4 take 12 knots. The spans are 0.2, 0.1, 0.2, 0.3 and 0.2 long, so a
    // mistake that equal spans would hide shows up here.
    const double knots[] = {0, 0, 0, 0, 0.2, 0.3, 0.5, 0.8, 1, 1, 1, 1};
    const double weights[] = {1, 2, 0.5, 1, 3, 1, 0.7, 1};
    return {8, 4, points, knots, weights};
}

// Since tgamma(k + 1) is k factorial, the quotient is the binomial coefficient: n = 4, i = 2 gives
// 24 / (2 * 2) = 6. At the ends pow(0, 0) is 1, so the first and last terms come out whole.
double bernstein(int n, int i, double t) {
    return std::tgamma(n + 1) / (std::tgamma(i + 1) * std::tgamma(n - i + 1)) * std::pow(t, i) *
           std::pow(1 - t, n - i);
}

void expect_near(const giPoint3& a, const giPoint3& b, double tolerance) {
    EXPECT_LE(a.distance(b), tolerance) << a << " and " << b;
}

} // namespace

TEST(NurbCurve, QuarterCircleLiesOnTheCircleWithTheTangentOfOne) {
    const csNurbCurve3 arc = quarter_circle();
    EXPECT_TRUE(arc.valid());
    EXPECT_FALSE(arc.is_polynomial());
    for (double t = 0; t <= 1; t += 0.05) {
        const csCurveDerivativesOf<giPoint3> d = arc.derivatives(t);
        // Differentiating p . p = 1 once gives p . p' = 0, and twice gives p . p'' = -p' . p'. All
        // three checks hold at whatever speed the parameter runs along the arc.
        EXPECT_NEAR(d.point.vector().length(), 1.0, 1e-14) << t;
        EXPECT_NEAR(dot(d.first, d.point.vector()), 0.0, 1e-13) << t;
        // On a circle the acceleration's part along the radius is minus the speed squared.
        EXPECT_NEAR(dot(d.second, d.point.vector()), -d.first.length_squared(), 1e-12) << t;
    }
    // A rational Bezier leaves its start at n w1 / w0 times its first leg.
    EXPECT_NEAR(arc.derivatives(0).first.length(), 2 * root_half, 1e-14);
}

TEST(NurbCurve, OfDegreeOneIsItsControlPolygon) {
    const giPoint3 points[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {-1, 3, 4}};
    // The knot pointer comes from a temporary that dies at the end of this statement, so it can be
    // read only while the constructor runs.
    const csNurbCurve3 polygon(4, 2, points, csKnots(4, 2, csKNOTS_CLAMPED).values().data());
    // Each leg takes a third of the range: leg 1 at s = 0.5 is t = 0.5, which must be (2, 1.5, 0),
    // halfway along the second leg.
    for (int leg = 0; leg < 3; ++leg) {
        for (const double s : {0.0, 0.25, 0.5, 1.0})
            expect_near(polygon.point_at((leg + s) / 3),
                        points[leg].interpolate(points[leg + 1], s), 1e-14);
    }
}

TEST(NurbCurve, WithBezierKnotsIsTheBernsteinSum) {
    const giPoint3 points[] = {{0, 0, 0}, {1, 3, 1}, {3, 3, -2}, {4, 0, 0}, {6, 1, 1}};
    csNurbCurve3 curve(5, 5, csKNOTS_BEZIER);
    for (int i = 0; i < 5; ++i)
        curve.set_point(i, points[i]);
    // Eighths are exact in binary, so the loop does reach t = 1.
    for (double t = 0; t <= 1; t += 0.125) {
        giVector3 sum(0, 0, 0);
        for (int i = 0; i < 5; ++i)
            sum += points[i].vector() * bernstein(4, i, t);
        expect_near(curve.point_at(t), giPoint3(sum), 1e-13);
    }
}

TEST(NurbCurve, BezierPiecesAndTheirHalvesKeepTheShape) {
    const csNurbCurve3 curve = wiggly();
    const auto pieces = curve.bezier_pieces(0.1, 0.9);
    // The range 0.1 to 0.9 is cut at the knots 0.2, 0.3, 0.5 and 0.8, which makes five pieces. The
    // test has to stop here on failure, because front and back need a vector that is not empty.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_DOUBLE_EQ(pieces.front().from, 0.1);
    EXPECT_DOUBLE_EQ(pieces.back().to, 0.9);
    for (const csBezierPieceOf<giPoint3>& piece : pieces) {
        csBezierPieceOf<giPoint3> before, after;
        piece.split(0.3, before, after);
        for (double s = 0; s <= 1; s += 0.1) {
            const double t = piece.from + (piece.to - piece.from) * s;
            expect_near(piece.point(s), curve.point_at(t), 1e-12);
            // Each half runs over its own 0 to 1. Split at 0.3, s = 0.5 in the second half is 0.3
            // + 0.35 = 0.65 of the piece.
            expect_near(before.point(s), piece.point(0.3 * s), 1e-12);
            expect_near(after.point(s), piece.point(0.3 + 0.7 * s), 1e-12);
            EXPECT_TRUE(piece.box().contains(curve.point_at(t), 1e-12));
        }
    }
}

TEST(NurbCurve, HoldsItsSamplesInItsBoxAndFollowsAProjectiveTransform) {
    csNurbCurve3 curve = wiggly();
    giMatrix4 m = giXform3(giXformRotate, giAngle(giAngleDegrees, 30), giAxisY).matrix();
    // This entry makes the matrix projective, so the divisor varies along the curve. An affine
    // matrix would leave the weights as they were and could not show whether they are transformed
    // with the points.
    m(3, 0) = 0.05;
    const giXform3 projective(m);
    const csNurbCurve3 original = curve;
    curve.transform(projective);
    for (double t = 0; t <= 1; t += 0.02) {
        EXPECT_TRUE(original.box().contains(original.point_at(t)));
        expect_near(curve.point_at(t), projective * original.point_at(t), 1e-12);
    }
}

TEST(NurbCurve, WithInvalidKnotsEvaluatesToNothing) {
    // The third knot falls back from 1 to 0.5, and knots may not decrease.
    const double knots[] = {0, 1, 0.5, 1, 1, 1};
    const csNurbCurve3 curve(3, 3, knots);
    EXPECT_FALSE(curve.valid());
    EXPECT_TRUE(curve.point_at(0.5).invalid());
    EXPECT_TRUE(curve.bezier_pieces(0, 1).empty());
}

TEST(BezSurf, OfDegreeOneIsTheBilinearPatch) {
    const giPoint3 corners[] = {{0, 0, 0}, {0, 2, 1}, {3, 0, 2}, {4, 3, -1}};
    // The second parameter runs fastest through the points: corners 0 and 1 lie at u = 0, corners
    // 2 and 3 at u = 1.
    const csBezSurf patch(2, 2, corners);
    for (const double u : {0.0, 0.3, 1.0}) {
        for (const double v : {0.0, 0.6, 1.0}) {
            const csSurfDerivatives d = patch.evaluate(u, v);
            const giPoint3 low = corners[0].interpolate(corners[2], u);
            const giPoint3 high = corners[1].interpolate(corners[3], u);
            expect_near(d.point, low.interpolate(high, v), 1e-14);
            const giVector3 du =
                (corners[2] - corners[0]) * (1 - v) + (corners[3] - corners[1]) * v;
            EXPECT_LE((d.du - du).length(), 1e-14);
            // The mixed derivative is the same all over a bilinear patch, here (4, 1, -2) - (3, 0,
            // 2) = (1, 1, -4).
            EXPECT_LE((d.duv - (corners[3] - corners[1] - (corners[2] - corners[0]))).length(),
                      1e-14);
            EXPECT_LE(d.duu.length() + d.dvv.length(), 1e-14);
        }
    }
}

TEST(NurbSurf, CylinderOfRationalArcsLiesAtItsRadiusWithItsCurvatures) {
    const double r = 2.5;
    const giPoint3 points[] = {{r, 0, 0}, {r, 0, 4}, {r, r, 0}, {r, r, 4}, {0, r, 0}, {0, r, 4}};
    const double u_knots[] = {0, 0, 0, 1, 1, 1};
    const double v_knots[] = {0, 0, 1, 1};
    const double weights[] = {1, 1, root_half, root_half, 1, 1};
    const csNurbSurf cylinder(3, 2, 3, 2, points, u_knots, v_knots, weights);
    for (double u = 0; u <= 1; u += 0.1) {
        for (double v = 0; v <= 1; v += 0.25) {
            const csSurfDerivatives d = cylinder.evaluate(u, v);
            EXPECT_NEAR(std::hypot(d.point.x, d.point.y), r, 1e-13);
            EXPECT_NEAR(d.point.z, 4 * v, 1e-13);
            const giVector3 radial = giVector3(d.point.x, d.point.y, 0) / r;
            EXPECT_NEAR(std::abs(dot(d.normal(), radial)), 1.0, 1e-12);
            double k1 = 0, k2 = 0;
            // One principal direction follows the straight rulings, with curvature 0, and the
            // other the circle, with 1 / 2.5 = 0.4 in size.
            ASSERT_TRUE(d.curvatures(k1, k2));
            // The normal du x dv points outward here, away from where the cylinder bends.
            EXPECT_NEAR(k1, 0.0, 1e-12);
            EXPECT_NEAR(k2, -1 / r, 1e-12);
        }
    }
}

TEST(NurbSurf, IsoCurvesAreTheSurfaceAtTheFixedParameter) {
    giPoint3 points[20];
    double weights[20];
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            points[i * 4 + j] = giPoint3(i, j, std::sin(i + 2.0 * j));
            weights[i * 4 + j] = 1 + 0.3 * ((i + j) % 3);
        }
    }
    const double u_knots[] = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    const double v_knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    const csNurbSurf surface(5, 4, 4, 3, points, u_knots, v_knots, weights);
    // The values take in both ends, the inner u knot at 0.4 and a point inside a span.
    for (const double fixed : {0.0, 0.4, 0.77, 1.0}) {
        // The name tells which parameter varies: u_curve holds v fixed, and v_curve holds u.
        const csNurbCurve3 along_u = surface.u_curve(fixed);
        const csNurbCurve3 along_v = surface.v_curve(fixed);
        for (double t = 0; t <= 1; t += 0.1) {
            expect_near(along_u.point_at(t), surface.point_at(t, fixed), 1e-12);
            expect_near(along_v.point_at(t), surface.point_at(fixed, t), 1e-12);
        }
    }
}

TEST(TrimmedSurf, CopiesItsSurfaceAndItsTrimCurves) {
    csTrimmedSurf trimmed(std::make_unique<csBezSurf>(2, 2));
    trimmed.add_trim_curve(
        std::make_unique<csPolyline2>(csPolyline2{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {0.2, 0.2}}));
    // A null curve is not added, so the count below stays at 1.
    trimmed.add_trim_curve(nullptr);
    const csTrimmedSurf copy(utCOPY, trimmed);
    ASSERT_EQ(copy.num_trim_curves(), 1);
    EXPECT_NE(&copy.trim_curve(0), &trimmed.trim_curve(0));
    EXPECT_NE(&copy.surface(), &trimmed.surface());
    EXPECT_EQ(copy.surface().surface_type(), csBEZ_SURF);
    EXPECT_EQ(copy.trim_curve(0).dimension(), 2);

    csNurbSurf borrowed(2, 2, 2, 2, csKNOTS_BEZIER, csKNOTS_BEZIER);
    // Built from a reference, the trimmed surface does not own its surface, so borrowed has to
    // outlive it; locals are destroyed in reverse order, which sees to that.
    csTrimmedSurf sharing(borrowed);
    sharing.share_trim_curves(trimmed);
    EXPECT_FALSE(sharing.owns_surface());
    EXPECT_EQ(&sharing.trim_curve(0), &trimmed.trim_curve(0));
}
