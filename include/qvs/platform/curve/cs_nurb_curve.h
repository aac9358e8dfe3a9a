#pragma once

#include <qvs/platform/curve/cs_bezier_piece.h>
#include <qvs/platform/curve/cs_curve.h>
#include <qvs/platform/curve/cs_knots.h>
#include <qvs/platform/utility/copy.h>

/// A point of a curve with its first and second derivatives by the parameter.
template <class Point>
struct csCurveDerivativesOf {
    Point point;
    csVectorFor<Point> first, second;
};

/// A rational B-spline curve: control points, each with a weight, over a knot vector.
///
/// The points are kept as they are given, not multiplied by their weights. A curve whose knots are
/// not `valid()` evaluates to unset points and cuts into no pieces.
template <class Point>
class csNurbCurveOf : public csCurve, public csPointsOf<Point> {
public:
    /// Points at the origin with weight 1, over knots made from the counts.
    csNurbCurveOf(int num_points, int order, csKnotType type);
    /// Copies `num_points + order` knots, and the points and weights where they are given.
    csNurbCurveOf(int num_points, int order, const double* knots)
        : csNurbCurveOf(num_points, order, nullptr, knots) {}
    csNurbCurveOf(int num_points, int order, const Point* points, const double* knots,
                  const double* weights = nullptr);

    const csKnots& knots() const { return the_knots; }
    int order() const { return the_knots.order(); }
    int degree() const { return the_knots.degree(); }
    /// Whether the knots are valid and every weight is finite and above 0.
    bool valid() const;
    /// Whether every weight is 1, which makes the curve a polynomial spline.
    bool is_polynomial() const;
    double start() const { return the_knots.start(); }
    double end() const { return the_knots.end(); }

    double weight(int index) const { return the_weights[index]; }
    std::span<const double> weights() const { return the_weights; }
    void set_point(int index, const Point& point) { this->the_points[index] = point; }
    void set_weight(int index, double weight) { the_weights[index] = weight; }

    /// The point at `t`, which is clamped to the domain.
    Point point_at(double t) const { return derivatives(t).point; }
    /// At a knot, `upper` takes the derivatives of the span above it.
    csCurveDerivativesOf<Point> derivatives(double t, bool upper = true) const;
    /// The curve from `from` to `to` cut at its knots into Bezier pieces, in order.
    std::vector<csBezierPieceOf<Point>> bezier_pieces(double from, double to) const;

    /// Maps the weighted points, so that a projective transform is exact too.
    void transform(const giXform3& xform) requires std::is_same_v<Point, giPoint3>;

    int dimension() const override { return sizeof(Point) / sizeof(double); }
    csCurveType curve_type() const override { return csNURB_CURVE; }
    void print(std::ostream& out) const override;

private:
    csKnots the_knots;
    std::vector<double> the_weights;
};

extern template class csNurbCurveOf<giPoint2>;
extern template class csNurbCurveOf<giPoint3>;

/// A rational B-spline in the plane, such as a trimming curve in a surface's parameters.
class csNurbCurve2 : public csNurbCurveOf<giPoint2> {
public:
    using csNurbCurveOf::csNurbCurveOf;
    csNurbCurve2(utCopy, const csNurbCurve2& other) : csNurbCurve2(other) {}

    std::unique_ptr<csCurve> copy() const override;
};

/// A rational B-spline in space.
class csNurbCurve3 : public csNurbCurveOf<giPoint3> {
public:
    using csNurbCurveOf::csNurbCurveOf;
    csNurbCurve3(utCopy, const csNurbCurve3& other) : csNurbCurve3(other) {}

    std::unique_ptr<csCurve> copy() const override;
};
