#pragma once

#include <qvs/platform/geometry/angle.h>

#include <cfloat>
#include <cmath>

/// In the x of a point or a vector, says that it has no value. That is how they are
/// default-constructed: write `giVector3(0, 0, 0)` for the zero vector.
inline constexpr double giUNSET = -DBL_MAX;

using giLength = double;

enum gi_Axis : int { giAxisX, giAxisY, giAxisZ };

/// A displacement or a direction in space.
class giVector3 {
public:
    double x = giUNSET, y = 0, z = 0;

    constexpr giVector3() = default;
    constexpr giVector3(double x, double y, double z) : x(x), y(y), z(z) {}
    /// The vector of a given length, turned by `azimuth` from +x toward +y and raised by
    /// `elevation` toward +z.
    giVector3(double length, const giAngle& azimuth, const giAngle& elevation);

    constexpr int invalid() const { return x == giUNSET; }
    constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr double length_squared() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(length_squared()); }
    int is_zero(double tolerance) const { return length() <= tolerance; }
    /// The same direction with length 1. The zero vector stays zero.
    giVector3 unit() const {
        const double size = length();
        return size > 0 ? *this / size : *this;
    }
    giVector3& unitize() { return *this = unit(); }
    /// Some unit vector at right angles to this one.
    giVector3 perpendicular() const;

    /// Whether the sine of the angle between the two is within the tolerance. Opposite
    /// directions are parallel, and the zero vector is parallel to everything.
    int parallel(const giVector3& other, double tolerance) const;
    /// The same test, but opposite directions fail it.
    int same_direction(const giVector3& other, double tolerance) const;
    /// Whether the two point the same way within an angle.
    int parallel(const giVector3& other, const giAngle& tolerance) const;
    /// One minus the cosine of the angle: 0 for the same direction, 2 for the opposite one.
    double spread(const giVector3& other) const;
    /// The angle between the two, from 0 to 180 degrees.
    giAngle angle(const giVector3& other) const;
    /// The right-handed turn about `axis` from this vector to the other, from 0 up to 360 degrees.
    giAngle apparent_angle(const giVector3& other, const giVector3& axis) const;
    /// From -180 to 180 degrees.
    giAngle azimuth() const { return {giAngleRadians, std::atan2(y, x)}; }
    /// From -90 to 90 degrees.
    giAngle elevation() const { return {giAngleRadians, std::atan2(z, std::hypot(x, y))}; }

    constexpr giVector3 interpolate(const giVector3& to, double t) const {
        return *this + (to - *this) * t;
    }

    constexpr bool operator==(const giVector3&) const = default;
    constexpr giVector3 operator-() const { return {-x, -y, -z}; }
    constexpr giVector3 operator+(const giVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr giVector3 operator-(const giVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr giVector3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr giVector3 operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr giVector3& operator+=(const giVector3& v) { return *this = *this + v; }
    constexpr giVector3& operator-=(const giVector3& v) { return *this = *this - v; }
    constexpr giVector3& operator*=(double s) { return *this = *this * s; }
    constexpr giVector3& operator/=(double s) { return *this = *this / s; }
    friend constexpr giVector3 operator*(double s, const giVector3& v) { return v * s; }
};

constexpr double dot(const giVector3& a, const giVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr giVector3 cross(const giVector3& a, const giVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline int parallel(const giVector3& a, const giVector3& b, double tolerance) {
    return a.parallel(b, tolerance);
}

/// A displacement or a direction in the plane.
class giVector2 {
public:
    double x = giUNSET, y = 0;

    constexpr giVector2() = default;
    constexpr giVector2(double x, double y) : x(x), y(y) {}

    constexpr int invalid() const { return x == giUNSET; }
    constexpr double operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr giVector3 xyz(double z = 0) const { return {x, y, z}; }

    constexpr double length_squared() const { return x * x + y * y; }
    double length() const { return std::sqrt(length_squared()); }
    int is_zero(double tolerance) const { return length() <= tolerance; }
    /// The same direction with length 1. The zero vector stays zero.
    giVector2 unit() const {
        const double size = length();
        return size > 0 ? *this / size : *this;
    }
    giVector2& unitize() { return *this = unit(); }

    int parallel(const giVector2& other, double tolerance) const {
        return xyz().parallel(other.xyz(), tolerance);
    }
    /// The turn from this vector to the other, counterclockwise positive, within 180 degrees.
    giAngle signed_angle(const giVector2& other) const;

    constexpr giVector2 interpolate(const giVector2& to, double t) const {
        return *this + (to - *this) * t;
    }

    constexpr bool operator==(const giVector2&) const = default;
    constexpr giVector2 operator-() const { return {-x, -y}; }
    constexpr giVector2 operator+(const giVector2& v) const { return {x + v.x, y + v.y}; }
    constexpr giVector2 operator-(const giVector2& v) const { return {x - v.x, y - v.y}; }
    constexpr giVector2 operator*(double s) const { return {x * s, y * s}; }
    constexpr giVector2 operator/(double s) const { return {x / s, y / s}; }
    constexpr giVector2& operator+=(const giVector2& v) { return *this = *this + v; }
    constexpr giVector2& operator-=(const giVector2& v) { return *this = *this - v; }
    constexpr giVector2& operator*=(double s) { return *this = *this * s; }
    constexpr giVector2& operator/=(double s) { return *this = *this / s; }
    friend constexpr giVector2 operator*(double s, const giVector2& v) { return v * s; }
};

constexpr double dot(const giVector2& a, const giVector2& b) {
    return a.x * b.x + a.y * b.y;
}

/// Positive when `b` lies counterclockwise of `a`.
constexpr double cross(const giVector2& a, const giVector2& b) {
    return a.x * b.y - a.y * b.x;
}

/// Four coefficients, such as those of a plane's equation.
class giVector4 {
public:
    double x = giUNSET, y = 0, z = 0, w = 0;

    constexpr giVector4() = default;
    constexpr giVector4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

    constexpr int invalid() const { return x == giUNSET; }
    constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr giVector3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const giVector4&) const = default;
};

/// A vector that is given length 1 as it is made; the y axis by default. Zero stays zero.
class giUnitVec2 : public giVector2 {
public:
    constexpr giUnitVec2() : giVector2(0, 1) {}
    explicit giUnitVec2(const giVector2& direction) : giVector2(direction.unit()) {}
    giUnitVec2(double x, double y) : giUnitVec2(giVector2(x, y)) {}
};

/// A vector that is given length 1 as it is made; the z axis by default. Zero stays zero.
class giUnitVec3 : public giVector3 {
public:
    constexpr giUnitVec3() : giVector3(0, 0, 1) {}
    constexpr explicit giUnitVec3(gi_Axis axis)
        : giVector3(axis == giAxisX, axis == giAxisY, axis == giAxisZ) {}
    explicit giUnitVec3(const giVector3& direction) : giVector3(direction.unit()) {}
    giUnitVec3(double x, double y, double z) : giUnitVec3(giVector3(x, y, z)) {}
};

std::ostream& operator<<(std::ostream& out, const giVector2& v);
std::ostream& operator<<(std::ostream& out, const giVector3& v);
std::ostream& operator<<(std::ostream& out, const giVector4& v);
