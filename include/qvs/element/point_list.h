#pragma once

#include <qvs/base/maybe_owned.h>
#include <qvs/platform/geometry/point_array.h>

#include <iosfwd>

class giXform3;

/// Asks for a point list whose first page holds a given number of points.
enum gsFixedSize : int { gsFIXED_SIZE };

/// Points in space, in pages of 2 to the power p points, so that they never move as the list
/// grows. The list owns its array unless it was given one to share.
class gsPointList3 {
public:
    /// A new, empty array whose pages hold 2 to the power `page_power` points.
    explicit gsPointList3(int page_power);
    /// The caller's array, owned when `owner` is 1.
    gsPointList3(giPoint3coPageArr* points, int owner);
    /// A new, empty array whose first page holds `count` points; below 1, one point.
    gsPointList3(gsFixedSize, int count);
    /// A new owned array with the same page size and points.
    gsPointList3(utCopy, const gsPointList3& other);
    gsPointList3(const gsPointList3& other) : gsPointList3(utCOPY, other) {}
    gsPointList3& operator=(const gsPointList3&) = delete;

    int owner() const { return the_points.owned(); }
    int num_points() const { return the_points.get() ? the_points->size() : 0; }
    /// The array itself; null when the list was given none.
    giPoint3coPageArr* array() const { return the_points.get(); }

    /// Stores the point, first growing the list to `index` + 1 points when it is shorter. The new
    /// points before it are unset. A negative index is ignored.
    void set_point(int index, const giPoint3& point);
    /// Makes the pages for `count` points. Returns 1.
    int reserve_points(int count);

    /// The box of the points that are set; empty for none.
    giBox3 bounding_box() const;
    giBox3 bounding_box_with_xform(const giXform3& xform) const;
    void print(std::ostream& out) const;

private:
    qvMaybeOwned<giPoint3coPageArr> the_points;
};

std::ostream& operator<<(std::ostream& out, const gsPointList3& list);
