// Evaluation sums the basis functions over the weighted points and divides by the summed weights;
// the derivatives of the quotient follow Piegl and Tiller, "The NURBS Book", section 4.3.

#include <qvs/platform/curve/cs_nurb_curve.h>

#include <qvs/platform/geometry/xform.h>

#include <algorithm>
#include <cmath>
#include <ostream>

// The base is built first, so the_points already has its final size when the weights are sized
// after it, even for a negative num_points.
template <class Point>
csNurbCurveOf<Point>::csNurbCurveOf(int num_points, int order, csKnotType type)
    : csPointsOf<Point>(num_points, nullptr), the_knots(num_points, order, type),
      the_weights(this->the_points.size(), 1.0) {}

// points and weights need num_points entries and knots num_points + order. Null weights stay at 1,
// while null knots leave the curve invalid.
template <class Point>
csNurbCurveOf<Point>::csNurbCurveOf(int num_points, int order, const Point* points,
                                    const double* knots, const double* weights)
    : csPointsOf<Point>(num_points, points), the_knots(num_points, order, knots),
      the_weights(this->the_points.size(), 1.0) {
    if (weights)
        std::copy_n(weights, the_weights.size(), the_weights.begin());
}

// Positive weights keep the sum that derivatives() and bezier_pieces() divide by away from 0, as
// the basis functions are never negative and sum to 1.
template <class Point>
bool csNurbCurveOf<Point>::valid() const {
    return the_knots.valid() &&
           std::ranges::all_of(the_weights, [](double w) { return std::isfinite(w) && w > 0; });
}

// The comparison is exact and with 1 only: weights that are all 2 describe the same curve but do
// not count.
template <class Point>
bool csNurbCurveOf<Point>::is_polynomial() const {
    return std::ranges::all_of(the_weights, [](double w) { return w == 1.0; });
}

// At a knot, upper chooses the side from which the derivatives are taken. Invalid knots give a
// default result, since basis() could not find a span to index the points with.
template <class Point>
csCurveDerivativesOf<Point> csNurbCurveOf<Point>::derivatives(double t, bool upper) const {
    using Vector = csVectorFor<Point>;
    if (!the_knots.valid())
        return {};
    const csKnots::Basis basis = the_knots.basis(t, upper);
    Vector sum[3] = {csZeroVector<Point>(), csZeroVector<Point>(), csZeroVector<Point>()};
    double weight[3] = {0, 0, 0};
    for (int i = 0; i < order(); ++i) {
        // Only order() points have basis functions that can differ from 0 on this span, so the
        // cost does not grow with the length of the curve.
        const int index = basis.first_point + i;
        const double w = the_weights[index];
        const Vector p = this->the_points[index].vector() * w;
        const double factors[3] = {basis.value[i], basis.first[i], basis.second[i]};
        for (int k = 0; k < 3; ++k) {
            sum[k] += p * factors[k];
            weight[k] += w * factors[k];
        }
    }
    // With S = C * W, the product rule gives S' = C' * W + C * W' and S'' = C'' * W + 2 * C' * W'
    // + C * W''. Each line solves for the next derivative and needs the ones before it. With equal
    // weights, W' and W'' vanish up to rounding.
    const Vector point = sum[0] / weight[0];
    const Vector first = (sum[1] - point * weight[1]) / weight[0];
    const Vector second = (sum[2] - first * (2 * weight[1]) - point * weight[2]) / weight[0];
    return {Point(point), first, second};
}

// Makes one piece of degree() + 1 points for each span that pieces() reports, so a partly covered
// span gives a piece of just the covered part. Invalid knots give no pieces.
template <class Point>
std::vector<csBezierPieceOf<Point>> csNurbCurveOf<Point>::bezier_pieces(double from,
                                                                        double to) const {
    std::vector<csBezierPieceOf<Point>> result;
    if (!the_knots.valid())
        return result;
    for (const csKnots::Piece& span : the_knots.pieces(from, to)) {
        // This reference holds only until the next emplace_back, which may move the pieces.
        csBezierPieceOf<Point>& piece = result.emplace_back();
        piece.from = span.from;
        piece.to = span.to;
        const int first = span.span - degree();
        for (int k = 0; k <= degree(); ++k) {
            const csKnots::Factors factors = the_knots.bezier_factors(span, k);
            csVectorFor<Point> scaled = csZeroVector<Point>();
            double w = 0;
            for (int j = 0; j < order(); ++j) {
                scaled +=
                    this->the_points[first + j].vector() * (the_weights[first + j] * factors[j]);
                w += the_weights[first + j] * factors[j];
            }
            // Points are stored with the weight divided out, as csBezierPieceOf multiplies it back
            // in before it mixes them.
            piece.points.push_back(Point(scaled / w));
            piece.weights.push_back(w);
        }
    }
    return result;
}

// The weights go along because a projective map changes them; the knots stay as they are.
template <class Point>
void csNurbCurveOf<Point>::transform(
    const giXform3& xform) requires std::is_same_v<Point, giPoint3> {
    // Spelled out for the plane case too, which the constraint never admits, since some
    // compilers instantiate a constrained member with its class.
    if constexpr (std::is_same_v<Point, giPoint3>)
        csPointsOf<Point>::transform(xform, the_weights);
}

template <class Point>
void csNurbCurveOf<Point>::print(std::ostream& out) const {
    out << "csNurbCurve" << dimension() << " {\n  order " << order() << "\n  knots";
    for (const double knot : the_knots.values())
        out << ' ' << knot;
    out << '\n';
    this->print_points(out, the_weights);
    out << "}\n";
}

// The template members are defined in this source file, so other files link against these two
// instantiations.
template class csNurbCurveOf<giPoint2>;
template class csNurbCurveOf<giPoint3>;

std::unique_ptr<csCurve> csNurbCurve2::copy() const {
    return std::make_unique<csNurbCurve2>(*this);
}

std::unique_ptr<csCurve> csNurbCurve3::copy() const {
    return std::make_unique<csNurbCurve3>(*this);
}
