#pragma once

#include <qvs/platform/curve/cs_polyline.h>

class qvConicCurve;

/// Turns a conic into a polyline of equal parameter steps that stays within a chordal tolerance.
///
/// The span count comes from a bound on the curve's second derivative, scaled by the bulge, with a
/// test of the end tangents when it comes out short. A circular arc that bulges past a factor of
/// 50 is cut at its middle point first and each half gets its own count, since one even
/// parameterisation over nearly a whole circle spaces its points badly.
class qvDrawConicCurve {
public:
    /// The most spans that a count may give.
    static constexpr int max_span_count = 2147483646;

    /// Whether strongly bulging circular arcs may be cut in two; 1 at first. A drawer follows the
    /// value that the flag had when it was made.
    static inline int the_can_split_conic_flag = 1;

    /// The conic is not held: it must outlive the drawer. The tolerance is in the conic's units.
    qvDrawConicCurve(const qvConicCurve& conic, double tolerance)
        : qvDrawConicCurve(conic, tolerance, -1) {}
    /// At most `max_spans` spans in all, when that is at least 1.
    qvDrawConicCurve(const qvConicCurve& conic, double tolerance, int max_spans);

    /// The spans that the conic needs for the tolerance: at least 4 unless the curve leaves both
    /// ends heading along its chord, and at most `max_span_count`. A tolerance that is not above 0
    /// asks for the most, unless the conic is straight.
    int nspans_for_conic(const qvConicCurve& conic, double tol) const;

    /// A new polyline from the conic's start to its end, which the caller owns. Null when the
    /// tolerance is not above 0 or there is no memory for the points.
    csPolyline3* polyline();

private:
    /// One run of points along each half, sharing the point where they meet.
    csPolyline3* polyline_of_halves(const qvConicCurve& first, const qvConicCurve& second) const;
    csPolyline3* polyline_of_whole() const;

    const qvConicCurve* the_conic;
    double the_tolerance;
    int the_max_spans;
    bool the_can_split;
};
