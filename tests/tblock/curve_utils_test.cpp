/*
 * Checks which parameters of a curve are reported as tangent breaks for a given angle. A small
 * helper turns degrees into an angle and copies the result into a vector, so that a case can be
 * compared with a literal list.
 */
#include <qvs/tblock/geometry_utils.h>

#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include "support/kernel_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> breaks_of(const wbxCurve3& curve, double degrees) {
    doublecoDList out;
    gsCurveUtils::find_tangent_breaks(curve, giAngle(giAngleDegrees, degrees), out);
    return {out.begin(), out.end()};
}

TEST(CurveUtils, FindsCornersAndCuspsButNotSmoothJoins) {
    // A square's corners, a straight run through a middle point, and a path that turns back.
    const wbxPolyline3 square({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const wbxPolyline3 straight({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    const wbxPolyline3 back({{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}});
    // The second leg rises 0.01 over a length of 1, a turn of about 0.57 degrees, which lies
    // between the two angles tried below.
    const wbxPolyline3 bend({{0, 0, 0}, {1, 0, 0}, {2, 0.01, 0}});
    // The polyline is open, so its ends at 0 and 3 are not breaks.
    EXPECT_EQ(breaks_of(square, 1), (std::vector<double>{1, 2}));
    EXPECT_TRUE(breaks_of(straight, 1).empty());
    EXPECT_EQ(breaks_of(back, 1), (std::vector<double>{1})) << "a cusp is a break";
    EXPECT_EQ(breaks_of(bend, 0.1), (std::vector<double>{1}));
    EXPECT_TRUE(breaks_of(bend, 1).empty()) << "the turn is within a degree";
    // The circle's four arcs meet smoothly.
    EXPECT_TRUE(breaks_of(*circle(1), 1e-3).empty());
}

TEST(CurveUtils, FindsNothingOnACurveOfOnePiece) {
    const giPoint3 control[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    EXPECT_TRUE(breaks_of(wbxBezCurve3(2, control), 1).empty());
    EXPECT_TRUE(breaks_of(wbxPolyline3({{0, 0, 0}, {1, 1, 1}}), 1).empty());
}

} // namespace
