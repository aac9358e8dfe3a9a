#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/container/versioned_arr.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/colour.h>

#include <array>
#include <cstdint>
#include <span>

/// Contiguous points that remember the box around them. The box and the version follow every
/// change, through a member or through a span that `edit` handed out, for as long as the span
/// is valid.
template <class Point, class Box>
class giBoxArr {
public:
    using value_type = Point;
    using const_iterator = typename std::vector<Point>::const_iterator;

    giBoxArr() = default;
    giBoxArr(std::initializer_list<Point> points) : the_points(coDynArr<Point>(points)) {}
    giBoxArr(std::vector<Point> points) : the_points(coDynArr<Point>(std::move(points))) {}

    int size() const { return points().size(); }
    bool empty() const { return points().empty(); }
    int capacity() const { return points().capacity(); }
    const Point& operator[](int index) const { return points()[index]; }
    const Point* data() const { return points().data(); }
    const_iterator begin() const { return points().begin(); }
    const_iterator end() const { return points().end(); }

    void append(const Point& point) { the_points.change()->append(point); }
    /// Stores a point, first growing the array with unset ones to reach it.
    void set(int index, const Point& point) { the_points.change()->set(index, point); }
    void resize(int count, const Point& fill = {}) { the_points.change()->resize(count, fill); }
    void clear() { the_points.change()->clear(); }
    /// The points, to be changed in place for as long as the array keeps its storage.
    std::span<Point> edit() { return the_points.hand_out(); }
    /// Hands the points to `change` as a span valid for the length of the call only: a change
    /// that costs the array nothing later, as one through a span kept from `edit` does.
    template <class Function>
    void change_in_place(Function&& change) {
        the_points.change_in_place(std::forward<Function>(change));
    }
    void reserve(int count) { the_points.change()->reserve(count); }
    void shrink_to_fit() { the_points.change()->shrink_to_fit(); }

    /// The box around the points that are set.
    const Box& get_box() const {
        const std::uint64_t now = version().value();
        if (now != the_box_version) {
            compute_box();
            the_box_version = now;
        }
        return the_box;
    }
    const Box& compute_box() const {
        Box box;
        for (const Point& point : points()) {
            if (!point.invalid())
                box.merge(point);
        }
        return the_box = box;
    }

    bool operator==(const giBoxArr& other) const { return points() == other.points(); }

    /// The stamp of the points, which changes with every change of them.
    const coVersion& version() const { return the_points.version(); }

private:
    const coDynArr<Point>& points() const { return the_points.elements(); }

    coStampedElements<coDynArr<Point>> the_points;
    mutable Box the_box;
    /// The version that the box was made for; 0 for none.
    mutable std::uint64_t the_box_version = 0;
};

using giBoxArrPoint2 = giBoxArr<giPoint2, giBox2>;
using giBoxArrPoint3 = giBoxArr<giPoint3, giBox3>;

/// Pairs of curvature values, as x and y.
class giCurvArr : public giBoxArrPoint2 {
public:
    using giBoxArrPoint2::giBoxArrPoint2;
};

/// Contiguous, like every array that a mesh or a point cloud hands to a driver, and stamped, like
/// every array of a mesh.
using giNormArr = coVersionedArr<giVector3>;
using giColourcoPageArr = coVersionedArr<giColour>;

using giPoint2coFixedArr = coFixedArr<giPoint2>;
using giPoint3coPageArr = coPageArr<giPoint3>;

using giFloatArray3 = std::array<float, 3>;
using giFloatArray3coPageArr = coPageArr<giFloatArray3>;
using giFloatArray3coPageArrcoPrf = std::shared_ptr<giFloatArray3coPageArr>;
