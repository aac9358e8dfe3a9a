/*
 * Wraps a paged array of points that the list either owns or borrows, and measures, fills, copies
 * and prints it. Both box methods run through one helper and differ only in what they do to a
 * point before it is merged.
 */
#include <qvs/element/point_list.h>

#include <qvs/base/print.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/mesh/page_size.h>

#include <algorithm>
#include <memory>

namespace {

/// trunc(log2(count) + 1): a page of that power holds `count` points.
int page_power_for(int count) {
    // For 5 points, log2 is about 2.3, so the power is 3 and a page holds 8; for 8 points it is 4,
    // a page of 16. Zero and negative counts are treated as 1.
    return power_of_2(static_cast<unsigned>(std::max(count, 1))) + 1;
}

template <class Transform>
giBox3 box_of(const giPoint3coPageArr* points, Transform transform) {
    giBox3 box;
    if (points) {
        for (const giPoint3& point : *points) {
            // An invalid point is tested before the transform and left out, so that it cannot
            // stretch the box.
            if (!point.invalid())
                box.merge(transform(point));
        }
    }
    return box;
}

} // namespace

gsPointList3::gsPointList3(int page_power)
    : the_points(std::make_unique<giPoint3coPageArr>(page_power)) {}

// Only an `owner` of exactly 1 makes the list own the array.
gsPointList3::gsPointList3(giPoint3coPageArr* points, int owner) : the_points(points, owner == 1) {}

gsPointList3::gsPointList3(gsFixedSize, int count) : gsPointList3(page_power_for(count)) {}

// The copy gets an array of its own, an empty one when `other` has none.
gsPointList3::gsPointList3(utCopy, const gsPointList3& other)
    : the_points(other.array() ? std::make_unique<giPoint3coPageArr>(*other.array())
                               : std::make_unique<giPoint3coPageArr>()) {}

void gsPointList3::set_point(int index, const giPoint3& point) {
    // A negative index or a missing array makes the call do nothing.
    if (the_points.get() && index >= 0)
        (*the_points)[index] = point;
}

int gsPointList3::reserve_points(int count) {
    if (the_points.get())
        the_points->reserve(count);
    return 1;
}

giBox3 gsPointList3::bounding_box() const {
    return box_of(array(), [](const giPoint3& point) { return point; });
}

giBox3 gsPointList3::bounding_box_with_xform(const giXform3& xform) const {
    return box_of(array(), [&](const giPoint3& point) { return xform * point; });
}

void gsPointList3::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsPointList3");
    frame.line("  owner ", owner());
    if (qvSprint_verbose() && array()) {
        for (const giPoint3& point : *array())
            frame.line(point);
    }
}

std::ostream& operator<<(std::ostream& out, const gsPointList3& list) {
    list.print(out);
    return out;
}
