/*
 * Builds the operations that curves share on top of start(), end(), point(), derivative(), box()
 * and breaks(). polygonize() samples the whole range through polygonize_range() and then lets
 * store_polygon() fill the polyline. Trimming does not edit a curve but wraps it in another one.
 */
#include <qvs/platform/curve/wbx_curve.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/curve/wbx_trimmed_curve.h>

#include "wbx_refine.h"

#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

/// How small a derivative, against the curve's size over its range, counts as vanishing.
constexpr double cusp_resolution = 1e-9;

// Flag 0 replaces what out holds; other values append to it.
template <class Polyline, class Point>
void store_polygon(const std::vector<Point>& points, Polyline& out, int flag) {
    if (flag == 0)
        out.clear(0);
    for (const Point& p : points) {
        // Where a curve continues the polyline, the shared joint is stored once: 0 1 followed by 1
        // 2 gives 0 1 2. The address test limits this to the first point, so repeated points
        // within the curve remain.
        if (&p == &points.front() && out.num_points() > 0 && out.point(out.num_points() - 1) == p)
            continue;
        out.append(p);
    }
}

} // namespace

// Maps the range to 0 to 1, so 3 in the range 2 to 6 gives 0.25. An empty or unbounded range gives
// 0, and a t outside the range is not clamped.
template <class Point>
double wbxCurveOf<Point>::normalize(double t) const {
    const double length = end() - start();
    return length != 0 && std::isfinite(length) ? (t - start()) / length : 0.0;
}

template <class Point>
typename wbxCurveOf<Point>::Vector wbxCurveOf<Point>::tangent(wbxT t) const {
    const Vector d = derivative(t);
    const double range = end() - start();
    const Point here = point(t);
    // The larger distance to the two end points stands for the size of the curve.
    const double size =
        std::max(here.distance(point(wbxT(start()))), here.distance(point(wbxT(end()))));
    const double speed = d.length();
    // speed * range is how far the curve would get at this speed, so comparing it with size does
    // not depend on the scale of the parameter. Where that product of range and size is not
    // finite, a positive speed is enough.
    if (speed > 0 && (!std::isfinite(range * size) || speed * range > cusp_resolution * size))
        return d / speed;
    // Step away from the point on the side asked for and see where the curve went.
    const double step = 1e-7 * (std::isfinite(range) ? range : 1.0);
    const double near = std::clamp(t.upper() ? t.value + step : t.value - step, start(), end());
    const Vector chord = point(wbxT(near, t.side)) - here;
    // On the lower side the step went backwards, so the chord is reversed to point towards growing
    // t.
    return (t.upper() ? chord : -chord).unit();
}

// Returns 1 only for a finite range of positive length whose box is finite and larger than a
// single point.
template <class Point>
int wbxCurveOf<Point>::usable() const {
    const Box bounds = box();
    return std::isfinite(start()) && std::isfinite(end()) && start() < end() && !bounds.empty() &&
           std::isfinite(bounds.diagonal().length()) && bounds.diagonal().length() > 0;
}

template <class Point>
void wbxCurveOf<Point>::polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                                         std::vector<Point>& points) const {
    // to is clamped against the new from, so a reversed range shrinks to a single parameter. One
    // that is still unbounded adds no points.
    from = std::clamp(from, start(), end());
    to = std::clamp(to, from, end());
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    const std::vector<double> cuts = wbx_cuts_between(breaks(), from, to);
    const auto at = [this](double t) { return point(wbxT(t)); };
    wbx_polygonize_sampled<Point>(at, cuts, polygonizer, points);
}

template class wbxCurveOf<giPoint2>;
template class wbxCurveOf<giPoint3>;

void wbxCurve2::polygonize(const wbxPolygonizer& polygonizer, wbxPolyline2& out, int flag) const {
    std::vector<giPoint2> points;
    polygonize_range(polygonizer, start(), end(), points);
    store_polygon(points, out, flag);
}

void wbxCurve3::polygonize(const wbxPolygonizer& polygonizer, wbxPolyline3& out, int flag) const {
    std::vector<giPoint3> points;
    polygonize_range(polygonizer, start(), end(), points);
    store_polygon(points, out, flag);
}

// Puts a new wbxTrimmedCurve3 over the old curve into the caller's pointer. A null pointer stays
// null.
void wbxCurve3::trim(wbxCurvePtr3& curve, double from, double to) {
    if (curve)
        curve = wbxCurvePtr3(new wbxTrimmedCurve3(curve, from, to));
}

std::ostream& operator<<(std::ostream& out, const wbxCurveOf<giPoint2>& curve) {
    const utScopedFormat format(out);
    curve.print(out);
    return out;
}

std::ostream& operator<<(std::ostream& out, const wbxCurveOf<giPoint3>& curve) {
    const utScopedFormat format(out);
    curve.print(out);
    return out;
}
