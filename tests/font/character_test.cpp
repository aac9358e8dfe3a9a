/*
 * Checks what a character keeps between calls: the outline flattened from its curves, the hatches
 * derived from that outline, and a bitmap buffer. The outline tests use a unit-box circle and read
 * the stored tolerance or the point count to tell whether a request rebuilt anything. Hatches
 * follow the outline, so those tests request an outline first and then compare the returned
 * pointers. State carries over from call to call inside a test, so the order of requests matters.
 */
#include <qvs/font/character.h>

#include "support/open_library.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

namespace {

/// A glyph of one round contour: four quarter circles of radius 0.5 about (0.5, 0.5).
std::unique_ptr<qvCharacter> round_glyph() {
    auto glyph = std::make_unique<qvCharacter>(1);
    // Distance from a quarter's end to its nearest control point, along the tangent: 0.27615. The
    // first quarter therefore bends through (1, 0.77615) and (0.77615, 1).
    const double k = 0.5 * 0.5523;
    const giPoint3 e(1, 0.5, 0), n(0.5, 1, 0), w(0, 0.5, 0), s(0.5, 0, 0);
    const csBezCurve3 quarters[] = {
        {e, {1, 0.5 + k, 0}, {0.5 + k, 1, 0}, n},
        {n, {0.5 - k, 1, 0}, {0, 0.5 + k, 0}, w},
        {w, {0, 0.5 - k, 0}, {0.5 - k, 0, 0}, s},
        {s, {0.5 + k, 0, 0}, {1, 0.5 - k, 0}, e},
    };
    // Each quarter starts where the one before ended and the last returns to e, which closes the
    // contour.
    for (const csBezCurve3& quarter : quarters)
        glyph->add_segment(&quarter);
    return glyph;
}

TEST(Character, RebuildsItsOutlineOnlyForATellingChangeOfTolerance) {
    const auto glyph = round_glyph();
    ASSERT_TRUE(glyph->has_curves());
    const qvMultiline* built = glyph->outline(qvDO_REGENERATE_CURVE, 1.0, 250);
    EXPECT_EQ(glyph->tolerance(), 1.0);
    const struct {
        double tolerance;
        int limit;
        bool rebuilt;
    } requests[] = {
        {0.95, 250, false},
        {1.5, 250, false},
        {2.0, 250, false},
        {2.5, 250, true},
        // Another limit cuts another outline, at any tolerance.
        {1.0, 1, true},
        {1.0, 250, true},
        {0.5, 250, true},
    };
    // Each row is judged against the outline the rows before it left. The stored tolerance stays
    // 1.0 through 0.95, 1.5 and 2.0, and 2.5 is the first to replace it.
    for (const auto& [tolerance, limit, rebuilt] : requests) {
        const double before = glyph->tolerance();
        glyph->outline(qvDO_REGENERATE_CURVE, tolerance, limit);
        EXPECT_EQ(glyph->tolerance(), rebuilt ? tolerance : before) << tolerance;
    }
    // Fetched again because the rebuilds above may have replaced the outline. Without the
    // regenerate flag, even a tolerance of 0.001 must return this outline and leave 0.5 stored.
    built = glyph->outline();
    EXPECT_EQ(glyph->outline(qvDO_NOT_REGENERATE_CURVE, 0.001, 250), built);
    EXPECT_EQ(glyph->tolerance(), 0.5);
}

// A negative limit, or a first tolerance between 100 and 200, once left the outline unbuilt, and
// a limit of 0 blocked every refinement.
TEST(Character, AlwaysBuildsTheFirstOutlineAndRefinesWithoutALimit) {
    // The sign of a tolerance is dropped: -0.3 builds an outline and is stored as 0.3.
    for (const double tolerance : {150.0, 0.3, -0.3}) {
        for (const int limit : {-1, 0, 250}) {
            const auto glyph = round_glyph();
            const qvMultiline* outline = glyph->outline(qvDO_REGENERATE_CURVE, tolerance, limit);
            ASSERT_EQ(outline->size(), 1);
            EXPECT_GT((*outline)[0].num_points(), 3) << tolerance << " " << limit;
            EXPECT_EQ(glyph->tolerance(), std::fabs(tolerance));
        }
    }
    const auto glyph = round_glyph();
    glyph->outline(qvDO_REGENERATE_CURVE, 0.1, 0);
    const int coarse = glyph->num_points();
    glyph->outline(qvDO_REGENERATE_CURVE, 0.001, 0);
    EXPECT_GT(glyph->num_points(), coarse);
}

TEST(Character, BuildsItsFirstOutlineAtToleranceOneWhenAskedPlainly) {
    const auto glyph = round_glyph();
    glyph->outline();
    EXPECT_EQ(glyph->tolerance(), 1.0);
    const int points = glyph->num_points();
    glyph->outline();
    EXPECT_EQ(glyph->num_points(), points);

    // With no curves to flatten, a regenerate request must keep the polyline added by hand. Its
    // single point yields no hatches, reported as null.
    qvCharacter stroke(0);
    stroke.outline()->add().append({1, 2, 0});
    EXPECT_EQ(stroke.outline(qvDO_REGENERATE_CURVE, 0.001, 5)->size(), 1);
    EXPECT_EQ(stroke.hatches(16, 1), nullptr);
}

// Every outline request once cleared the changed flag, so a rebuilt outline could keep the
// hatches of the one before.
TEST(Character, RebuildsHatchesAfterTheOutlineOrTheCountChanged) {
    const auto glyph = round_glyph();
    glyph->outline(qvDO_REGENERATE_CURVE, 0.2, 250);
    const qvHatchLines* first = glyph->hatches(16, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(glyph->hatches(16, 1), first);
    EXPECT_EQ(glyph->num_hatches(), 16);

    // Taken as a number now, since the finer outline makes the next hatches call replace the lines
    // that first points to.
    const int coarse_count = first->num_hatch_lines();
    glyph->outline(qvDO_REGENERATE_CURVE, 0.001, 250);
    const qvHatchLines* rebuilt = glyph->hatches(16, 1);
    ASSERT_TRUE(rebuilt);
    // Only the latest outline request counts: one that keeps the outline keeps the hatches.
    glyph->outline(qvDO_REGENERATE_CURVE, 0.001, 250);
    EXPECT_EQ(glyph->hatches(16, 1), rebuilt);
    // The finer outline reaches nearer the circle, whose hatches come from its own points.
    const csPolyline3& ends = rebuilt->hatches();
    // Every hatch end must lie between 0.499 and 0.501 from the centre.
    for (const giPoint3& end : ends.points())
        EXPECT_NEAR((end - giPoint3(0.5, 0.5, 0)).length(), 0.5, 0.001);
    EXPECT_GE(rebuilt->num_hatch_lines(), coarse_count);

    EXPECT_GT(glyph->hatches(32, 1)->num_hatch_lines(), rebuilt->num_hatch_lines());
}

TEST(Character, KeepsTheBitmapBufferWhileNewBitmapsFit) {
    qvCharacter glyph(0);
    int height = 0;
    EXPECT_EQ(glyph.has_bitmap(height), 0);
    char big[100], small[40];
    // Different fill values let the memcmp below tell the second bitmap from bytes left by the
    // first.
    std::memset(big, 1, sizeof big);
    std::memset(small, 2, sizeof small);
    glyph.cache_bitmap(20, 8, 10, 1, 2, big, 100);
    glyph.cache_bitmap(12, 5, 6, 0, 1, small, 40);
    // The 40 bytes reuse the 100-byte buffer, so capacity stays 100 while the reported size drops
    // to 40.
    EXPECT_EQ(glyph.bitmap()->capacity(), 100);
    ASSERT_EQ(glyph.has_bitmap(height), 1);
    EXPECT_EQ(height, 12);
    int a, b, c, d, e, nbytes;
    const char* bytes = glyph.bitmap()->bitmap(a, b, c, d, e, nbytes);
    EXPECT_EQ(nbytes, 40);
    EXPECT_EQ(std::memcmp(bytes, small, 40), 0);
    EXPECT_EQ(b + c + d + e, 12);
    // 150 bytes no longer fit in 100, so the buffer grows to exactly the new size.
    char bigger[150] = {};
    glyph.cache_bitmap(12, 5, 6, 0, 1, bigger, 150);
    EXPECT_EQ(glyph.bitmap()->capacity(), 150);
}

} // namespace
