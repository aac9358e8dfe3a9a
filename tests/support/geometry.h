#pragma once

#include <qvs/platform/geometry/point.h>

#include <gmock/gmock.h>

/// Matches a point or a vector no further than `tolerance` from the expected one.
MATCHER_P2(IsNear, expected, tolerance, "") {
    return (arg - expected).length() <= tolerance;
}

/// Matches a point or a vector that differs from the expected one by rounding only.
template <class Value>
auto IsNear(const Value& expected) {
    return IsNear(expected, 1e-9);
}
