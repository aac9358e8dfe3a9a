/*
 * Checks how contours of lines, quadratic and cubic curves are flattened into polylines. A contour
 * collects segments in order, and create_outline writes their points to a polyline under a
 * tolerance and a limit. The tests compare point counts, exact points and the greatest distance
 * from the true curve, then cover copying, moving and printing.
 */
#include <qvs/font/contour.h>

#include "support/bezier.h"
#include "support/geometry.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <vector>

using testing::ElementsAre;

namespace {

// Copies the points into a vector, which the matchers and == can compare.
std::vector<giPoint3> points_of(const csPolyline3& polyline) {
    return {polyline.points().begin(), polyline.points().end()};
}

// The line gives a, b, c and the curve gives c, e, with c kept once. The control point d is not in
// the result, because c - 2d + e is zero and one span is enough.
TEST(Contour, JoinsItsSegmentsWithoutRepeatingTheirCommonPoints) {
    const giPoint3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(2, 1, 0), e(3, 1, 0);
    const csPolyline3 line{a, b, c};
    const csBezCurve3 flat{c, d, e}; // evenly spaced on a line: one span
    qvContour contour;
    contour.add_segment(&line);
    contour.add_segment(&flat);
    qvPolyline3P out;
    contour.create_outline(0.01, 0, out);
    EXPECT_THAT(points_of(out), ElementsAre(a, b, c, e));
    EXPECT_EQ(contour.contour_segment(0).type(), qvCT_LINE);
    EXPECT_EQ(contour.contour_segment(1).type(), qvCT_QSPLINE);
    EXPECT_EQ(printed(qvCT_BEZIER) + printed(static_cast<qvContourType>(7)),
              "qvCT_BEZIERqvContourType unknown");
}

// Eleven spans make 12 points when the limit is 0, negative or ample. A smaller limit bounds the
// points here, yet both ends remain: 5 gives 5 points and 1 gives 2.
TEST(Contour, CountsQuadraticSpansFromTheSecondDifference) {
    const csBezCurve3 arch{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    // |D| = 4, so the second derivative is 8 long and 0.01 needs trunc(sqrt(100)) + 1 spans.
    const struct { int limit, points; } cases[] = {{0, 12}, {-1, 12}, {100, 12}, {5, 5}, {1, 2}};
    for (const auto& [limit, points] : cases) {
        const auto polyline = qvContour::create_qspline_line(arch, 0.01, limit);
        ASSERT_TRUE(polyline);
        EXPECT_EQ(polyline->num_points(), points) << limit;
        EXPECT_THAT(polyline->point(polyline->num_points() - 1), IsNear(giPoint3(2, 0, 0), 1e-9));
    }
    // With 11 spans the largest gap is 8 / (8 * 121), about 0.0083, which is within 0.01.
    const auto fine = qvContour::create_qspline_line(arch, 0.01, 0);
    EXPECT_LE(greatest_distance_from_polyline(arch.points(), *fine), 0.01);
}

TEST(Contour, KeepsCubicsWithinToleranceAndTheLimit) {
    const csBezCurve3 cubic{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    qvContour contour;
    contour.add_segment(&cubic);
    // A negative tolerance works as its absolute value.
    for (const double tolerance : {0.1, 0.01, -0.001}) {
        qvPolyline3P out;
        contour.create_outline(tolerance, 0, out);
        EXPECT_LE(greatest_distance_from_polyline(cubic.points(), out), std::fabs(tolerance));
    }
    // The limit wins over a tolerance that needs far more spans. For cubics it bounds spans, so 8
    // gives 9 points.
    qvPolyline3P capped;
    contour.create_outline(1e-6, 8, capped);
    EXPECT_EQ(capped.num_points(), 9);
}

TEST(Contour, CopiesItsCurvesAndMovesThemAlike) {
    const csPolyline3 line{{0, 0, 5}, {1, 0, 5}};
    const csBezCurve3 cubic{{1, 0, 5}, {2, 1, 5}, {1, 2, 5}, {0, 0, 5}};
    qvContour contour;
    contour.add_segment(&line);
    contour.add_segment(&cubic);
    qvContour copy;
    copy.become(utCOPY, contour);
    qvPolyline3P before, after;
    // Outlined before and after the source moves, the copy must give identical points, which shows
    // that it shares no curves with the source.
    copy.create_outline(0.05, 0, before);
    contour.add_offset(10, 20);
    copy.create_outline(0.05, 0, after);
    EXPECT_EQ(points_of(before), points_of(after));

    qvPolyline3P moved;
    contour.create_outline(0.05, 0, moved);
    // Moving leaves the curve's shape and so its span count unchanged, which lets the points be
    // compared pair by pair. The z of 5 must stay as it was.
    ASSERT_EQ(moved.num_points(), before.num_points());
    for (int i = 0; i < moved.num_points(); ++i)
        EXPECT_THAT(moved.point(i), IsNear(before.point(i) + giVector3(10, 20, 0), 1e-9));
}

// An empty polyline counts towards the size but adds nothing to num_points.
TEST(Multiline, PrintsItsSize) {
    qvMultiline multiline(2, 1);
    multiline.add().append({1, 2, 3});
    multiline.add();
    EXPECT_EQ(multiline.num_points(), 1);
    EXPECT_EQ(printed(multiline), "qvMultiline {\n  size is 2\n}\n");
}

} // namespace
