#include <qvs/platform/geometry/barycentric.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/geometry/xform.h>

#include "support/geometry.h"

#include <sstream>

namespace {

giAngle degrees(double value) {
    return {giAngleDegrees, value};
}

const giXform3 turn(giXformRotate, degrees(40), giVector3(1, 2, 3));
const giXform3 shift(giXformTranslate, 1, -2, 5);
const giXform3 stretch(giXformScale, 2, 0.5, 1);
const giXform3 enlarge(giXformScale, 3, 3, 3);
const giXform3 perspective(giMatrix4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -1, 0}));

TEST(Vector, MeasuresAnglesWithTheirSense) {
    EXPECT_EQ(giVector2(1, 0).signed_angle({0, 3}).degrees(), 90);
    EXPECT_EQ(giVector2(0, 1).signed_angle({1, 0}).degrees(), -90);
    EXPECT_EQ(giVector2(0, -1).signed_angle({0, 1}).degrees(), 180);
    EXPECT_NEAR(giVector3(1, 0, 7).apparent_angle({0, -1, 2}, {0, 0, 5}).degrees(), 270, 1e-9);
    EXPECT_EQ(giVector3(2, 0, 0).spread({-1, 0, 0}), 2);

    const giVector3 v(-1, 2, -3);
    EXPECT_THAT(giVector3(v.length(), v.azimuth(), v.elevation()), IsNear(v));
    EXPECT_TRUE(parallel(v, -1e-9 * v, 1e-5));
    EXPECT_FALSE(v.parallel(-v, degrees(1)));
    EXPECT_FALSE(parallel(1e-9 * v, {1e-9, 0, 0}, 1e-5));
}

TEST(Xform, RotatesAsRodriguesSays) {
    const giVector3 v(0.3, -2, 1.5);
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
    EXPECT_EQ(shift * stretch * p, giPoint3(3, -1, 8));
    EXPECT_EQ(giXform3(shift).premultiply(stretch) * p, giPoint3(4, 0, 8));
    giXform3 product, last = shift;
    EXPECT_EQ(product.become(last, stretch) * p, giPoint3(3, -1, 8));
    EXPECT_EQ((shift * turn).kind(), giKindRigid);
    EXPECT_EQ((turn * enlarge * shift).kind(), giKindSimilarity);
    EXPECT_EQ((enlarge * stretch * turn).kind(), giKindStretch);
    EXPECT_EQ((perspective * enlarge).kind(), giKindStretch);
    EXPECT_NEAR((turn * enlarge).magnification(), 3, 1e-12);
    EXPECT_EQ(giXform3(giXformScale, 1, 1, 0.5).magnification(), 0.5);
}

TEST(Xform, InvertsWhatCanBeInverted) {
    const giPoint3 p(1, 2, 3);
    const giXform3 tiny(giXformScale, 1e-20, 1e-20, 1e-20);
    for (const giXform3& xform : {shift * turn * stretch, perspective * shift, tiny})
        EXPECT_THAT(xform.inverse() * (xform * p), IsNear(p));

    int ok = 1;
    giXform3 flat(giXformScale, 1, 0, 1);
    flat.become(giXformInverse, flat, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(flat * p, p);
}

TEST(Xform, MakesAnOrthonormalFrameOfAnyTwoDirections) {
    const giPoint3 origin(1, 2, 3);
    const giVector3 z(1, 1, 0);
    for (const giVector3 y : {giVector3(1, 1, 4), z, giVector3(0, 0, 0)}) {
        const giXform3 local(giXformLocal, origin, z, y);
        EXPECT_THAT(local.origin(), IsNear(origin));
        EXPECT_THAT(local * z.unit(), IsNear(giVector3(0, 0, 1)));
        EXPECT_THAT(cross(local.row(0), local.row(1)), IsNear(z.unit()));
    }
    const giWorkplane3 frame(origin, z, {1, 1, 4});
    EXPECT_THAT(frame.y_axis(), IsNear(giVector3(0, 0, 1)));
    EXPECT_THAT(frame.to_world(frame.to_work(giPoint3(4, 5, 7))), IsNear(giPoint3(4, 5, 7)));
}

TEST(Box, BoundsItsTransformedCorners) {
    const giBox3 box({1, 2, -3}, {-1, 4, -9});
    for (const giXform3& xform : {shift * turn * stretch, perspective}) {
        giBox3 expected;
        for (int i = 0; i < 8; ++i)
            expected.merge(xform * box.point(i % 2, i / 2 % 2, i / 4));
        EXPECT_TRUE((xform * box).coincident(expected, 1e-9));
    }
}

TEST(Box, StaysEmpty) {
    const giBox3 empty, unit({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE((turn * empty).empty());
    EXPECT_TRUE(giBox3(empty.min, empty.max).empty());
    EXPECT_TRUE(giBox3(unit).intersect(shift * unit).empty());
    EXPECT_EQ(giBox3(unit).merge(empty), unit);
    EXPECT_FALSE(unit.crosses(empty, 1));
}

TEST(Box, ScalesAndMaps) {
    giBox2 box(0, 0, 4, 2);
    EXPECT_EQ(box.expand(box.centre(), 2), giBox2(-2, -1, 6, 3));
    equivalence({-2, -1, 14, 7}, box, {100, 100, 200, 300}, box);
    EXPECT_EQ(box, giBox2(100, 100, 150, 200));
}

TEST(Box, ClipsSegments) {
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
    ASSERT_EQ(closest_points(vertical, {{-2, 0, 0}, {4, 0, 8}}, tolerance, s, t), 0);
    EXPECT_THAT(giPoint2(s, t), IsNear(giPoint2(4, 5)));
    EXPECT_EQ(closest_points(vertical, {giORIGIN, {0, 0, 1}}, tolerance, s, t), 1);
}

TEST(Barycentric, ReproducesPointsInsideAndOutside) {
    const giPoint2 a(0, 0), b(0, 2), c(4, 0);
    for (const auto& [p, expected] : {std::pair{giPoint2(1, 1), 0}, {{2, 1}, 0}, {{4, 2}, 1}}) {
        giBarycentricCoords bcc;
        int outside = -1;
        giTriEvaluator::evaluate_bcc_xy(a, b, c, p, 0, bcc, outside);
        EXPECT_EQ(outside, expected);
        EXPECT_THAT(giTriEvaluator::interpolate_point2_bcc(a, b, c, bcc), IsNear(p));
    }
}

TEST(Geometry, Prints) {
    std::ostringstream out;
    out << giBox2(-0.0, 1, 2.5, 3) << ' ' << giBox3() << ' ' << giPoint3() << ' ' << degrees(30);
    EXPECT_EQ(out.str(), "(0, 1)-(2.5, 3) (empty) (unset) 30 degrees");
}

} // namespace
