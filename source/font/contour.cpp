/*
 * Stores a contour as a run of polyline and Bezier segments and flattens it into one polyline. A
 * qvContourSegment owns a copy of the curve or polyline given to it, and its type decides how
 * create_outline gets points from it. Quadratic curves go through create_qspline_line, other
 * curves through csDrawBezCurve3FD, and polylines are used as they stand. qvMultiline is a
 * separate holder of several polylines.
 */
#include <qvs/font/contour.h>

#include <qvs/base/print.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/tblock/draw_bez_curve.h>

#include "base/enum_table.h"

#include <climits>
#include <cmath>
#include <ostream>

QV_PRINT_NAMES(qvContourType, "qvContourType unknown", qvCT_LINE, qvCT_QSPLINE, qvCT_BEZIER);

// The size only reserves room. A negative one counts as 0, since the cast to an unsigned type
// would otherwise ask for a huge amount.
qvMultiline::qvMultiline(int size, int /*step*/) {
    the_polylines.reserve(static_cast<std::size_t>(std::max(size, 0)));
}

int qvMultiline::num_points() const {
    int count = 0;
    for (const qvPolyline3P& polyline : the_polylines)
        count += polyline.num_points();
    return count;
}

void qvMultiline::print(std::ostream& out) const {
    qvPrintFrame(out, "qvMultiline").field("  size is ", size());
}

std::ostream& operator<<(std::ostream& out, const qvMultiline& multiline) {
    multiline.print(out);
    return out;
}

// The point count alone picks the type: three control points make a quadratic, another count a
// general Bezier. The curve must not be null.
qvContourSegment::qvContourSegment(const csBezCurve3* curve)
    : the_type(curve->num_points() == 3 ? qvCT_QSPLINE : qvCT_BEZIER),
      the_bezier(std::make_unique<csBezCurve3>(*curve)) {}

qvContourSegment::qvContourSegment(const csPolyline3* polyline)
    : the_type(qvCT_LINE), the_polyline(std::make_unique<csPolyline3>(*polyline)) {}

// Copies what the other owns, so that add_offset on one segment leaves the other where it is.
qvContourSegment::qvContourSegment(utCopy, const qvContourSegment& other)
    : the_type(other.the_type) {
    if (other.the_polyline)
        the_polyline = std::make_unique<csPolyline3>(*other.the_polyline);
    if (other.the_bezier)
        the_bezier = std::make_unique<csBezCurve3>(*other.the_bezier);
}

const csPolyline3* qvContourSegment::polyline() const {
    return the_polyline.get();
}

const csBezCurve3* qvContourSegment::bezier() const {
    return the_bezier.get();
}

// Moving the control points moves the whole Bezier curve by the same offset, so nothing has to be
// fitted again.
void qvContourSegment::add_offset(double dx, double dy) {
    const giVector3 offset(dx, dy, 0);
    if (the_polyline) {
        for (giPoint3& point : the_polyline->points())
            point += offset;
    }
    if (the_bezier) {
        for (giPoint3& point : the_bezier->points())
            point += offset;
    }
}

qvContour& qvContour::become(utCopy, const qvContour& other) {
    // Without this test, clearing the segments would empty the source too.
    if (this == &other)
        return *this;
    the_segments.clear();
    the_segments.reserve(other.the_segments.size());
    for (const qvContourSegment& segment : other.the_segments)
        the_segments.emplace_back(utCOPY, segment);
    return *this;
}

void qvContour::add_segment(const csBezCurve3* curve) {
    the_segments.emplace_back(curve);
}

void qvContour::add_segment(const csPolyline3* polyline) {
    the_segments.emplace_back(polyline);
}

void qvContour::add_offset(double dx, double dy) {
    for (qvContourSegment& segment : the_segments)
        segment.add_offset(dx, dy);
}

// Appends to out without clearing it. The sign of the tolerance is ignored, and a point_limit of 0
// or less means no limit.
void qvContour::create_outline(double tolerance, int point_limit, qvPolyline3P& out) const {
    tolerance = std::fabs(tolerance);
    bool first = true;
    for (const qvContourSegment& segment : the_segments) {
        std::unique_ptr<csPolyline3> curve_points;
        const csPolyline3* points = segment.polyline();
        if (segment.type() == qvCT_QSPLINE) {
            curve_points = create_qspline_line(*segment.bezier(), tolerance, point_limit);
        } else if (segment.type() == qvCT_BEZIER) {
            curve_points =
                point_limit > 0
                    ? csDrawBezCurve3FD(*segment.bezier(), tolerance, point_limit).polyline()
                    : csDrawBezCurve3FD(*segment.bezier(), tolerance).polyline();
        }
        // A curve that could not be flattened leaves points null, as its segment has no polyline,
        // and adds nothing.
        if (curve_points)
            points = curve_points.get();
        // Each segment starts where the one before it ended.
        if (points) {
            for (int i = first ? 0 : 1; i < points->num_points(); ++i)
                out.append(points->point(i));
        }
        first = false;
    }
}

std::unique_ptr<csPolyline3> qvContour::create_qspline_line(const csBezCurve3& curve,
                                                            double tolerance, int point_limit) {
    if (curve.num_points() < 3)
        return nullptr;
    const giPoint3 p0 = curve.point(0), p1 = curve.point(1), p2 = curve.point(2);
    // Half the curve's second derivative, which is constant. bound is the length of the whole
    // derivative, and a chord over 1/n of the curve strays from it by at most bound / (8 n n).
    const giVector3 second = (p0 - p1) - (p1 - p2);
    const double bound = 2 * second.length();
    const double ratio = bound > 0 ? bound / (8 * std::fabs(tolerance)) : 0.0;
    // With second of length 4 and a tolerance of 0.25, bound is 8 and ratio is 4, so there are 3
    // spans, which stray by at most 8 / 72, about 0.11.
    int nspans = ut_saturate(std::trunc(std::sqrt(ratio)) + 1);
    // Spans have one point more than their number, so a limit of 5 allows 4 spans. One span is the
    // least, so a limit of 1 still gives two points.
    if (point_limit > 0 && nspans >= point_limit)
        nspans = std::max(point_limit - 1, 1);
    // Reached only without a point limit, when the tolerance is zero or tiny for the curve; nspans
    // + 1 would overflow.
    if (nspans == INT_MAX)
        return nullptr;
    auto line = std::make_unique<csPolyline3>();
    if (!line->reserve(nspans + 1))
        return nullptr;
    // The curve is p0 + t * first + t * t * second.
    const giVector3 first = (p1 - p0) * 2;
    double t = 0;
    for (int i = 0; i <= nspans; ++i, t += 1.0 / nspans)
        line->append(
            {p0.x + t * first.x + t * t * second.x, p0.y + t * first.y + t * t * second.y, 0});
    return line;
}
