#pragma once

#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/cs_surf.h>

/// What B-spline and Bezier surfaces share: a grid of control points with weights over a knot
/// vector in each parameter.
///
/// Point (i, j) is number `i * num_v_points() + j`: i counts along u, j along v. A surface whose
/// knots are not valid evaluates to unset points and gives invalid iso-curves.
class csTensorSurf : public csSurf, public csPointsOf<giPoint3> {
public:
    int num_u_points() const { return the_u_knots.num_points(); }
    int num_v_points() const { return the_v_knots.num_points(); }
    const csKnots& u_knots() const { return the_u_knots; }
    const csKnots& v_knots() const { return the_v_knots; }
    int u_order() const { return the_u_knots.order(); }
    int v_order() const { return the_v_knots.order(); }
    /// Whether both knot vectors are valid and every weight is finite and above 0.
    bool valid() const;
    /// Whether every weight is 1.
    bool is_polynomial() const;

    using csPointsOf::point;
    const giPoint3& point(int i, int j) const { return the_points[index(i, j)]; }
    double weight(int i, int j) const { return the_weights[index(i, j)]; }
    /// Row by row, as the points.
    std::span<const double> weights() const { return the_weights; }
    void set_point(int i, int j, const giPoint3& point) { the_points[index(i, j)] = point; }

    /// The point and derivatives at (u, v), each clamped to its domain. At a knot, `upper_u` and
    /// `upper_v` take the span above it.
    csSurfDerivatives evaluate(double u, double v, bool upper_u = true, bool upper_v = true) const;
    giPoint3 point_at(double u, double v) const { return evaluate(u, v).point; }
    /// The iso-curve at a fixed v, running in u; exact, weights included.
    csNurbCurve3 u_curve(double v, bool upper = true) const { return iso_curve(true, v, upper); }
    /// The iso-curve at a fixed u, running in v.
    csNurbCurve3 v_curve(double u, bool upper = true) const { return iso_curve(false, u, upper); }

    giBox3 box() const override { return csPointsOf::box(); }
    giBox3 box(const giXform3& xform) const override { return csPointsOf::box(xform); }
    /// Maps the weighted points, so that a projective transform is exact too.
    void transform(const giXform3& xform) override;

protected:
    csTensorSurf(csKnots u_knots, csKnots v_knots, const giPoint3* points, const double* weights);

    int index(int i, int j) const { return i * num_v_points() + j; }
    csNurbCurve3 iso_curve(bool along_u, double at, bool upper) const;
    void print_grid(std::ostream& out) const;

    csKnots the_u_knots, the_v_knots;
    std::vector<double> the_weights;
};

/// A rational B-spline surface.
class csNurbSurf : public csTensorSurf {
public:
    /// Points at the origin with weight 1, over knots made from the counts.
    csNurbSurf(int nu, int nv, int u_order, int v_order, csKnotType u_type, csKnotType v_type);
    /// Copies `nu + u_order` and `nv + v_order` knots, and the points (row by row) and weights
    /// where they are given.
    csNurbSurf(int nu, int nv, int u_order, int v_order, const double* u_knots,
               const double* v_knots)
        : csNurbSurf(nu, nv, u_order, v_order, nullptr, u_knots, v_knots) {}
    csNurbSurf(int nu, int nv, int u_order, int v_order, const giPoint3* points,
               const double* u_knots, const double* v_knots, const double* weights = nullptr);
    csNurbSurf(utCopy, const csNurbSurf& other) : csNurbSurf(other) {}

    void set_weight(int i, int j, double weight) { the_weights[index(i, j)] = weight; }

    csSurfType surface_type() const override { return csNURB_SURF; }
    std::unique_ptr<csSurf> copy() const override;
    void print(std::ostream& out) const override;
};
