/*
 * Answers box, break, polygon and print requests for a curve from the NURB it holds. Boxes and
 * polygons of a range are built from the Bezier pieces that cover it. The explicit instantiations
 * serve 2D and 3D, since the member bodies sit here and not in a header.
 */
#include <qvs/platform/curve/wbx_nurb_curve.h>

#include "wbx_refine.h"

#include <algorithm>
#include <ostream>

template <class Base, class Nurb>
std::vector<double> wbxNurbCurveOf<Base, Nurb>::breaks() const {
    return the_curve.valid() ? the_curve.knots().breaks() : std::vector<double>{};
}

template <class Base, class Nurb>
typename wbxNurbCurveOf<Base, Nurb>::Box wbxNurbCurveOf<Base, Nurb>::box(double from,
                                                                         double to) const {
    Box result;
    if (!the_curve.valid())
        return result;
    // A piece stays within the hull of its control points only while the weights are positive.
    // Otherwise the whole curve's box is returned, whatever the range.
    if (!std::ranges::all_of(the_curve.weights(), [](double w) { return w > 0; }))
        return the_curve.box();
    for (const auto& piece : the_curve.bezier_pieces(from, to))
        result.merge(piece.box());
    return result;
}

template <class Base, class Nurb>
void wbxNurbCurveOf<Base, Nurb>::polygonize_range(const wbxPolygonizer& polygonizer, double from,
                                                  double to, std::vector<Point>& points) const {
    wbx_polygonize_pieces(the_curve.bezier_pieces(from, to), polygonizer, points);
}

template <class Base, class Nurb>
void wbxNurbCurveOf<Base, Nurb>::print(std::ostream& out) const {
    out << this->ut_dynamic_type().name() << " {\n";
    the_curve.print(out);
    out << "}\n";
}

template class wbxNurbCurveOf<wbxCurve2, csNurbCurve2>;
template class wbxNurbCurveOf<wbxCurve3, csNurbCurve3>;

wbxBezCurve3::wbxBezCurve3(int degree, const giPoint3* points)
    : wbxNurbCurve3(csNurbCurve3(degree + 1, degree + 1, csKNOTS_BEZIER)) {
    // A null `points` leaves the control points as the constructor made them.
    for (int i = 0; points && i <= degree; ++i)
        the_curve.set_point(i, points[i]);
}
