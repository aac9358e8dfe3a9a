// De Casteljau's algorithm works on the points multiplied by their weights, which makes the
// rational case the polynomial one in one more dimension (Farin, "Curves and Surfaces for CAGD",
// chapter 13).

#include <qvs/platform/curve/cs_bezier_piece.h>

#include <algorithm>

namespace {

// A control point times its weight, together with that weight. Both members mix linearly, and
// point() divides the weight out again, so the weight must not be zero by then.
template <class Point>
struct Weighted {
    csVectorFor<Point> scaled;
    double weight;

    Weighted mix(const Weighted& to, double t) const {
        return {scaled * (1 - t) + to.scaled * t, weight * (1 - t) + to.weight * t};
    }
    Point point() const { return Point(scaled / weight); }
};

template <class Point>
std::vector<Weighted<Point>> weighted(const csBezierPieceOf<Point>& piece) {
    std::vector<Weighted<Point>> result;
    result.reserve(piece.points.size());
    for (std::size_t i = 0; i < piece.points.size(); ++i)
        result.push_back({piece.points[i].vector() * piece.weights[i], piece.weights[i]});
    return result;
}

} // namespace

template <class Point>
bool csBezierPieceOf<Point>::positive() const {
    return std::ranges::all_of(weights, [](double w) { return w > 0; });
}

// Each pass mixes neighbours until one entry is left: coordinates 0, 2, 6 with weights 1 at t =
// 0.5 become 1, 4 and then 2.5. A piece without points gives a default point.
template <class Point>
Point csBezierPieceOf<Point>::point(double t) const {
    std::vector<Weighted<Point>> level = weighted(*this);
    for (std::size_t size = level.size(); size > 1; --size) {
        // Going upwards allows overwriting in place, as level[i + 1] still holds the value of the
        // previous pass.
        for (std::size_t i = 0; i + 1 < size; ++i)
            level[i] = level[i].mix(level[i + 1], t);
    }
    return level.empty() ? Point() : level.front().point();
}

// The first entry of each pass is a control point of before, the last one of after. Coordinates 0,
// 2, 6 with weights 1 at t = 0.5 give 0, 1, 2.5 and 2.5, 4, 6.
template <class Point>
void csBezierPieceOf<Point>::split(double t, csBezierPieceOf& before,
                                   csBezierPieceOf& after) const {
    std::vector<Weighted<Point>> level = weighted(*this);
    const std::size_t count = level.size();
    before.points.resize(count);
    before.weights.resize(count);
    after.points.resize(count);
    after.weights.resize(count);
    for (std::size_t step = 0; step < count; ++step) {
        before.points[step] = level.front().point();
        before.weights[step] = level.front().weight;
        after.points[count - 1 - step] = level[count - 1 - step].point();
        after.weights[count - 1 - step] = level[count - 1 - step].weight;
        for (std::size_t i = 0; i + 1 < count - step; ++i)
            level[i] = level[i].mix(level[i + 1], t);
    }
    // t is a share of the piece, not a curve parameter: 0.25 in the range 2 to 6 cuts at 3.
    const double middle = from + (to - from) * t;
    before.from = from;
    before.to = middle;
    after.from = middle;
    after.to = to;
}

// Boxes the control points, which also encloses the curve itself as long as positive() holds.
template <class Point>
csBoxFor<Point> csBezierPieceOf<Point>::box() const {
    csBoxFor<Point> box;
    for (const Point& p : points)
        box.merge(p);
    return box;
}

template struct csBezierPieceOf<giPoint2>;
template struct csBezierPieceOf<giPoint3>;
