// The recurrences are those of de Boor, "A Practical Guide to Splines", chapters IX and X. Run with
// a different parameter at each degree they give the blossom (Cohen, Lyche and Riesenfeld, 1980).

#include <qvs/platform/curve/cs_knots.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/// A parameter this near to a knot, as a share of the domain, counts as being on it.
constexpr double knot_resolution = 1e-12;

// Four points of order 3 need 7 knots. Negative arguments count as 0, so that the size cannot wrap
// round.
std::size_t knot_count(int num_points, int order) {
    return static_cast<std::size_t>(std::max(num_points, 0)) + std::max(order, 0);
}

// Position 0 is the start of the domain, and knots before it have negative positions. Five points
// of order 3 have 3 spans: uniform knots run from -2/3 to 5/3 in steps of 1/3, while the other
// types clamp the position and so repeat the ends, as in 0 0 0 1/3 2/3 1 1 1.
double make_knot(int index, int num_points, int order, csKnotType type) {
    const int degree = std::max(order - 1, 1);
    const int spans = std::max(num_points - degree, 1);
    const int position = index - degree;
    if (type == csKNOTS_UNIFORM)
        return static_cast<double>(position) / spans;
    const int repeats = type == csKNOTS_BEZIER ? degree : 1;
    // Rounding up gives each run of repeats interior positions one value. Seven Bezier points of
    // order 4 get 0 four times, 1/2 three times and 1 four times.
    const auto group = [&](int knot) { return (knot + repeats - 1) / repeats; };
    return static_cast<double>(group(std::clamp(position, 0, spans))) / group(spans);
}

} // namespace

csKnots::csKnots(int num_points, int order, csKnotType type)
    : the_order(std::max(order, 0)), the_values(knot_count(num_points, order)) {
    for (int i = 0; i < size(); ++i)
        the_values[i] = make_knot(i, this->num_points(), the_order, type);
    the_valid = check();
}

// Reads num_points + order values from knots. A null pointer leaves them all 0, which check()
// rejects because the domain is then empty.
csKnots::csKnots(int num_points, int order, const double* knots)
    : the_order(std::max(order, 0)), the_values(knot_count(num_points, order)) {
    if (knots)
        std::copy_n(knots, the_values.size(), the_values.begin());
    the_valid = check();
}

// The span search and the recurrences rely on these rules. Finiteness is tested on its own because
// a NaN compares false and could slip through is_sorted.
bool csKnots::check() const {
    return the_order >= 2 && the_order <= std::min(max_order, num_points()) &&
           std::ranges::all_of(the_values, [](double knot) { return std::isfinite(knot); }) &&
           std::ranges::is_sorted(the_values) && start() < end();
}

// The distinct knots of the domain with both ends, for valid knots only: 0 0 0 1/3 2/3 1 1 1 at
// order 3 gives 0, 1/3, 2/3, 1.
std::vector<double> csKnots::breaks() const {
    std::vector<double> distinct;
    std::ranges::unique_copy(values().subspan(degree(), num_points() - degree() + 1),
                             std::back_inserter(distinct));
    return distinct;
}

// Counts exact matches, without the tolerance that span_of() applies.
int csKnots::multiplicity(double knot) const {
    const auto [first, last] = std::equal_range(the_values.begin(), the_values.end(), knot);
    return static_cast<int>(last - first);
}

// Finds the non-empty span that holds t. On a knot, upper picks the span that begins there,
// otherwise the one that ends there: in 0 0 0 1/3 2/3 1 1 1 at order 3, t = 1/3 gives span 3 or
// span 2.
int csKnots::span_of(double t, bool upper) const {
    const double slack = knot_resolution * (end() - start());
    const double probe = std::max(upper ? t + slack : t - slack, start());
    const auto above = upper ? std::ranges::upper_bound(the_values, probe)
                             : std::ranges::lower_bound(the_values, probe);
    int span =
        std::clamp(static_cast<int>(above - the_values.begin()) - 1, degree(), num_points() - 1);
    // Only at the ends of the domain can the search stop on an empty span.
    const int inward = the_values[span] == start() ? 1 : -1;
    // Ends on a non-empty span because valid knots have start() < end().
    while (the_values[span] == the_values[span + 1])
        span += inward;
    return span;
}

/// Turns the basis functions of `degree - 1` into those of `degree`.
void csKnots::raise(Factors& factors, int span, int degree, double t) const {
    // Each function passes the share (t - low) / (high - low) to its neighbour and keeps the rest,
    // so the sum stays the same. On a single span from 0 to 1 at t = 0.25, {1} becomes {0.75,
    // 0.25} and then {0.5625, 0.375, 0.0625}.
    double carried = 0.0;
    for (int i = 0; i < degree; ++i) {
        const double low = the_values[span + 1 + i - degree];
        const double high = the_values[span + 1 + i];
        // The interval from low to high contains the span itself, so the divisor is positive while
        // the span is not empty.
        const double passed_on = factors[i] * ((t - low) / (high - low));
        factors[i] += carried - passed_on;
        carried = passed_on;
    }
    factors[degree] = carried;
}

/// Turns the basis functions of `degree - 1` into the derivatives of those of `degree`.
void csKnots::differentiate(Factors& factors, int span, int degree) const {
    // Each slope is taken from one function and given to the next, so the results sum to 0: on a
    // span from 0 to 1, degree 1 turns {1} into {-1, 1}.
    double carried = 0.0;
    for (int i = 0; i < degree; ++i) {
        const double width = the_values[span + 1 + i] - the_values[span + 1 + i - degree];
        const double slope = degree * factors[i] / width;
        factors[i] = carried - slope;
        carried = slope;
    }
    factors[degree] = carried;
}

// Entry i of each array belongs to point first_point + i. A t outside the domain is moved to its
// nearer end. The knots must be valid.
csKnots::Basis csKnots::basis(double t, bool upper) const {
    t = std::clamp(t, start(), end());
    const int span = span_of(t, upper);
    Basis basis;
    basis.first_point = span - degree();
    basis.value[0] = 1.0;
    // At degree 1 the loop below does not run, and this 0 becomes the second derivatives.
    basis.second[0] = 0.0;
    for (int lower = 1; lower < degree(); ++lower) {
        if (lower == degree() - 1) {
            // Second derivatives start from the functions of degree() - 2, which must be copied
            // before raise() overwrites them. At degree 3 this happens when lower is 2 and value
            // holds the two functions of degree 1.
            std::copy_n(basis.value.begin(), lower, basis.second.begin());
            differentiate(basis.second, span, lower);
        }
        raise(basis.value, span, lower, t);
    }
    std::copy_n(basis.value.begin(), degree(), basis.first.begin());
    differentiate(basis.second, span, degree());
    differentiate(basis.first, span, degree());
    raise(basis.value, span, degree(), t);
    return basis;
}

// Cuts the range at the knots and skips empty spans: 0.5 to 1 in 0 0 0 1/3 2/3 1 1 1 at order 3
// gives 0.5 to 2/3 in span 3 and 2/3 to 1 in span 4.
std::vector<csKnots::Piece> csKnots::pieces(double from, double to) const {
    from = std::clamp(from, start(), end());
    to = std::clamp(to, from, end());
    const int first = span_of(from, true);
    // If from and to lie on the same inner knot, the lower search ends before first; the maximum
    // keeps one piece of zero length.
    const int last = std::max(first, span_of(to, false));
    std::vector<Piece> result;
    for (int span = first; span <= last; ++span) {
        const double low = the_values[span];
        const double high = the_values[span + 1];
        if (low < high)
            result.push_back({span, std::clamp(from, low, high), std::clamp(to, low, high)});
    }
    return result;
}

// Gives the shares of the curve's points in Bezier point index of the piece. The blossom takes
// piece.to for the first index levels and piece.from for the rest: to, from, from for index 1 at
// degree 3.
csKnots::Factors csKnots::bezier_factors(const Piece& piece, int index) const {
    Factors factors{1.0};
    for (int level = 1; level <= degree(); ++level)
        raise(factors, piece.span, level, level <= index ? piece.to : piece.from);
    return factors;
}
