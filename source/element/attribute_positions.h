#pragma once

#include <qvs/base/element_type.h>

// The library's attribute records register first and in code order, so the position of an
// attribute type among the attribute types is its code.

/// The number of attribute types.
inline constexpr int qv_attribute_count = qvMAX_ATTRIBUTE;

/// The position of an attribute type, or -1 for a type that is no attribute.
constexpr int qv_attribute_index(qvGraphicalElementType type) {
    return type >= 0 && type < qv_attribute_count ? type : -1;
}

/// The attribute type at a position.
constexpr qvGraphicalElementType qv_attribute_type(int index) {
    return qvGraphicalElementType{index};
}
