// A tensor-product surface is a curve of curves: the basis in u weighs the rows, the basis in v
// the columns, and the rational derivatives follow from the quotient rule as for curves (Piegl and
// Tiller, "The NURBS Book", section 4.5).

#include <qvs/platform/curve/cs_bez_surf.h>
#include <qvs/platform/curve/cs_nurb_surf.h>

#include <qvs/platform/geometry/xform.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Widening before the product matters: 50000 by 50000 points are 2.5 billion, more than a 32-bit
// int holds.
std::size_t grid_size(const csKnots& u, const csKnots& v) {
    return static_cast<std::size_t>(std::max(u.num_points(), 0)) *
           static_cast<std::size_t>(std::max(v.num_points(), 0));
}

/// The points multiplied by their weights, with the weight as a fourth coordinate.
struct Weighted {
    giVector3 scaled{0, 0, 0};
    double weight = 0;

    // Both sums take the same w * factor, so scaled / weight is the weighted mean of the points.
    // For derivatives the factors have mixed signs, and the caller applies the quotient rule
    // instead.
    void add(const giPoint3& p, double w, double factor) {
        scaled += p.vector() * (w * factor);
        weight += w * factor;
    }
};

} // namespace

// The base is initialised before the members, so grid_size() reads the knots before they are moved
// from. points and weights, where given, need one entry for each grid point; null weights stay at
// 1.
csTensorSurf::csTensorSurf(csKnots u_knots, csKnots v_knots, const giPoint3* points,
                           const double* weights)
    : csPointsOf(static_cast<std::ptrdiff_t>(grid_size(u_knots, v_knots)), points),
      the_u_knots(std::move(u_knots)), the_v_knots(std::move(v_knots)),
      the_weights(the_points.size(), 1.0) {
    if (weights)
        std::copy_n(weights, the_weights.size(), the_weights.begin());
}

// Both knot vectors must be valid, and positive weights keep the divisor in evaluate() and
// iso_curve() above 0.
bool csTensorSurf::valid() const {
    return the_u_knots.valid() && the_v_knots.valid() &&
           std::ranges::all_of(the_weights, [](double w) { return std::isfinite(w) && w > 0; });
}

bool csTensorSurf::is_polynomial() const {
    return std::ranges::all_of(the_weights, [](double w) { return w == 1.0; });
}

// Each upper flag picks, for its own direction, the side of a knot from which derivatives are
// taken. If either knot vector is invalid the result is a default one.
csSurfDerivatives csTensorSurf::evaluate(double u, double v, bool upper_u, bool upper_v) const {
    if (!the_u_knots.valid() || !the_v_knots.valid())
        return {};
    const csKnots::Basis bu = the_u_knots.basis(u, upper_u);
    const csKnots::Basis bv = the_v_knots.basis(v, upper_v);
    // Sums for the value and for d/du, d/dv, d2/du2, d2/dudv and d2/dv2, in that order.
    Weighted sum[6];
    // Only u_order() by v_order() points can have an effect here, 16 for order 4 both ways,
    // however large the grid is.
    for (int i = 0; i < u_order(); ++i) {
        for (int j = 0; j < v_order(); ++j) {
            const int at = index(bu.first_point + i, bv.first_point + j);
            const giPoint3& p = the_points[at];
            const double w = the_weights[at];
            sum[0].add(p, w, bu.value[i] * bv.value[j]);
            sum[1].add(p, w, bu.first[i] * bv.value[j]);
            sum[2].add(p, w, bu.value[i] * bv.first[j]);
            sum[3].add(p, w, bu.second[i] * bv.value[j]);
            sum[4].add(p, w, bu.first[i] * bv.first[j]);
            sum[5].add(p, w, bu.value[i] * bv.second[j]);
        }
    }
    const double w = sum[0].weight;
    const giVector3 s = sum[0].scaled / w;
    // The first derivatives must be ready before the second ones, whose product rule terms use
    // them.
    const giVector3 su = (sum[1].scaled - s * sum[1].weight) / w;
    const giVector3 sv = (sum[2].scaled - s * sum[2].weight) / w;
    csSurfDerivatives d;
    d.point = giPoint3(s);
    d.du = su;
    d.dv = sv;
    d.duu = (sum[3].scaled - su * (2 * sum[1].weight) - s * sum[3].weight) / w;
    // From A = S * W follows Auv = Suv * W + Su * Wv + Sv * Wu + S * Wuv, solved here for Suv. The
    // weights of sums 1, 2 and 4 are Wu, Wv and Wuv.
    d.duv = (sum[4].scaled - su * sum[2].weight - sv * sum[1].weight - s * sum[4].weight) / w;
    d.dvv = (sum[5].scaled - sv * (2 * sum[2].weight) - s * sum[5].weight) / w;
    return d;
}

// Freezes one parameter at the value at and returns the curve in the other: along_u runs in u with
// v fixed. The curve takes over the running knots, so its parameter is the same as the surface's.
csNurbCurve3 csTensorSurf::iso_curve(bool along_u, double at, bool upper) const {
    const csKnots& running = along_u ? the_u_knots : the_v_knots;
    const csKnots& fixed = along_u ? the_v_knots : the_u_knots;
    csNurbCurve3 curve(running.num_points(), running.order(), running.values().data());
    // Without a valid fixed direction the points cannot be blended, so the curve goes back with
    // only its knots set.
    if (!fixed.valid())
        return curve;
    const csKnots::Basis basis = fixed.basis(at, upper);
    for (int k = 0; k < running.num_points(); ++k) {
        Weighted across;
        for (int m = 0; m < fixed.order(); ++m) {
            const int other = basis.first_point + m;
            // index() takes the u position first, so the two counters trade places with the
            // direction.
            const int point = along_u ? index(k, other) : index(other, k);
            across.add(the_points[point], the_weights[point], basis.value[m]);
        }
        // Each point of the curve blends one line of the grid across the fixed direction. Keeping
        // the summed weight beside the divided point makes the curve match the rational surface,
        // not just approximate it.
        curve.set_point(k, giPoint3(across.scaled / across.weight));
        curve.set_weight(k, across.weight);
    }
    return curve;
}

// The weights are handed over to be changed too, as a projective map needs; both knot vectors
// stay.
void csTensorSurf::transform(const giXform3& xform) {
    csPointsOf::transform(xform, the_weights);
}

void csTensorSurf::print_grid(std::ostream& out) const {
    out << "  points " << num_u_points() << " by " << num_v_points() << "\n  order " << u_order()
        << " by " << v_order() << '\n';
    print_points(out, the_weights);
}

// The null points and weights leave the base class to fill the grid and set the weights to 1.
csNurbSurf::csNurbSurf(int nu, int nv, int u_order, int v_order, csKnotType u_type,
                       csKnotType v_type)
    : csTensorSurf(csKnots(nu, u_order, u_type), csKnots(nv, v_order, v_type), nullptr, nullptr) {}

// points and weights need nu * nv entries, u_knots nu + u_order and v_knots nv + v_order. A null
// knot array makes the surface invalid.
csNurbSurf::csNurbSurf(int nu, int nv, int u_order, int v_order, const giPoint3* points,
                       const double* u_knots, const double* v_knots, const double* weights)
    : csTensorSurf(csKnots(nu, u_order, u_knots), csKnots(nv, v_order, v_knots), points, weights) {}

std::unique_ptr<csSurf> csNurbSurf::copy() const {
    return std::make_unique<csNurbSurf>(*this);
}

void csNurbSurf::print(std::ostream& out) const {
    out << "csNurbSurf {\n  u knots";
    for (const double knot : the_u_knots.values())
        out << ' ' << knot;
    out << "\n  v knots";
    for (const double knot : the_v_knots.values())
        out << ' ' << knot;
    out << '\n';
    print_grid(out);
    out << "}\n";
}

// Using the point count as the order leaves a single span: four points give the knots 0 0 0 0 1 1
// 1 1 and degree 3. A count below 2 or above the largest order that csKnots accepts gives an
// invalid surface.
csBezSurf::csBezSurf(int nu, int nv, const giPoint3* points)
    : csTensorSurf(csKnots(nu, nu, csKNOTS_BEZIER), csKnots(nv, nv, csKNOTS_BEZIER), points,
                   nullptr) {}

std::unique_ptr<csSurf> csBezSurf::copy() const {
    return std::make_unique<csBezSurf>(*this);
}

// The knots are not printed, as they follow from the point counts.
void csBezSurf::print(std::ostream& out) const {
    out << "csBezSurf {\n";
    print_grid(out);
    out << "}\n";
}
