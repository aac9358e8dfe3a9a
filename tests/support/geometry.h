#pragma once

#include <qvs/platform/geometry/point.h>

#include <gmock/gmock.h>

#include <cmath>

/// Matches a point or a vector no further than `tolerance` from the expected one.
MATCHER_P2(IsNear, expected, tolerance, "") {
    return (arg - expected).length() <= tolerance;
}

/// Matches a point or a vector that differs from the expected one by rounding only.
template <class Value>
auto IsNear(const Value& expected) {
    return IsNear(expected, 1e-9);
}

/// The point at `angle` radians round the circle of radius `r` about `centre` in the xy plane,
/// from the +x side towards +y.
inline giPoint3 on_circle(double r, double angle, const giPoint3& centre = giORIGIN) {
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), centre.z};
}
