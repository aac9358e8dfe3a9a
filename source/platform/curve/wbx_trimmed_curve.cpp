/*
 * Restricts a curve to part of its parameter range without changing the parameters: t means the
 * same on both. Requests are clamped to the_from and the_to and passed to the_curve, which may be
 * null.
 */
#include <qvs/platform/curve/wbx_trimmed_curve.h>

#include "wbx_refine.h"

#include <algorithm>
#include <ostream>

wbxTrimmedCurve3::wbxTrimmedCurve3(const wbxCurvePtr3& curve, double from, double to)
    : the_curve(curve), the_from(0), the_to(0) {
    if (!the_curve)
        return;
    // Ends in either order are accepted: on a curve from 0 to 10, 12 and 3 give the range 3 to 10.
    // Using the_from as the lower bound below keeps the range from reversing.
    the_from = std::clamp(std::min(from, to), the_curve->start(), the_curve->end());
    the_to = std::clamp(std::max(from, to), the_from, the_curve->end());
}

wbxT wbxTrimmedCurve3::clamp(wbxT t) const {
    return wbxT(std::clamp(t.value, the_from, the_to), t.side);
}

std::vector<double> wbxTrimmedCurve3::breaks() const {
    // The trimmed ends count as breaks even where the_curve has none.
    return the_curve ? wbx_cuts_between(the_curve->breaks(), the_from, the_to)
                     : std::vector<double>{};
}

giBox3 wbxTrimmedCurve3::box(double from, double to) const {
    from = std::clamp(from, the_from, the_to);
    // A reversed request shrinks to the single parameter `from`.
    to = std::clamp(to, from, the_to);
    return the_curve ? the_curve->box(from, to) : giBox3();
}

int wbxTrimmedCurve3::usable() const {
    return the_curve && wbxCurve3::usable();
}

void wbxTrimmedCurve3::polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                                        std::vector<giPoint3>& points) const {
    from = std::clamp(from, the_from, the_to);
    to = std::clamp(to, from, the_to);
    if (the_curve)
        the_curve->polygonize_range(polygonizer, from, to, points);
}

void wbxTrimmedCurve3::transform(const giXform3& xform) {
    if (!the_curve)
        return;
    // the_curve may be shared, so a copy is transformed and the other owners keep theirs.
    wbxCurve3* moved = the_curve->copy();
    moved->transform(xform);
    the_curve = wbxCurvePtr3(moved);
    edited();
}

std::uint64_t wbxTrimmedCurve3::shape_stamp() const {
    const std::uint64_t own = wbxCurve3::shape_stamp();
    return the_curve ? std::max(own, the_curve->shape_stamp()) : own;
}

void wbxTrimmedCurve3::print(std::ostream& out) const {
    out << "wbxTrimmedCurve3 {\n  range " << the_from << ' ' << the_to << '\n';
    if (the_curve)
        the_curve->print(out);
    out << "}\n";
}
