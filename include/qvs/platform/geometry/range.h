#pragma once

#include <cfloat>

/// The numbers from a minimum to a maximum. A default-constructed range is invalid: it holds none.
class mlRange {
public:
    double min = DBL_MAX, max = -DBL_MAX;

    constexpr mlRange() = default;
    constexpr mlRange(double min, double max) : min(min), max(max) {}

    constexpr int invalid() const { return min == DBL_MAX; }
    constexpr mlRange& merge(double value) {
        min = value < min ? value : min;
        max = value > max ? value : max;
        return *this;
    }
    constexpr bool operator==(const mlRange&) const = default;
};
