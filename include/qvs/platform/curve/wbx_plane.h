#pragma once

#include <qvs/platform/curve/wbx_surf.h>

/// An unbounded plane: the point at (u, v) is origin + u U + v V.
class wbxPlane : public wbxSurf {
public:
    UT_DECLARE_TYPE(wbxPlane, wbxSurf);

    wbxPlane(const giPoint3& origin, const giVector3& u_axis, const giVector3& v_axis)
        : the_origin(origin), the_u_axis(u_axis), the_v_axis(v_axis) {}

    csSurfDerivatives evaluate(double u, double v, bool upper_u = true,
                               bool upper_v = true) const override;
    giBox2 domain() const override { return {-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX}; }
    std::span<const double> u_breaks() const override { return {}; }
    std::span<const double> v_breaks() const override { return {}; }
    /// Unbounded lines.
    wbxCurvePtr3 extract_u_curve(wbxT v) const override;
    wbxCurvePtr3 extract_v_curve(wbxT u) const override;
    /// Unbounded on every axis that the plane is not perpendicular to.
    giBox3 box() const override;
    void transform(const giXform3& xform) override;
    wbxPlane* copy() const override { return new wbxPlane(*this); }
    void print(std::ostream& out) const override;

private:
    giPoint3 the_origin;
    giVector3 the_u_axis, the_v_axis;
};
