// Forward differencing of a cubic: with a step h, the cubic's value, first, second and third
// differences are updated by additions alone, the third difference being constant. The span count
// uses the bound |C''| <= max(6 |D1|, 6 |D2|, 3 |D1 + D2|) on the control polygon's second
// differences, and the chordal deviation of a span being at most h^2 max|C''| / 8.

#include <qvs/tblock/draw_bez_curve.h>

#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

/// A control point of a cubic; a curve with fewer points repeats its last one.
giPoint3 control_point(const csBezCurve3& curve, int index) {
    const int count = curve.num_points();
    // Two points A and B give A, B, B, B, and a curve without points lies wholly at the origin, so
    // callers can always ask for four.
    return count > 0 ? curve.point(std::min(index, count - 1)) : giORIGIN;
}

int spans_for(const csBezCurve3& curve, double tolerance) {
    const giPoint3 p0 = control_point(curve, 0), p1 = control_point(curve, 1),
                   p2 = control_point(curve, 2), p3 = control_point(curve, 3);
    const giVector3 d1 = (p0 - p1) - (p1 - p2);
    const giVector3 d2 = (p1 - p2) - (p2 - p3);
    const double bound = std::max({6 * d1.length(), 6 * d2.length(), 3 * (d1 + d2).length()});
    // With n spans the deviation is at most bound / (8 n^2), so n must reach the root of this
    // ratio. A bound of 8 and a tolerance of 0.01 give 100, a root of 10 and, with the 1 added, 11
    // spans. A tolerance of 0 on a bent curve gives infinity.
    const double ratio = bound > 0 ? bound / (8 * std::fabs(tolerance)) : 0.0;
    const double spans = std::sqrt(ratio) + 1;
    // Written as a negation so that a value that is not a number is caught together with infinity
    // and counts too large.
    if (!(spans <= INT_MAX))
        return INT_MAX;
    int n = ut_saturate(spans);
    if (n < 4) {
        const giVector3 chord = (p2 - p0) + (p3 - p1);
        // Few spans could miss a curve that sets out or arrives against its general direction. The
        // test also holds for a zero vector, so a curve of a single point gets 4 spans.
        if (dot(p1 - p0, chord) <= 0 || dot(p3 - p2, chord) <= 0)
            n = 4;
    }
    return n;
}

} // namespace

csDrawBezCurve3FD::csDrawBezCurve3FD(const csBezCurve3& curve, int nspans)
    : csDrawBezCurve3(curve), the_nspans(std::max(nspans, 0)) {
    build_table();
}

csDrawBezCurve3FD::csDrawBezCurve3FD(const csBezCurve3& curve, double tolerance)
    : csDrawBezCurve3FD(curve, spans_for(curve, tolerance)) {}

csDrawBezCurve3FD::csDrawBezCurve3FD(const csBezCurve3& curve, double tolerance, int max_spans)
    : csDrawBezCurve3FD(curve, std::min(spans_for(curve, tolerance), max_spans)) {}

int csDrawBezCurve3FD::nspans_for_bez(const csBezCurve3& curve, double tol) const {
    return spans_for(curve, tol);
}

// Each row holds, for one axis at t = 0, the third, second and first differences and then the
// value. For t^3, that is control values 0, 0, 0, 1, and two spans the row is 0.75, 0.75, 0.125,
// 0; two steps take the value to 0.125 and then to 1.
void csDrawBezCurve3FD::build_table() {
    const double h = the_nspans > 0 ? 1.0 / the_nspans : 0.0;
    const double h2 = h * h, h3 = h2 * h;
    const giPoint3 p[4] = {control_point(*the_curve, 0), control_point(*the_curve, 1),
                           control_point(*the_curve, 2), control_point(*the_curve, 3)};
    for (int axis = 0; axis < 3; ++axis) {
        const double q0 = p[0][axis], q1 = p[1][axis], q2 = p[2][axis], q3 = p[3][axis];
        double* const row = the_table[axis];
        row[0] = 6 * h3 * (-q0 + 3 * q1 - 3 * q2 + q3);
        row[1] = q0 * (6 * h2 - 6 * h3) + q1 * (18 * h3 - 12 * h2) + q2 * (6 * h2 - 18 * h3) +
                 q3 * 6 * h3;
        row[2] = q0 * (-h3 + 3 * h2 - 3 * h) + q1 * (3 * h3 - 6 * h2 + 3 * h) +
                 q2 * (3 * h2 - 3 * h3) + q3 * h3;
        row[3] = q0;
    }
    the_step = -1;
}

void csDrawBezCurve3FD::step() {
    for (double* const row : the_table) {
        // The order matters: the value must take the first difference, and that the second, before
        // either is moved on itself.
        row[3] += row[2];
        row[2] += row[1];
        row[1] += row[0];
    }
}

// Returns 1 with the next point in `the_point`, or 0 after the last, when it also rewinds for
// another walk; two spans give 1, 1, 1, 0. `the_step` is -1 before the first point, then the index
// of the current one, and -2 when `polyline()` has used up the table.
int csDrawBezCurve3FD::operator++() {
    if (the_step == -2) {
        build_table();
    } else if (the_step == the_nspans) {
        build_table();
        return 0;
    }
    // The first call delivers the start point, which the fresh table already holds, so no step is
    // taken.
    if (the_step >= 0)
        step();
    the_point = {the_table[0][3], the_table[1][3], the_table[2][3]};
    ++the_step;
    return 1;
}

void csDrawBezCurve3FD::reset() {
    if (the_step != -1)
        build_table();
}

std::unique_ptr<csPolyline3> csDrawBezCurve3FD::polyline() {
    // The number of points is one more than the spans and would overflow an int here.
    if (the_nspans == INT_MAX)
        return nullptr;
    reset();
    auto line = std::make_unique<csPolyline3>();
    if (!line->reserve(the_nspans + 1))
        return nullptr;
    line->append({the_table[0][3], the_table[1][3], the_table[2][3]});
    for (int i = 0; i < the_nspans; ++i) {
        step();
        line->append({the_table[0][3], the_table[1][3], the_table[2][3]});
    }
    // The table now stands at the end of the curve; this mark makes the next `++` or `reset()`
    // build it anew.
    the_step = -2;
    return line;
}

// A tolerance below 1e-5, zero and negative ones included, is raised to that value.
csDrawBezCurve3Rec::csDrawBezCurve3Rec(const csBezCurve3& curve, double tolerance)
    : csDrawBezCurve3(curve), the_tolerance(std::max(tolerance, 1e-5)) {}
