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

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A polyline made for tolerance t0 serves from a hundredth finer to twice as coarse, so that
/// zooming out keeps the finer one.
constexpr double finest_reuse = 0.99;
constexpr double coarsest_reuse = 2.0;
/// Near these bulge factors the conic's NURBS form divides by almost nothing.
constexpr double semicircle_bulge = 2.0;
constexpr double bulge_eps = 1e-5;

/// The curve approximation's maximum of lines, or 0 for none.
int max_lines(const qvCurveApprox& approx) {
    return approx.has_max_lines_per_curve() ? approx.max_lines_per_curve() : 0;
}

/// A point of a rational curve as its weight and its position times that weight.
struct Homogeneous {
    giVector3 point;
    double weight;
};

/// The rational quadratic from `start` to `end` whose middle control point has weight `weight`.
struct RationalQuadratic {
    giPoint3 start, control, end;
    double weight;

    Homogeneous at(double t) const {
        const double a = (1 - t) * (1 - t), m = 2 * t * (1 - t), e = t * t;
        return {(start - giORIGIN) * a + (control - giORIGIN) * (m * weight) + (end - giORIGIN) * e,
                a + m * weight + e};
    }
    /// The direction of the tangent at t.
    giVector3 tangent(double t) const {
        const Homogeneous h = at(t);
        const double a = 2 * (t - 1), m = 2 - 4 * t, e = 2 * t;
        const giVector3 point =
            (start - giORIGIN) * a + (control - giORIGIN) * (m * weight) + (end - giORIGIN) * e;
        return point * h.weight - h.point * (a + m * weight + e);
    }
};

/// The parameters, from 0 to 1, that cut a conic into pieces of equal turning, a quarter turn at
/// most each. A conic turns less than a whole turn and each of its halves less than half a turn,
/// so its turning up to t is the angle of its tangent from the start's, or in the second half
/// from the middle's, and it grows with t.
std::vector<double> quarter_turns(const RationalQuadratic& conic) {
    const auto angle = [](const giVector3& a, const giVector3& b) {
        return std::atan2(cross(a, b).length(), dot(a, b));
    };
    const giVector3 start = conic.tangent(0), middle = conic.tangent(0.5);
    const double half = angle(start, middle);
    const auto turning = [&](double t) {
        return t <= 0.5 ? angle(start, conic.tangent(t)) : half + angle(middle, conic.tangent(t));
    };
    constexpr double quarter_turn = 1.5707963267948966;
    const double total = turning(1);
    const int n = std::max(1, static_cast<int>(std::ceil(total / quarter_turn * (1 - 1e-9))));
    std::vector<double> cuts = {0.0};
    for (int k = 1; k < n; ++k) {
        const double target = total * k / n;
        double low = cuts.back(), high = 1;
        for (int step = 0; step < 60; ++step) {
            const double t = (low + high) / 2;
            (turning(t) < target ? low : high) = t;
        }
        cuts.push_back((low + high) / 2);
    }
    cuts.push_back(1.0);
    return cuts;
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
    const qvCurvePolygonizeMethod method = the_draw_quality.curve_polygonize_method();
    const int lines = max_lines(*the_curve_approx);
    // Kept whatever the tolerance while curves are not regenerated, but not when made another way.
    if (!keep || !curve.polygonization(tolerance) || !curve.made_with(method, lines))
        curve.polygonize(curve_tolerance(), method, lines);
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
    // Weights too: a Bezier surface carried by a perspective transform is rational.
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            cached_nurb_surf->set_point(i, j, bezier.point(i, j));
            cached_nurb_surf->set_weight(i, j, bezier.weight(i, j));
        }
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
    const RationalQuadratic whole{conic.start(), control, conic.end(), 2 / b - 1};
    // One rational quadratic stands for an arc of up to half a turn only; a longer one needs a
    // negative middle weight, which a NURBS renderer does not sample well. So the conic goes as
    // pieces that each turn a quarter at most, joined end to end at double knots.
    const std::vector<double> cuts = quarter_turns(whole);
    const int n = static_cast<int>(cuts.size()) - 1;
    const int count = 2 * n + 1;
    if (!cached_conic_nurb_curve || cached_conic_nurb_curve->num_points() != count) {
        std::vector<double> knots = {0, 0, 0};
        for (int i = 1; i < n; ++i)
            knots.insert(knots.end(), {double(i), double(i)});
        knots.insert(knots.end(), {double(n), double(n), double(n)});
        cached_conic_nurb_curve = std::make_unique<csNurbCurve3>(count, 3, knots.data());
    }
    const auto put = [&](int i, const giPoint3& point, double weight) {
        cached_conic_nurb_curve->set_point(i, point);
        cached_conic_nurb_curve->set_weight(i, weight);
    };
    put(0, conic.start(), 1);
    for (int i = 0; i < n; ++i) {
        const Homogeneous start = whole.at(cuts[i]), end = whole.at(cuts[i + 1]);
        const Homogeneous middle = whole.at((cuts[i] + cuts[i + 1]) / 2);
        // The quadratic through the piece's ends and middle has this for its middle point.
        const Homogeneous inner{middle.point * 2 - (start.point + end.point) / 2,
                                middle.weight * 2 - (start.weight + end.weight) / 2};
        // Taken over its own parameter, every piece can have end weights 1: the joints then
        // agree, and no piece has weights of very different sizes for the renderer to sample.
        put(2 * i + 1, giORIGIN + inner.point / inner.weight,
            inner.weight / std::sqrt(start.weight * end.weight));
        put(2 * i + 2, giORIGIN + end.point / end.weight, 1);
    }
    const qvNurbCurve wrapper(cached_conic_nurb_curve.get(), 0);
    nurb_curve(wrapper);
}

void qvDriver::note_curve_tolerance(const qvNurbCurve& curve, double tolerance) {
    curve.tolerance(tolerance);
}

template <class Element, class Make>
void qvDriver::keep_or_remake(const Element& element, double t, int max_lines,
                              std::span<const giPoint3> points, Make make) const {
    if (element.polyline()) {
        const double t0 = element.tolerance();
        if (!element.the_cache.matches(max_lines, points)) {
            // Another maximum, or control points moved since: the kept polyline is of another
            // curve, whatever the regeneration setting says about the tolerance.
            element.polyline(nullptr);
        } else if (!(finest_reuse * t0 <= t && t <= coarsest_reuse * t0)) {
            element.lowest_tolerance(t);
            if (the_draw_quality.regenerate_curve() == qvDO_REGENERATE_CURVE)
                element.polyline(nullptr);
        }
    }
    if (!element.polyline()) {
        element.polyline(make());
        element.tolerance(t);
        element.the_cache.made_from(max_lines, points);
    }
}

void qvDriver::bez_curve_soft(const qvBezCurve& element) {
    const double t = curve_tolerance();
    const csBezCurve3& bezier = element.curve();
    const int m = max_lines(*the_curve_approx);
    keep_or_remake(element, t, m, bezier.points(), [&]() -> csPolyline3* {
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
    // The conic's points never change after construction.
    keep_or_remake(conic, t, m, {}, [&] {
        return (m > 0 ? qvDrawConicCurve(conic, t, m) : qvDrawConicCurve(conic, t)).polyline();
    });
    if (const csPolyline3* polyline = conic.polyline())
        this->polyline(*polyline);
}
