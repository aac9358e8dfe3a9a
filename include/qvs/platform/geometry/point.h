#pragma once

#include <qvs/platform/geometry/vector.h>

class giPoint3;

/// A position in the plane. A default-constructed one is unset (`invalid()`).
class giPoint2 {
public:
    double x = giUNSET, y = 0;

    constexpr giPoint2() = default;
    constexpr giPoint2(double x, double y) : x(x), y(y) {}
    constexpr explicit giPoint2(const giVector2& from_origin)
        : x(from_origin.x), y(from_origin.y) {}

    constexpr int invalid() const { return x == giUNSET; }
    constexpr double operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr giPoint3 xyz(double z = 0) const;
    /// The displacement from the origin.
    constexpr giVector2 vector() const { return {x, y}; }

    double distance(const giPoint2& to) const { return (to - *this).length(); }
    /// Whether the two are equal or closer than the tolerance.
    int coincident(const giPoint2& other, double tolerance) const {
        return *this == other || distance(other) < tolerance;
    }
    /// This point at 0, the other at 1.
    constexpr giPoint2 interpolate(const giPoint2& to, double t) const {
        return *this + (to - *this) * t;
    }

    constexpr bool operator==(const giPoint2&) const = default;
    constexpr giVector2 operator-(const giPoint2& p) const { return {x - p.x, y - p.y}; }
    constexpr giPoint2 operator+(const giVector2& v) const { return {x + v.x, y + v.y}; }
    constexpr giPoint2 operator-(const giVector2& v) const { return {x - v.x, y - v.y}; }
    constexpr giPoint2& operator+=(const giVector2& v) { return *this = *this + v; }
    constexpr giPoint2& operator-=(const giVector2& v) { return *this = *this - v; }
};

/// A position in space. A default-constructed one is unset (`invalid()`).
class giPoint3 {
public:
    double x = giUNSET, y = 0, z = 0;

    constexpr giPoint3() = default;
    constexpr giPoint3(double x, double y, double z) : x(x), y(y), z(z) {}
    constexpr explicit giPoint3(const giVector3& from_origin)
        : x(from_origin.x), y(from_origin.y), z(from_origin.z) {}

    constexpr int invalid() const { return x == giUNSET; }
    constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr giPoint2 xy() const { return {x, y}; }
    /// The displacement from the origin.
    constexpr giVector3 vector() const { return {x, y, z}; }

    double distance(const giPoint3& to) const { return (to - *this).length(); }
    /// Whether the two are equal or closer than the tolerance.
    int coincident(const giPoint3& other, double tolerance) const {
        return *this == other || distance(other) < tolerance;
    }
    /// This point at 0, the other at 1.
    constexpr giPoint3 interpolate(const giPoint3& to, double t) const {
        return *this + (to - *this) * t;
    }

    constexpr bool operator==(const giPoint3&) const = default;
    constexpr giVector3 operator-(const giPoint3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr giPoint3 operator+(const giVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr giPoint3 operator-(const giVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr giPoint3& operator+=(const giVector3& v) { return *this = *this + v; }
    constexpr giPoint3& operator-=(const giVector3& v) { return *this = *this - v; }
};

constexpr giPoint3 giPoint2::xyz(double z) const {
    return {x, y, z};
}

/// A position in homogeneous coordinates. Its arithmetic works on all four.
class giPoint4 {
public:
    double x = giUNSET, y = 0, z = 0, w = 1;

    constexpr giPoint4() = default;
    constexpr giPoint4(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
    /// The point itself, with a w of 1.
    constexpr explicit giPoint4(const giPoint3& p) : x(p.x), y(p.y), z(p.z) {}

    constexpr int invalid() const { return x == giUNSET; }
    constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    /// The first three coordinates as they stand.
    constexpr giPoint3 xyz() const { return {x, y, z}; }
    /// Divides by w. A point at infinity is left undivided.
    constexpr giPoint3 project() const {
        return w == 1 || w == 0 ? xyz() : giPoint3(x / w, y / w, z / w);
    }
    constexpr giPoint4 interpolate(const giPoint4& to, double t) const {
        return *this + (to - *this) * t;
    }

    constexpr bool operator==(const giPoint4&) const = default;
    constexpr giPoint4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr giPoint4 operator+(const giPoint4& p) const {
        return {x + p.x, y + p.y, z + p.z, w + p.w};
    }
    constexpr giPoint4 operator-(const giPoint4& p) const { return *this + -p; }
    constexpr giPoint4 operator*(double s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr giPoint4 operator/(double s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr giPoint4& operator+=(const giPoint4& p) { return *this = *this + p; }
    friend constexpr giPoint4 operator*(double s, const giPoint4& p) { return p * s; }
};

inline constexpr giPoint3 giORIGIN(0, 0, 0);

std::ostream& operator<<(std::ostream& out, const giPoint2& p);
std::ostream& operator<<(std::ostream& out, const giPoint3& p);
std::ostream& operator<<(std::ostream& out, const giPoint4& p);
