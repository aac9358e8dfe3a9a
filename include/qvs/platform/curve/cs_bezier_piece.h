#pragma once

#include <qvs/platform/curve/cs_points.h>

#include <vector>

/// One polynomial piece of a rational curve in Bezier form, over the parameters 0 to 1: a point
/// and a weight for each degree plus one. The pieces are what curves are cut into for bounding and
/// polygonising, since the curve lies in the hull of its Bezier points when the weights are
/// positive.
template <class Point>
struct csBezierPieceOf {
    std::vector<Point> points;
    std::vector<double> weights;
    /// Where the piece lies on the curve it was cut from.
    double from = 0, to = 1;

    int degree() const { return static_cast<int>(points.size()) - 1; }
    /// Whether every weight is above 0, which the hull property needs.
    bool positive() const;
    /// De Casteljau's construction on the weighted points.
    Point point(double t) const;
    /// Cuts the piece at `t` into the parts before and after; each keeps its span of the curve.
    void split(double t, csBezierPieceOf& before, csBezierPieceOf& after) const;
    /// The box of the Bezier points, which holds the piece when `positive()`.
    csBoxFor<Point> box() const;
};

extern template struct csBezierPieceOf<giPoint2>;
extern template struct csBezierPieceOf<giPoint3>;
