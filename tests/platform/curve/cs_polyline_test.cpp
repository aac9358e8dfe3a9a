/*
 * Checks that a polyline grows to reach the index it is given, and that its box is taken from the
 * transformed points.
 */
#include <qvs/platform/curve/cs_polyline.h>

#include <qvs/platform/geometry/xform.h>

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Polyline, StartsEmptyAndGrowsToHoldAnyPoint) {
    const giPoint3 a(1, 2, 3), b(4, 5, 6);
    csPolyline3 line(2, 1);
    EXPECT_EQ(line.num_points(), 0);
    EXPECT_TRUE(line.box().empty());

    line.append(a);
    // Index 3 lies past the end, so the gap is filled with a as well. Index -1 changes nothing,
    // which leaves a, b, a, a.
    line.set_point(3, line.point(0));
    line.set_point(1, b);
    line.set_point(-1, b);
    const csPolyline3 copy(utCOPY, line);
    line.clear();
    EXPECT_THAT(std::vector(copy.points().begin(), copy.points().end()), ElementsAre(a, b, a, a));
}

TEST(Polyline, BoxesItsTransformedPointsRatherThanItsBox) {
    const csPolyline3 diagonal{{0, 0, 0}, {1, 1, 0}};
    const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, 45), giAxisZ);
    // The turned diagonal lies along the y axis, so its box has no width; turning the square box
    // instead would give one of width 1.414.
    EXPECT_TRUE(diagonal.box(turn).coincident(giBox3(0, 0, 0, 0, std::sqrt(2.0), 0), 1e-12));
}
