#pragma once

#include <qvs/platform/container/list.h>
#include <qvs/platform/curve/cs_points.h>
#include <qvs/platform/curve/wbx_object.h>

#include <iosfwd>
#include <vector>

class giXform3;
class wbxPolygonizer;
class wbxPolyline2;
class wbxPolyline3;
class wbxCurvePtr3;

/// A parameter with the side from which it is approached, which matters at a break where a curve
/// or a surface has a corner: side 0 from below, 1 from above.
struct wbxT {
    constexpr explicit wbxT(double value, int side = 1) : value(value), side(side) {}

    constexpr bool upper() const { return side != 0; }

    double value;
    int side;
};

/// What the kernel's curves share in the plane and in space.
///
/// A curve runs over a parameter range from `start()` to `end()`, which may be unbounded, and is
/// made of pieces that meet at its breaks. Parameters outside the range are clamped to it.
template <class Point>
class wbxCurveOf : public wbxObject {
public:
    using PointType = Point;
    using Vector = csVectorFor<Point>;
    using Box = csBoxFor<Point>;

    virtual double start() const = 0;
    virtual double end() const = 0;
    /// The parameter a fraction of the way along the range.
    double denormalize(double fraction) const { return start() + fraction * (end() - start()); }
    /// The fraction of the way along the range at which a parameter lies.
    double normalize(double t) const;

    virtual Point point(wbxT t) const = 0;
    /// The first derivative by the parameter.
    virtual Vector derivative(wbxT t) const = 0;
    /// The unit direction of travel on the given side of `t`; at a cusp, where the derivative
    /// vanishes, the direction in which the curve leaves or reaches the point.
    Vector tangent(wbxT t) const;

    /// The parameters at which the curve's pieces meet, from `start()` to `end()`.
    virtual std::vector<double> breaks() const { return {start(), end()}; }
    /// A box that holds the curve. An unbounded curve has unbounded sides (at the largest double).
    Box box() const { return box(start(), end()); }
    /// A box that holds the part of the curve between two parameters.
    virtual Box box(double from, double to) const = 0;
    /// Whether the curve is bounded, finite and more than a point, so that it can be drawn.
    virtual int usable() const;

    /// Appends to `points` a polygon of the part between `from` and `to` (within the range), from
    /// the point at `from` to the point at `to`, that keeps within the polygoniser's tolerance
    /// of the curve and has at most its maximum of segments. An unbounded part gives nothing.
    virtual void polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                                  std::vector<Point>& points) const;

    /// A copy, with a count of 0, that the caller owns.
    virtual wbxCurveOf* copy() const = 0;
    virtual void print(std::ostream& out) const = 0;
};

extern template class wbxCurveOf<giPoint2>;
extern template class wbxCurveOf<giPoint3>;

/// A curve in the plane, such as a curve in the parameters of a surface.
class wbxCurve2 : public wbxCurveOf<giPoint2> {
public:
    UT_DECLARE_TYPE(wbxCurve2, wbxCurveOf<giPoint2>);

    /// Polygonises the whole curve into `out`: flag 0 replaces its points, 1 appends to them,
    /// leaving out a first point that repeats the last one.
    void polygonize(const wbxPolygonizer& polygonizer, wbxPolyline2& out, int flag) const;
    wbxCurve2* copy() const override = 0;
};

/// A curve in space.
class wbxCurve3 : public wbxCurveOf<giPoint3> {
public:
    UT_DECLARE_TYPE(wbxCurve3, wbxCurveOf<giPoint3>);

    /// Polygonises the whole curve into `out`: flag 0 replaces its points, 1 appends to them,
    /// leaving out a first point that repeats the last one.
    void polygonize(const wbxPolygonizer& polygonizer, wbxPolyline3& out, int flag) const;
    virtual void transform(const giXform3& xform) = 0;
    wbxCurve3* copy() const override = 0;

    /// Replaces the curve by its part from `from` to `to`, which shares the original. An empty
    /// pointer stays empty.
    static void trim(wbxCurvePtr3& curve, double from, double to);
};

class wbxCurvePtr2 : public wbxPtr<wbxCurve2> {
public:
    using wbxPtr::wbxPtr;
};

class wbxCurvePtr3 : public wbxPtr<wbxCurve3> {
public:
    using wbxPtr::wbxPtr;
};

using wbxCurvePtr2coDList = coDList<wbxCurvePtr2>;
using wbxCurvePtr3coDList = coDList<wbxCurvePtr3>;

std::ostream& operator<<(std::ostream& out, const wbxCurveOf<giPoint2>& curve);
std::ostream& operator<<(std::ostream& out, const wbxCurveOf<giPoint3>& curve);
