/*
 * Checks how a fount cuts a segment into visible pieces, and how line widths become pixels. A
 * fount is given its patterns and scale first; draw_between then starts a segment, and
 * next_visible_segment hands out its pieces until it returns false. The fount keeps its phase from
 * one segment to the next, so the helper takes it by reference and the order of calls within a
 * test matters.
 */
#include <qvs/driver/line_fount.h>
#include <qvs/driver/line_width_steps.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Pieces = std::vector<std::pair<double, double>>;

/// The system's six styles, at five pixels a character.
gsLineFount software_styles() {
    // The argument is the highest style number, so styles 0 to 5 fit.
    gsLineFount fount(5);
    // A 1 is drawn and a 0 is a gap, and the pattern repeats. At five pixels a character, 111010
    // gives 15 on, 5 off, 5 on, 5 off.
    const char* patterns[] = {
        "1", "10", "111010", "11110000", "1111111100000000", "1111111111001100"};
    for (unsigned style = 0; style < 6; ++style)
        fount.define_style(style, patterns[style]);
    fount.scale_factor(5.0);
    return fount;
}

/// The pieces of a segment along x from `from` to `to`, as their x ranges.
Pieces pieces(gsLineFount& fount, double from, double to, unsigned style) {
    fount.draw_between(giPoint2(from, 0), giPoint2(to, 0), style);
    Pieces out;
    giPoint2 s, e;
    while (fount.next_visible_segment(&s, &e)) {
        EXPECT_EQ(s.y, 0.0);
        out.emplace_back(s.x, e.x);
    }
    return out;
}

TEST(LineFount, CarriesThePhaseIntoTheNextSegment) {
    gsLineFount fount = software_styles();
    // The period is 10 pixels, so the segment stops 3 pixels into the run from 20 to 25.
    EXPECT_EQ(pieces(fount, 0, 23, 1), (Pieces{{0, 5}, {10, 15}, {20, 23}}));
    // The last 2 pixels of that run come first, then 30 to 35, then a piece of no length at 40,
    // where the next run begins.
    const Pieces next = pieces(fount, 23, 40, 1);
    ASSERT_EQ(next.size(), 3u);
    EXPECT_DOUBLE_EQ(next[0].first, 23);
    EXPECT_DOUBLE_EQ(next[0].second, 25);
    EXPECT_DOUBLE_EQ(next[1].first, 30);
}

TEST(LineFount, RestartsThePatternWhenTheStyleChanges) {
    gsLineFount fount = software_styles();
    pieces(fount, 0, 23, 1);
    // Style 3 starts with its full run of 20, although style 1 stopped in the middle of one. Going
    // back to style 1 starts afresh too.
    EXPECT_EQ(pieces(fount, 0, 30, 3), (Pieces{{0, 20}}));
    EXPECT_EQ(pieces(fount, 0, 12, 1), (Pieces{{0, 5}, {10, 12}}));
}

TEST(LineFount, DrawsEachStyleWithItsRunLengths) {
    // The on and off pixels of each style over two whole periods.
    const std::vector<std::vector<int>> runs = {{},       {5, 5},   {15, 5, 5, 5},
                                                {20, 20}, {40, 40}, {50, 10, 10, 10}};
    // Style 0 is solid and has no runs to list. A new fount for each style begins at phase zero.
    for (unsigned style = 1; style < 6; ++style) {
        gsLineFount fount = software_styles();
        Pieces expected;
        double x = 0;
        for (int period = 0; period < 2; ++period)
            for (std::size_t i = 0; i < runs[style].size(); i += 2) {
                expected.emplace_back(x, x + runs[style][i]);
                x += runs[style][i] + runs[style][i + 1];
            }
        // Ending exactly at the end of a gap leaves a piece of no length at the end.
        expected.emplace_back(x, x);
        EXPECT_EQ(pieces(fount, 0, x, style), expected) << style;
    }
}

TEST(LineFount, KeepsEveryRunToItsCharacterAtAnyScale) {
    // Scales of no exact binary value, and segments that end part of the way into a character,
    // so that the phase carries a fraction into the next segment.
    const std::pair<double, double> cases[] = {
        {7 / 37.0, 2.7}, {14 / 37.0, 3.9}, {14 / 37.0, 5.4}, {16 / 37.0, 2.7}, {7 / 37.0, 8.0}};
    // With scale 7/37 and join 2.7 the first segment ends 14.27 characters in, inside character
    // 14, which is drawn. The second segment has to finish that character before its gap.
    for (const auto& [scale, join] : cases) {
        gsLineFount fount = software_styles();
        fount.scale_factor(scale);
        Pieces drawn = pieces(fount, 0, join, 1);
        const Pieces after = pieces(fount, join, join + 40 * scale, 1);
        drawn.insert(drawn.end(), after.begin(), after.end());
        // Dotted: character j covers j to j + 1 scales, and only the even ones are drawn.
        for (const auto& [from, to] : drawn) {
            // The small addition puts a start that rounding left just below a boundary into the
            // character that begins there: 13.9999999999 counts as 14.
            const double character = std::floor(from / scale + 1e-9);
            EXPECT_EQ(std::fmod(character, 2.0), 0.0) << scale << " " << join << " at " << from;
            EXPECT_LE(to, (character + 1) * scale + 1e-9) << scale << " " << join << " at " << from;
        }
    }
}

TEST(LineFount, LeavesThePhaseAloneForAPointLikeSegment) {
    gsLineFount fount = software_styles();
    // Leaves the phase 2 pixels into the gap from 5 to 10. The tiny segment does not move it, so
    // the last one begins with the remaining 3 pixels of gap.
    pieces(fount, 0, 7, 1);
    EXPECT_EQ(pieces(fount, 3, 3 + 1e-6, 1), Pieces{});
    EXPECT_EQ(pieces(fount, 0, 10, 1), (Pieces{{3, 8}}));
}

TEST(LineFount, DrawsUniformAndUnknownStylesWhole) {
    gsLineFount fount(3);
    fount.define_style(0, "");
    // Zeros alone hide the whole segment, while ones alone give one piece and not one for each
    // character.
    fount.define_style(1, "000");
    fount.define_style(2, "11");
    fount.scale_factor(5.0);
    EXPECT_EQ(pieces(fount, 0, 17, 0), (Pieces{{0, 17}}));
    EXPECT_EQ(pieces(fount, 0, 17, 1), Pieces{});
    EXPECT_EQ(pieces(fount, 0, 17, 2), (Pieces{{0, 17}}));
    EXPECT_EQ(pieces(fount, 0, 17, 3), (Pieces{{0, 17}})) << "a style never defined";
    EXPECT_EQ(pieces(fount, 0, 17, 99), (Pieces{{0, 17}})) << "a style beyond the last";
}

TEST(LineFount, NeitherHangsNorOverrunsOnImpossibleSegments) {
    gsLineFount fount = software_styles();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The helper loops until there are no more pieces, so a length that is not finite must end the
    // walk at once.
    EXPECT_EQ(pieces(fount, 0, nan, 1), Pieces{});
    EXPECT_EQ(pieces(fount, -inf, inf, 1), Pieces{});
    // A character of no length would never advance the walk along the segment, which therefore
    // comes out whole.
    fount.scale_factor(0.0);
    EXPECT_EQ(pieces(fount, 0, 4, 1), (Pieces{{0, 4}}));
}

TEST(LineWidthSteps, CountsWholeStepsBelowTheLastThreshold) {
    gsLineWidthSteps steps;
    steps.steps({0.3, 0.6, 1.0});
    const double mm_per_pixel = 0.25;
    EXPECT_EQ(steps.width_in_pixels(0.2, mm_per_pixel), 1);
    EXPECT_EQ(steps.width_in_pixels(0.5, mm_per_pixel), 2);
    // 0.8 / 0.25 is 3.2 and 0.9 / 0.25 is 3.6, yet both give 3. From the last threshold on the
    // quotient is kept as it is: 1.2 / 0.25 = 4.8.
    EXPECT_EQ(steps.width_in_pixels(0.8, mm_per_pixel), 3);
    EXPECT_EQ(steps.width_in_pixels(0.9, mm_per_pixel), 3);
    EXPECT_EQ(steps.width_in_pixels(1.2, mm_per_pixel), 4.8);
    EXPECT_EQ(steps.width_in_pixels(1.0, mm_per_pixel), 4);

    // Without thresholds the quotient is used, but never less than one pixel: 0.1 / 0.25 is 0.4
    // and gives 1.
    const gsLineWidthSteps none;
    EXPECT_EQ(none.width_in_pixels(0.1, mm_per_pixel), 1);
    EXPECT_EQ(none.width_in_pixels(2.0, mm_per_pixel), 8);
}

} // namespace
