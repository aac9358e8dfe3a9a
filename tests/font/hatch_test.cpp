/*
 * Builds closed outlines, has qvHatch2d cut them into hatch lines and judges the result by
 * geometry: the lines a segment lies on, whether its middle is within the area, and the total
 * length against the area. Points 2 * i and 2 * i + 1 of the returned polyline are the two ends of
 * segment i, and the loops depend on that pairing. The last test fills and reads the container of
 * segments by itself.
 */
#include <qvs/element/line.h>
#include <qvs/font/contour.h>
#include <qvs/font/hatch.h>

#include "support/geometry.h"
#include "support/open_library.h"

#include <gmock/gmock.h>

#include <cmath>
#include <initializer_list>

namespace {

// The points are taken as they stand and nothing is closed here, so a caller that wants a closed
// polyline repeats the first point at the end.
qvMultiline outline_of(std::initializer_list<std::initializer_list<giPoint3>> polylines) {
    qvMultiline outline(0, 1);
    for (const auto& points : polylines) {
        qvPolyline3P& polyline = outline.add();
        for (const giPoint3& point : points)
            polyline.append(point);
    }
    return outline;
}

/// Whether a point lies inside or on the closed polyline, by the crossings of a ray to +x.
bool inside(const qvPolyline3P& polygon, const giPoint3& p) {
    bool in = false;
    for (int i = 0; i + 1 < polygon.num_points(); ++i) {
        const giPoint3 &a = polygon.point(i), &b = polygon.point(i + 1);
        const giVector3 ab = b - a, ap = p - a;
        const double cross = ab.x * ap.y - ab.y * ap.x;
        // A zero cross product puts p on the line through a and b, and the dot product is negative
        // only between them. For a = (0, 0) and b = (1, 0), p = (0.5, 0) gives -0.25 and is on the
        // edge, while p = (2, 0) gives 2 and is not.
        if (std::fabs(cross) < 1e-9 && dot(ap, p - b) <= 1e-12)
            return true;
        // Comparing with > on both ends counts a corner at the height of the ray for just one of
        // two edges passing through it. It also skips level edges, so ab.y is not zero in the
        // division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y)
            in = !in;
    }
    return in;
}

TEST(Hatch2d, SizesItsScanLinesByTheWidthAndTheCount) {
    // A width of 1 gives twice the count, 30 for 15. A width of 1.2 gives three times the count,
    // 48 for 16, and not 2.4 times.
    EXPECT_EQ(qvHatch2d(16, 1.2).num_scan_lines(), 48);
    EXPECT_EQ(qvHatch2d(15, 1.0).num_scan_lines(), 30);
}

TEST(Hatch2d, HatchesASquareOnEachLineThroughIt) {
    const qvMultiline square =
        outline_of({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}});
    // The corners (1, 0) and (0, 1) only touch their scan lines; lines 1 to 15 cross twice.
    const auto hatches = qvHatch2d(16, 1).create_hatches(&square);
    ASSERT_TRUE(hatches);
    // The lines are 1/8 apart in y - x and the square spans -1 to 1, which makes 17 lines; the two
    // at the ends only touch a corner.
    ASSERT_EQ(hatches->num_hatch_lines(), 15);
    const csPolyline3& ends = hatches->hatches();
    ASSERT_EQ(ends.num_points(), 30);
    for (int i = 0; i < 15; ++i) {
        const giPoint3 &a = ends.point(2 * i), &b = ends.point(2 * i + 1);
        // Each segment lies along y - x = constant, 1/8 from the next, and ends on the square.
        EXPECT_NEAR((a.y - a.x), (i + 1) / 8.0 - 1, 1e-12);
        EXPECT_NEAR((b.y - b.x), (i + 1) / 8.0 - 1, 1e-12);
        EXPECT_LT(a.x, b.x);
        EXPECT_TRUE(inside(square[0], a) && inside(square[0], b)) << i;
    }
}

TEST(Hatch2d, LeavesTheHoleOfARingUnhatched) {
    // The outer square runs counterclockwise and the inner one clockwise.
    const qvMultiline ring = outline_of({
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},
        {{0.3, 0.3, 0}, {0.3, 0.7, 0}, {0.7, 0.7, 0}, {0.7, 0.3, 0}, {0.3, 0.3, 0}},
    });
    const auto hatches = qvHatch2d(40, 1).create_hatches(&ring);
    ASSERT_TRUE(hatches);
    const csPolyline3& ends = hatches->hatches();
    for (int i = 0; i < hatches->num_hatch_lines(); ++i) {
        // A line through the hole has to come back as two segments. On y = x these run from 0 to
        // 0.3 and from 0.7 to 1, with middles at 0.15 and 0.85; one unbroken segment would have
        // its middle at 0.5, in the hole.
        const giPoint3 middle = ends.point(2 * i).interpolate(ends.point(2 * i + 1), 0.5);
        EXPECT_TRUE(inside(ring[0], middle));
        // The margin of 0.01 keeps rounding at the hole's edge out of the check.
        const bool in_hole =
            middle.x > 0.31 && middle.x < 0.69 && middle.y > 0.31 && middle.y < 0.69;
        EXPECT_FALSE(in_hole) << middle;
    }
}

TEST(Hatch2d, CoversAnAreaOfLengthTimesSpacing) {
    // A circle of radius 0.4 about (0.5, 0.5), as a polygon of many sides.
    qvMultiline circle(1, 1);
    qvPolyline3P& polygon = circle.add();
    // The count includes 720, so that the last point falls on the first and closes the polygon.
    for (int i = 0; i <= 720; ++i) {
        const double angle = 2 * M_PI * i / 720;
        polygon.append({0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle), 0});
    }
    const int n = 200;
    const auto hatches = qvHatch2d(n, 1).create_hatches(&circle);
    ASSERT_TRUE(hatches);
    double length = 0;
    for (int i = 0; i < hatches->num_hatch_lines(); ++i)
        length += (hatches->hatches().point(2 * i + 1) - hatches->hatches().point(2 * i)).length();
    // Lines of slope 1 are 1 / half apart in y - x, so sqrt(1/2) / half apart.
    const double spacing = std::sqrt(0.5) / (n / 2);
    // The area is about 0.503 and the spacing about 0.0071, so the segments add up to a length of
    // about 71.
    EXPECT_NEAR(length * spacing, M_PI * 0.4 * 0.4, 0.002);
}

TEST(Hatch2d, GivesNothingForOpenOutlines) {
    // The polyline never returns to its start and so encloses nothing; the result is null and not
    // an empty set. A null outline gives the same.
    const qvMultiline open = outline_of({{{0, 0.5, 0}, {1, 0.5, 0}}});
    EXPECT_EQ(qvHatch2d(16, 1).create_hatches(&open), nullptr);
    EXPECT_EQ(qvHatch2d(16, 1).create_hatches(nullptr), nullptr);
}

// Crossings beyond the band of scan lines once indexed lists that did not exist.
TEST(Hatch2d, SkipsCrossingsOutsideItsBand) {
    const qvMultiline tall =
        outline_of({{{0, -50, 0}, {1, -50, 0}, {1, 50, 0}, {0, 50, 0}, {0, -50, 0}}});
    const auto hatches = qvHatch2d(16, 1).create_hatches(&tall);
    ASSERT_TRUE(hatches);
    for (const giPoint3& end : hatches->hatches().points()) {
        // Here 32 lines at 1/8 cover y - x from -2 to 2, while the outline reaches from -51 to 50.
        // Lines within the band are still hatched, so the result is not null.
        EXPECT_GE(end.y - end.x, -2.0);
        EXPECT_LE(end.y - end.x, 2.0);
    }
}

class HatchLines : public OpenLibrary {};

TEST_F(HatchLines, HandsOutEachSegmentAsALineUntilTheNext) {
    qvHatchLines hatches(2);
    hatches.set_line(0, {0, 0, 0}, {1, 1, 0});
    hatches.set_line(1, {2, 0, 0}, {3, 1, 0});
    // The line is good only until the next one is asked for, so the first is checked before the
    // second call.
    const qvLine* first = hatches.line(0);
    ASSERT_TRUE(first);
    EXPECT_THAT(first->get_pt2(), IsNear(giPoint3(1, 1, 0)));
    const qvLine* second = hatches.line(1);
    ASSERT_TRUE(second);
    EXPECT_THAT(second->get_pt1(), IsNear(giPoint3(2, 0, 0)));
    // An index one past the last segment gives null.
    EXPECT_EQ(hatches.line(2), nullptr);
}

} // namespace
