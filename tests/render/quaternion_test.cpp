#include <qvs/render/quaternion.h>

#include "support/geometry.h"

#include <gmock/gmock.h>

namespace {

giXform3 turn(double radians, const giVector3& axis) {
    return {giXformRotate, {giAngleRadians, radians}, axis};
}

giXform3 xform_of(const qvQuaternion& quaternion) {
    giXform3 rotation;
    quaternion.xform(rotation);
    return rotation;
}

TEST(Quaternion, AgreesWithRotationMatricesUpToAHalfTurn) {
    for (const giUnitVec3& axis :
         {giUnitVec3(1, -2, 3), giUnitVec3(0, 1, -1), giUnitVec3(giAxisZ)}) {
        for (const double radians : {0.0, 0.3, giPI / 2, 2.5, giPI}) {
            SCOPED_TRACE(testing::Message() << axis << ' ' << radians);
            const giXform3 expected = turn(radians, axis);
            EXPECT_TRUE(equal(xform_of({axis, {giAngleRadians, radians}}), expected, 1e-12));
            const qvQuaternion read(expected);
            EXPECT_TRUE(equal(turn(read.angle().radians(), read.axis()), expected, 1e-7));

            giUnitVec3 found_axis;
            giAngle found_angle;
            qv_xform_axis_and_theta(expected, found_axis, found_angle);
            EXPECT_NEAR(found_angle.radians(), radians, 1e-12);
            EXPECT_TRUE(equal(turn(radians, found_axis), expected, 1e-12));
        }
    }
}

TEST(Quaternion, HasAnAngleWhenRoundingLeavesItTooLong) {
    const qvQuaternion stretched(giXform3(giXformScale, 1 + 1e-9, 1, 1));
    EXPECT_EQ(stretched.angle().radians(), 0);
}

TEST(Quaternion, InterpolatesAtConstantSpeedTheShorterWayRound) {
    const giUnitVec3 axis(1, 2, 3);
    const struct {
        double from, to, t;
        int spin;
        double expected;
    } cases[] = {
        {10, 90, 0.25, 0, 30}, {10, 330, 0.5, 0, -10}, {0, 40, 0.5, 1, 200}, {20, 20, 0.7, 0, 20}};
    for (const auto& [from, to, t, spin, expected] : cases) {
        const qvQuaternion between(qvQUAT_SLERP, t, {axis, {giAngleDegrees, from}},
                                   {axis, {giAngleDegrees, to}}, spin);
        EXPECT_TRUE(between.equal({axis, {giAngleDegrees, expected}}, 1e-12)) << between;
    }
}

} // namespace
