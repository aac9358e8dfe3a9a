/*
 * Checks the geometry layer against values worked out by hand, and against formulas computed here
 * a second way. The transforms defined first are shared constants that the later tests combine, so
 * a changed number in one of them alters the expected values of several tests. The barycentric
 * tests compare double results with reference weights in long double, over triangles and points
 * whose coordinates would overflow or vanish in plain double products. Output arguments mostly
 * start with a value the call must not leave behind, so a call that forgets to write them fails.
 */
#include <qvs/platform/geometry/barycentric.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/geometry/xform.h>

#include "support/geometry.h"

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

namespace {

giAngle degrees(double value) {
    return {giAngleDegrees, value};
}

const giXform3 turn(giXformRotate, degrees(40), giVector3(1, 2, 3));
const giXform3 shift(giXformTranslate, 1, -2, 5);
const giXform3 stretch(giXformScale, 2, 0.5, 1);
const giXform3 enlarge(giXformScale, 3, 3, 3);
// The homogeneous weight depends on z alone here, so points with z = 0 have no image. The tests
// apply it to points whose z is 8 or lies from -9 to -3.
const giXform3 perspective(giMatrix4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -1, 0}));

TEST(Vector, MeasuresAnglesWithTheirSense) {
    EXPECT_EQ(giVector2(1, 0).signed_angle({0, 3}).degrees(), 90);
    EXPECT_EQ(giVector2(0, 1).signed_angle({1, 0}).degrees(), -90);
    // A half turn has no sense of its own; it must come out as +180, never -180.
    EXPECT_EQ(giVector2(0, -1).signed_angle({0, 1}).degrees(), 180);
    // Seen along the z axis the vectors are (1, 0) and (0, -1), so their z parts drop out. The
    // result is 270, not -90.
    EXPECT_NEAR(giVector3(1, 0, 7).apparent_angle({0, -1, 2}, {0, 0, 5}).degrees(), 270, 1e-9);
    EXPECT_EQ(giVector3(2, 0, 0).spread({-1, 0, 0}), 2);

    const giVector3 v(-1, 2, -3);
    EXPECT_THAT(giVector3(v.length(), v.azimuth(), v.elevation()), IsNear(v));
    // The free function accepts opposite directions and ignores length, while the member two lines
    // down takes the sense into account.
    EXPECT_TRUE(parallel(v, -1e-9 * v, 1e-5));
    EXPECT_FALSE(v.parallel(-v, degrees(1)));
    // The cross product of these two is only about 3.6e-18 long, so comparing it with 1e-5 without
    // dividing by the lengths would wrongly call them parallel.
    EXPECT_FALSE(parallel(1e-9 * v, {1e-9, 0, 0}, 1e-5));
}

TEST(Xform, RotatesAsRodriguesSays) {
    const giVector3 v(0.3, -2, 1.5);
    // None of the axes has unit length, so the constructor has to normalise them itself. The
    // angles include 0 and a half turn, where the sine term drops out.
    for (const giVector3 axis : {giVector3(0, 0, 2), giVector3(1, 2, 3), giVector3(-4, 0, 1)}) {
        for (const double angle : {0.0, 0.3, -2.0, giPI}) {
            const giVector3 k = axis.unit();
            const giVector3 expected = v * std::cos(angle) + cross(k, v) * std::sin(angle) +
                                       k * dot(k, v) * (1 - std::cos(angle));
            EXPECT_THAT(giXform3(giXformRotate, {giAngleRadians, angle}, axis) * v,
                        IsNear(expected));
        }
    }
}

TEST(Xform, AppliesTheRightFactorFirstAndRemembersAScale) {
    const giPoint3 p(1, 2, 3);
    // The stretch gives (2, 1, 3) and the shift then (3, -1, 8). Premultiplying turns the order
    // round: first (2, 0, 8), then (4, 0, 8).
    EXPECT_EQ(shift * stretch * p, giPoint3(3, -1, 8));
    EXPECT_EQ(giXform3(shift).premultiply(stretch) * p, giPoint3(4, 0, 8));
    giXform3 product, last = shift;
    EXPECT_EQ(product.become(last, stretch) * p, giPoint3(3, -1, 8));
    // The kind of a product is the more general of its factors' kinds: an even scale makes a rigid
    // motion a similarity, and an uneven one makes it a stretch.
    EXPECT_EQ((shift * turn).kind(), giKindRigid);
    EXPECT_EQ((turn * enlarge * shift).kind(), giKindSimilarity);
    EXPECT_EQ((enlarge * stretch * turn).kind(), giKindStretch);
    EXPECT_EQ((perspective * enlarge).kind(), giKindStretch);
    EXPECT_NEAR((turn * enlarge).magnification(), 3, 1e-12);
    // An uneven scale yields 0.5 here, not the cube root of its determinant, which is about 0.79.
    EXPECT_EQ(giXform3(giXformScale, 1, 1, 0.5).magnification(), 0.5);
}

TEST(Xform, InvertsWhatCanBeInverted) {
    const giPoint3 p(1, 2, 3);
    // The determinant is about 1e-60, yet the transform is perfectly invertible, so singularity
    // cannot be judged by a fixed threshold on the determinant.
    const giXform3 tiny(giXformScale, 1e-20, 1e-20, 1e-20);
    for (const giXform3& xform : {shift * turn * stretch, perspective * shift, tiny})
        EXPECT_THAT(xform.inverse() * (xform * p), IsNear(p));

    int ok = 1;
    giXform3 flat(giXformScale, 1, 0, 1);
    // The source is also the destination, so the result must not overwrite entries still to be
    // read. On failure ok is cleared and the target becomes the identity: p keeps its y of 2,
    // which the flat scale would have made 0.
    flat.become(giXformInverse, flat, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(flat * p, p);
}

TEST(Xform, MakesAnOrthonormalFrameOfAnyTwoDirections) {
    const giPoint3 origin(1, 2, 3);
    const giVector3 z(1, 1, 0);
    // The second y is parallel to z and the third is zero, so neither fixes a y axis; the frame
    // must then choose one itself.
    for (const giVector3 y : {giVector3(1, 1, 4), z, giVector3(0, 0, 0)}) {
        const giXform3 local(giXformLocal, origin, z, y);
        EXPECT_THAT(local.origin(), IsNear(origin));
        EXPECT_THAT(local * z.unit(), IsNear(giVector3(0, 0, 1)));
        // The cross product of the first two rows equals the unit z only if the frame is
        // right-handed, which rules out a mirrored one.
        EXPECT_THAT(cross(local.row(0), local.row(1)), IsNear(z.unit()));
    }
    const giWorkplane3 frame(origin, z, {1, 1, 4});
    // Taking the part along z from (1, 1, 4) leaves (0, 0, 4), whose unit vector is the expected y
    // axis.
    EXPECT_THAT(frame.y_axis(), IsNear(giVector3(0, 0, 1)));
    EXPECT_THAT(frame.to_world(frame.to_work(giPoint3(4, 5, 7))), IsNear(giPoint3(4, 5, 7)));
}

TEST(Box, BoundsItsTransformedCorners) {
    // The corners are out of order in x and z; the box still has to cover -1 to 1 and -9 to -3.
    const giBox3 box({1, 2, -3}, {-1, 4, -9});
    for (const giXform3& xform : {shift * turn * stretch, perspective}) {
        giBox3 expected;
        // The three bits of i choose the low or high end on each axis: i = 5 gives 1, 0, 1.
        for (int i = 0; i < 8; ++i)
            expected.merge(xform * box.point(i % 2, i / 2 % 2, i / 4));
        EXPECT_TRUE((xform * box).coincident(expected, 1e-9));
    }
}

TEST(Box, StaysEmpty) {
    const giBox3 empty, unit({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE((turn * empty).empty());
    // Rebuilding from the bounds of an empty box must not put them in order, which would turn
    // nothing into a huge box.
    EXPECT_TRUE(giBox3(empty.min, empty.max).empty());
    EXPECT_TRUE(giBox3(unit).intersect(shift * unit).empty());
    EXPECT_EQ(giBox3(unit).merge(empty), unit);
    EXPECT_FALSE(unit.crosses(empty, 1));
}

TEST(Box, ScalesAndMaps) {
    giBox2 box(0, 0, 4, 2);
    EXPECT_EQ(box.expand(box.centre(), 2), giBox2(-2, -1, 6, 3));
    // The box (-2, -1, 6, 3) ends halfway across the source window on both axes, so it ends at 150
    // and 200 in the target. It is input and output at once.
    equivalence({-2, -1, 14, 7}, box, {100, 100, 200, 300}, box);
    EXPECT_EQ(box, giBox2(100, 100, 150, 200));
}

TEST(Box, ClipsSegments) {
    // The third segment only touches the corner (2, 2), which counts as a crossing of no length.
    // The fourth passes beyond that corner although its own bounds overlap the box.
    const struct {
        giPoint2 p, q;
        giClipStatus status;
        double t0, t1;
    } cases[] = {{{0, 0}, {2, 1}, giClipInside, 0, 1},
                 {{3, 1}, {-1, 1}, giClipCrossing, 0.25, 0.75},
                 {{1, 3}, {3, 1}, giClipCrossing, 0.5, 0.5},
                 {{1, 4}, {4, 1}, giClipOutside, 0, 0},
                 {{-1, 3}, {3, 3}, giClipOutside, 0, 0}};
    for (const auto& c : cases) {
        double t0 = 0, t1 = 0;
        EXPECT_EQ(giBox2(0, 0, 2, 2).clip(c.p, c.q, t0, t1), c.status) << c.p;
        if (c.status != giClipOutside) {
            EXPECT_EQ(std::pair(t0, t1), std::pair(c.t0, c.t1)) << c.p;
        }
    }
}

TEST(Line, MeetsPlanesAndPassesSegments) {
    const giInfLine3 vertical(giPoint3(1, 1, 0), giVector3(0, 0, 1));
    const giAngle tolerance = degrees(0.001);
    EXPECT_THAT(giPlane({0, 0, 5}, {1, 0, 1}).intersect(vertical, tolerance),
                IsNear(giPoint3(1, 1, 4)));
    EXPECT_TRUE(giPlane(giORIGIN, {1, 0, 0}).intersect(vertical, tolerance).invalid());

    double s = 0, t = 0;
    // The second line is 10 long and passes x = 1 at its middle, where z is 4. Hence s = 4 and t =
    // 5: both are distances, not fractions. Parallel lines return 1.
    ASSERT_EQ(closest_points(vertical, {{-2, 0, 0}, {4, 0, 8}}, tolerance, s, t), 0);
    EXPECT_THAT(giPoint2(s, t), IsNear(giPoint2(4, 5)));
    EXPECT_EQ(closest_points(vertical, {giORIGIN, {0, 0, 1}}, tolerance, s, t), 1);
}

TEST(Barycentric, ReproducesPointsInsideAndOutside) {
    // The corners run clockwise, so the result must not depend on orientation. The point (2, 1)
    // lies on the side from b to c and counts as inside.
    const giPoint2 a(0, 0), b(0, 2), c(4, 0);
    for (const auto& [p, expected] : {std::pair{giPoint2(1, 1), 0}, {{2, 1}, 0}, {{4, 2}, 1}}) {
        giBarycentricCoords bcc;
        int outside = -1;
        giTriEvaluator::evaluate_bcc_xy(a, b, c, p, 0, bcc, outside);
        EXPECT_EQ(outside, expected);
        EXPECT_THAT(giTriEvaluator::interpolate_point2_bcc(a, b, c, bcc), IsNear(p));
    }
}

/// The weights of p in the triangle a, b, c in long double, whose range holds the squares of
/// every side a double can give.
std::array<long double, 3> exact_weights(const giPoint2& a, const giPoint2& b, const giPoint2& c,
                                         const giPoint2& p) {
    // Twice the signed area of u, v, w. Dividing by the area of the whole triangle cancels the
    // sign, so either orientation gives the same weights.
    const auto cross = [](const giPoint2& u, const giPoint2& v, const giPoint2& w) {
        return ((long double)v.x - u.x) * ((long double)w.y - u.y) -
               ((long double)v.y - u.y) * ((long double)w.x - u.x);
    };
    const long double area = cross(a, b, c);
    return {cross(p, b, c) / area, cross(p, c, a) / area, cross(p, a, b) / area};
}

TEST(Barycentric, WeighsHugeAndTinyTrianglesAsExactArithmeticDoes) {
    // Products of two sides would overflow at 1e200 and vanish at 1e-300 in double. At 1e-310 the
    // coordinates themselves are subnormal and carry fewer digits.
    for (const double size : {1.0, 1e200, 1e-300, 1e300, 1e-310}) {
        const giPoint2 a(-0.3 * size, 0.1 * size), b(0.9 * size, -0.2 * size),
            c(0.2 * size, 0.7 * size);
        for (const auto& [fx, fy, inside] : {std::tuple{0.2, 0.1, 1},
                                             {0.3, 0.2, 1},
                                             {-0.2, 0.5, 0},
                                             {3.0, -2.0, 0},
                                             {0.9, -0.2, 1}}) {
            // The same products as for the corners, so the last case coincides exactly with b and
            // must count as inside.
            const giPoint2 p(fx * size, fy * size);
            giBarycentricCoords bcc;
            int outside = -1;
            giTriEvaluator::evaluate_bcc_xy(a, b, c, p, 0, bcc, outside);
            EXPECT_EQ(outside, !inside) << size << ' ' << fx << ',' << fy;
            const auto exact = exact_weights(a, b, c, p);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(bcc.weights[k], double(exact[k]), 1e-9)
                    << size << ' ' << fx << ',' << fy;
        }
    }
}

/// The weights of p in the triangle a, b, c in long double, each linear in p - a so that a point
/// far from the triangle loses nothing to cancellation.
std::array<long double, 3> weights_from_corner(const giPoint2& a, const giPoint2& b,
                                               const giPoint2& c, const giPoint2& p) {
    const long double bx = (long double)b.x - a.x, by = (long double)b.y - a.y,
                      cx = (long double)c.x - a.x, cy = (long double)c.y - a.y,
                      px = (long double)p.x - a.x, py = (long double)p.y - a.y;
    const long double area = bx * cy - by * cx;
    const long double w1 = (px * cy - py * cx) / area, w2 = (bx * py - by * px) / area;
    return {1 - w1 - w2, w1, w2};
}

TEST(Barycentric, WeighsPointsFarFromTheirTriangleAsExactArithmeticDoes) {
    struct Case {
        giPoint2 a, b, c, p;
    };
    // In the fifth case p - a is (2e308, -2e308), beyond the range of double, though the weights
    // are just -3, 2 and 2.
    for (const auto& [a, b, c, p] :
         {Case{{0, 0}, {1, 0}, {0, 1}, {1e16, -1e16}},
          Case{{0, 0}, {1, 0}, {0, 1}, {-3e150, 7e149}},
          Case{{0, 0}, {1e-300, 0}, {0, 1e-300}, {1, 1}},
          Case{{3e-300, -1e-300}, {5e-300, -1e-300}, {3e-300, 4e-300}, {-2, 7}},
          Case{{-1e308, 1e308}, {-1e308, 0}, {0, 1e308}, {1e308, -1e308}},
          Case{{5, 5}, {6, 5}, {5, 7}, {-4e20, 9e19}}}) {
        giBarycentricCoords bcc;
        int outside = -1;
        giTriEvaluator::evaluate_bcc_xy(a, b, c, p, 0, bcc, outside);
        EXPECT_EQ(outside, 1) << p.x << ',' << p.y;
        const auto exact = weights_from_corner(a, b, c, p);
        // The error is measured against the greatest weight, but never against less than 1. For p
        // = (1e16, -1e16) the weights are 1, 1e16 and -1e16, so 1e4 is allowed.
        long double scale = 1;
        for (const long double w : exact)
            scale = std::max(scale, std::abs(w));
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(bcc.weights[k])) << k << ' ' << p.x << ',' << p.y;
            EXPECT_LE(std::abs(bcc.weights[k] - exact[k]), 1e-12L * scale)
                << k << ' ' << p.x << ',' << p.y << ": " << bcc.weights[k] << " for "
                << double(exact[k]);
        }
    }
}

TEST(Barycentric, APointWithoutAPlaceLiesInNoTriangle) {
    const giPoint2 a(0, 0), b(4, 0), c(0, 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const giPoint2& p :
         {giPoint2(nan, 1), giPoint2(1, nan), giPoint2(inf, 1), giPoint2(1, -inf)}) {
        // Comparisons with NaN are false, so a test that only looks for negative weights would
        // call such a point inside. With or without clamping it must be outside, with finite
        // weights.
        for (const int clamp : {0, 1}) {
            giBarycentricCoords bcc;
            int outside = -1;
            giTriEvaluator::evaluate_bcc_xy(a, b, c, p, clamp, bcc, outside);
            EXPECT_EQ(outside, 1) << p.x << ',' << p.y;
            for (const double weight : bcc.weights)
                EXPECT_TRUE(std::isfinite(weight));
        }
    }
}

TEST(Geometry, Prints) {
    std::ostringstream out;
    // Negative zero must print as 0.
    out << giBox2(-0.0, 1, 2.5, 3) << ' ' << giBox3() << ' ' << giPoint3() << ' ' << degrees(30);
    EXPECT_EQ(out.str(), "(0, 1)-(2.5, 3) (empty) (unset) 30 degrees");
}

} // namespace
