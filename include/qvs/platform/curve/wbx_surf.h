#pragma once

#include <qvs/platform/curve/cs_surf.h>
#include <qvs/platform/curve/wbx_curve.h>

#include <span>

/// A kernel surface over a rectangle of parameters (u, v), which may be unbounded.
///
/// Its breaks are the parameters at which its patches meet, the ends of the domain included; an
/// unbounded surface has none.
class wbxSurf : public wbxObject {
public:
    UT_DECLARE_TYPE(wbxSurf, wbxObject);

    /// Parameters outside the domain are clamped to it; `upper_u` and `upper_v` pick the patch
    /// above a break.
    virtual csSurfDerivatives evaluate(double u, double v, bool upper_u = true,
                                       bool upper_v = true) const = 0;
    giPoint3 point(double u, double v) const { return evaluate(u, v).point; }
    giVector3 normal(double u, double v) const { return evaluate(u, v).normal(); }

    /// The parameters: u from `min.x` to `max.x`, v from `min.y` to `max.y`, with the largest
    /// double on an unbounded side.
    virtual giBox2 domain() const = 0;
    int u_infinite_domain() const;
    int v_infinite_domain() const;
    /// The fraction of the way along the domain at which a parameter lies; 0 when unbounded.
    double normalize_u(double u) const;
    double normalize_v(double v) const;

    virtual std::span<const double> u_breaks() const = 0;
    virtual std::span<const double> v_breaks() const = 0;

    /// The iso-curve at a fixed v, running in u, as a new curve.
    virtual wbxCurvePtr3 extract_u_curve(wbxT v) const = 0;
    /// The iso-curve at a fixed u, running in v, as a new curve.
    virtual wbxCurvePtr3 extract_v_curve(wbxT u) const = 0;

    /// A box that holds the surface; an unbounded side is at the largest double.
    virtual giBox3 box() const = 0;
    virtual void transform(const giXform3& xform) = 0;
    /// A copy, with a count of 0, that the caller owns.
    virtual wbxSurf* copy() const = 0;
    virtual void print(std::ostream& out) const = 0;
};

class wbxSurfPtr : public wbxPtr<wbxSurf> {
public:
    using wbxPtr::wbxPtr;
};

std::ostream& operator<<(std::ostream& out, const wbxSurf& surface);
