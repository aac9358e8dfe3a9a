#pragma once

#include <qvs/platform/geometry/box.h>

#include <cstddef>
#include <iosfwd>
#include <span>
#include <type_traits>
#include <vector>

class giXform3;

/// The vectors and boxes that go with `giPoint2` or `giPoint3`.
template <class Point>
using csVectorFor = decltype(Point() - Point());
template <class Point>
using csBoxFor = std::conditional_t<std::is_same_v<Point, giPoint2>, giBox2, giBox3>;

/// The zero vector of the space of `Point`.
template <class Point>
constexpr csVectorFor<Point> csZeroVector() {
    csVectorFor<Point> zero;
    zero.x = 0;
    return zero;
}

/// The points of a polyline, or the control points of a curve or a surface, side by side in memory.
template <class Point>
class csPointsOf {
public:
    int num_points() const { return static_cast<int>(the_points.size()); }
    const Point& point(int index) const { return the_points[index]; }
    std::span<const Point> points() const { return the_points; }
    std::span<Point> points() { return the_points; }

    /// The box of the points, which holds the whole curve or surface.
    csBoxFor<Point> box() const;
    /// The box of the transformed points.
    giBox3 box(const giXform3& xform) const requires std::is_same_v<Point, giPoint3>;
    void transform(const giXform3& xform) requires std::is_same_v<Point, giPoint3>;

protected:
    csPointsOf() = default;
    /// Copies `count` points. Without any to copy they all start at the origin.
    csPointsOf(std::ptrdiff_t count, const Point* points);

    /// Maps each point multiplied by its weight, and keeps the new weight, so that a projective
    /// transform of a rational curve or surface is exact.
    void transform(const giXform3& xform,
                   std::span<double> weights) requires std::is_same_v<Point, giPoint3>;
    /// Writes a line for each point, with its weight where there is one.
    void print_points(std::ostream& out, std::span<const double> weights = {}) const;

    std::vector<Point> the_points;
};

extern template class csPointsOf<giPoint2>;
extern template class csPointsOf<giPoint3>;
