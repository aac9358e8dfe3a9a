/*
 * Provides the common surface queries, the NURB surface and the plane, and the space curve made by
 * running a 2D pcurve through a surface. For that curve a parameter t goes to the_pcurve, which
 * yields u and v, and the surface's evaluate() turns these into a point or derivatives. Either
 * part may be null, so the methods test before they use one. Curves extracted from a surface are
 * new objects handed out through a counted pointer.
 */
#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/curve/wbx_polygonize.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include "wbx_refine.h"

#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Gives 0 for an unbounded or empty range, which also avoids dividing by zero. The result is not
// clamped: in the range 2 to 6, t = 5 gives 0.75 and t = 8 gives 1.5.
double fraction(double t, double low, double high) {
    return wbx_bounded(low) && wbx_bounded(high) && high > low ? (t - low) / (high - low) : 0.0;
}

// The number of continuous derivatives at break i: a cubic with a double knot there gives 3 - 2 =
// 1. The first and last breaks, and indices outside the list, give -1.
int continuity(const csKnots& knots, std::span<const double> breaks, int i) {
    // std::ssize is signed, so an empty list makes the bound -1 and every index returns here
    // instead of reading breaks[i].
    if (i <= 0 || i >= std::ssize(breaks) - 1)
        return -1;
    return knots.degree() - knots.multiplicity(breaks[i]);
}

} // namespace

int wbxSurf::u_infinite_domain() const {
    const giBox2 d = domain();
    // One unbounded end is enough to make the direction infinite.
    return !wbx_bounded(d.min.x) || !wbx_bounded(d.max.x);
}

int wbxSurf::v_infinite_domain() const {
    const giBox2 d = domain();
    return !wbx_bounded(d.min.y) || !wbx_bounded(d.max.y);
}

double wbxSurf::normalize_u(double u) const {
    const giBox2 d = domain();
    return fraction(u, d.min.x, d.max.x);
}

double wbxSurf::normalize_v(double v) const {
    const giBox2 d = domain();
    return fraction(v, d.min.y, d.max.y);
}

std::ostream& operator<<(std::ostream& out, const wbxSurf& surface) {
    const utScopedFormat format(out);
    surface.print(out);
    return out;
}

// The break lists are filled once, here, and the continuity methods index them, so they have to
// agree with the knots of the_surface. An invalid surface leaves them empty.
wbxNurbSurf::wbxNurbSurf(csNurbSurf surface) : the_surface(std::move(surface)) {
    if (the_surface.valid()) {
        the_u_breaks = the_surface.u_knots().breaks();
        the_v_breaks = the_surface.v_knots().breaks();
    }
}

giBox2 wbxNurbSurf::domain() const {
    // This domain has no extent, so normalize_u() and normalize_v() return 0 for an invalid
    // surface.
    if (!the_surface.valid())
        return {0, 0, 0, 0};
    const csKnots& u = the_surface.u_knots();
    const csKnots& v = the_surface.v_knots();
    return {u.start(), v.start(), u.end(), v.end()};
}

int wbxNurbSurf::u_break_continuity(int i) const {
    return continuity(the_surface.u_knots(), the_u_breaks, i);
}

int wbxNurbSurf::v_break_continuity(int i) const {
    return continuity(the_surface.v_knots(), the_v_breaks, i);
}

// Holds v fixed and lets u run. The side of v is passed on because the surface may differ on the
// two sides of a knot.
wbxCurvePtr3 wbxNurbSurf::extract_u_curve(wbxT v) const {
    return wbxCurvePtr3(new wbxNurbCurve3(the_surface.u_curve(v.value, v.upper())));
}

wbxCurvePtr3 wbxNurbSurf::extract_v_curve(wbxT u) const {
    return wbxCurvePtr3(new wbxNurbCurve3(the_surface.v_curve(u.value, u.upper())));
}

void wbxNurbSurf::print(std::ostream& out) const {
    out << "wbxNurbSurf {\n";
    the_surface.print(out);
    out << "}\n";
}

csSurfDerivatives wbxPlane::evaluate(double u, double v, bool, bool) const {
    const giVector3 zero(0, 0, 0);
    // The axes are used at their stored length, so a step of 1 in u moves by the whole of
    // the_u_axis. A plane has no breaks, which is why the side flags are ignored.
    return {the_origin + the_u_axis * u + the_v_axis * v, the_u_axis, the_v_axis, zero, zero, zero};
}

wbxCurvePtr3 wbxPlane::extract_u_curve(wbxT v) const {
    return wbxCurvePtr3(
        new wbxLine3(the_origin + the_v_axis * v.value, the_u_axis, -DBL_MAX, DBL_MAX));
}

wbxCurvePtr3 wbxPlane::extract_v_curve(wbxT u) const {
    return wbxCurvePtr3(
        new wbxLine3(the_origin + the_u_axis * u.value, the_v_axis, -DBL_MAX, DBL_MAX));
}

giBox3 wbxPlane::box() const {
    giBox3 result;
    result.merge(the_origin);
    for (int axis = 0; axis < 3; ++axis) {
        // A coordinate is unbounded as soon as either axis has a component along it; otherwise it
        // keeps the origin's value. With origin (0, 0, 5) and axes along x and y, the box is
        // unbounded in x and y and has z from 5 to 5.
        if (the_u_axis[axis] != 0 || the_v_axis[axis] != 0) {
            result.min[axis] = -DBL_MAX;
            result.max[axis] = DBL_MAX;
        }
    }
    return result;
}

void wbxPlane::transform(const giXform3& xform) {
    the_origin = xform * the_origin;
    the_u_axis = xform * the_u_axis;
    the_v_axis = xform * the_v_axis;
    edited();
}

void wbxPlane::print(std::ostream& out) const {
    out << "wbxPlane {\n  origin " << the_origin << "\n  u " << the_u_axis << "\n  v " << the_v_axis
        << "\n}\n";
}

// Returns 2 only when the pcurve is a polyline whose segments each keep u or v constant, so that
// the curve follows the surface's parameter lines. One slanted segment, or any other kind of
// pcurve, gives 1.
int wbxCurveOnSurf3::recommended_drawing_strategy() const {
    const wbxPolyline2* polyline = wbxPolyline2::ut_dynamic_cast(the_pcurve.get());
    if (!polyline || polyline->num_points() < 2)
        return 1;
    for (int i = 1; i < polyline->num_points(); ++i) {
        const giPoint2& p = polyline->point(i - 1);
        const giPoint2& q = polyline->point(i);
        if (p.x != q.x && p.y != q.y)
            return 1;
    }
    return 2;
}

giPoint3 wbxCurveOnSurf3::point(wbxT t) const {
    if (!the_pcurve || !the_surface)
        return {};
    const giPoint2 uv = the_pcurve->point(t);
    return the_surface->evaluate(uv.x, uv.y, t.upper(), t.upper()).point;
}

giVector3 wbxCurveOnSurf3::derivative(wbxT t) const {
    if (!the_pcurve || !the_surface)
        return {0, 0, 0};
    const giPoint2 uv = the_pcurve->point(t);
    const giVector2 d = the_pcurve->derivative(t);
    const csSurfDerivatives s = the_surface->evaluate(uv.x, uv.y, t.upper(), t.upper());
    // The chain rule: a pcurve moving by (2, 0) per unit of t gives twice the surface's u
    // derivative.
    return s.du * d.x + s.dv * d.y;
}

std::vector<double> wbxCurveOnSurf3::breaks() const {
    return the_pcurve ? the_pcurve->breaks() : std::vector<double>{};
}

giBox3 wbxCurveOnSurf3::box(double from, double to) const {
    giBox3 result;
    if (!the_pcurve || !the_surface)
        return result;
    from = std::clamp(from, start(), end());
    to = std::clamp(to, from, end());
    // An unbounded range cannot be sampled in steps, so the box of the whole surface stands in.
    if (!wbx_bounded(from) || !wbx_bounded(to))
        return the_surface->box();
    // A coarse look gives the size, and a polygon a thousandth of that size gives the box.
    std::vector<giPoint3> points;
    const std::vector<double> cuts = wbx_cuts_between(breaks(), from, to);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        for (int k = 0; k <= 16; ++k)
            result.merge(point(wbxT(cuts[i] + (cuts[i + 1] - cuts[i]) * k / 16)));
    }
    const double tolerance = 1e-3 * result.diagonal().length();
    // Written as a negation so that NaN also returns here, along with zero, as when all samples
    // coincide. No useful tolerance exists then, and the coarse box is the answer.
    if (!(tolerance > 0) || !std::isfinite(tolerance))
        return result;
    polygonize_range(wbxPolygonizeTRP3(tolerance, 0), from, to, points);
    for (const giPoint3& p : points)
        result.merge(p);
    // The curve can bulge past the chords of its polygon, so every side moves out by the
    // tolerance: a diagonal of 200 gives a pad of 0.2.
    const giVector3 pad(tolerance, tolerance, tolerance);
    return result.set(result.min - pad, result.max + pad);
}

int wbxCurveOnSurf3::usable() const {
    // The null tests come first because the_pcurve is dereferenced after them.
    return the_pcurve && the_surface && the_pcurve->usable() && wbxCurve3::usable();
}

void wbxCurveOnSurf3::transform(const giXform3& xform) {
    if (!the_surface)
        return;
    // Other owners may share the surface, so a copy is moved and then takes its place. The pcurve
    // lies in u and v and needs no change.
    wbxSurf* moved = the_surface->copy();
    moved->transform(xform);
    the_surface = wbxSurfPtr(moved);
    edited();
}

// Takes the largest stamp of the curve and its two parts, so that an edit made directly to a
// shared part can show here too.
std::uint64_t wbxCurveOnSurf3::shape_stamp() const {
    std::uint64_t stamp = wbxCurve3::shape_stamp();
    if (the_surface)
        stamp = std::max(stamp, the_surface->shape_stamp());
    if (the_pcurve)
        stamp = std::max(stamp, the_pcurve->shape_stamp());
    return stamp;
}

void wbxCurveOnSurf3::print(std::ostream& out) const {
    out << "wbxCurveOnSurf3 {\n";
    if (the_pcurve)
        the_pcurve->print(out);
    out << "}\n";
}
