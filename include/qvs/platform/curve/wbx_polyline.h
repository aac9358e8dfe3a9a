#pragma once

#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/utility/copy.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

/// Points joined by straight segments. Point i lies at parameter i, and each point is a break.
template <class Base>
class wbxPolylineOf : public Base, public csPointsOf<typename Base::PointType> {
public:
    using Point = typename Base::PointType;
    using Vector = typename Base::Vector;
    using Box = typename Base::Box;

    wbxPolylineOf() = default;
    /// An empty polyline with room for `capacity` points; it grows as needed, whatever the step.
    wbxPolylineOf(int capacity, int /*step*/);
    explicit wbxPolylineOf(std::span<const Point> points)
        : csPointsOf<Point>(std::ssize(points), points.data()) {}
    wbxPolylineOf(std::initializer_list<Point> points)
        : wbxPolylineOf(std::span<const Point>(points)) {}

    void append(const Point& point) {
        this->the_points.push_back(point);
        this->edited();
    }
    /// Removes the points; with `release` not 0 their memory goes as well.
    void clear(int release);

    std::span<const Point> points() const { return this->the_points; }
    /// The points, to be moved in place: the shape's stamp follows whatever is written through
    /// them, for as long as they last.
    std::span<Point> points() {
        the_points_written.watch(&this->the_points, &hash_points);
        return this->the_points;
    }
    std::uint64_t shape_stamp() const override {
        return std::max(Base::shape_stamp(), the_points_written.value());
    }

    using Base::box;
    using Base::point;
    using csPointsOf<Point>::point;
    using csPointsOf<Point>::num_points;

    double start() const override { return 0; }
    double end() const override { return std::max(num_points() - 1, 0); }
    Point point(wbxT t) const override;
    Vector derivative(wbxT t) const override;
    std::vector<double> breaks() const override;
    Box box(double from, double to) const override;
    /// The points as they stand, cut at `from` and `to`, or an even choice of them when there are
    /// more segments than the maximum.
    void polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                          std::vector<Point>& points) const override;
    void print(std::ostream& out) const override;

private:
    /// The segment that holds `t`, on the side asked for.
    int segment(wbxT t) const;

    static std::uint64_t hash_points(const void* points) {
        const auto& held = *static_cast<const std::vector<Point>*>(points);
        return co_hash_bytes(held.data(), held.size() * sizeof(Point));
    }

    /// Watches the points once a span of them has been handed out; a copy watches nothing.
    coVersion the_points_written;
};

/// A polyline in the plane.
class wbxPolyline2 : public wbxPolylineOf<wbxCurve2> {
public:
    UT_DECLARE_TYPE(wbxPolyline2, wbxCurve2);

    using wbxPolylineOf::wbxPolylineOf;
    wbxPolyline2(utCopy, const wbxPolyline2& other) : wbxPolyline2(other) {}

    wbxPolyline2* copy() const override { return new wbxPolyline2(*this); }
};

/// A polyline in space: what the polygonisers make.
class wbxPolyline3 : public wbxPolylineOf<wbxCurve3> {
public:
    UT_DECLARE_TYPE(wbxPolyline3, wbxCurve3);

    using wbxPolylineOf::wbxPolylineOf;
    wbxPolyline3(utCopy, const wbxPolyline3& other) : wbxPolyline3(other) {}

    void transform(const giXform3& xform) override {
        csPointsOf::transform(xform);
        edited();
    }
    wbxPolyline3* copy() const override { return new wbxPolyline3(*this); }
};

extern template class wbxPolylineOf<wbxCurve2>;
extern template class wbxPolylineOf<wbxCurve3>;
