/*
 * Feeds hand-made outlines to qvTrueTypeGlyphDecoder and compares the contours it returns point by
 * point. Each polygon becomes one contour: a run of lines stays together as one segment, while a
 * spline run is cut into three-point quadratics. A contour not left open gets a last line back to
 * its start.
 */
#include "font/truetype_glyph.h"

#include <qvs/font/font_base.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

gdFixedPoint fixed(double x, double y) {
    // 16.16 fixed point: 1 becomes 65536 and 0.5 becomes 32768. The cast cuts off any remainder,
    // but the whole numbers used here convert exactly, which the equality checks need.
    return {static_cast<std::int32_t>(x * 65536), static_cast<std::int32_t>(y * 65536)};
}

/// A segment's points, whatever its kind.
std::vector<giPoint3> points_of(const qvContourSegment& segment) {
    const auto points =
        segment.polyline() ? segment.polyline()->points() : segment.bezier()->points();
    return {points.begin(), points.end()};
}

using Points = std::vector<giPoint3>;

// Between two neighbouring control points lies an implied point on the curve, halfway: the
// controls (1, 1) and (3, 1) split the second case at (2, 1). The last point of a run is its end,
// not a control.
TEST(TrueTypeGlyphs, SplitQuadraticSplinesAtTheMidpointsOfTheirControlPoints) {
    const struct {
        const char* what;
        std::vector<gdOutlineCurve> curves;
        bool open;
        std::vector<std::pair<qvContourType, Points>> segments;
    } cases[] = {
        {"two spline points and a line",
         {{gdCURVE_QSPLINE, {fixed(1, 1), fixed(2, 0)}}, {gdCURVE_LINE, {fixed(2, -1)}}},
         false,
         {{qvCT_QSPLINE, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}},
          {qvCT_LINE, {{2, 0, 0}, {2, -1, 0}}},
          {qvCT_LINE, {{2, -1, 0}, {0, 0, 0}}}}},
        {"three spline points",
         {{gdCURVE_QSPLINE, {fixed(1, 1), fixed(3, 1), fixed(4, 0)}}},
         false,
         {{qvCT_QSPLINE, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}},
          {qvCT_QSPLINE, {{2, 1, 0}, {3, 1, 0}, {4, 0, 0}}},
          {qvCT_LINE, {{4, 0, 0}, {0, 0, 0}}}}},
        {"lines, then a spline, left open",
         {{gdCURVE_LINE, {fixed(0, 2), fixed(1, 2)}},
          {gdCURVE_QSPLINE, {fixed(2, 2), fixed(2, 1)}}},
         true,
         {{qvCT_LINE, {{0, 0, 0}, {0, 1, 0}, {0.5, 1, 0}}},
          {qvCT_QSPLINE, {{0.5, 1, 0}, {1, 1, 0}, {1, 0.5, 0}}}}},
    };
    for (const auto& c : cases) {
        gdGlyphOutline outline;
        outline.polygons.push_back({fixed(0, 0), c.curves});
        // The third case is read at half size.
        qvTrueTypeGlyphDecoder decoder(c.open ? 0.5 : 1.0, c.open);
        const std::unique_ptr<qvCharacter> glyph = decoder.decode(outline);
        ASSERT_EQ(glyph->num_contours(), 1) << c.what;
        const qvContour& contour = glyph->contour(0);
        ASSERT_EQ(contour.num_segments(), static_cast<int>(c.segments.size())) << c.what;
        for (int s = 0; s < contour.num_segments(); ++s) {
            EXPECT_EQ(contour.contour_segment(s).type(), c.segments[s].first) << c.what << s;
            EXPECT_EQ(points_of(contour.contour_segment(s)), c.segments[s].second) << c.what << s;
        }
    }
}

TEST(TrueTypeGlyphs, GiveEachPolygonAContourAndReadFixedPointInSinglePrecision) {
    gdGlyphOutline outline;
    outline.polygons = {{fixed(0, 0), {{gdCURVE_LINE, {fixed(1, 0), fixed(1, 1)}}}},
                        {fixed(5, 5), {{gdCURVE_LINE, {fixed(6, 5), fixed(6, 6)}}}}};
    qvTrueTypeGlyphDecoder decoder(1.0, false);
    const std::unique_ptr<qvCharacter> glyph = decoder.decode(outline);
    ASSERT_EQ(glyph->num_contours(), 2);
    EXPECT_EQ(points_of(glyph->contour(1).contour_segment(0)).front(), giPoint3(5, 5, 0));
    // The decoder can be used again, and an outline without polygons gives a glyph with no
    // contours instead of a null pointer.
    EXPECT_EQ(decoder.decode({})->num_contours(), 0);

    // 16777217 / 65536 has no float of its own: it reads as 256.
    EXPECT_EQ(fixed_to_double(16777217), 256.0);
    // The sign survives: -98304 / 65536 = -1.5, which a float holds exactly.
    EXPECT_EQ(fixed_to_double(-98304), -1.5);
}

} // namespace
