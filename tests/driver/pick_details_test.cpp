/*
 * Exercises the small value types of a pick on their own, without a driver: the aperture that is
 * aimed, and the clipped line part and depth range that come back. Both results start out invalid
 * and become valid by being filled.
 */
#include <qvs/driver/pick_details.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PickAperture, IsASquareAroundItsCentre) {
    const gsDCPickAperture aperture(giPoint2(10, 20), 4);
    EXPECT_EQ(aperture.dc_box(), giBox2(8, 18, 12, 22));
    const std::unique_ptr<gsPickAperture> copy(aperture.copy());
    EXPECT_NE(copy.get(), &aperture);
    EXPECT_EQ(copy->type(), qvDC_PICK_APERTURE);
    EXPECT_EQ(static_cast<gsDCPickAperture&>(*copy).dc_box(), aperture.dc_box());
    // The two corners may come in any order: (3, 1) and (1, 2) give the box from (1, 1) to (3, 2).
    EXPECT_EQ(gsDCPickAperture(giPoint2(3, 1), giPoint2(1, 2)).dc_box(), giBox2(1, 1, 3, 2));
}

TEST(PickDetails, ClampTheProportionsOfALine) {
    EXPECT_EQ(gsPickDetLineClip().invalid(), 1);
    gsPickDetLineClip clip(giClipCrossing, {0, 0, 0}, {1, 0, 0}, -0.5, 1.5);
    EXPECT_EQ(clip.invalid(), 0);
    EXPECT_EQ(clip.prop0(), 0.0);
    EXPECT_EQ(clip.prop1(), 1.0);
    clip.set_invalid();
    EXPECT_EQ(clip.invalid(), 1);
    // Invalidating leaves the stored points as they were.
    EXPECT_EQ(clip.end().x, 1.0);
}

TEST(PickDetails, MergeDepthsWithTheLargestNearest) {
    gsPickDetZRange range;
    EXPECT_EQ(range.invalid(), 1);
    range.merge(0.3);
    EXPECT_EQ(range.get_near(), 0.3);
    EXPECT_EQ(range.get_far(), 0.3);
    range.merge(0.7);
    range.merge(0.1);
    EXPECT_EQ(range.get_near(), 0.7);
    EXPECT_EQ(range.get_far(), 0.1);
    range.set_invalid();
    range.merge(0.5);
    EXPECT_EQ(range.get_far(), 0.5);
    EXPECT_EQ(gsPickDetZRange(DBL_MAX, 2).invalid(), 1);
}

} // namespace
