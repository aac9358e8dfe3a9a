/*
 * Remembers the line limit and the points a polyline was made from, so that a later request can be
 * tested against them.
 */
#include <qvs/element/polyline_cache.h>

#include <qvs/base/print.h>

#include <algorithm>

void qvPolylineCache::print(std::ostream& out, qvPrintFrame& frame) const {
    frame.field("the_polyline ", static_cast<const void*>(the_polyline.get()));
    if (the_polyline)
        out << *the_polyline;
    frame.field("the_tolerance ", the_tolerance)
        .field("the_lowest_tolerance ", the_lowest_tolerance);
}

bool qvPolylineCache::matches(int max_lines, std::span<const giPoint3> points) const {
    // Exact and in order: one point moved by the smallest amount is a mismatch.
    return max_lines == the_max_lines && std::ranges::equal(points, the_points);
}

void qvPolylineCache::made_from(int max_lines, std::span<const giPoint3> points) {
    the_max_lines = max_lines;
    // Copied, because a span does not own the points it views.
    the_points.assign(points.begin(), points.end());
}
