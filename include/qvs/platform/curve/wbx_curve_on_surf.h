#pragma once

#include <qvs/platform/curve/wbx_surf.h>

/// A curve in the parameters of a surface, seen in space: the point at t is the surface at the
/// parameter curve's point at t.
class wbxCurveOnSurf3 : public wbxCurve3 {
public:
    UT_DECLARE_TYPE(wbxCurveOnSurf3, wbxCurve3);

    /// Both are shared. Either may be empty, which makes the curve unusable.
    wbxCurveOnSurf3(const wbxCurvePtr2& pcurve, const wbxSurfPtr& surface)
        : the_pcurve(pcurve), the_surface(surface) {}

    const wbxCurvePtr2& pcurve() const { return the_pcurve; }
    const wbxSurfPtr& surface() const { return the_surface; }
    /// 2 when the parameter curve is a polyline of iso-parametric segments only, which are best
    /// drawn as the surface's own iso-curves; 1 otherwise.
    int recommended_drawing_strategy() const;

    using wbxCurve3::box;

    double start() const override { return the_pcurve ? the_pcurve->start() : 0; }
    double end() const override { return the_pcurve ? the_pcurve->end() : 0; }
    giPoint3 point(wbxT t) const override;
    giVector3 derivative(wbxT t) const override;
    std::vector<double> breaks() const override;
    /// The box of a fine polygon of the part, widened by that polygon's tolerance.
    giBox3 box(double from, double to) const override;
    int usable() const override;
    /// Maps a copy of the surface, which others may share.
    void transform(const giXform3& xform) override;
    /// Its own, the surface's or the parameter curve's, which others may share.
    std::uint64_t shape_stamp() const override;
    wbxCurveOnSurf3* copy() const override { return new wbxCurveOnSurf3(*this); }
    void print(std::ostream& out) const override;

private:
    wbxCurvePtr2 the_pcurve;
    wbxSurfPtr the_surface;
};
