#pragma once

#include <qvs/platform/curve/cs_curve.h>
#include <qvs/platform/curve/cs_points.h>
#include <qvs/platform/utility/copy.h>

#include <initializer_list>

/// Points joined by straight lines.
template <class Point>
class csPolylineOf : public csCurve, public csPointsOf<Point> {
public:
    csPolylineOf() = default;
    /// An empty polyline with room for `capacity` points. It grows in proportion to its size,
    /// whatever the step.
    csPolylineOf(int capacity, int /*step*/) { reserve(capacity); }
    csPolylineOf(int count, const Point* points) : csPointsOf<Point>(count, points) {}
    explicit csPolylineOf(std::span<const Point> points)
        : csPointsOf<Point>(std::ssize(points), points.data()) {}
    csPolylineOf(std::initializer_list<Point> points) : csPolylineOf(std::span(points)) {}
    csPolylineOf(utCopy, const csPolylineOf& other) : csPolylineOf(other) {}

    void append(const Point& point) { this->the_points.push_back(point); }
    /// Grows the polyline to hold the point; any new points before it are copies of it. A negative
    /// index is ignored.
    void set_point(int index, Point point);
    /// Removes the points and keeps their room.
    void clear() { this->the_points.clear(); }
    /// Makes room for `capacity` points, or returns 0 when there is not enough memory.
    int reserve(int capacity);

    int dimension() const override { return sizeof(Point) / sizeof(double); }
    csCurveType curve_type() const override { return csPOLYLINE_CURVE; }
    void print(std::ostream& out) const override;
};

extern template class csPolylineOf<giPoint2>;
extern template class csPolylineOf<giPoint3>;

class csPolyline2 : public csPolylineOf<giPoint2> {
public:
    using csPolylineOf::csPolylineOf;

    std::unique_ptr<csCurve> copy() const override;
};

class csPolyline3 : public csPolylineOf<giPoint3> {
public:
    using csPolylineOf::csPolylineOf;

    std::unique_ptr<csCurve> copy() const override;
};
