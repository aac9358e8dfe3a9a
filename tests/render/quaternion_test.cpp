/*
 * Checks quaternions against matrices made with Rodrigues' formula, then against special
 * rotations, copies, interpolation and printed text. Two small helpers connect the forms: one
 * makes a quaternion from an axis and an angle, the other a matrix from a quaternion. Comparing
 * components is stricter than comparing effects, since a quaternion and its negation turn points
 * alike, and some of the expected results depend on that.
 */
#include <qvs/render/quaternion.h>

#include "support/geometry.h"
#include "support/printed.h"
#include "support/rotation.h"

#include <gmock/gmock.h>

namespace {

giXform3 xform_of(const qvQuaternion& quaternion) {
    giXform3 rotation;
    quaternion.xform(rotation);
    return rotation;
}

qvQuaternion turn(const giVector3& axis, double radians) {
    return {giUnitVec3(axis), {giAngleRadians, radians}};
}

TEST(Quaternion, TurnsAsRodriguesSaysUpToAHalfTurn) {
    const giVector3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -2, 1.5}};
    for (const giVector3& direction :
         {giVector3(1, -2, 3), giVector3(0, 1, -1), giVector3(0, 0, 1)}) {
        const giVector3 k = direction.unit();
        for (const double radians : {0.0, 0.3, giPI / 2, 2.5, giPI - 0.01, giPI}) {
            SCOPED_TRACE(testing::Message() << k << ' ' << radians);
            const giXform3 by_hand = rodrigues_matrix(k, radians);
            const giXform3 from_quaternion = xform_of(turn(k, radians));
            EXPECT_EQ(from_quaternion.kind(), giKindRotation);
            for (const giVector3& v : probes)
                EXPECT_THAT(from_quaternion * v, IsNear(rodrigues(k, radians, v), 1e-12));

            // Up to a half turn, the quaternion of the matrix has w >= 0 and so is unique.
            const qvQuaternion read(by_hand);
            EXPECT_TRUE(read.equal(turn(k, radians), 1e-7)) << read;
            EXPECT_TRUE(equal(xform_of(read), by_hand, 1e-7));
            EXPECT_NEAR(read.angle().radians(), radians, 1e-7);

            giUnitVec3 axis;
            giAngle angle;
            // The axis and angle are judged first by what they do to points, as angle 0 settles no
            // axis and a half turn may have either sign of it.
            qv_xform_axis_and_theta(by_hand, axis, angle);
            EXPECT_NEAR(angle.radians(), radians, 1e-9);
            for (const giVector3& v : probes)
                EXPECT_THAT(rodrigues(axis, angle.radians(), v), IsNear(by_hand * v, 1e-9));
            // Away from those two ends the axis itself can be compared: 0.3 and giPI - 0.01 get
            // here, 0 and giPI do not.
            if (radians > 1e-3 && radians < giPI - 1e-3) {
                EXPECT_THAT(axis, IsNear(k, 1e-9));
                EXPECT_THAT(read.axis(), IsNear(k, 1e-7));
            }
        }
    }
}

TEST(Quaternion, ReadsTheSpecialRotations) {
    const qvQuaternion quarter = turn({0, 0, 1}, giPI / 2);
    EXPECT_TRUE(quarter.equal(turn({0, 0, 1}, giPI / 2), 1e-300));
    EXPECT_THAT(xform_of(quarter) * giVector3(1, 0, 0), IsNear(giVector3(0, 1, 0), 1e-15));
    const qvQuaternion read_back(xform_of(quarter));
    EXPECT_TRUE(read_back.equal(quarter, 1e-15));
    EXPECT_THAT(read_back.axis(), IsNear(giVector3(0, 0, 1), 1e-15));
    EXPECT_NEAR(read_back.angle().radians(), giPI / 2, 1e-15);

    const qvQuaternion none(giXform3{});
    EXPECT_TRUE(none.equal(qvQuaternion(), 1e-300));
    // Without a turn no axis is special, and x is the one reported.
    EXPECT_EQ(none.axis(), giUnitVec3(giAxisX));
    EXPECT_EQ(none.angle().radians(), 0);

    // w is 0 here, so the vector part comes from the diagonal.
    const qvQuaternion half_turn(giXform3(giXformScale, 1, -1, -1));
    EXPECT_TRUE(half_turn.equal(turn({1, 0, 0}, giPI), 1e-15));
    const qvQuaternion about_y(giXform3(giXformScale, -1, 1, -1));
    EXPECT_TRUE(about_y.equal(turn({0, 1, 0}, giPI), 1e-15));

    // Rounding may leave w just above 1, where a plain arc cosine has no value.
    const qvQuaternion stretched(giXform3(giXformScale, 1 + 1e-9, 1, 1));
    EXPECT_EQ(stretched.angle().radians(), 0);
}

TEST(Quaternion, CopiesKeepTheAxisAndAngle) {
    const qvQuaternion read(rodrigues_matrix(giVector3(2, 0, 1).unit(), 1));
    const qvQuaternion copy(utCOPY, read);
    EXPECT_EQ(copy.axis(), read.axis());
    EXPECT_EQ(copy.angle().radians(), read.angle().radians());
    qvQuaternion assigned;
    assigned.become(utCOPY, read);
    EXPECT_TRUE(assigned.equal(read, 1e-300));

    // An angle that is given stays as given, even beyond a whole turn.
    const qvQuaternion given = turn({0, 1, 0}, 3 * giPI);
    EXPECT_EQ(qvQuaternion(utCOPY, given).angle().radians(), 3 * giPI);
    EXPECT_FALSE(given.equal(turn({0, 1, 0}, giPI), 1e-9)); // the negation of that quaternion
}

TEST(Quaternion, InterpolatesAtConstantSpeedTheShorterWayRound) {
    const giUnitVec3 axis(1, 2, 3);
    // From 10 to 330 the shorter way is -40 degrees, so the middle is -10 and the end is -30,
    // whose quaternion is the negation of the one for 330. One spin adds a whole turn over the
    // full range, so the middle of 0 to 40 is 20 + 180 = 200. Equal ends have no angle between
    // them and give 20 back.
    const struct {
        double from, to, t;
        int spin;
        double expected;
    } cases[] = {{10, 90, 0, 0, 10},     {10, 90, 1, 0, 90},   {10, 90, 0.25, 0, 30},
                 {10, 330, 0.5, 0, -10}, {10, 330, 1, 0, -30}, {0, 40, 0.5, 1, 200},
                 {20, 20, 0.7, 0, 20}};
    for (const auto& [from, to, t, spin, expected] : cases) {
        const qvQuaternion between(qvQUAT_SLERP, t, {axis, {giAngleDegrees, from}},
                                   {axis, {giAngleDegrees, to}}, spin);
        EXPECT_TRUE(between.equal({axis, {giAngleDegrees, expected}}, 1e-12)) << between;
        qvQuaternion again;
        again.become(qvQUAT_SLERP, t, {axis, {giAngleDegrees, from}}, {axis, {giAngleDegrees, to}},
                     spin);
        EXPECT_TRUE(again.equal(between, 1e-300));
    }
}

TEST(Quaternion, PrintsItsAxisAngleAndComponents) {
    EXPECT_EQ(printed(qvQuaternion()), "qvQuaternion {\n"
                                       "  axis is (1, 0, 0)\n"
                                       "  angle is 0 degrees\n"
                                       "  q is [ 0, 0, 0, 1]\n"
                                       "}\n");
}

} // namespace
