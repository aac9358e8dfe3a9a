// Shoemake, "Animating rotation with quaternion curves", 1985; the extra spins are Morrison's, from
// Graphics Gems III.

#include <qvs/render/quaternion.h>

#include <qvs/base/print.h>
#include <qvs/platform/utility/math.h>

namespace {

// Squares, sines and differences from 1 at or about this size count as zero, because dividing by
// them or their roots would magnify rounding errors.
constexpr double epsilon = 1e-5;

/// The axis of a rotation, times twice the sine of its angle.
giVector3 skew_part(const giXform3& m) {
    return {m(2, 1) - m(1, 2), m(0, 2) - m(2, 0), m(1, 0) - m(0, 1)};
}

double trace(const giXform3& m) {
    return m(0, 0) + m(1, 1) + m(2, 2);
}

// For a half turn the matrix is 2aa' - 1, so its diagonal gives the squares of the axis and the
// other entries give products such as 2xy. The skew part vanishes there and can't supply the axis.
// For diag(-1, 1, -1), x2 is 0 and y2 is 1, which gives (0, 1, 0).
giVector3 axis_of_half_turn(const giXform3& m) {
    if (const double x2 = -(m(1, 1) + m(2, 2)) / 2; x2 > epsilon) {
        const double x = std::sqrt(x2);
        return {x, m(1, 0) / (2 * x), m(2, 0) / (2 * x)};
    }
    if (const double y2 = (1 - m(2, 2)) / 2; y2 > epsilon) {
        const double y = std::sqrt(y2);
        return {0, y, m(2, 1) / (2 * y)};
    }
    return {0, 0, 1};
}

} // namespace

qvQuaternion::qvQuaternion(const giUnitVec3& axis, const giAngle& angle)
    : the_vector(axis * std::sin(angle.radians() / 2)), the_scalar(std::cos(angle.radians() / 2)),
      the_turn({axis, angle}) {}

qvQuaternion::qvQuaternion(const giXform3& rotation) : the_turn() {
    // The trace is 1 + 2cos(angle), so this is the squared cosine of the half angle. A quarter
    // turn has trace 1, which gives 0.5 and a scalar of 0.7071.
    const double w2 = (trace(rotation) + 1) / 4;
    the_scalar = w2 > epsilon ? std::sqrt(w2) : 0;
    the_vector =
        w2 > epsilon ? skew_part(rotation) / (4 * the_scalar) : axis_of_half_turn(rotation);
}

qvQuaternion::qvQuaternion(qvQuatInterpolationType, double t, const qvQuaternion& a,
                           const qvQuaternion& b, int spin)
    : the_turn() {
    const double cosine = dot(a.the_vector, b.the_vector) + a.the_scalar * b.the_scalar;
    double of_a = 1 - t, of_b = t;
    // For nearly equal or opposite quaternions sin(arc) is close to 0, so the linear weights stay
    // and spin has no effect.
    if (1 - std::abs(cosine) >= epsilon) {
        const double arc = std::acos(std::abs(cosine));
        // Each spin adds half a circle in quaternion space. With t = 1 and spin = 1 the weights
        // are 0 and -1, which gives -b, the same rotation as b.
        const double travelled = (spin * giPI + arc) * t;
        of_a = std::sin(arc - travelled) / std::sin(arc);
        of_b = std::sin(travelled) / std::sin(arc);
    }
    // A quaternion and its negative are the same rotation; turning b round takes the shorter arc.
    if (cosine < 0)
        of_b = -of_b;
    the_vector = of_a * a.the_vector + of_b * b.the_vector;
    the_scalar = of_a * a.the_scalar + of_b * b.the_scalar;
}

const qvQuaternion::Turn& qvQuaternion::set_angle_and_axis() const {
    // Worked out on first use and kept. Near a zero rotation the vector has no usable direction,
    // so the x axis stands in.
    if (!the_turn) {
        const double half = utMath::acos(the_scalar);
        the_turn = {std::sin(half) > epsilon ? giUnitVec3(the_vector) : giUnitVec3(giAxisX),
                    {giAngleRadians, 2 * half}};
    }
    return *the_turn;
}

void qvQuaternion::xform(giXform3& rotation) const {
    giMatrix4 matrix;
    for (const gi_Axis column : {giAxisX, giAxisY, giAxisZ}) {
        const giUnitVec3 axis(column);
        // Each column is a base axis v turned by v + 2w(q x v) + 2q x (q x v), which holds for a
        // unit quaternion only.
        const giVector3 across = 2 * cross(the_vector, axis);
        const giVector3 turned = axis + the_scalar * across + cross(the_vector, across);
        for (const gi_Axis row : {giAxisX, giAxisY, giAxisZ})
            matrix(row, column) = turned[row];
    }
    rotation.become(matrix, giKindRotation);
}

int qvQuaternion::equal(const qvQuaternion& other, double tolerance) const {
    const giVector3 difference = the_vector - other.the_vector;
    return std::abs(difference.x) < tolerance && std::abs(difference.y) < tolerance &&
           std::abs(difference.z) < tolerance &&
           std::abs(the_scalar - other.the_scalar) < tolerance;
}

std::ostream& operator<<(std::ostream& out, const qvQuaternion& quaternion) {
    const auto [x, y, z] = quaternion.the_vector;
    qvPrintFrame(out, "qvQuaternion")
        .line("  axis is ", quaternion.axis())
        .line("  angle is ", quaternion.angle())
        .line("  q is [ ", x, ", ", y, ", ", z, ", ", quaternion.the_scalar, "]");
    return out;
}

void qv_xform_axis_and_theta(const giXform3& rotation, giUnitVec3& axis, giAngle& angle) {
    const giVector3 skew = skew_part(rotation);
    // Taking the angle from both sine and cosine keeps it accurate near 0 and near a half turn,
    // where one of them hardly changes.
    const double sine = skew.length() / 2, cosine = (trace(rotation) - 1) / 2;
    angle = {giAngleRadians, std::atan2(sine, cosine)};
    if (sine >= epsilon)
        axis = giUnitVec3(skew);
    else if (cosine > 0)
        axis = giUnitVec3(giAxisX);
    else
        axis = giUnitVec3(axis_of_half_turn(rotation));
}
