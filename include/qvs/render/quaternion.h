#pragma once

#include <qvs/platform/geometry/xform.h>

#include <optional>

/// Every value interpolates along the sphere.
enum qvQuatInterpolationType : int { qvQUAT_SLERP };

/// A rotation as a unit quaternion, for turning a camera smoothly from one orientation to another.
class qvQuaternion {
public:
    /// No rotation.
    qvQuaternion() = default;
    qvQuaternion(const giUnitVec3& axis, const giAngle& angle);
    /// The rotation part of a transform.
    explicit qvQuaternion(const giXform3& rotation);
    /// `a` at 0 and `b` at 1, the shorter way round, with `spin` further half turns on the sphere.
    qvQuaternion(qvQuatInterpolationType, double t, const qvQuaternion& a, const qvQuaternion& b,
                 int spin);
    qvQuaternion(utCopy, const qvQuaternion& other) : qvQuaternion(other) {}

    qvQuaternion& become(utCopy, const qvQuaternion& other) { return *this = other; }
    qvQuaternion& become(qvQuatInterpolationType type, double t, const qvQuaternion& a,
                         const qvQuaternion& b, int spin) {
        return *this = qvQuaternion(type, t, a, b, spin);
    }

    /// The x axis when there is no rotation.
    giUnitVec3 axis() const { return set_angle_and_axis().axis; }
    /// From 0 to 2 pi; that given, when the quaternion was made from an axis and an angle.
    giAngle angle() const { return set_angle_and_axis().angle; }
    void xform(giXform3& rotation) const;

    /// Compares the four components, so a quaternion differs from its negation.
    int equal(const qvQuaternion& other, double tolerance) const;

    friend std::ostream& operator<<(std::ostream& out, const qvQuaternion& quaternion);

private:
    struct Turn {
        giUnitVec3 axis;
        giAngle angle;
    };

    /// Fills the cache of the axis and the angle when it is empty.
    const Turn& set_angle_and_axis() const;

    giVector3 the_vector{0, 0, 0};
    double the_scalar = 1;
    mutable std::optional<Turn> the_turn = Turn{giUnitVec3(giAxisX), {giAngleRadians, 0}};
};

/// The axis of the rotation part of a transform, and its angle from 0 to pi.
void qv_xform_axis_and_theta(const giXform3& rotation, giUnitVec3& axis, giAngle& angle);
