/*
 * Handles lines given as origin plus t times direction, over a range whose ends may be unbounded.
 * box() and polygonize_range() clamp their arguments in the same way, but an unbounded end
 * stretches the box and yields no polygon.
 */
#include <qvs/platform/curve/wbx_line.h>

#include <qvs/platform/curve/wbx_polygonize.h>
#include <qvs/platform/geometry/xform.h>

#include <algorithm>
#include <cmath>
#include <ostream>

template <class Base>
typename wbxLineOf<Base>::Box wbxLineOf<Base>::box(double from, double to) const {
    from = std::clamp(from, the_from, the_to);
    to = std::clamp(to, from, the_to);
    Box result;
    const auto at = [this](double t) { return the_origin + the_direction * t; };
    // t = 0 stands in for an unbounded end to keep that value out of the arithmetic; the loop
    // below then stretches the box.
    result.merge(at(wbx_bounded(from) ? from : 0)).merge(at(wbx_bounded(to) ? to : 0));
    // An unbounded end runs off to the largest double on every axis that the line moves along.
    constexpr int dimensions = sizeof(Point) / sizeof(double);
    for (int axis = 0; axis < dimensions; ++axis) {
        // The sign decides which side opens: direction (1, -2) with an unbounded to puts the
        // largest x at DBL_MAX and the smallest y at -DBL_MAX.
        const double d = the_direction[axis];
        if (d != 0 && !wbx_bounded(from))
            (d > 0 ? result.min : result.max)[axis] = d > 0 ? -DBL_MAX : DBL_MAX;
        if (d != 0 && !wbx_bounded(to))
            (d > 0 ? result.max : result.min)[axis] = d > 0 ? DBL_MAX : -DBL_MAX;
    }
    return result;
}

template <class Base>
void wbxLineOf<Base>::polygonize_range(const wbxPolygonizer& polygonizer, double from, double to,
                                       std::vector<Point>& points) const {
    from = std::clamp(from, the_from, the_to);
    to = std::clamp(to, from, the_to);
    // Two points describe a bounded line exactly, so nothing is sampled.
    if (wbx_bounded(from) && wbx_bounded(to) && polygonizer.can_polygonize()) {
        points.push_back(point(wbxT(from)));
        points.push_back(point(wbxT(to)));
    }
}

template <class Base>
void wbxLineOf<Base>::print(std::ostream& out) const {
    out << this->ut_dynamic_type().name() << " {\n  origin " << the_origin << "\n  direction "
        << the_direction << "\n  range " << the_from << ' ' << the_to << "\n}\n";
}

template class wbxLineOf<wbxCurve2>;
template class wbxLineOf<wbxCurve3>;

// The direction is not made unit length again, so under an affine map the same t still reaches the
// same point of the moved line and the range can stay.
void wbxLine3::transform(const giXform3& xform) {
    the_origin = xform * the_origin;
    the_direction = xform * the_direction;
    edited();
}
