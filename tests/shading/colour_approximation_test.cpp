/*
 * Checks how colour approximations turn a colour into a pixel number and, for the colour space, a
 * pixel back into a colour. Expected pixels are mostly written out as base pixel plus level times
 * multiplier, so that a failure shows which term moved. The plain colour space comes first, then
 * the range, mono, RGB and indexed kinds, then the HP kinds, which send the pixel or the shown
 * colour through a lookup table. Equality, printing and instance counts close the file. Tests
 * share no state but the classes' instance counters; an error number has to be taken in the test
 * that raises it.
 */
#include <qvs/shading/hp_colour_approximation.h>

#include "support/errors.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

/// Collects errors, and fails a test that leaves one untaken.
class ColourApproximation : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so the log starts empty and is checked when
    // that test ends. A call that should stay silent therefore needs no expectation of its own: an
    // unexpected error stays untaken and fails the test.
    ErrorLog errors;
};

/// The 3:3:2 colour of pixel i: eight reds in the top bits, eight greens, four blues.
std::vector<double> colour_332(int i) {
    // Pixel 57 gives red 57 / 32 = 1, green 57 / 4 % 8 = 6 and blue 57 % 4 = 1, which is (1/7,
    // 6/7, 1/3). Dividing by the highest level, not by the number of levels, makes pixel 255
    // exactly white.
    return {(i / 32 % 8) / 7.0, (i / 4 % 8) / 7.0, (i % 4) / 3.0};
}

// A level is the channel times a number just under max + 1, truncated. The small shortfall keeps
// 1.0 on the top level: 1 × 7.99999 truncates to 7, where a factor of 8 would give a level that
// does not exist.
TEST_F(ColourApproximation, ColourSpaceCutsEachChannelIntoEqualBands) {
    // No multipliers are given, so they follow from the level counts, with blue varying fastest: 1
    // for blue, 3 + 1 = 4 for green and 4 × (7 + 1) = 32 for red.
    const qvColourSpaceApproximation space(7, 7, 3, 0, 0);
    EXPECT_EQ(space.mult(0), 32);
    EXPECT_EQ(space.mult(1), 4);
    EXPECT_EQ(space.mult(2), 1);
    const struct {
        double red, green, blue;
        qvLong pixel;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 255},
        {0.5, 0.5, 0.5, 3 * 32 + 3 * 4 + 1},
        {0.124, 0, 0, 0},                       // the first of eight bands
        {0.126, 0, 0, 32},                      // the second
        {0, 0, 0.74, 2},                        // T(0.74 × 3.99999) = 2
        {1.2, 0, 0, 9 * 32},                    // no clamping: T(1.2 × 7.99999) = 9
        {-0.2, 0, 0, -1 * 32},                  // T(-1.6) = -1, toward zero
        {0.25, 0.25, 0.25, 1 * 32 + 1 * 4 + 0}, // band edges lie just above k / (max + 1)
    };
    for (const auto& c : cases)
        EXPECT_EQ(space.approx(c.red, c.green, c.blue), c.pixel) << c.red << c.green << c.blue;

    // Here red has the smallest multiplier, the reverse of the derived order, and the base pixel
    // is 16. White is 16 + 7 + 56 + 192 = 271, so the sum is not cut to eight bits either.
    const qvColourSpaceApproximation offset(7, 7, 3, 16, 0, 1, 8, 64);
    EXPECT_EQ(offset.approx(1, 1, 1), 16 + 7 + 7 * 8 + 3 * 64) << "given multipliers stay";
}

// The forms that take a gsColour return nothing: the pixel goes into the colour's index, while its
// type and components stay as they were. HSV red has to be converted before it is cut into bands,
// and gives level 7 in red only.
TEST_F(ColourApproximation, ColourFormsStoreThePixelAsTheIndex) {
    const qvColourSpaceApproximation space(7, 7, 3, 100, 0);
    const double hsv_red[] = {0.0, 1.0, 1.0};
    gsColour colour(qvHSV_COLOUR, hsv_red);
    space.approx(colour);
    EXPECT_EQ(colour.index(), 100 + 7 * 32);
    EXPECT_EQ(colour.type(), qvHSV_COLOUR);
    double hsv[3];
    colour.hsv(hsv);
    EXPECT_THAT(hsv, ElementsAre(0.0, 1.0, 1.0));

    // Ten levels, base pixel 5 and all the weight on red: 0.5 × 10 + 5 = 10.
    const qvColourRangeApproximation range(10, 5, 0, 1, 0, 0, 1, 0, 0);
    gsColour grey(0.5, 0.5, 0.5);
    range.approx(grey);
    EXPECT_EQ(grey.index(), 10);

    // An indexed approximation only shifts the index by its base pixel, 30 + 7 = 37.
    const qvIndexedColourApproximation indexed(30);
    gsColour index(7);
    indexed.approx(index);
    EXPECT_EQ(index.index(), 37);

    // The RGB kind has no index form for such a colour: it reports 1120 and leaves the index 3 in
    // place.
    const qvRGBColourApproximation rgb;
    gsColour unchanged(3, 0.5, 0.5, 0.5);
    rgb.approx(unchanged);
    EXPECT_EQ(unchanged.index(), 3);
    EXPECT_THAT(errors.take(), ElementsAre(1120));
}

// Going back divides each level by its maximum, and the result must land on the same pixel when
// approximated again. It does because k / 7 × 7.99999 lies between k and k + 1: level 6 becomes
// 6.857 and truncates to 6.
TEST_F(ColourApproximation, InvertsTheDenseLayout) {
    const qvColourSpaceApproximation space(7, 7, 3, 40, 0);
    for (int pixel = 40; pixel < 40 + 256; ++pixel) {
        double rgb[3];
        space.approx(pixel, rgb);
        const std::vector<double> expected = colour_332(pixel - 40);
        EXPECT_THAT(rgb, ElementsAre(expected[0], expected[1], expected[2])) << pixel;
        EXPECT_EQ(space.approx(rgb[0], rgb[1], rgb[2]), pixel);
    }
    // Red and green have a maximum of 0, so level / max would be 0 / 0. The inverse has to treat
    // such a channel apart.
    const qvColourSpaceApproximation flat(0, 0, 1, 0, 0);
    double rgb[3];
    flat.approx(1, rgb);
    EXPECT_THAT(rgb, ElementsAre(0.0, 0.0, 1.0)) << "a channel of one level reads 0";
}

// An entry carries the fields of both kinds, so a constructor can read its values whatever the
// entry's type says. A mismatch is reported as 1220 but does not stop the construction.
TEST_F(ColourApproximation, IsBuiltFromAnEntryOfEitherTypeAndReportsTheWrongOne) {
    const jxColourApproxEntry space_entry(jxCOLOUR_APPROX_SPACE, 7, 7, 3, 8, 1, 32, 4, 1, 0, 0, 0,
                                          2.2);
    const jxColourApproxEntry range_entry(jxCOLOUR_APPROX_RANGE, 7, 7, 3, 8, 1, 32, 4, 1, 0.5, 0.25,
                                          0.25, 1.8);

    const qvColourSpaceApproximation space(space_entry);
    EXPECT_EQ(space.approx(1, 1, 1), 8 + 255);
    EXPECT_EQ(space.dithering(), 1);
    EXPECT_EQ(space.gamma(), 2.2);

    const qvColourSpaceApproximation from_range(range_entry);
    EXPECT_THAT(errors.take(), ElementsAre(1220));
    EXPECT_EQ(from_range.approx(1, 1, 1), 8 + 255) << "the entry's values are used all the same";
    EXPECT_EQ(from_range.gamma(), 1.8);

    // The sum is truncated only after the multipliers are applied. Truncating the level first
    // would give 5 × 37 = 185 in place of 194.
    const qvColourRangeApproximation range(range_entry);
    // (0.5 + 0.25) × 7 × (32 + 4 + 1) = 194.25
    EXPECT_EQ(range.approx(1, 1, 0), 8 + 194);
    // The space entry has weights of 0, so each colour has luminance 0 and the range yields just
    // its base pixel, 8. The mono object is built only for the second 1220.
    const qvColourRangeApproximation range_from_space(space_entry);
    const qvMonoColourRangeApproximation mono_from_space(space_entry, 1, 0);
    EXPECT_THAT(errors.take(), ElementsAre(1220, 1220));
    EXPECT_EQ(range_from_space.approx(1, 1, 0), 8);
}

// A range reduces the colour to one weighted luminance L, and the pixel is the base plus L × max ×
// the sum of the three multipliers.
TEST_F(ColourApproximation, RangeScalesTheWeightedSum) {
    // L = 0.5 × 1 + 0.25 × 0.5 = 0.625; L × 8 = 5.
    const qvColourRangeApproximation summed(8, 100, 0, 2, 1, 1, 0.5, 0.25, 0.25);
    EXPECT_EQ(summed.approx(1, 0.5, 0), 100 + 4 * 5);
    // With multipliers 3, 0, 0 the factor is 3. For green 0.45, L is 0.5 + 0.1125 = 0.6125 and L ×
    // 8 = 4.9; truncating that before the multiplication would give 12, not 14.
    const qvColourRangeApproximation single(8, 100, 0, 3, 0, 0, 0.5, 0.25, 0.25);
    EXPECT_EQ(single.approx(1, 0.5, 0), 100 + 3 * 5);
    EXPECT_EQ(single.approx(1, 0.45, 0), 100 + 14) << "3 × 4.9 = 14.7 truncates";
    EXPECT_EQ(single.long_is_vell_image_format(), 0);
}

// Two pixels only, chosen by comparing the luminance with a threshold. With clamp_to_white set the
// threshold is tiny, somewhere between 0.000001 and 0.001, so that nearly everything but black
// turns white; without it the threshold is 0.5, and the luminance must exceed it.
TEST_F(ColourApproximation, MonoRangeSplitsAtItsThreshold) {
    const auto mono = [](int clamp_to_white) {
        return qvMonoColourRangeApproximation(1, 0, 0, 1, 0, 0, 1, 0, 0, 1.0, 1, clamp_to_white);
    };
    EXPECT_EQ(mono(1).approx(0.001, 0, 0), 1);
    EXPECT_EQ(mono(1).approx(0.000001, 0, 0), 0);
    EXPECT_EQ(mono(0).approx(0.001, 0, 0), 0);
    EXPECT_EQ(mono(0).approx(0.5, 0, 0), 0) << "0.5 is not above 0.5";
    EXPECT_EQ(mono(0).approx(0.51, 0, 0), 1);
    EXPECT_EQ(mono(0).approx(0.51, 1, 1), 1) << "the weights leave green and blue out";

    // The last two arguments are the white pixel and the clamp flag. Bright still means white, but
    // white is now pixel 0, so the numbers swap while the comparison stays the same.
    const qvMonoColourRangeApproximation white_zero(1, 0, 0, 1, 0, 0, 1, 0, 0, 1.0, 0, 0);
    EXPECT_EQ(white_zero.approx(1, 0, 0), 0);
    EXPECT_EQ(white_zero.approx(0, 0, 0), 1) << "the black pixel is 1 when white is 0";
    EXPECT_EQ(white_zero.type(), qvMONO_COLOUR_RANGE_APPROXIMATION);
}

TEST_F(ColourApproximation, RgbPacksRedIntoTheLowByte) {
    const qvRGBColourApproximation rgb;
    EXPECT_EQ(rgb.approx(1, 0, 0), 255);
    EXPECT_EQ(rgb.approx(0, 1, 0), 255 << 8);
    EXPECT_EQ(rgb.approx(0, 0, 1), 255 << 16);
    EXPECT_EQ(rgb.approx(0.999, 0, 0), 255);
    EXPECT_EQ(rgb.approx(0.998, 0, 0), 254);
    EXPECT_EQ(rgb.approx(0.2, 0.4, 0.6), 153 << 16 | 102 << 8 | 51);
    EXPECT_EQ(rgb.approx(2.0, 0, 0), 510 & 255) << "no clamping, only the low byte";
}

// Components cannot be turned into an index, so this form reports 1420 and falls back on the base
// pixel.
TEST_F(ColourApproximation, IndexedTakesOnlyIndices) {
    const qvIndexedColourApproximation indexed(12);
    EXPECT_EQ(indexed.approx(1, 1, 1), 12);
    EXPECT_THAT(errors.take(), ElementsAre(1420));
}

// The pixel of the 6 by 6 by 6 cube is a slot number that qvhp_indirect translates. Black is slot
// 40 and comes out as 255; white is slot 40 + 5 × 43 = 255 and comes out as 40. The 0.99 case fits
// 0.99 × 5 = 4.95 truncated to 4; the plain bands, 0.99 × 5.99999, would give 5.
TEST_F(ColourApproximation, HpColourSpaceGoesThroughTheIndirection) {
    const qvHPColourSpaceApproximation hp(5, 5, 5, 40, 0);
    EXPECT_EQ(hp.mult(0), 36);
    EXPECT_EQ(hp.approx(0, 0, 0), 255);
    EXPECT_EQ(hp.approx(1, 1, 1), 40);
    // Level 4 in every channel, slot 40 + 144 + 24 + 4 = 212.
    EXPECT_EQ(hp.approx(0.99, 0.99, 0.99), 47);
    EXPECT_EQ(hp.approx(0.99, 0.99, 0.99), qvhp_indirect(212));
    gsColour colour(0.0, 0.0, 0.0);
    hp.approx(colour);
    EXPECT_EQ(colour.index(), 255);
    EXPECT_EQ(hp.type(), qvHP_COLOUR_SPACE_APPROXIMATION);
}

// The first 40 pixels map to themselves. The other 216 are sorted and compared with 40 to 255,
// which proves that none is missing or doubled. Indices outside 0 to 255 read the nearest end of
// the table: -7 reads slot 0 and 1000 reads slot 255.
TEST_F(ColourApproximation, HpIndirectionPermutesTheCubeAndClampsItsIndex) {
    std::vector<qvLong> slots;
    for (int i = 0; i < 256; ++i) {
        if (i < 40)
            EXPECT_EQ(qvhp_indirect(i), i);
        else
            slots.push_back(qvhp_indirect(i));
    }
    std::sort(slots.begin(), slots.end());
    std::vector<qvLong> cube(216);
    std::iota(cube.begin(), cube.end(), 40);
    EXPECT_EQ(slots, cube);
    EXPECT_EQ(qvhp_indirect(40 + 36 + 6 + 1), 248);
    EXPECT_EQ(qvhp_indirect(-7), 0);
    EXPECT_EQ(qvhp_indirect(1000), qvhp_indirect(255));
    EXPECT_EQ(qvhp_mod_332_indirect(-7), 255);
    EXPECT_EQ(qvhp_mod_332_indirect(1000), 0);
}

// The samples show single bits moving and being inverted: input 1 clears bit 32 of 255, giving
// 223, and input 4 clears bit 1, giving 254. The loop then runs over all 256 entries, so the two
// maps undo each other in full.
TEST_F(ColourApproximation, ModMapsShuffleBitsAndInvertEachOther) {
    using Mod = qvHPHoaxMod332ColourSpaceApproximation;
    EXPECT_EQ(Mod::inv_mod_map[1], 223);
    EXPECT_EQ(Mod::inv_mod_map[4], 254);
    EXPECT_EQ(Mod::inv_mod_map[0], 255);
    EXPECT_EQ(Mod::inv_mod_map[255], 0);
    EXPECT_EQ(Mod::mod_map[223], 1);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Mod::mod_map[Mod::inv_mod_map[i]], i);
        EXPECT_EQ(qvhp_mod_332_indirect(i), Mod::inv_mod_map[i]);
    }
}

// A hoax takes the pixel from the actual layout, then reports the colour that a 3:3:2 map holds at
// that pixel number. Here that is pixel 57, so the input (1, 2/3, 1/3) is shown as (1/7, 6/7,
// 1/3).
TEST_F(ColourApproximation, HoaxShowsTheColourOfTheThreeThreeTwoMap) {
    // The actual layout is a 4 by 4 by 4 cube, so that its pixels stay below 64.
    const qvColourSpaceApproximation cube(3, 3, 3, 0, 0);
    const qvHPHoax332ColourSpaceApproximation hoax(cube);
    const qvHPHoaxMod332ColourSpaceApproximation mod(cube);
    const gsColour in(1, 2.0 / 3, 1.0 / 3);
    const int pixel = 3 * 16 + 2 * 4 + 1;

    gsColour out;
    hoax.hoax_approx(in, out);
    EXPECT_EQ(out.index(), pixel);
    EXPECT_THAT(std::vector<double>({out.red(), out.green(), out.blue()}),
                testing::Pointwise(testing::DoubleEq(), colour_332(pixel)));

    // The mod variant looks the pixel up in inv_mod_map before taking the 3:3:2 colour. This form
    // writes floats, hence the looser comparison.
    float shown[3];
    mod.hoax_approx(in, shown);
    const std::vector<double> expected = colour_332(mod.inv_mod_map[pixel]);
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(shown[c], static_cast<float>(expected[c])) << c;

    // 9 × 3.99999 truncates to 35, so the pixel is 35 × 21 = 735, far past the 256 table entries.
    // The lookup is limited to entry 255, white, while the index keeps 735.
    const gsColour beyond(9.0, 9.0, 9.0);
    hoax.hoax_approx(beyond, out);
    EXPECT_EQ(out.index(), 35 * 16 + 35 * 4 + 35) << "the index is the pixel itself";
    EXPECT_THAT(std::vector<double>({out.red(), out.green(), out.blue()}),
                testing::Pointwise(testing::DoubleEq(), colour_332(255)))
        << "the table is read at its last slot";

    EXPECT_EQ(hoax.approx(1, 1, 1), 63) << "pixels come from the actual layout";
    EXPECT_EQ(hoax.type(), qvHP_HOAX_332_COLOUR_SPACE_APPROXIMATION);
    EXPECT_EQ(mod.type(), qvHP_HOAX_MOD_332_COLOUR_SPACE_APPROXIMATION);
}

// The layout is recognised by its multipliers: 1, 256, 65536 puts red in the low byte, and the
// derived 65536, 256, 1 puts blue there. The HP kinds answer 0 silently even with matching fields,
// whereas the RGB and indexed kinds answer 0 and report 1870.
TEST_F(ColourApproximation, TellsPackedWordsApart) {
    const qvColourSpaceApproximation vell(255, 255, 255, 0, 0, 1, 256, 65536);
    const qvColourSpaceApproximation reverse(255, 255, 255, 0, 0);
    EXPECT_EQ(vell.long_is_vell_image_format(), 1);
    EXPECT_EQ(vell.long_is_reverse_vell_image_format(), 0);
    EXPECT_EQ(reverse.long_is_vell_image_format(), 0);
    EXPECT_EQ(reverse.long_is_reverse_vell_image_format(), 1);
    EXPECT_EQ(qvHPColourSpaceApproximation(vell).long_is_vell_image_format(), 0);
    EXPECT_EQ(qvHPHoax332ColourSpaceApproximation(vell).long_is_vell_image_format(), 0);

    EXPECT_EQ(qvRGBColourApproximation().long_is_vell_image_format(), 0);
    EXPECT_EQ(qvIndexedColourApproximation(0).long_is_vell_image_format(), 0);
    EXPECT_THAT(errors.take(), ElementsAre(1870, 1870));
}

// Gamma takes no part in equality, whereas a base pixel, a dither flag or a weight that differs by
// 0.0000001 does. The type must match exactly, so a derived kind never equals its base kind here,
// and each pair is tried in both orders.
TEST_F(ColourApproximation, EqualNeedsOneTypeAndTheSameFields) {
    const qvColourSpaceApproximation space(7, 7, 3, 0, 1);
    const qvColourRangeApproximation range(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.25);
    const qvMonoColourRangeApproximation mono(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.25, 1.0, 1, 0);
    // The members are references so that the operands keep their own types; copies into the base
    // type would lose them. The temporaries in the braces live as long as the array, because C++
    // extends the life of a temporary bound to a reference member in aggregate initialisation.
    const struct {
        const qvColourApproximation& a;
        const qvColourApproximation& b;
        int equal;
    } cases[] = {
        {space, qvColourSpaceApproximation(7, 7, 3, 0, 1, 32, 4, 1, 2.0), 1},
        {space, qvColourSpaceApproximation(7, 7, 3, 1, 1), 0},
        {space, qvColourSpaceApproximation(7, 7, 3, 0, 0), 0},
        {space, qvHPColourSpaceApproximation(7, 7, 3, 0, 1), 0},
        {space, qvHPHoax332ColourSpaceApproximation(space), 0},
        {qvHPHoax332ColourSpaceApproximation(space), qvHPHoax332ColourSpaceApproximation(space), 1},
        {qvHPHoaxMod332ColourSpaceApproximation(space), qvHPHoax332ColourSpaceApproximation(space),
         0},
        {range, qvColourRangeApproximation(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.25, 3.0), 1},
        {range, qvColourRangeApproximation(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.2500001), 0},
        {range, mono, 0},
        {mono, qvMonoColourRangeApproximation(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.25, 1.0, 1, 0), 1},
        {mono, qvMonoColourRangeApproximation(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.25, 1.0, 1, 1), 0},
        {mono, qvMonoColourRangeApproximation(8, 0, 0, 1, 0, 0, 0.5, 0.25, 0.25, 1.0, 2, 0), 0},
        {mono, qvMonoColourRangeApproximation(8, 1, 0, 1, 0, 0, 0.5, 0.25, 0.25, 1.0, 1, 0), 0},
        {qvRGBColourApproximation(), qvRGBColourApproximation(), 1},
        {qvIndexedColourApproximation(3), qvIndexedColourApproximation(3), 1},
        {qvIndexedColourApproximation(3), qvIndexedColourApproximation(4), 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(equal(c.a, c.b), c.equal) << "case " << row;
        EXPECT_EQ(c.b.equal(c.a), c.equal) << "case " << row++;
    }
}

// The position (3, 9) has no effect in the base dither. The short form takes channels from 0 to
// 255 and the double form components from 0 to 1, so 51 and 0.2 are the same green and both give
// 51 << 8 | 255.
TEST_F(ColourApproximation, BaseDitherApproximatesWithoutThePosition) {
    const qvRGBColourApproximation rgb;
    const short channels[] = {255, 51, 0};
    const double components[] = {1.0, 0.2, 0.0};
    EXPECT_EQ(rgb.dithering(), 0);
    EXPECT_EQ(rgb.dither(3, 9, channels), 51 << 8 | 255);
    EXPECT_EQ(rgb.dither(3, 9, components), 51 << 8 | 255);
    const qvColourSpaceApproximation space(7, 7, 3, 0, 1);
    gsColour colour(1.0, 1.0, 1.0);
    space.dither(5, 5, colour);
    EXPECT_EQ(colour.index(), 255);
}

// The text is compared exactly, down to the line ends: the HP kind closes with a brace and no
// newline, the mono kind with both. Gamma is not printed. Derived kinds wrap the whole text of
// their base.
TEST_F(ColourApproximation, PrintsItsFields) {
    const std::string space_lines = "qvColourSpaceApproximation {\n  max0 = 7\n  max1 = 7\n"
                                    "  max2 = 3\n  base_pixel = 40\n  dither = 1\n  mult0 = 32\n"
                                    "  mult1 = 4\n  mult2 = 1\n}\n";
    const std::string range_lines = "qvColourRangeApproximation {\n  max0 = 8\n  base_pixel = 2\n"
                                    "  dither = 0\n  mult0 = 1\n  mult1 = 0\n  mult2 = 0\n"
                                    "  weight0 = 0.5\n  weight1 = 0.25\n  weight2 = 0.125\n}\n";
    EXPECT_EQ(printed(qvColourSpaceApproximation(7, 7, 3, 40, 1)), space_lines);
    EXPECT_EQ(printed(qvHPColourSpaceApproximation(7, 7, 3, 40, 1)),
              "qvHPColourSpaceApproximation {\n" + space_lines + "}");
    EXPECT_EQ(printed(qvColourRangeApproximation(8, 2, 0, 1, 0, 0, 0.5, 0.25, 0.125)), range_lines);
    EXPECT_EQ(
        printed(qvMonoColourRangeApproximation(8, 2, 0, 1, 0, 0, 0.5, 0.25, 0.125, 1.0, 0, 1)),
        "qvMonoColourRangeApproximation {\nwhite pixel is 0\nblack pixel is 1\n"
        "clamp_to_white is utTRUE\n" +
            range_lines + "}\n");
    EXPECT_EQ(printed(qvIndexedColourApproximation(6)),
              "qvIndexedColourApproximation {\n  base pixel is 6\n}\n");
    EXPECT_EQ(printed(qvRGBColourApproximation()), "qvRGBColourApproximation {\n}\n");
}

// The hoax layout repeats the levels and the dither flag of the actual one but starts at pixel 0,
// since it numbers table entries.
TEST_F(ColourApproximation, HoaxPrintsBothLayoutsAndItsTable) {
    const qvColourSpaceApproximation actual(7, 7, 3, 40, 1);
    const std::string text = printed(qvHPHoax332ColourSpaceApproximation(actual));
    const std::string hoax_lines = printed(qvColourSpaceApproximation(7, 7, 3, 0, 1));
    EXPECT_EQ(text.substr(0, text.find("rgb 3:3:2")),
              "qvHPHoax332ColourSpaceApproximation\nActual colour approximation is \n" +
                  printed(actual) + "Hoax colour approximation is \n" + hoax_lines);
    EXPECT_THAT(text, testing::HasSubstr("rgb 3:3:2 table = 8|8|4 is \n0 < 0 , 0 , 0 > \n1 < 0 , "
                                         "0 , 0.333333 > \n"));
    EXPECT_THAT(text, testing::EndsWith("\n255 < 1 , 1 , 1 > \n}\n"));
    // Two heading lines, ten lines for a colour space, one heading, ten more, the table's heading,
    // its 256 rows and the closing brace: 281 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 10 + 1 + 10 + 1 + 256 + 1);

    const std::string mod = printed(qvHPHoaxMod332ColourSpaceApproximation(actual));
    EXPECT_THAT(mod, testing::StartsWith("qvHPHoaxMod332ColourSpaceApproximation\n"
                                         "qvHPHoax332ColourSpaceApproximation\n"));
    // Entry 0 of the mod table is white, because inv_mod_map[0] is 255.
    EXPECT_THAT(mod, testing::HasSubstr("\n0 < 1 , 1 , 1 > \n"));
    EXPECT_THAT(mod, testing::HasSubstr("}\nmod_map is \n255 , 251 , "));
    EXPECT_THAT(mod, testing::HasSubstr("inv_mod_map is \n255 , 223 , 251 , "));
    EXPECT_THAT(mod, testing::EndsWith(" 0 , \n}\n"));
}

// Counts are taken as differences, since the counters belong to the classes and not to this test.
// A hoax adds two colour spaces, its actual and its hoax layout; an HP colour space counts in its
// own class and as a colour space, and a mono range counts as a range. The inner block destroys
// all four objects before the last check.
TEST_F(ColourApproximation, CountsEveryCountedClassThatItRuns) {
    const int spaces = qvColourSpaceApproximation::ic_count();
    const int hps = qvHPColourSpaceApproximation::ic_count();
    const int ranges = qvColourRangeApproximation::ic_count();
    {
        const qvColourSpaceApproximation space(7, 7, 3, 0, 1);
        const qvHPHoax332ColourSpaceApproximation hoax(space);
        const qvHPColourSpaceApproximation hp(7, 7, 3, 0, 1);
        const qvMonoColourRangeApproximation mono(1, 0, 0, 1, 0, 0, 1, 0, 0, 1.0, 1, 0);
        EXPECT_EQ(qvColourSpaceApproximation::ic_count() - spaces, 1 + 2 + 1);
        EXPECT_EQ(qvHPColourSpaceApproximation::ic_count() - hps, 1);
        EXPECT_EQ(qvColourRangeApproximation::ic_count() - ranges, 1);
    }
    EXPECT_EQ(qvColourSpaceApproximation::ic_count(), spaces);
}

} // namespace
