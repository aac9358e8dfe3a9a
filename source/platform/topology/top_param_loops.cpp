/*
 * Turns the loops of a face into polygons in the surface's parameter plane and answers questions
 * about such polygons. Each half-edge's curve is split into spans, which are refined against an
 * error measured on the surface, and the resulting points are joined into one polygon per loop
 * with near repeats merged. The edge from a polygon's last point back to its first is implied, and
 * the area and inside tests wrap round to include it. Orientation and inside tests count
 * crossings, so they do not depend on the direction in which a loop was drawn.
 */
#include "top_param_loops.h"

#include "../curve/wbx_refine.h"

#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_polyline.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A span of a parameter curve whose error is how far the surface under its chord strays from
// the surface under the curve: what matters is the boundary on the surface, not in the plane.
using ParamSpan = wbxSampledSpan<giPoint2>;

// Keeps references only, so the curve and the surface must outlive it.
class ParamSpanMaker {
public:
    ParamSpanMaker(const wbxCurve2& pcurve, const wbxSurf& surface)
        : the_pcurve(pcurve), the_surface(surface) {}

    giPoint2 at(double t) const { return the_pcurve.point(wbxT(t)); }

    ParamSpan span(double from, double to, const giPoint2& start, const giPoint2& end) const {
        ParamSpan span{from, to, start, end};
        // Three samples are taken because an S-shaped curve can cross its chord at the middle,
        // where a single sample would see no error.
        for (const double s : {0.25, 0.5, 0.75}) {
            const giPoint2 on_curve = at(from + (to - from) * s);
            const giPoint2 on_chord = start.interpolate(end, s);
            span.error =
                std::max(span.error, surface_point(on_curve).distance(surface_point(on_chord)));
        }
        return span;
    }

private:
    giPoint3 surface_point(const giPoint2& uv) const { return the_surface.point(uv.x, uv.y); }

    const wbxCurve2& the_pcurve;
    const wbxSurf& the_surface;
};

bool straight(const wbxCurve2& curve) {
    return wbxLine2::ut_dynamic_cast(&curve) || wbxPolyline2::ut_dynamic_cast(&curve);
}

/// Appends the polygon of one half-edge, from its start to its end.
bool polygonize_halfedge(const topHalfedge& halfedge, const wbxSurf& surface, double tolerance,
                         std::vector<giPoint2>& points) {
    const wbxCurvePtr2& pcurve = halfedge.pcurve();
    // A missing curve or one with an infinite end cannot be sampled, and makes the whole call of
    // top_param_loops fail.
    if (!pcurve || !wbx_bounded(pcurve->start()) || !wbx_bounded(pcurve->end()))
        return false;
    const ParamSpanMaker maker(*pcurve, surface);
    // A straight piece matches its chord in the plane, so one span is enough to start with;
    // refinement can still split it where the surface bends. Other curves start with four, to
    // lower the chance that the samples miss a bend.
    const int per_interval = straight(*pcurve) ? 1 : 4;
    const std::vector<double> cuts =
        wbx_cuts_between(pcurve->breaks(), pcurve->start(), pcurve->end());
    std::vector<ParamSpan> spans;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        double from = cuts[i];
        giPoint2 start = maker.at(from);
        for (int k = 1; k <= per_interval; ++k) {
            // The last span ends on the cut itself instead of a computed value, so rounding leaves
            // no gap before the next interval.
            const double to = k == per_interval
                                  ? cuts[i + 1]
                                  : cuts[i] + (cuts[i + 1] - cuts[i]) * k / per_interval;
            const giPoint2 end = maker.at(to);
            spans.push_back(maker.span(from, to, start, end));
            from = to;
            start = end;
        }
    }
    // Both halves receive the same middle point, so they meet exactly and the curve is evaluated
    // there once.
    const auto halve = [&](const ParamSpan& span) {
        const double middle = (span.from_t + span.to_t) / 2;
        const giPoint2 point = maker.at(middle);
        return std::pair(maker.span(span.from_t, middle, span.start_point, point),
                         maker.span(middle, span.to_t, point, span.end_point));
    };
    wbx_append_spans(wbx_refine(std::move(spans), wbxPolygonizeTRP3(tolerance, 0), halve), points);
    return true;
}

/// How far apart two points of the parameters lie on the surface.
double apart_on(const wbxSurf& surface, const giPoint2& a, const giPoint2& b) {
    return surface.point(a.x, a.y).distance(surface.point(b.x, b.y));
}

/// Appends `points` to `loop`, leaving out those within `gap` of the point before them, and
/// raises `shift` to how far on the surface a point left out lies from the one kept.
void append_merged(const std::vector<giPoint2>& points, double gap, const wbxSurf& surface,
                   double& shift, topPolygon2& loop) {
    for (const giPoint2& p : points) {
        // The comparison is with the last point kept, so a run of close points cannot vanish
        // altogether: with a gap of 1, points at 0, 0.6 and 1.2 leave 0 and 1.2. A gap of 0 drops
        // only exact repeats.
        if (loop.empty() || loop.back().distance(p) > gap)
            loop.push_back(p);
        else if (p != loop.back())
            shift = std::max(shift, apart_on(surface, loop.back(), p));
    }
}

bool polygonize_loop(const topLoop& loop, const wbxSurf& surface, double tolerance, double gap,
                     topLoopGaps gaps, double& shift, topPolygon2& polygon) {
    const bool refuse = gaps == topLoopGaps::refuse;
    std::vector<giPoint2> points;
    for (topHalfedgeIT it(loop); ++it;) {
        points.clear();
        if (!polygonize_halfedge(it(), surface, tolerance, points))
            return false;
        if (points.empty())
            continue;
        // When gaps are refused, a half-edge must start within gap of where the polygon so far
        // ends. When they are bridged, the straight edge between the two points closes the
        // distance.
        if (refuse && !polygon.empty() && polygon.back().distance(points.front()) > gap)
            return false;
        append_merged(points, gap, surface, shift, polygon);
    }
    if (polygon.empty())
        return true;
    if (refuse && polygon.back().distance(polygon.front()) > gap)
        return false;
    // The last point is dropped when it meets the first, since the closing edge is implied. The
    // size test keeps a lone point from being compared with itself and removed.
    if (polygon.size() > 1 && polygon.back().distance(polygon.front()) <= gap) {
        shift = std::max(shift, apart_on(surface, polygon.back(), polygon.front()));
        polygon.pop_back();
    }
    return true;
}

} // namespace

bool top_param_loops(const topFace& face, double tolerance, double gap, topLoopGaps gaps,
                     std::vector<topPolygon2>& loops, double* shift) {
    // The list is cleared first, so earlier contents are lost even on failure. After a failure it
    // may hold the loops read before the bad one, and shift is left unwritten.
    loops.clear();
    if (!face.surface())
        return false;
    double largest_shift = 0;
    for (topLoopIT it(face); ++it;) {
        topPolygon2 polygon;
        if (!polygonize_loop(it(), *face.surface(), tolerance, gap, gaps, largest_shift, polygon))
            return false;
        // Fewer than three points enclose no area. Such a loop is left out without failing, so a
        // true result can come with an empty list.
        if (polygon.size() >= 3)
            loops.push_back(std::move(polygon));
    }
    if (shift)
        *shift = largest_shift;
    return true;
}

// Gives a length for scaling gaps in the parameter plane, and falls back to 1 when the curves give
// no usable extent.
double top_param_span(const topFace& face) {
    giBox2 box;
    for (topLoopIT loop(face); ++loop;) {
        for (topHalfedgeIT it(loop()); ++it;) {
            if (const wbxCurvePtr2& pcurve = it().pcurve())
                box.merge(pcurve->box());
        }
    }
    if (box.empty())
        return 1.0;
    // The shorter side, so that a share of it is fine enough along both.
    const double shorter = std::min(box.width(), box.height());
    // A box of 4 by 0.5 gives 0.5, while one of 4 by 0 gives 4, as a zero span would make each
    // share of it zero.
    const double span = shorter > 0 ? shorter : std::max(box.width(), box.height());
    return span > 0 && span < DBL_MAX ? span : 1.0;
}

// Sums the cross products of successive corners. The result is positive for a counter-clockwise
// polygon and negative for a clockwise one; a counter-clockwise unit square gives 2.
double top_twice_area(std::span<const giPoint2> polygon) {
    double area = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i)
        area += cross(polygon[i].vector(), polygon[(i + 1) % n].vector());
    return area;
}

namespace {

bool inside_polygon(std::span<const giPoint2> polygon, const giPoint2& p) {
    bool inside = false;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const giPoint2& a = polygon[i];
        const giPoint2& b = polygon[(i + 1) % n];
        // Counts the edges that a ray from p towards larger x crosses; an odd number means inside.
        // Level edges fail the first test, which also keeps the divisor from being zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

} // namespace

// A point within a hole is inside both the hole and the loop around it, so the two cancel and it
// counts as outside.
bool top_inside(std::span<const topPolygon2> polygons, const giPoint2& p) {
    bool inside = false;
    for (const topPolygon2& polygon : polygons)
        inside ^= inside_polygon(polygon, p);
    return inside;
}

// Makes outer loops counter-clockwise and holes clockwise, with loops inside holes
// counter-clockwise again. Each loop must have at least one point, and loops must not cross,
// because the first point alone decides how deeply a loop is nested.
void top_orient_loops(std::vector<topPolygon2>& loops) {
    std::vector<bool> reverse(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        int depth = 0;
        for (std::size_t j = 0; j < loops.size(); ++j)
            depth += j != i && inside_polygon(loops[j], loops[i].front());
        const bool counter_clockwise = top_twice_area(loops[i]) > 0;
        // A counter-clockwise hole at depth 1 compares true with false and is reversed; a
        // counter-clockwise outer loop at depth 0 compares true with true and is kept.
        reverse[i] = counter_clockwise != (depth % 2 == 0);
    }
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (reverse[i])
            std::ranges::reverse(loops[i]);
    }
}

// Without any points the box stays as constructed.
giBox2 top_param_box(std::span<const topPolygon2> polygons) {
    giBox2 box;
    for (const topPolygon2& polygon : polygons) {
        for (const giPoint2& p : polygon)
            box.merge(p);
    }
    return box;
}
