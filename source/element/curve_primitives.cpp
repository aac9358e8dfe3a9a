/*
 * Wraps curves as drawable primitives. qvCurve and qvCurveOnSurf keep their curve inside a
 * polygonizer they own and take boxes from it, while the nurb and bez constructors shown make a
 * curve object from raw points or knots and pass it on to another constructor.
 */
#include <qvs/element/curve_primitives.h>

#include <qvs/base/print.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/wbx/tess_curve.h>

#include <cfloat>

// An infinite extent shows as -DBL_MAX or DBL_MAX on a side. One such side on a single axis turns
// the whole box into an empty one, so an unbounded curve adds no extent.
giBox3 qv_bounded_box(giBox3 box) {
    if (box.empty())
        return box;
    for (int axis = 0; axis < 3; ++axis)
        if (box.min[axis] == -DBL_MAX || box.max[axis] == DBL_MAX)
            return {};
    return box;
}

qvCurve::qvCurve(const wbxCurvePtr3& curve)
    : the_polygonizer(std::make_unique<gsTessCurve>(curve)) {}

// The copy builds a polygonizer of its own from the other's, so the two primitives do not share
// one.
qvCurve::qvCurve(const qvCurve& other)
    : qvPrimitiveOf(other),
      the_polygonizer(std::make_unique<gsTessCurve>(utCOPY, *other.the_polygonizer)) {}

qvCurve::~qvCurve() = default;

const wbxCurvePtr3& qvCurve::wbx_curve() const {
    return the_polygonizer->wbx_curve();
}

giBox3 qvCurve::bounding_box() const {
    const wbxCurvePtr3& curve = wbx_curve();
    // A null curve has an empty box.
    return curve ? qv_bounded_box(curve->box()) : giBox3();
}

void qvCurve::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvCurve", *this, " { ");
    out << *the_polygonizer;
}

qvCurveOnSurf::qvCurveOnSurf(const wbxCurvePtr3& curve, const wbxSurfPtr& surface)
    : the_polygonizer(std::make_unique<gsTessCurve>(curve)), the_surface(surface) {}

qvCurveOnSurf::qvCurveOnSurf(const qvCurveOnSurf& other)
    : qvPrimitiveOf(other),
      the_polygonizer(std::make_unique<gsTessCurve>(utCOPY, *other.the_polygonizer)),
      the_surface(other.the_surface) {}

qvCurveOnSurf::~qvCurveOnSurf() = default;

const wbxCurvePtr3& qvCurveOnSurf::wbx_curve() const {
    return the_polygonizer->wbx_curve();
}

giBox3 qvCurveOnSurf::bounding_box() const {
    double tolerance = 0;
    // An outline that already exists is preferred to the curve itself, so the box can differ
    // slightly depending on whether there is one.
    if (const wbxPolyline3* polyline = the_polygonizer->polygonization(tolerance))
        return qv_bounded_box(polyline->box());
    const wbxCurvePtr3& curve = wbx_curve();
    return curve ? qv_bounded_box(curve->box()) : giBox3();
}

void qvCurveOnSurf::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvCurveOnSurf", *this, " { ");
    out << *the_polygonizer << "Surf: ";
    // The surface may be null; then nothing follows the label.
    if (the_surface)
        out << *the_surface;
}

qvNurbCurve::qvNurbCurve(int num_points, int order, const double* knots)
    : qvNurbCurve(new csNurbCurve3(num_points, order, knots), 1) {}

qvNurbCurve::qvNurbCurve(int num_points, int order, const giPoint3* points, const double* knots)
    : qvNurbCurve(new csNurbCurve3(num_points, order, points, knots), 1) {}

void qvNurbCurve::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvNurbCurve", *this);
    frame.label("  the curve ");
    out << curve();
    frame.field("  purge ", purge());
}

qvBezCurve::qvBezCurve(int num_points, const giPoint3* points)
    : qvBezCurve(new csBezCurve3(num_points, points), 1) {}

void qvBezCurve::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvBezCurve", *this);
    frame.label("the curve ");
    out << curve();
    frame.field("purge ", purge());
    cache().print(out, frame);
}
