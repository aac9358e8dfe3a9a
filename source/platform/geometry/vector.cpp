/*
 * Computes perpendiculars, parallel tests and angles for vectors, mostly from cross and dot
 * products.
 */
#include <qvs/platform/geometry/vector.h>

giVector3::giVector3(double length, const giAngle& azimuth, const giAngle& elevation) {
    const double level = length * std::cos(elevation.radians());
    x = level * std::cos(azimuth.radians());
    y = level * std::sin(azimuth.radians());
    z = length * std::sin(elevation.radians());
}

giVector3 giVector3::perpendicular() const {
    if (x == 0 && y == 0)
        return {0, 1, 0};
    // Swapping two coordinates and negating one makes the dot product zero. The choice keeps a
    // nonzero coordinate in the result: (3, 4, 0) gives (-0.8, 0.6, 0).
    return (std::abs(x) > std::abs(z) ? giVector3(-y, x, 0) : giVector3(0, -z, y)).unit();
}

// The tolerance is compared with the sine of the angle, so opposite vectors count as parallel; in
// the overload that takes an angle they are half a turn apart.
int giVector3::parallel(const giVector3& other, double tolerance) const {
    return cross(unit(), other.unit()).length() <= tolerance;
}

int giVector3::same_direction(const giVector3& other, double tolerance) const {
    return parallel(other, tolerance) && dot(*this, other) >= 0;
}

int giVector3::parallel(const giVector3& other, const giAngle& tolerance) const {
    return angle(other).radians() <= tolerance.radians();
}

double giVector3::spread(const giVector3& other) const {
    return 1 - dot(unit(), other.unit());
}

giAngle giVector3::angle(const giVector3& other) const {
    return {giAngleRadians, std::atan2(cross(*this, other).length(), dot(*this, other))};
}

// Measures the turn about the axis from this vector to the other, from 0 up to a full turn,
// ignoring their parts along the axis.
giAngle giVector3::apparent_angle(const giVector3& other, const giVector3& axis) const {
    const giVector3 n = axis.unit();
    const double sine = dot(cross(*this, other), n);
    const double cosine = dot(*this, other) - dot(*this, n) * dot(other, n);
    const double turn = std::atan2(sine, cosine);
    // A tiny negative turn can round to exactly a full turn when 2 pi is added; fmod brings that
    // back to 0.
    return {giAngleRadians, std::fmod(turn < 0 ? turn + 2 * giPI : turn, 2 * giPI)};
}

giAngle giVector2::signed_angle(const giVector2& other) const {
    // Adding 0 turns a negative zero positive, so that a half turn is always +180 degrees.
    return {giAngleRadians, std::atan2(cross(*this, other) + 0.0, dot(*this, other) + 0.0)};
}
