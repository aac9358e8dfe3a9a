#pragma once

#include <qvs/platform/geometry/point.h>

/// What boxes in the plane and in space have in common.
///
/// A box is empty when its minimum x is the largest double, as it is when default-constructed.
/// A side that lies at the largest double or at its negative is unbounded.
template <class Box, class Point, int Dimensions>
class giBoxOf {
public:
    Point min, max;

    constexpr giBoxOf() { clear(); }

    constexpr int empty() const { return min.x == DBL_MAX; }
    constexpr int invalid() const { return empty(); }

    /// The size along an axis: the largest double when the box is empty or unbounded there.
    constexpr double extent(int axis) const {
        return empty() || max[axis] == DBL_MAX || min[axis] == -DBL_MAX ? DBL_MAX
                                                                        : max[axis] - min[axis];
    }
    constexpr double width() const { return extent(giAxisX); }
    constexpr double height() const { return extent(giAxisY); }
    constexpr auto diagonal() const { return max - min; }
    constexpr Point centre() const { return Point(min.vector() / 2 + max.vector() / 2); }

    constexpr void clear() {
        for (int i = 0; i < Dimensions; ++i) {
            min[i] = DBL_MAX;
            max[i] = -DBL_MAX;
        }
    }
    /// Spans two opposite corners, given in any order. An empty box's corners give an empty box.
    constexpr Box& set(Point p, Point q) {
        clear();
        return p.x == DBL_MAX && q.x == -DBL_MAX ? self() : merge(p).merge(q);
    }
    constexpr Box& merge(const Point& p) {
        if (empty())
            clear();
        for (int i = 0; i < Dimensions; ++i) {
            min[i] = p[i] < min[i] ? p[i] : min[i];
            max[i] = p[i] > max[i] ? p[i] : max[i];
        }
        return self();
    }
    constexpr Box& merge(const Box& other) {
        return other.empty() ? self() : merge(other.min).merge(other.max);
    }
    /// Keeps what lies in both boxes, which may be nothing.
    constexpr Box& intersect(const Box& other) {
        if (!crosses(other)) {
            clear();
            return self();
        }
        for (int i = 0; i < Dimensions; ++i) {
            min[i] = other.min[i] > min[i] ? other.min[i] : min[i];
            max[i] = other.max[i] < max[i] ? other.max[i] : max[i];
        }
        return self();
    }
    /// Scales the box about a point.
    constexpr Box& expand(Point about, double factor) {
        return empty() ? self()
                       : set(about.interpolate(min, factor), about.interpolate(max, factor));
    }

    /// The border is inside, here and in `crosses`.
    constexpr int contains(const Point& p, double tolerance = 0) const {
        return overlaps(p, p, tolerance);
    }
    constexpr int crosses(const Box& other, double tolerance = 0) const {
        return !other.empty() && overlaps(other.min, other.max, tolerance);
    }
    int coincident(const Box& other, double tolerance) const {
        if (empty() || other.empty())
            return empty() == other.empty();
        return min.coincident(other.min, tolerance) && max.coincident(other.max, tolerance);
    }
    constexpr bool operator==(const giBoxOf&) const = default;

protected:
    /// Exactly the minimum at 0 and the maximum at 1.
    constexpr double along(int axis, double fraction) const {
        return min[axis] * (1 - fraction) + max[axis] * fraction;
    }

private:
    constexpr Box& self() { return static_cast<Box&>(*this); }
    constexpr bool overlaps(const Point& low, const Point& high, double tolerance) const {
        for (int i = 0; i < Dimensions; ++i) {
            if (!(low[i] <= max[i] + tolerance && high[i] >= min[i] - tolerance))
                return false;
        }
        return !empty();
    }
};

/// How a segment meets a box.
enum giClipStatus : int { giClipOutside, giClipInside, giClipCrossing };

/// An axis-aligned rectangle.
class giBox2 : public giBoxOf<giBox2, giPoint2, 2> {
public:
    constexpr giBox2() = default;
    constexpr giBox2(const giPoint2& p, const giPoint2& q) { set(p, q); }
    /// Takes the limits as they are given.
    constexpr giBox2(double xmin, double ymin, double xmax, double ymax) {
        min = {xmin, ymin};
        max = {xmax, ymax};
    }

    /// The point at these fractions of the extents.
    constexpr giPoint2 point(double u, double v) const { return {along(0, u), along(1, v)}; }

    /// Finds the part of the segment from `p` (0) to `q` (1) that lies in the box or touches it.
    giClipStatus clip(const giPoint2& p, const giPoint2& q, double& t0, double& t1) const;
};

/// An axis-aligned box in space.
class giBox3 : public giBoxOf<giBox3, giPoint3, 3> {
public:
    constexpr giBox3() = default;
    constexpr giBox3(const giPoint3& p, const giPoint3& q) { set(p, q); }
    /// Takes the limits as they are given.
    constexpr giBox3(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) {
        min = {xmin, ymin, zmin};
        max = {xmax, ymax, zmax};
    }

    constexpr double depth() const { return extent(giAxisZ); }
    constexpr giBox2 xy() const { return {min.x, min.y, max.x, max.y}; }
    /// The point at these fractions of the extents.
    constexpr giPoint3 point(double u, double v, double w) const {
        return {along(0, u), along(1, v), along(2, w)};
    }
    /// One of the eight corners: bits 0, 1 and 2 choose the maximum in x, y and z.
    constexpr giPoint3 corner(int index) const {
        return {index & 1 ? max.x : min.x, index & 2 ? max.y : min.y, index & 4 ? max.z : min.z};
    }
};

/// Carries `box` by the map that takes `from` onto `to`.
void equivalence(const giBox2& from, const giBox2& box, const giBox2& to, giBox2& result);

std::ostream& operator<<(std::ostream& out, const giBox2& box);
std::ostream& operator<<(std::ostream& out, const giBox3& box);
