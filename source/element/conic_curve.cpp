/*
 * Describes a conic arc by its start, middle and end points and a shape factor, and evaluates it
 * as a quotient of two quadratics in a parameter that runs from 0 at the start through 0.5 at the
 * middle to 1 at the end. The constructor derives the bulge factor, which is the weight of both
 * ends, and then the circle flag. Evaluation works from coefficients computed on first use, while
 * splitting and finding the centre depend on the circle flag.
 */
#include <qvs/element/conic_curve.h>

#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/draw_conic_curve.h>
#include <qvs/tblock/geometry_utils.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

/// The tolerance of the circle test that halves of a split arc are made with.
constexpr double default_eps = 1e-5;
/// Below this a fourth power of the chord is no longer trusted to divide by.
constexpr double chord_eps = 1e-15;

} // namespace

double qvconic_bulge_factor(const giPoint3& start, const giPoint3& middle, const giPoint3& end,
                            double shape_factor, double eps) {
    const giVector3 chord = end - start;
    // The cross product's length is chord times height, so c2 / a4 is 4h²/c². For the points
    // (0,0,0), (1,1,0), (2,0,0) both c2 and a4 are 4, and a shape factor of 1 gives a bulge of 2.
    const double c2 = cross(middle - start, chord).length_squared();
    const double a4 = chord.length_squared() * chord.length_squared() / 4;

    // With a tiny chord the ratio c2 / a4 (four times the squared height over the squared chord)
    // is kept only while it is moderate: otherwise rounding would decide the bulge.
    const auto moderate = [&] {
        // With a zero chord this divides by zero, but the test a4 > 0 then refuses the ratio.
        const double ratio = std::abs(c2 / a4);
        return a4 > 0 && ratio > 1e-5 && ratio < 1 / 1e-5;
    };
    // The fallback, shape_factor + 1, is what a ratio of 1 gives, that is, a height of half the
    // chord.
    const double bulge = a4 > eps || moderate() ? c2 * shape_factor / a4 + 1 : shape_factor + 1;
    // A negative shape factor can push the sum below 0; with ratio 1 and factor -2 it is -1, and 0
    // is returned.
    return bulge < 0 ? 0 : bulge;
}

qvConicCurve::qvConicCurve(const giPoint3& start, const giPoint3& middle, const giPoint3& end,
                           double shape_factor)
    : qvConicCurve(start, middle, end, shape_factor, default_eps) {}

qvConicCurve::qvConicCurve(const giPoint3& start, const giPoint3& middle, const giPoint3& end,
                           double shape_factor, double eps)
    : the_start(start), the_middle(middle), the_end(end), the_shape_factor(shape_factor),
      the_bulge_factor(qvconic_bulge_factor(start, middle, end, shape_factor, chord_eps)),
      the_circular(0), the_eps(eps) {
    // Done in the body because circular reads the points and the shape factor from the members.
    the_circular = circular(eps);
}

// Neither the coefficients nor the cached outline is taken over from the other curve.
qvConicCurve::qvConicCurve(const qvConicCurve& other)
    : qvPrimitiveOf(other), the_start(other.the_start), the_middle(other.the_middle),
      the_end(other.the_end), the_shape_factor(other.the_shape_factor),
      the_bulge_factor(other.the_bulge_factor), the_circular(other.the_circular),
      the_eps(other.the_eps) {}

// A circle needs a shape factor near 1, a middle equally far from both ends, and ends that are
// apart. The last limit is fixed and does not follow eps, so a curve that closes on itself is not
// circular.
int qvConicCurve::circular(double eps) const {
    return std::abs(the_shape_factor - 1) < eps &&
           std::abs(the_middle.distance(the_start) - the_middle.distance(the_end)) < eps &&
           the_end.distance(the_start) >= 1e-13;
}

const qvConicCurve::Coefficients& qvConicCurve::coefficients() const {
    if (the_work_valid)
        return the_work;
    const double b = the_bulge_factor;
    // Per axis, w[0..2] hold the quadratic terms, w[3..5] the linear ones and w[6..8] the constant
    // ones; w[9] scales the denominator. The linear term is computed last, from the other two, so
    // that the three add up to b times the end point.
    Coefficients& w = the_work;
    w[9] = 4 * (b - 1);
    for (int axis = 0; axis < 3; ++axis) {
        w[6 + axis] = b * the_start[axis];
        w[axis] = 2 * b * (the_start[axis] + the_end[axis]) - 4 * the_middle[axis];
        w[3 + axis] = b * the_end[axis] - w[6 + axis] - w[axis];
    }
    the_work_valid = 1;
    return w;
}

giPoint3 qvConicCurve::evaluate(double t) const {
    const Coefficients& w = coefficients();
    // The denominator is the bulge at t = 0 and t = 1, and 1 at t = 0.5. For the half circle
    // (0,0,0), (1,1,0), (2,0,0) with bulge 2, t = 0.25 gives d = 1.25 and the point (0.2, 0.6, 0).
    double d = (t - 1) * w[9] * t + the_bulge_factor;
    if (d == 0) {
        // Between the parameters 0 and 1 this happens only at an end of a conic of bulge 0, whose
        // ends have weight 0: the conic still ends where it was told to.
        if (t == 0 || t == 1)
            return t == 0 ? the_start : the_end;
        // Outside 0 to 1 a zero denominator gives a very distant point instead of a division by
        // zero.
        d = 1e-5;
    }
    giPoint3 point;
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = ((w[axis] * t + w[3 + axis]) * t + w[6 + axis]) / d;
    return point;
}

int qvConicCurve::centre_and_radius(giPoint3& centre, double& radius) const {
    giPoint3 found;
    double found_radius = 0;
    // Works on local variables, so a failed search leaves no half-made result. On failure the
    // caller gets 0, a radius of -1 and the lowest double in centre.x, while centre.y and centre.z
    // stay as they were.
    if (the_circular &&
        gsGeometry::centre(the_start, the_middle, the_end, chord_eps, found, found_radius)) {
        centre = found;
        radius = found_radius;
        return 1;
    }
    centre.x = std::numeric_limits<double>::lowest();
    radius = -1.0;
    return 0;
}

int qvConicCurve::equal(const qvConicCurve& other, double tolerance) const {
    return std::abs(the_shape_factor - other.the_shape_factor) < tolerance &&
           the_start.distance(other.the_start) < tolerance &&
           the_middle.distance(other.the_middle) < tolerance &&
           the_end.distance(other.the_end) < tolerance;
}

// Returns 0 with both pointers null unless the arc is circular and its centre is found. Otherwise
// the caller owns the two new halves, which meet at the middle point.
int qvConicCurve::split(qvConicCurve** first, qvConicCurve** second) const {
    *first = *second = nullptr;
    giPoint3 centre;
    double radius = 0;
    if (!the_circular || !centre_and_radius(centre, radius))
        return 0;
    // The points of the circle halfway along each half lie on the bisectors of its end spokes.
    const auto halfway = [&](const giPoint3& from, const giPoint3& to) {
        // With centre (1,0,0) and radius 1, the spokes to (0,0,0) and (1,1,0) add up to (-1,1,0),
        // which gives the point (0.293, 0.707, 0).
        return centre + radius * ((from - centre) + (to - centre)).unit();
    };
    *first = new qvConicCurve(the_start, halfway(the_start, the_middle), the_middle,
                              the_shape_factor, default_eps);
    *second = new qvConicCurve(the_middle, halfway(the_middle, the_end), the_end, the_shape_factor,
                               default_eps);
    return 1;
}

giBox3 qvConicCurve::bounding_box() const {
    return bounding_box_with_xform(giXform3());
}

giBox3 qvConicCurve::bounding_box_with_xform(const giXform3& xform) const {
    const giBox3 points = giBox3().merge(the_start).merge(the_middle).merge(the_end);
    std::unique_ptr<csPolyline3> temporary;
    const csPolyline3* outline = the_cache.polyline();
    if (!outline) {
        // A hundredth of the diagonal of the box around the three points: for (0,0,0), (1,1,0),
        // (2,0,0) that is about 0.022. Nearly coincident points would ask for an extremely fine
        // outline, so they get 0.1.
        double tolerance = points.min.distance(points.max) / 100;
        if (tolerance < 1e-5)
            tolerance = 0.1;
        temporary.reset(qvDrawConicCurve(*this, tolerance, 500).polyline());
        outline = temporary.get();
    }
    giBox3 box = outline ? outline->box(xform) : giBox3();
    // The three defining points are merged in as well, so the box holds them even if the outline
    // misses them or there is none.
    return box.merge(xform * the_start).merge(xform * the_middle).merge(xform * the_end);
}

void qvConicCurve::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvConicCurve", *this);
    frame.field("  start ", the_start)
        .field("  middle ", the_middle)
        .field("  end ", the_end)
        .field("  shape factor ", the_shape_factor)
        .field("  bulge factor ", the_bulge_factor)
        .line("circular conic is ", the_circular)
        .line("the_eps is ", the_eps);
    the_cache.print(out, frame);
    frame.field("work_valid ", the_work_valid);
}
