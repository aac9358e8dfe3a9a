#pragma once

#include <array>
#include <span>
#include <vector>

/// The knot vectors that can be made from counts alone. Each gives the domain 0 to 1.
enum csKnotType : int {
    /// Evenly spaced throughout; the curve does not reach its end control points.
    csKNOTS_UNIFORM,
    /// Evenly spaced inside and repeated at both ends, so that the curve ends on its end points.
    csKNOTS_CLAMPED,
    /// Bezier pieces that share their end points: one piece when the order equals the point count.
    csKNOTS_BEZIER,
};

/// The knots and the order of a B-spline, and the basis functions that they define.
class csKnots {
public:
    static constexpr int max_order = 32;

    /// One factor for each of the `order()` control points that act on a span, in their order.
    using Factors = std::array<double, max_order>;

    /// The basis functions at one parameter, with their first and second derivatives.
    struct Basis {
        int first_point;
        Factors value, first, second;
    };

    /// The part of a range that lies in the span from knot `span` to the next.
    struct Piece {
        int span;
        double from, to;
    };

    csKnots(int num_points, int order, csKnotType type);
    /// Copies `num_points + order` knots.
    csKnots(int num_points, int order, const double* knots);

    int order() const { return the_order; }
    int degree() const { return the_order - 1; }
    int num_points() const { return size() - the_order; }
    int size() const { return static_cast<int>(the_values.size()); }
    std::span<const double> values() const { return the_values; }

    /// Whether the order is from 2 to `max_order` and at most the point count, and the knots are
    /// finite, never decrease and leave a domain. Everything below needs valid knots.
    bool valid() const { return the_valid; }

    double start() const { return the_values[degree()]; }
    double end() const { return the_values[num_points()]; }
    /// The distinct knots from `start()` to `end()`.
    std::vector<double> breaks() const;
    int multiplicity(double knot) const;

    /// The basis at `t`, which is clamped to the domain. At a knot, `upper` picks the span above.
    Basis basis(double t, bool upper) const;

    /// Cuts a range at the knots, after clamping it to the domain.
    std::vector<Piece> pieces(double from, double to) const;
    /// What each control point gives to point `index` of the Bezier form of a piece.
    Factors bezier_factors(const Piece& piece, int index) const;

private:
    bool check() const;
    int span_of(double t, bool upper) const;
    void raise(Factors& factors, int span, int degree, double t) const;
    void differentiate(Factors& factors, int span, int degree) const;

    int the_order;
    std::vector<double> the_values;
    bool the_valid;
};
