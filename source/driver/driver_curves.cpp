#include <qvs/driver/driver.h>

#include <qvs/base/error.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_approx_attribute.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/tblock/draw_bez_curve.h>
#include <qvs/tblock/draw_conic_curve.h>
#include <qvs/wbx/tess_curve.h>

#include <cmath>

namespace {

/// A polyline made for tolerance t0 serves from a hundredth finer to twice as coarse, so that
/// zooming out keeps the finer one.
constexpr double finest_reuse = 0.99;
constexpr double coarsest_reuse = 2.0;
/// Near these bulge factors the conic's NURBS form divides by almost nothing.
constexpr double semicircle_bulge = 2.0;
constexpr double bulge_eps = 1e-5;

const double conic_knots[] = {0, 0, 0, 1, 1, 1};

/// The curve approximation's maximum of lines, or 0 for none.
int max_lines(const qvCurveApprox& approx) {
    return approx.has_max_lines_per_curve() ? approx.max_lines_per_curve() : 0;
}

} // namespace

void qvDriver::curve(const qvCurve& curve) {
    draw_curve(curve.polygonizer());
}

void qvDriver::curve_on_surf(const qvCurveOnSurf& curve) {
    draw_curve(curve.polygonizer());
}

void qvDriver::draw_curve(gsTessCurve& curve) {
    if (const wbxPolyline3* polyline = wbxPolyline3::ut_dynamic_cast(curve.wbx_curve().get()))
        return polyline3(*polyline);
    double tolerance = 0;
    const bool keep = the_draw_quality.regenerate_curve() != qvDO_REGENERATE_CURVE;
    if (!keep || !curve.polygonization(tolerance))
        curve.polygonize(curve_tolerance(), the_draw_quality.curve_polygonize_method(),
                         max_lines(*the_curve_approx));
    if (const wbxPolyline3* polyline = curve.polygonization(tolerance))
        polyline3(*polyline);
}

void qvDriver::bez_curve(const qvBezCurve& curve) {
    if (the_bez_curve_routine == HARD_ROUTINE)
        bez_curve_hard(curve);
    else
        bez_curve_soft(curve);
}

void qvDriver::bez_surf(const qvBezSurf& surface) {
    if (the_bez_surf_routine == HARD_ROUTINE)
        bez_surf_hard(surface);
    else
        bez_surf_soft(surface);
}

void qvDriver::conic_curve(const qvConicCurve& curve) {
    if (the_conic_curve_routine == HARD_ROUTINE)
        conic_curve_hard(curve);
    else
        conic_curve_soft(curve);
}

void qvDriver::bez_curve_hard(const qvBezCurve& element) {
    const csBezCurve3& bezier = element.curve();
    const int n = bezier.num_points();
    if (!cached_nurb_curve || cached_nurb_curve->num_points() != n)
        cached_nurb_curve = std::make_unique<csNurbCurve3>(n, n, csKNOTS_BEZIER);
    for (int i = 0; i < n; ++i)
        cached_nurb_curve->set_point(i, bezier.point(i));
    const qvNurbCurve wrapper(cached_nurb_curve.get(), 0);
    nurb_curve(wrapper);
}

void qvDriver::bez_surf_hard(const qvBezSurf& element) {
    const csBezSurf& bezier = element.surface();
    const int nu = bezier.num_u_points(), nv = bezier.num_v_points();
    if (!cached_nurb_surf || cached_nurb_surf->num_u_points() != nu ||
        cached_nurb_surf->num_v_points() != nv)
        cached_nurb_surf =
            std::make_unique<csNurbSurf>(nu, nv, nu, nv, csKNOTS_BEZIER, csKNOTS_BEZIER);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            cached_nurb_surf->set_point(i, j, bezier.point(i, j));
    // The NURBS runs over the Bezier's parameters, so the element's trim curves cut it alike.
    csTrimmedSurf trimmed(*cached_nurb_surf);
    trimmed.share_trim_curves(element.t_surface());
    const qvNurbSurf wrapper(&trimmed, 0);
    nurb_surf(wrapper);
}

void qvDriver::conic_curve_hard(const qvConicCurve& conic) {
    const double b = conic.bulge_factor();
    if (std::abs(b - semicircle_bulge) < bulge_eps || std::abs(b) < bulge_eps)
        return conic_curve_soft(conic);
    const giPoint3 chord_middle =
        giORIGIN + ((conic.start() - giORIGIN) + (conic.end() - giORIGIN)) / 2;
    const giPoint3 control =
        giORIGIN +
        ((conic.middle() - giORIGIN) - (chord_middle - giORIGIN) * (b / 2)) / (1 - b / 2);
    if (!cached_conic_nurb_curve || cached_conic_nurb_curve->num_points() != 3)
        cached_conic_nurb_curve = std::make_unique<csNurbCurve3>(3, 3, conic_knots);
    cached_conic_nurb_curve->set_point(0, conic.start());
    cached_conic_nurb_curve->set_point(1, control);
    cached_conic_nurb_curve->set_point(2, conic.end());
    cached_conic_nurb_curve->set_weight(0, 1);
    cached_conic_nurb_curve->set_weight(1, 2 / b - 1);
    cached_conic_nurb_curve->set_weight(2, 1);
    const qvNurbCurve wrapper(cached_conic_nurb_curve.get(), 0);
    nurb_curve(wrapper);
}

void qvDriver::note_curve_tolerance(const qvNurbCurve& curve, double tolerance) {
    curve.tolerance(tolerance);
}

template <class Element, class Make>
void qvDriver::keep_or_remake(const Element& element, double t, Make make) const {
    if (element.polyline()) {
        const double t0 = element.tolerance();
        if (!(finest_reuse * t0 <= t && t <= coarsest_reuse * t0)) {
            element.lowest_tolerance(t);
            if (the_draw_quality.regenerate_curve() == qvDO_REGENERATE_CURVE)
                element.polyline(nullptr);
        }
    }
    if (!element.polyline()) {
        element.polyline(make());
        element.tolerance(t);
    }
}

void qvDriver::bez_curve_soft(const qvBezCurve& element) {
    const double t = curve_tolerance();
    const csBezCurve3& bezier = element.curve();
    const int m = max_lines(*the_curve_approx);
    keep_or_remake(element, t, [&]() -> csPolyline3* {
        // Only cubics have a software polygoniser; the others draw nothing.
        if (bezier.num_points() != 4)
            return nullptr;
        auto drawer = m > 0 ? csDrawBezCurve3FD(bezier, t, m) : csDrawBezCurve3FD(bezier, t);
        return drawer.polyline().release();
    });
    if (const csPolyline3* polyline = element.polyline())
        this->polyline(*polyline);
}

void qvDriver::bez_surf_soft(const qvBezSurf&) {
    qvSerr(qvERR_NOT_IMPLEMENTED);
}

void qvDriver::conic_curve_soft(const qvConicCurve& conic) {
    const double t = curve_tolerance();
    const int m = max_lines(*the_curve_approx);
    keep_or_remake(conic, t, [&] {
        return (m > 0 ? qvDrawConicCurve(conic, t, m) : qvDrawConicCurve(conic, t)).polyline();
    });
    if (const csPolyline3* polyline = conic.polyline())
        this->polyline(*polyline);
}
