#pragma once

#include <limits>

/// A closed interval of numbers. A new one is invalid: it holds nothing until a value is merged.
class mlRange {
public:
    constexpr mlRange() = default;
    constexpr mlRange(double minimum, double maximum) : the_min(minimum), the_max(maximum) {}

    constexpr double min() const { return the_min; }
    constexpr double max() const { return the_max; }
    constexpr int invalid() const { return the_min > the_max; }

    /// Grows the range until it holds `value`.
    constexpr void merge(double value) {
        if (value < the_min)
            the_min = value;
        if (value > the_max)
            the_max = value;
    }

    constexpr bool operator==(const mlRange&) const = default;

private:
    double the_min = std::numeric_limits<double>::max();
    double the_max = std::numeric_limits<double>::lowest();
};
