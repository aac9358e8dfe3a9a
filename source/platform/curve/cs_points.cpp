/*
 * Stores the points that curves and surfaces build on, and does the work that needs nothing else:
 * filling, boxing, mapping and printing. One transform maps bare points; the other maps points and
 * weights together and serves the rational classes. Members that take a giXform3 do their work for
 * giPoint3 only.
 */
#include <qvs/platform/curve/cs_points.h>

#include <qvs/platform/geometry/xform.h>

#include <algorithm>
#include <ostream>

// A negative count is taken as 0. If points is not null, it must have count entries, which are
// copied.
template <class Point>
csPointsOf<Point>::csPointsOf(std::ptrdiff_t count, const Point* points) {
    count = std::max<std::ptrdiff_t>(count, 0);
    Point origin;
    origin.x = 0;
    if (points)
        the_points.assign(points, points + count);
    else
        the_points.assign(count, origin);
}

template <class Point>
csBoxFor<Point> csPointsOf<Point>::box() const {
    csBoxFor<Point> box;
    for (const Point& point : the_points)
        box.merge(point);
    return box;
}

template <class Point>
giBox3
csPointsOf<Point>::box(const giXform3& xform) const requires std::is_same_v<Point, giPoint3> {
    // The test repeats the constraint for compilers that instantiate the member all the same.
    giBox3 box;
    if constexpr (std::is_same_v<Point, giPoint3>) {
        for (const Point& point : the_points)
            box.merge(xform * point);
    }
    return box;
}

template <class Point>
void csPointsOf<Point>::transform(const giXform3& xform) requires std::is_same_v<Point, giPoint3> {
    if constexpr (std::is_same_v<Point, giPoint3>) {
        for (Point& point : the_points)
            point = xform * point;
    }
}

template <class Point>
void csPointsOf<Point>::transform(
    const giXform3& xform, std::span<double> weights) requires std::is_same_v<Point, giPoint3> {
    if constexpr (std::is_same_v<Point, giPoint3>) {
        for (std::size_t i = 0; i < the_points.size(); ++i) {
            // p refers to the stored point, so it must not be used once the_points[i] is written
            // below.
            const Point& p = the_points[i];
            const double w = weights[i];
            // With the coordinates multiplied by the weight, even a projective map is linear. A
            // coordinate 3 of weight 2 goes in as 6 and 2, and dividing by mapped.w afterwards
            // gives the plain point back.
            const giPoint4 mapped = xform * giPoint4(p.x * w, p.y * w, p.z * w, w);
            weights[i] = mapped.w;
            the_points[i] = Point(mapped.x / mapped.w, mapped.y / mapped.w, mapped.z / mapped.w);
        }
    }
}

// weights may be empty or shorter than the points; the points beyond it print without a weight.
template <class Point>
void csPointsOf<Point>::print_points(std::ostream& out, std::span<const double> weights) const {
    for (std::size_t i = 0; i < the_points.size(); ++i) {
        out << "  " << the_points[i];
        if (i < weights.size())
            out << " weight " << weights[i];
        out << '\n';
    }
}

template class csPointsOf<giPoint2>;
template class csPointsOf<giPoint3>;
