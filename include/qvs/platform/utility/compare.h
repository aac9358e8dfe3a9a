#pragma once

#include <qvs/platform/utility/string.h>

#include <string_view>

/// Whether two texts differ in nothing but the case of their ASCII letters.
constexpr bool qk_equal_ignoring_case(std::string_view left, std::string_view right) {
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (ut_to_lower(left[i]) != ut_to_lower(right[i]))
            return false;
    }
    return true;
}
