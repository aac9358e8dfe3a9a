#pragma once

#include <qvs/platform/curve/cs_bez_curve.h>
#include <qvs/platform/curve/cs_polyline.h>

#include <memory>

/// Turns a Bezier curve into a polyline. The drawer keeps a pointer to the curve, which must
/// outlive it.
class csDrawBezCurve3 {
public:
    explicit csDrawBezCurve3(const csBezCurve3& curve) : the_curve(&curve) {}
    virtual ~csDrawBezCurve3() = default;

    /// A new polyline that the caller owns, or null when the drawer makes none.
    virtual std::unique_ptr<csPolyline3> polyline() = 0;

protected:
    const csBezCurve3* the_curve;
};

/// Walks a cubic Bezier curve in equal parameter steps by forward differences: three additions per
/// coordinate and point, with no polynomial to evaluate.
///
/// The step count comes from the bound on the second derivative that the control polygon gives,
/// so that the chords stay within the tolerance of the curve.
class csDrawBezCurve3FD : public csDrawBezCurve3 {
public:
    /// A negative count means 0 spans.
    csDrawBezCurve3FD(const csBezCurve3& curve, int nspans);
    /// As many spans as keep the chords within `tolerance` of the curve, in its own units.
    csDrawBezCurve3FD(const csBezCurve3& curve, double tolerance);
    /// The same, but no more than `max_spans`.
    csDrawBezCurve3FD(const csBezCurve3& curve, double tolerance, int max_spans);

    /// The spans needed for the tolerance, at most 2147483647. Short counts are raised to 4 when an
    /// end tangent turns away from the curve's general direction (a loop, a cusp, or a point
    /// repeated at an end). The tolerance `tol` is taken by its size.
    int nspans_for_bez(const csBezCurve3& curve, double tol) const;
    int nspans() const { return the_nspans; }

    /// The `nspans() + 1` points from the start of the curve to its end, or null when that many
    /// cannot be held.
    std::unique_ptr<csPolyline3> polyline() override;

    /// Moves to the next point and returns 1, or returns 0 after the last one and starts over.
    int operator++();
    /// The point that the latest `operator++` moved to.
    const giPoint3& operator()() const { return the_point; }
    /// Goes back to the start of the curve.
    void reset();

private:
    void build_table();
    void step();

    int the_nspans;
    /// For x, y and z: the third, second and first differences and the value.
    double the_table[3][4] = {};
    /// -2 when the table is used up, -1 at the start, else the index of the current point.
    int the_step = -2;
    giPoint3 the_point;
};

/// The drawer for Bezier curves of other degrees than three. It makes no polyline.
class csDrawBezCurve3Rec : public csDrawBezCurve3 {
public:
    /// The tolerance is at least 1e-5.
    csDrawBezCurve3Rec(const csBezCurve3& curve, double tolerance);

    double tolerance() const { return the_tolerance; }
    /// Always null.
    std::unique_ptr<csPolyline3> polyline() override { return nullptr; }

private:
    double the_tolerance;
};
