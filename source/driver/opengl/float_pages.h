#pragma once

#include <qvs/element/polyline_primitives.h>

#include <algorithm>
#include <span>

/// Hands `page` the points of a float primitive from its start index on, one run for each page
/// of the shared array, where the points lie side by side.
template <class Page>
void for_each_float_page(const qvFloatPolyPrim3& primitive, const Page& page) {
    if (!primitive.points())
        return;
    const giFloatArray3coPageArr& points = *primitive.points();
    const int end = points.size(), page_size = points.page_size();
    for (int from = primitive.start_index(); from < end;) {
        const int to = std::min(end, (from / page_size + 1) * page_size);
        page(std::span<const giFloatArray3>(&points[from], std::size_t(to - from)));
        from = to;
    }
}
