#pragma once

#include <qvs/element/graphical_element.h>
#include <qvs/element/polyline_cache.h>

#include <array>

class qvDriver;

/// A conic arc through three points: it leaves the start at parameter 0, passes the middle at 0.5
/// and reaches the end at 1, as a rational quadratic whose weights come from the bulge factor.
///
/// The shape factor sets the bulge for a given middle point: the bulge factor is
/// 1 + 4 shape h^2 / L^2 for a chord of length L and a middle point at distance h from it. A shape
/// factor of 0 gives a parabola, a positive one an ellipse and a negative one a hyperbola; a shape
/// factor of 1 with the middle point as far from both ends gives a circular arc. The geometry never
/// changes after construction.
class qvConicCurve : public qvPrimitiveOf<qvConicCurve, qvCONIC_CURVE, qvCURVE_PRIMITIVE> {
public:
    /// Tests for a circular arc within 1e-5.
    qvConicCurve(const giPoint3& start, const giPoint3& middle, const giPoint3& end,
                 double shape_factor);
    /// Tests for a circular arc within `eps`.
    qvConicCurve(const giPoint3& start, const giPoint3& middle, const giPoint3& end,
                 double shape_factor, double eps);
    /// The same conic, with nothing cached yet.
    qvConicCurve(const qvConicCurve& other);

    const giPoint3& start() const { return the_start; }
    const giPoint3& middle() const { return the_middle; }
    const giPoint3& end() const { return the_end; }
    double shape_factor() const { return the_shape_factor; }
    double bulge_factor() const { return the_bulge_factor; }
    /// 1 when the shape factor is 1 and the middle point as far from both ends, within eps, and
    /// the ends lie apart.
    int circular() const { return the_circular; }
    double eps() const { return the_eps; }

    /// The point at `t`, from 0 at the start to 1 at the end.
    giPoint3 evaluate(double t) const;
    /// The circle of a circular arc. Returns 0 when the arc is not circular or its points lie on
    /// a line: then the centre's x is the most negative double (the rest of it is left alone) and
    /// the radius -1.
    int centre_and_radius(giPoint3& centre, double& radius) const;
    /// 1 when the shape factors and the three pairs of points each differ by less than the
    /// tolerance; the bulge factors and eps are not compared.
    int equal(const qvConicCurve& other, double tolerance) const;
    /// Cuts a circular arc at its middle point into two new conics, which the caller owns: `first`
    /// from the start to the middle, `second` from the middle to the end. Returns 0, with both
    /// null, for an arc that is not circular or whose centre cannot be found.
    int split(qvConicCurve** first, qvConicCurve** second) const;

    /// The box of the drawn curve: of its cached polyline, or of a temporary one to a hundredth of
    /// the size of its points, together with the three points.
    giBox3 bounding_box() const override;
    giBox3 bounding_box_with_xform(const giXform3& xform) const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    // Software drawing keeps its polyline here. The cache is no part of the conic's value, so a
    // conic that is drawn as const can still fill it.

    const csPolyline3* polyline() const { return the_cache.polyline(); }
    /// Takes the polyline and deletes the one held before.
    void polyline(csPolyline3* polyline) const { the_cache.polyline(polyline); }
    double tolerance() const { return the_cache.tolerance(); }
    void tolerance(double tolerance) const { the_cache.tolerance(tolerance); }
    void lowest_tolerance(double tolerance) const { the_cache.lowest_tolerance(tolerance); }

    /// Whether the arc is circular within `eps`.
    int circular(double eps) const;

private:
    friend class qvDriver;
    friend class gsGraphicalStats;

    /// The numerators' coefficients (x, y and z of t^2, then of t, then of 1) and the
    /// denominator's t (t - 1) coefficient; the denominator's constant is the bulge factor.
    using Coefficients = std::array<double, 10>;
    const Coefficients& coefficients() const;

    giPoint3 the_start, the_middle, the_end;
    double the_shape_factor;
    double the_bulge_factor;
    int the_circular;
    double the_eps;
    mutable qvPolylineCache the_cache;
    mutable int the_work_valid = 0;
    mutable Coefficients the_work{};
};

/// The bulge factor of a conic: 1 + c2 shape / a4, with c2 the squared length of
/// (middle - start) x (end - start) and a4 the fourth power of the chord's length over 4. When a4
/// is no more than eps the formula holds only while c2 / a4 lies between 1e-5 and 1e5, and the
/// factor is otherwise shape + 1. Never below 0.
double qvconic_bulge_factor(const giPoint3& start, const giPoint3& middle, const giPoint3& end,
                            double shape_factor, double eps);
