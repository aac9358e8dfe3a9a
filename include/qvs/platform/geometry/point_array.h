#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/container/versioned_arr.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/colour.h>

#include <array>
#include <span>

/// Contiguous points that remember the box around them. Every change goes through a member that
/// marks the box stale and the version changed.
template <class Point, class Box>
class giBoxArr {
public:
    using value_type = Point;
    using const_iterator = typename std::vector<Point>::const_iterator;

    giBoxArr() = default;
    giBoxArr(std::initializer_list<Point> points) : the_points(points) {}
    giBoxArr(std::vector<Point> points) : the_points(std::move(points)) {}

    int size() const { return the_points.size(); }
    bool empty() const { return the_points.empty(); }
    int capacity() const { return the_points.capacity(); }
    const Point& operator[](int index) const { return the_points[index]; }
    const Point* data() const { return the_points.data(); }
    const_iterator begin() const { return the_points.begin(); }
    const_iterator end() const { return the_points.end(); }

    void append(const Point& point) { changed().append(point); }
    /// Stores a point, first growing the array with unset ones to reach it.
    void set(int index, const Point& point) { changed().set(index, point); }
    void resize(int count, const Point& fill = {}) { changed().resize(count, fill); }
    void clear() { changed().clear(); }
    /// The points, to be changed in place before the box is next asked for.
    std::span<Point> edit() { return changed(); }
    void reserve(int count) { the_points.reserve(count); }
    void shrink_to_fit() { the_points.shrink_to_fit(); }

    /// The box around the points that are set.
    const Box& get_box() const { return the_box_is_stale ? compute_box() : the_box; }
    const Box& compute_box() const {
        Box box;
        for (const Point& point : the_points) {
            if (!point.invalid())
                box.merge(point);
        }
        the_box_is_stale = false;
        return the_box = box;
    }

    bool operator==(const giBoxArr& other) const { return the_points == other.the_points; }

    /// The stamp of the points, which changes with every change of them.
    const coVersion& version() const { return the_version; }

private:
    coDynArr<Point>& changed() {
        the_box_is_stale = true;
        the_version.changed();
        return the_points;
    }

    coDynArr<Point> the_points;
    coVersion the_version;
    mutable Box the_box;
    mutable bool the_box_is_stale = true;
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
