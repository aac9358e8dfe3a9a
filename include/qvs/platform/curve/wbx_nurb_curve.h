#pragma once

#include <qvs/platform/curve/cs_nurb_curve.h>
#include <qvs/platform/curve/wbx_curve.h>

/// A kernel curve on a rational B-spline of the evaluation library, which it keeps by value.
template <class Base, class Nurb>
class wbxNurbCurveOf : public Base {
public:
    using Point = typename Base::PointType;
    using Vector = typename Base::Vector;
    using Box = typename Base::Box;

    explicit wbxNurbCurveOf(Nurb curve) : the_curve(std::move(curve)) {}

    const Nurb& nurb() const { return the_curve; }

    using Base::box;

    double start() const override { return the_curve.valid() ? the_curve.start() : 0; }
    double end() const override { return the_curve.valid() ? the_curve.end() : 0; }
    Point point(wbxT t) const override { return the_curve.derivatives(t.value, t.upper()).point; }
    Vector derivative(wbxT t) const override {
        return the_curve.derivatives(t.value, t.upper()).first;
    }
    /// The distinct knots of the domain.
    std::vector<double> breaks() const override;
    /// The box of the Bezier points of the part, which is tight where the pieces are short.
    Box box(double from, double to) const override;
    int usable() const override { return the_curve.valid() && Base::usable(); }
    /// Refines the Bezier pieces of the part, so the tolerance holds for certain.
    void polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                          std::vector<Point>& points) const override;
    void print(std::ostream& out) const override;

protected:
    Nurb the_curve;
};

extern template class wbxNurbCurveOf<wbxCurve2, csNurbCurve2>;
extern template class wbxNurbCurveOf<wbxCurve3, csNurbCurve3>;

class wbxNurbCurve2 : public wbxNurbCurveOf<wbxCurve2, csNurbCurve2> {
public:
    UT_DECLARE_TYPE(wbxNurbCurve2, wbxCurve2);
    using wbxNurbCurveOf::wbxNurbCurveOf;

    wbxNurbCurve2* copy() const override { return new wbxNurbCurve2(*this); }
};

class wbxNurbCurve3 : public wbxNurbCurveOf<wbxCurve3, csNurbCurve3> {
public:
    UT_DECLARE_TYPE(wbxNurbCurve3, wbxCurve3);
    using wbxNurbCurveOf::wbxNurbCurveOf;

    void transform(const giXform3& xform) override {
        the_curve.transform(xform);
        edited();
    }
    wbxNurbCurve3* copy() const override { return new wbxNurbCurve3(*this); }
};

/// A Bezier curve over the parameters 0 to 1, held as a B-spline of one span.
class wbxBezCurve3 : public wbxNurbCurve3 {
public:
    UT_DECLARE_TYPE(wbxBezCurve3, wbxNurbCurve3);

    /// Copies `degree + 1` points.
    wbxBezCurve3(int degree, const giPoint3* points);

    int degree() const { return the_curve.degree(); }

    wbxBezCurve3* copy() const override { return new wbxBezCurve3(*this); }
};
