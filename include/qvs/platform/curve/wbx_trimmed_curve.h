#pragma once

#include <qvs/platform/curve/wbx_curve.h>

/// The part of a shared curve between two of its parameters, over those parameters.
class wbxTrimmedCurve3 : public wbxCurve3 {
public:
    UT_DECLARE_TYPE(wbxTrimmedCurve3, wbxCurve3);

    /// The two are put in order and clamped to the curve's range.
    wbxTrimmedCurve3(const wbxCurvePtr3& curve, double from, double to);

    const wbxCurvePtr3& curve() const { return the_curve; }

    using wbxCurve3::box;

    double start() const override { return the_from; }
    double end() const override { return the_to; }
    giPoint3 point(wbxT t) const override { return the_curve->point(clamp(t)); }
    giVector3 derivative(wbxT t) const override { return the_curve->derivative(clamp(t)); }
    std::vector<double> breaks() const override;
    giBox3 box(double from, double to) const override;
    int usable() const override;
    void polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                          std::vector<giPoint3>& points) const override;
    /// Maps a copy of the curve, which others may share.
    void transform(const giXform3& xform) override;
    /// Its own or the curve's, which others may move.
    std::uint64_t shape_stamp() const override;
    wbxTrimmedCurve3* copy() const override { return new wbxTrimmedCurve3(*this); }
    void print(std::ostream& out) const override;

private:
    wbxT clamp(wbxT t) const;

    wbxCurvePtr3 the_curve;
    double the_from, the_to;
};
