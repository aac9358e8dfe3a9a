#pragma once

#include <qvs/platform/curve/wbx_curve.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

/// Whether a parameter marks an end: the largest double stands for none, and so does a value that
/// is not a number.
inline bool wbx_bounded(double t) {
    return std::abs(t) < DBL_MAX;
}

/// A straight line or a part of one: the point at t is origin + t direction. A range that reaches
/// the largest double is unbounded that way.
template <class Base>
class wbxLineOf : public Base {
public:
    using Point = typename Base::PointType;
    using Vector = typename Base::Vector;
    using Box = typename Base::Box;

    /// The segment from `from` to `to`, whose parameter is the distance from `from`.
    wbxLineOf(const Point& from, const Point& to)
        : wbxLineOf(from, (to - from).unit(), 0, from.distance(to)) {}
    wbxLineOf(const Point& origin, const Vector& direction, double from, double to)
        : the_origin(origin), the_direction(direction), the_from(from), the_to(to) {}

    using Base::box;

    const Point& origin() const { return the_origin; }
    const Vector& direction() const { return the_direction; }

    double start() const override { return the_from; }
    double end() const override { return the_to; }
    Point point(wbxT t) const override {
        return the_origin + the_direction * std::clamp(t.value, the_from, the_to);
    }
    Vector derivative(wbxT) const override { return the_direction; }
    Box box(double from, double to) const override;
    /// The two end points.
    void polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                          std::vector<Point>& points) const override;
    void print(std::ostream& out) const override;

protected:
    Point the_origin;
    Vector the_direction;
    double the_from, the_to;
};

extern template class wbxLineOf<wbxCurve2>;
extern template class wbxLineOf<wbxCurve3>;

class wbxLine2 : public wbxLineOf<wbxCurve2> {
public:
    UT_DECLARE_TYPE(wbxLine2, wbxCurve2);
    using wbxLineOf::wbxLineOf;

    wbxLine2* copy() const override { return new wbxLine2(*this); }
};

class wbxLine3 : public wbxLineOf<wbxCurve3> {
public:
    UT_DECLARE_TYPE(wbxLine3, wbxCurve3);
    using wbxLineOf::wbxLineOf;

    /// Maps the origin and the direction, which keeps the parameters of an affine transform.
    void transform(const giXform3& xform) override;
    wbxLine3* copy() const override { return new wbxLine3(*this); }
};
