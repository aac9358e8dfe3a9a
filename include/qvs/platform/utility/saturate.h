#pragma once

#include <concepts>
#include <limits>

/// Truncates toward zero like a cast, but is defined for every value: what lies outside the
/// integer's range gives the nearer end of it, and NaN gives 0.
template <std::integral Int = int>
constexpr Int ut_saturate(double value) {
    using Limits = std::numeric_limits<Int>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value > static_cast<double>(Limits::min()))
        return static_cast<Int>(value);
    return value < 0 ? Limits::min() : Int{0};
}

/// Narrows like a cast, but is defined for every value: what lies beyond the floats' range
/// becomes an infinity of its sign.
constexpr float ut_to_float(double value) {
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
