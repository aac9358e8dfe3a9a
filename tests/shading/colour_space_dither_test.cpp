/*
 * Checks ordered dithering over a colour space. A channel value from 0 to 255 is split into a
 * level and a remainder, and the remainder is compared with a threshold picked by the pixel's
 * place in a 16 by 16 tile, to choose between that level and the next. The first tests read the
 * tables directly; the later ones go through the dither classes and compare whole pixels. The HP
 * dither does the same and then translates the pixel with qvhp_indirect.
 */
#include <qvs/shading/colour_space_dither.h>

#include "support/errors.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// One channel's tables, made for a channel of `max` levels above 0.
struct ChannelTables {
    // The first argument is the distance between two levels on the 0 to 255 scale: about 36.43 for
    // 7 levels, 85 for 3. make_square fills all three arrays from it.
    explicit ChannelTables(int max) {
        qvColourSpaceDither::make_square(255.0 / max, level, rem, square);
    }

    int min_threshold() const { return *std::min_element(&square[0][0], &square[0][0] + 256); }
    int max_threshold() const { return *std::max_element(&square[0][0], &square[0][0] + 256); }

    // For a channel value v, level[v] is the level at or below it and rem[v] is how far v lies
    // above that level. The square holds the thresholds that the remainder is compared with.
    int level[256];
    int rem[256];
    int square[16][16];
};

// 128 / 36.43 is 3.51, so the level is 3; that level sits at 109 after truncation, which leaves
// 19. Value 254 leaves 36, above the highest threshold 35, so it is raised to level 7 at every
// position.
TEST(ColourSpaceDither, MakesTheTablesOfSevenLevels) {
    const ChannelTables seven(7);
    EXPECT_EQ(seven.level[128], 3);
    EXPECT_EQ(seven.rem[128], 19);
    EXPECT_EQ(seven.level[254], 6);
    EXPECT_EQ(seven.rem[254], 36);
    EXPECT_EQ(seven.level[255], 7);
    EXPECT_EQ(seven.rem[255], 0);
    EXPECT_EQ(seven.min_threshold(), 0);
    EXPECT_EQ(seven.max_threshold(), 35);
    EXPECT_THAT(seven.square[0],
                ElementsAre(0, 13, 20, 33, 1, 14, 21, 34, 1, 15, 21, 34, 2, 15, 22, 35));

    const ChannelTables three(3);
    EXPECT_EQ(three.level[128], 1);
    EXPECT_EQ(three.rem[128], 43);
    EXPECT_EQ(three.min_threshold(), 0);
    EXPECT_EQ(three.max_threshold(), 84);
    EXPECT_THAT(std::vector<int>(three.square[1], three.square[1] + 4),
                ElementsAre(58, 68, 11, 21));
}

// With 255 levels each value is a level of its own and nothing is left to dither. With 1 level the
// whole value is remainder until 255.
TEST(ColourSpaceDither, MakesTheTablesOfTheExtremeLevelCounts) {
    const ChannelTables every(255);
    const ChannelTables one(1);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(every.level[v], v);
        EXPECT_EQ(every.rem[v], 0);
        if (v < 255) {
            EXPECT_EQ(one.level[v], 0);
            EXPECT_EQ(one.rem[v], v);
        }
    }
    EXPECT_EQ(every.max_threshold(), 0);
    EXPECT_EQ(one.level[255], 1);
    EXPECT_EQ(one.min_threshold(), 0);
    EXPECT_EQ(one.max_threshold(), 253);

    // A maximum of 0 makes the distance 255.0 / 0, an infinity in IEEE arithmetic, and the tables
    // must still come out as zeros.
    const ChannelTables none(0);
    EXPECT_EQ(*std::max_element(none.level, none.level + 256), 0) << "a maximum of 0 is level 0";
    EXPECT_EQ(*std::max_element(none.rem, none.rem + 256), 0);
}

// The comparison is strict, which matters where the threshold is 0, as at (0, 0): a remainder of 0
// is not raised there, so black stays black and white is never pushed to a level 8. The first
// index of the square is x: position (0, 3) meets square[0][3] = 33.
TEST(ColourSpaceDither, TakesTheLevelAboveWhereTheRemainderPassesTheThreshold) {
    const qvColourSpaceDither dither(qvColourSpaceApproximation(7, 7, 3, 0, 1));
    const short red_128[] = {128, 0, 0};
    EXPECT_EQ(dither.dither(0, 0, red_128), 4 * 32) << "19 > 0";
    EXPECT_EQ(dither.dither(0, 3, red_128), 3 * 32) << "19 is not above 33";
    const short white[] = {255, 255, 255};
    for (const int x : {0, 5, 15})
        EXPECT_EQ(dither.dither(x, 7, white), 255) << x;
}

/// The mean colour of a 16 by 16 tile of one colour, each pixel read back through the dense
/// layout.
std::vector<double> tile_average(const qvColourSpaceDither& dither, const double* colour) {
    // The thresholds repeat every 16 pixels both ways, so one tile of 256 pixels gives the full
    // average. The undithered inverse turns each pixel into the colour of its levels.
    std::vector<double> sum(3);
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            double rgb[3];
            dither.approx(dither.dither(x, y, colour), rgb);
            for (int c = 0; c < 3; ++c)
                sum[c] += rgb[c] / 256;
        }
    }
    return sum;
}

// Since 7 and 256 have no common factor, v × 7 % 256 takes each value from 0 to 255 once, so all
// three channels cover their full range in different orders. The tolerance of two steps in 255
// leaves room for the whole-number remainders and thresholds.
TEST(ColourSpaceDither, ATileAveragesToItsColour) {
    for (const qvLong max : {1, 3, 5, 7}) {
        const qvColourSpaceDither dither(qvColourSpaceApproximation(max, 7, 3, 0, 1));
        for (int v = 0; v < 256; ++v) {
            const double colour[] = {v / 255.0, (255 - v) / 255.0, (v * 7 % 256) / 255.0};
            const std::vector<double> average = tile_average(dither, colour);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(average[c], colour[c], 2 / 255.0) << max << " " << v << " " << c;
        }
    }
}

// Positions left of or above the origin must continue the same pattern: x = -1 has to read column
// 15. The % operator of C++ would give -1 there, an index outside the square.
TEST(ColourSpaceDither, RepeatsEverySixteenPixelsAndWrapsNegativePositions) {
    const qvColourSpaceDither dither(qvColourSpaceApproximation(3, 3, 3, 0, 1));
    const short grey[] = {100, 150, 200};
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const qvLong pixel = dither.dither(x, y, grey);
            EXPECT_EQ(dither.dither(x + 16, y + 32, grey), pixel);
            EXPECT_EQ(dither.dither(x - 16, y - 48, grey), pixel);
        }
    }
}

// The channel value indexes 256-entry tables, so 300 has to act as 255 and -20 as 0. For 1e30 the
// limit must apply before the conversion to an integer, which is undefined in C++ for values out
// of range.
TEST(ColourSpaceDither, ClampsChannelsOutsideTheTables) {
    const qvColourSpaceDither dither(qvColourSpaceApproximation(7, 7, 3, 0, 1));
    const short beyond[] = {300, -20, 32767};
    const short within[] = {255, 0, 255};
    const double components[] = {1.7, -0.4, 1e30};
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(dither.dither(x, 2 * x, beyond), dither.dither(x, 2 * x, within));
        EXPECT_EQ(dither.dither(x, 2 * x, components), dither.dither(x, 2 * x, within));
    }
}

// The red multiplier of 1000 makes any slip visible: a single step up to level 1 would add 1000 to
// the pixel.
TEST(ColourSpaceDither, KeepsAChannelWithoutLevelsAtZero) {
    const qvColourSpaceDither dither(qvColourSpaceApproximation(0, 7, 7, 0, 1, 1000, 8, 1));
    const short red[] = {200, 0, 0};
    const short full_red[] = {255, 0, 0};
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(dither.dither(x, x, red), 0);
        EXPECT_EQ(dither.dither(x, x, full_red), 0);
    }
}

// The shorts are the components times 255 (0.2 × 255 = 51), so all three forms must agree at each
// position. approx keeps to the bands: 0.2 × 7.99999 = 1.6 gives level 1 whatever the position.
TEST(ColourSpaceDither, FormsAgreeAndTheColourFormSetsTheIndex) {
    const qvColourSpaceDither dither(qvColourSpaceApproximation(7, 7, 3, 16, 1));
    const short channels[] = {51, 102, 204};
    const double rgb[] = {0.2, 0.4, 0.8};
    for (int x = 0; x < 16; ++x) {
        gsColour colour(0.2, 0.4, 0.8);
        dither.dither(x, 5, colour);
        EXPECT_EQ(colour.index(), dither.dither(x, 5, channels));
        EXPECT_EQ(dither.dither(x, 5, rgb), dither.dither(x, 5, channels));
        EXPECT_EQ(colour.red(), 0.2);
    }
    EXPECT_EQ(dither.approx(0.2, 0.4, 0.8), 16 + 1 * 32 + 3 * 4 + 3) << "approx does not dither";
    EXPECT_EQ(dither.dithering(), 1);
    EXPECT_EQ(dither.dither_type(), qvCOLOUR_SPACE_DITHER);
}

// Both dithers are built from the same HP colour space, so the plain one supplies the slot and the
// HP one must return its translation. approx is not translated: white stays at 40 + 215 = 255.
TEST(ColourSpaceDither, HpDitherIndirectsOnlyWhatItDithers) {
    const qvHPColourSpaceApproximation hp(5, 5, 5, 40, 1);
    const qvHPColourSpaceDither hp_dither(hp);
    const qvColourSpaceDither plain(hp);
    const short channels[] = {90, 180, 30};
    const double rgb[] = {0.3, 0.6, 0.9};
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; y += 5) {
            EXPECT_EQ(hp_dither.dither(x, y, channels),
                      qvhp_indirect(plain.dither(x, y, channels)));
            EXPECT_EQ(hp_dither.dither(x, y, rgb), qvhp_indirect(plain.dither(x, y, rgb)));
            gsColour colour(0.3, 0.6, 0.9);
            hp_dither.dither(x, y, colour);
            EXPECT_EQ(colour.index(), qvhp_indirect(plain.dither(x, y, rgb)));
        }
    }
    EXPECT_EQ(hp_dither.approx(1, 1, 1), 255) << "the plain colour space, not indirected";
    EXPECT_EQ(hp_dither.type(), qvCOLOUR_SPACE_APPROXIMATION);
    EXPECT_EQ(hp_dither.dither_type(), qvHP_COLOUR_SPACE_DITHER);
}

// A dither takes over the fields of the colour space it is given but reports the plain colour
// space type. It thus equals a plain space with those fields and differs from the hoax or HP space
// it came from.
TEST(ColourSpaceDither, EqualsTheColourSpacesOfItsFields) {
    const qvColourSpaceApproximation space(7, 7, 3, 0, 1);
    const qvHPHoax332ColourSpaceApproximation hoax(space);
    const qvHPColourSpaceApproximation hp(7, 7, 3, 0, 1);
    EXPECT_EQ(equal(qvColourSpaceDither(space), space), 1);
    EXPECT_EQ(equal(space, qvColourSpaceDither(space)), 1);
    EXPECT_EQ(equal(qvColourSpaceDither(space), qvColourSpaceApproximation(7, 7, 3, 1, 1)), 0);
    EXPECT_EQ(equal(qvColourSpaceDither(hoax), hoax), 0) << "the hoax is of another type";
    EXPECT_EQ(equal(qvColourSpaceDither(hoax), space), 1) << "it dithers with the actual fields";
    EXPECT_EQ(equal(qvHPColourSpaceDither(hp), hp), 0);
    EXPECT_EQ(equal(qvHPColourSpaceDither(hp), space), 1)
        << "only its dither type tells it from a plain colour space";
}

// The colour space inside prints under its plain name even when the dither was built from an HP
// one.
TEST(ColourSpaceDither, PrintsItsColourSpace) {
    const qvHPColourSpaceApproximation hp(7, 7, 3, 40, 1);
    const std::string space_lines = printed(qvColourSpaceApproximation(7, 7, 3, 40, 1));
    EXPECT_EQ(printed(qvColourSpaceDither(hp)), "qvColourSpaceDither {\n" + space_lines + "}\n");
    EXPECT_EQ(printed(qvHPColourSpaceDither(hp)),
              "qvHPColourSpaceDither {\nqvColourSpaceDither {\n" + space_lines + "}\n}\n");
}

// The temporary HP colour space is destroyed at the end of the declaration, so the one colour
// space counted is the dither's own.
TEST(ColourSpaceDither, CountsItselfAndItsColourSpace) {
    const int dithers = qvColourSpaceDither::ic_count();
    const int spaces = qvColourSpaceApproximation::ic_count();
    {
        const qvHPColourSpaceDither dither(qvHPColourSpaceApproximation(7, 7, 3, 0, 1));
        EXPECT_EQ(qvColourSpaceDither::ic_count() - dithers, 1);
        EXPECT_EQ(qvColourSpaceApproximation::ic_count() - spaces, 1);
    }
    EXPECT_EQ(qvColourSpaceDither::ic_count(), dithers);
}

} // namespace
