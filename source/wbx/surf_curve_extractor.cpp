/*
 * Collects the curves used to draw a surface or a face: iso-curves at the breaks and between them,
 * and for a face its boundary loops as well. patch_curves, extract_breaks and interior_curves
 * choose the parameter values and pass each one to curve, which extracts the iso-curve. The face
 * extractor has its own curve, which keeps only the parts that its trimmer returns. Results gather
 * in the_curves until a convert call copies them to a structure or to tessellation caches.
 */
#include <qvs/wbx/surf_curve_extractor.h>

#include <qvs/element/curve_primitives.h>
#include <qvs/element/structure.h>
#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/curve/wbx_trimmed_curve.h>
#include <qvs/platform/topology/top_face_trimmer.h>

#include <algorithm>
#include <cmath>

namespace {

/// Parameters closer than this are the same.
constexpr double parameter_eps = 1e-10;
/// Breaks across which this many derivatives are continuous show no join in the shading.
constexpr int curvature_continuous = 2;

// The breaks include both ends, so 4 breaks bound 3 spans.
int spans_of(std::span<const double> breaks) {
    return breaks.empty() ? 0 : static_cast<int>(breaks.size()) - 1;
}

/// The iso-curve cut to [a, b] of a domain [lo, hi]; the whole curve when that is the domain.
wbxCurvePtr3 trimmed_to(wbxCurvePtr3 curve, double a, double b, double lo, double hi) {
    // Expects a below b, which is why iso_pieces sorts its ends first.
    if (std::abs(a - lo) <= parameter_eps && std::abs(b - hi) <= parameter_eps)
        return curve;
    return wbxCurvePtr3(new wbxTrimmedCurve3(curve, a, b));
}

} // namespace

gsSurfCurveExtractor::gsSurfCurveExtractor(const wbxSurfPtr& surface) : the_surface(surface) {
    // A null surface is allowed: curve, extract_breaks and interior_curves then return at once.
    if (!the_surface)
        return;
    the_u_spans = spans_of(the_surface->u_breaks());
    the_v_spans = spans_of(the_surface->v_breaks());
    if (const wbxNurbSurf* nurb = wbxNurbSurf::ut_dynamic_cast(the_surface.get())) {
        // Looks at interior breaks only, 1 to 3 for 4 spans, because the two ends join nothing.
        // Surfaces that are not NURBS are not counted.
        for (int i = 1; i < the_u_spans; ++i)
            the_cc_u_breaks += nurb->u_break_continuity(i) >= curvature_continuous;
        for (int i = 1; i < the_v_spans; ++i)
            the_cc_v_breaks += nurb->v_break_continuity(i) >= curvature_continuous;
    }
}

gsSurfCurveExtractor::~gsSurfCurveExtractor() = default;

gsSurfCurveExtractor* gsSurfCurveExtractor::clone() const {
    // Only the surface is handed on. Curves already gathered and the ignore flag are not, and the
    // caller receives a raw pointer to the new object.
    return new gsSurfCurveExtractor(the_surface);
}

int gsSurfCurveExtractor::break_continuity(qvSurfParam p, int i) const {
    const wbxNurbSurf* nurb = wbxNurbSurf::ut_dynamic_cast(the_surface.get());
    // The -1 is below curvature_continuous, so extract_breaks never skips a break of such a
    // surface as smooth.
    if (!nurb)
        return -1;
    return p == qvPARAM_U ? nurb->u_break_continuity(i) : nurb->v_break_continuity(i);
}

void gsSurfCurveExtractor::patch_curves(qvSurfParam p) {
    // Takes both end breaks too, so 3 spans give 4 curves.
    extract_breaks(p, 0, num_spans(p));
}

void gsSurfCurveExtractor::curve(qvSurfParam p, double x) {
    if (!the_surface)
        return;
    // The parameter named by p is the one held fixed: a fixed u gives the curve that runs along v.
    add_curve(p == qvPARAM_U ? the_surface->extract_v_curve(wbxT(x, 1))
                             : the_surface->extract_u_curve(wbxT(x, 1)));
}

void gsSurfCurveExtractor::extract_breaks(qvSurfParam p, int first, int last) {
    if (!the_surface)
        return;
    const std::span<const double> values = breaks(p);
    // Clamped to the breaks that exist, so a range that is too wide is harmless and an empty list
    // gives no curves.
    const int end = std::min(last, static_cast<int>(values.size()) - 1);
    const bool skip_smooth = the_ignore_flag && num_curvature_continuous_breaks(p) > 0;
    for (int i = std::max(first, 0); i <= end; ++i) {
        // The first and last breaks are the edges of the surface, so they are drawn even when
        // smooth breaks are skipped.
        const bool interior = i != 0 && i != num_spans(p);
        if (skip_smooth && interior && break_continuity(p, i) >= curvature_continuous)
            continue;
        curve(p, values[i]);
    }
}

void gsSurfCurveExtractor::interior_curves(qvSurfParam p, int n) {
    if (!the_surface || n < 1)
        return;
    const std::span<const double> values = breaks(p);
    for (int k = 1; k <= num_spans(p) && k < std::ssize(values); ++k) {
        // Dividing by n + 1 keeps the curves off the breaks: for a span from 0 to 1 and n = 3 they
        // fall at 0.25, 0.5 and 0.75.
        const double step = (values[k] - values[k - 1]) / (n + 1);
        double value = values[k - 1];
        for (int i = 0; i < n; ++i) {
            value += step;
            curve(p, value);
        }
    }
}

int gsSurfCurveExtractor::convert(qvStructure& structure) const {
    int added = 0;
    for (const gsSurfCurve& curve : the_curves) {
        structure.add_last(new qvCurveOnSurf(curve.curve(), the_surface));
        ++added;
    }
    return added;
}

int gsSurfCurveExtractor::convert(gsCurveTessCachecoDList& caches, int slots) const {
    // Adds one cache per curve behind those already in the list. the_curves is left as it was, so
    // a second call adds them all again.
    for (const gsSurfCurve& curve : the_curves)
        caches.push_back(std::make_unique<gsCurveTessCache>(slots, curve.curve()));
    return static_cast<int>(the_curves.size());
}

gsFaceCurveExtractor::gsFaceCurveExtractor(const topFace& face)
    : gsSurfCurveExtractor(face.surface()), the_face(&face),
      the_trimmer(std::make_unique<topFaceTrimmer>(topFaceTrimmerTol3d, face,
                                                   the_trimming_polygonization_tol,
                                                   the_trimming_coincidence_tol)) {}

gsFaceCurveExtractor::~gsFaceCurveExtractor() = default;

gsFaceCurveExtractor* gsFaceCurveExtractor::clone() const {
    return new gsFaceCurveExtractor(*the_face);
}

void gsFaceCurveExtractor::set_trimming_polygonization_tolerance(double tolerance) {
    the_trimming_polygonization_tol = tolerance;
}

void gsFaceCurveExtractor::set_trimming_coincidence_tolerance(double tolerance) {
    the_trimming_coincidence_tol = tolerance;
}

void gsFaceCurveExtractor::patch_curves(qvSurfParam p) {
    // Leaves out the first and last breaks, as the boundary of a face comes from face_loops. With
    // 3 spans this draws breaks 1 and 2, and with a single span nothing.
    if (num_spans(p) - 1 >= 1)
        extract_breaks(p, 1, num_spans(p) - 1);
}

void gsFaceCurveExtractor::face_loops() {
    const wbxSurfPtr& surface = wbx_surf();
    for (topLoopIT loop(*the_face); ++loop;) {
        for (topHalfedgeIT halfedge(loop()); ++halfedge;) {
            wbxCurvePtr3 curve = halfedge().edge_curve();
            const auto* on_surface = wbxCurveOnSurf3::ut_dynamic_cast(curve.get());
            // The edge's own curve serves if it is usable and is either a plain space curve or
            // lies on this very surface. Otherwise the halfedge's parameter curve is laid on this
            // surface in its place.
            const bool usable =
                curve && curve->usable() && (!on_surface || on_surface->surface() == surface);
            if (!usable) {
                curve = wbxCurvePtr3(new wbxCurveOnSurf3(halfedge().pcurve(), surface));
                // Must follow the replacement, so that the strategy test below asks the new curve
                // and not the one just dropped.
                on_surface = static_cast<const wbxCurveOnSurf3*>(curve.get());
            }
            if (on_surface && on_surface->recommended_drawing_strategy() == 2)
                iso_pieces(on_surface->pcurve());
            else
                add_curve(curve);
        }
    }
}

void gsFaceCurveExtractor::iso_pieces(const wbxCurvePtr2& pcurve) {
    const wbxPolyline2* polyline = wbxPolyline2::ut_dynamic_cast(pcurve.get());
    const wbxSurfPtr& surface = wbx_surf();
    if (!polyline || !surface)
        return;
    const giBox2 domain = surface->domain();
    for (int i = 0; i + 1 < polyline->num_points(); ++i) {
        const giPoint2& p = polyline->point(i);
        const giPoint2& q = polyline->point(i + 1);
        wbxCurvePtr3 curve;
        // A segment with constant u becomes a piece of the v-curve there, and one with constant v
        // a piece of the u-curve. From (0.5, 2) to (0.5, 1) it is the v-curve at u = 0.5 cut to
        // [1, 2]. Slanted segments and those no longer than parameter_eps add nothing.
        if (q.x == p.x) {
            if (std::abs(q.y - p.y) > parameter_eps)
                curve = trimmed_to(surface->extract_v_curve(wbxT(p.x, 1)), std::min(p.y, q.y),
                                   std::max(p.y, q.y), domain.min.y, domain.max.y);
        } else if (q.y == p.y) {
            if (std::abs(q.x - p.x) > parameter_eps)
                curve = trimmed_to(surface->extract_u_curve(wbxT(p.y, 1)), std::min(p.x, q.x),
                                   std::max(p.x, q.x), domain.min.x, domain.max.x);
        }
        if (curve && curve->usable())
            add_curve(curve);
    }
}

void gsFaceCurveExtractor::curve(qvSurfParam p, double x) {
    const wbxSurfPtr& surface = wbx_surf();
    if (!surface)
        return;
    wbxCurvePtr2coDynArr pieces;
    // A result of 0 means there is nothing to draw at this value, so no iso-curve is extracted.
    if (the_trimmer->trim(p == qvPARAM_U ? 1 : 0, x, pieces) == 0)
        return;
    const bool infinite =
        p == qvPARAM_U ? surface->v_infinite_domain() : surface->u_infinite_domain();
    const auto ends = [](const wbxCurvePtr2& piece) {
        return std::pair(piece->point(wbxT(piece->start(), 1)),
                         piece->point(wbxT(piece->end(), 0)));
    };
    // The fractions used further down need a bounded domain. Here each piece becomes a straight
    // line in parameter space between its two ends, laid on the surface.
    if (infinite) {
        for (const wbxCurvePtr2& piece : pieces) {
            const auto [from, to] = ends(piece);
            add_curve(
                wbxCurvePtr3(new wbxCurveOnSurf3(wbxCurvePtr2(new wbxLine2(from, to)), surface)));
        }
        return;
    }
    const wbxCurvePtr3 whole = p == qvPARAM_U ? surface->extract_v_curve(wbxT(x, 1))
                                              : surface->extract_u_curve(wbxT(x, 1));
    if (!whole)
        return;
    for (const wbxCurvePtr2& piece : pieces) {
        const auto [from, to] = ends(piece);
        // Goes through fractions of the domain because the iso-curve may have a parameter range of
        // its own. On a v domain of 0 to 4, a piece from 1 to 3 gives 0.25 and 0.75, which
        // denormalize turns into the curve's parameters.
        const double a =
            p == qvPARAM_U ? surface->normalize_v(from.y) : surface->normalize_u(from.x);
        const double b = p == qvPARAM_U ? surface->normalize_v(to.y) : surface->normalize_u(to.x);
        wbxCurvePtr3 copy = whole;
        // A piece that covers the full domain needs no cut, so the whole curve is added.
        if (a > parameter_eps || b < 1 - parameter_eps)
            wbxCurve3::trim(copy, copy->denormalize(a), copy->denormalize(b));
        add_curve(copy);
    }
}
