#pragma once

#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/curve/wbx_surf.h>

#include <vector>

/// A kernel surface on a rational B-spline surface of the evaluation library, kept by value.
class wbxNurbSurf : public wbxSurf {
public:
    UT_DECLARE_TYPE(wbxNurbSurf, wbxSurf);

    explicit wbxNurbSurf(csNurbSurf surface);

    const csNurbSurf& nurb() const { return the_surface; }

    csSurfDerivatives evaluate(double u, double v, bool upper_u = true,
                               bool upper_v = true) const override {
        return the_surface.evaluate(u, v, upper_u, upper_v);
    }
    giBox2 domain() const override;
    std::span<const double> u_breaks() const override { return the_u_breaks; }
    std::span<const double> v_breaks() const override { return the_v_breaks; }
    /// How many derivatives are continuous across break i in u: the degree less the knot's
    /// multiplicity; -1 at the ends of the domain, where nothing lies beyond.
    int u_break_continuity(int i) const;
    int v_break_continuity(int i) const;

    /// The iso-curves are exact B-splines.
    wbxCurvePtr3 extract_u_curve(wbxT v) const override;
    wbxCurvePtr3 extract_v_curve(wbxT u) const override;

    /// The box of the control points, which holds the surface while the weights are positive.
    giBox3 box() const override { return the_surface.box(); }
    void transform(const giXform3& xform) override {
        the_surface.transform(xform);
        edited();
    }
    wbxNurbSurf* copy() const override { return new wbxNurbSurf(*this); }
    void print(std::ostream& out) const override;

private:
    csNurbSurf the_surface;
    std::vector<double> the_u_breaks, the_v_breaks;
};
