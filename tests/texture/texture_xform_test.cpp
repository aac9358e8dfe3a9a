/*
 * Checks the steps that move a texture coordinate in place: linear transforms, remapping through
 * breaks, an arc cosine, and the placing of one texture copy on a rectangle. A `qvTextureXform`
 * runs its steps in the order they were added and shares them by reference count, so two lists are
 * equal when they hold the same step objects. The placing constructor also reports, through
 * pointers, the wrap type and the ranges that limit the copy.
 */
#include <qvs/texture/texture_xform.h>

#include "support/geometry.h"

#include <gmock/gmock.h>

namespace {

// `transform` overwrites its argument; taking the point by value lets callers pass a literal and
// leaves theirs unchanged.
giPoint2 moved(const qvTextureXformComp& step, giPoint2 st) {
    step.transform(st);
    return st;
}

TEST(TextureXform, AppliesItsStepsInOrderAndComparesThemByIdentity) {
    qvTextureXform none;
    giPoint2 st(0.3, 0.7);
    none.transform(st);
    EXPECT_EQ(st, giPoint2(0.3, 0.7));

    auto* half = new qvTextureXformComp3(giXform3(giXformScale, 0.5, 0.5, 1));
    auto* shift = new qvTextureXformComp3(giXform3(giXformTranslate, 1, 0, 0));
    qvTextureXform a, b, c;
    a.add_last(half);
    a.add_last(shift);
    b.add_last(half);
    b.add_last(shift);
    c.add_last(new qvTextureXformComp3(giXform3(giXformScale, 0.5, 0.5, 1)));
    c.add_last(new qvTextureXformComp3(giXform3(giXformTranslate, 1, 0, 0)));
    // Scaling comes first: (0.4, 0.8) becomes (0.2, 0.4), then the shift gives (1.2, 0.4). The
    // other order would give (0.7, 0.4).
    st = {0.4, 0.8};
    a.transform(st);
    EXPECT_THAT(st, IsNear(giPoint2(1.2, 0.4)));
    EXPECT_TRUE(a.equal(b));
    EXPECT_FALSE(a.equal(c));
    EXPECT_TRUE(qvTextureXform(utCOPY, a).equal(a));
    // The references are those of `a` and `b`. The temporary copy made above has already given its
    // own back.
    EXPECT_EQ(half->reference_count(), 2);
}

TEST(TextureXform, RemapsEachPeriodThroughItsBreaks) {
    const qvTextureXformCompDiscon even(coFixedArr<double>{0.5});
    for (const double s : {0.0, 0.25, 0.5, 0.9, 1.5})
        EXPECT_NEAR(moved(even, {s, s}).x, s, 1e-12) << s;
    // 1.0 is pulled back to 0.99999 so that it stays in the period it ends instead of starting the
    // next one.
    EXPECT_DOUBLE_EQ(moved(even, {1.0, 0}).x, 0.99999);

    // One break at 0.2 stretches 0 to 0.2 over the first half of the period and squeezes the rest
    // into the second, so 0.1 becomes 0.25. Whole periods are kept: -0.9 is -1 + 0.1 and becomes
    // -1 + 0.25. For 1.0, the pulled-back 0.99999 gives 0.5 + 0.5 * 0.79999 / 0.8 = 0.99999375.
    const qvTextureXformCompDiscon early(coFixedArr<double>{0.2});
    EXPECT_THAT(moved(early, {0.2, 0.1}), IsNear(giPoint2(0.5, 0.25), 1e-12));
    EXPECT_THAT(moved(early, {1.2, -0.9}), IsNear(giPoint2(1.5, -1 + 0.25), 1e-12));
    EXPECT_NEAR(moved(early, {1.0, 0}).x, 0.99999375, 1e-12);

    // A step: the function jumps from 0.2 to 0.8 at x = 0.5.
    const gsPolylineFunc step(giPoint2coFixedArr{{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}});
    EXPECT_NEAR(step.y(0.25), 0.1, 1e-12);
    EXPECT_NEAR(step.y(0.75), 0.9, 1e-12);
    EXPECT_EQ(step.y(2.0), 1.0);
    // A single point forms no segment, and the result is 1, not the point's own 3.
    EXPECT_EQ(gsPolylineFunc(giPoint2coFixedArr{{0, 3}}).y(0), 1.0);
    EXPECT_TRUE(step ==
                gsPolylineFunc(giPoint2coFixedArr{{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1 + 1e-7}}));
    EXPECT_FALSE(step == gsPolylineFunc(giPoint2coFixedArr{{0, 0}, {1, 1}}));

    // The result is acos(s) / pi, which turns 1 into 0 and -1 into 1. An input of 2 is outside the
    // domain of acos and is treated as 1.
    EXPECT_THAT(moved(qvTextureXformCompAcos(), {1, -1}), IsNear(giPoint2(0, 1)));
    EXPECT_THAT(moved(qvTextureXformCompAcos(), {2, 0}), IsNear(giPoint2(0, 0.5)));
}

TEST(TextureXform, PlacesOneCopyOfATextureOnARectangle) {
    struct Outputs {
        qvTextureWrapType wrap;
        int use_s, use_t;
        double min_s, max_s, min_t, max_t;
    };
    // Each call overwrites `out`, so its values have to be checked before the next placing.
    const auto place = [](giPoint2 a, giPoint2 b, giVector2 size, giBox2 box, Outputs& out) {
        return qvTextureXformComp3(a, b, size, box, &out.wrap, &out.use_s, &out.min_s, &out.max_s,
                                   &out.use_t, &out.min_t, &out.max_t);
    };
    const giBox2 unit_box(0, 0, 1, 1);
    Outputs out{};
    const qvTextureXformComp3 whole = place({0, 0}, {1, 1}, {1, 1}, unit_box, out);
    EXPECT_EQ(out.wrap, qvTEXTURE_NO_WRAP);
    EXPECT_EQ(out.use_s + out.use_t, 0);
    EXPECT_THAT(moved(whole, {0.3, 0.6}), IsNear(giPoint2(0.3, 0.6)));

    // The copy covers 0.2 to 0.6 of the surface, so 0.4 maps to (0.4 - 0.2) / 0.4 = 0.5. Unlike
    // the whole-surface case, the s and t limits are switched on to keep the texture inside its
    // rectangle.
    const qvTextureXformComp3 part = place({0.2, 0.2}, {0.6, 0.6}, {0.4, 0.4}, unit_box, out);
    EXPECT_EQ(out.wrap, qvTEXTURE_NO_WRAP);
    EXPECT_EQ(out.use_s, 1);
    EXPECT_EQ(out.use_t, 1);
    EXPECT_NEAR(out.min_s, 0, 1e-12);
    EXPECT_NEAR(out.max_s, 1, 1e-12);
    EXPECT_NEAR(out.max_t, 1, 1e-12);
    EXPECT_THAT(moved(part, {0.4, 0.5}), IsNear(giPoint2(0.5, 0.75), 1e-12));

    // Mirrored, and running past the end of the surface in u: the s range wraps.
    const qvTextureXformComp3 past = place({1.2, 0.5}, {0.8, 0.9}, {0.4, 0.4}, unit_box, out);
    EXPECT_EQ(out.wrap, qvTEXTURE_REPEAT);
    EXPECT_THAT(moved(past, {1.0, 0.7}), IsNear(giPoint2(0.5, 0.5), 1e-12));
    // Here s = (1.2 - u) / 0.4, so a full turn of u is 2.5 in s. The end s = 0 lies at u = 1.2,
    // which comes round to u = 0.2, where s is 2.5. The end s = 1 stays at u = 0.8. A minimum
    // above the maximum therefore means that the part between them is excluded.
    EXPECT_NEAR(out.min_s, 2.5, 1e-12) << "an inverted range: the copy wraps through the ends";
    EXPECT_NEAR(out.max_s, 1, 1e-12);
}

} // namespace
