/*
 * Checks how a qvColourTable is filled, looked up, changed, enlarged and printed. Entries are
 * mostly compared through parts(), so that a colour's type and index count as much as its
 * components. Where a call should be refused, an ErrorLog made before the table gathers the error
 * numbers; take() returns them in order and empties the log, so a later take() shows just what
 * came after.
 */
#include <qvs/shading/colour_table.h>

#include "support/errors.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using testing::ElementsAre;

/// A colour's model, index and red, green and blue, for comparing whole colours.
std::tuple<qvColourType, int, double, double, double> parts(const gsColour& colour) {
    return {colour.type(), colour.index(), colour.red(), colour.green(), colour.blue()};
}

TEST(ColourTable, OfTypeRgbHoldsTheSixteenDefaults) {
    ErrorLog errors;
    const qvColourTable table(qvRGB_COLOUR_TABLE, 1, 1);
    ASSERT_EQ(table.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(table.query(i).index(), i);
    EXPECT_EQ(parts(table.indirect(5, nullptr)), parts(gsColour(5, 0, 1, 1)));
    EXPECT_EQ(parts(table.indirect(12, nullptr)), parts(gsColour(12, 0.55, 0, 0.83)));
    // Index 20 lies past the sixteen entries, so the answer is white with index 1 and error 2500
    // is logged; the lookups of 5 and 12 log nothing.
    EXPECT_EQ(parts(table.indirect(20, nullptr)), parts(gsColour(1, 1, 1, 1)));
    EXPECT_THAT(errors.take(), ElementsAre(2500));
}

TEST(ColourTable, AnswersWhiteForAColourItLacks) {
    ErrorLog errors;
    const qvColourTable empty(0, 1, 0);
    EXPECT_EQ(parts(empty.indirect(3, nullptr)), parts(gsColour(1.0, 1.0, 1.0)));
    EXPECT_THAT(errors.take(), ElementsAre(2500));
    int error = 0;
    empty.indirect(3, &error);
    EXPECT_EQ(error, 2500);
    EXPECT_THAT(errors.take(), ElementsAre()) << "the caller asked for the error itself";
}

TEST(ColourTable, RefusesWhatItsFlagsForbid) {
    ErrorLog errors;
    qvColourTable table(qvRGB_COLOUR_TABLE, 1, 1);
    // The first three calls are refused in turn: a colour without an index, then places -1 and 16,
    // just outside 0 to 15. The fourth succeeds, and its colour's own index, 9, need not match its
    // place.
    table.set(3, gsColour(0.5, 0.5, 0.5));
    table.set(-1, gsColour(7));
    table.set(16, gsColour(7));
    table.set(3, gsColour(9, 0.1, 0.2, 0.3));
    EXPECT_THAT(errors.take(), ElementsAre(1380, 1390, 1400));
    EXPECT_EQ(table.size(), 16);
    EXPECT_EQ(parts(table.query(3)), parts(gsColour(9, 0.1, 0.2, 0.3)));
    // Past the end query() gives a default colour, not the white of indirect(), and has its own
    // error number.
    EXPECT_EQ(parts(table.query(16)), parts(gsColour()));
    EXPECT_THAT(errors.take(), ElementsAre(1410));
}

TEST(ColourTable, GrowsWithBlackEntries) {
    qvColourTable table(qvRGB_COLOUR_TABLE, 0, 0);
    table.set(40, gsColour(1.0, 0.0, 0.0));
    ASSERT_EQ(table.size(), 41);
    for (int i = 16; i < 40; ++i)
        EXPECT_EQ(parts(table.query(i)), parts(gsColour())) << i;
}

TEST(ColourTable, RingsHuesFromFullSaturationToGrey) {
    const qvColourTable ring(qvFILLED_COLOUR_TABLE, 6, 3, 1.0);
    ASSERT_EQ(ring.size(), 18);
    for (int i = 0; i < 18; ++i) {
        double hsv[3];
        ring.query(i).hsv(hsv);
        EXPECT_EQ(ring.query(i).type(), qvHSV_COLOUR);
        // Integer division gives the ring: entries 0 to 5 have saturation 1, 6 to 11 have 0.5 and
        // 12 to 17 have 0.
        EXPECT_DOUBLE_EQ(hsv[1], 1.0 - (i / 6) * 0.5) << i;
        if (i < 6) {
            EXPECT_DOUBLE_EQ(hsv[0], 60.0 * i) << i;
        }
    }
}

TEST(ColourTable, FillsAnRgbCubeAfterTheDefaults) {
    const qvColourTable cube(qvFILLED_COLOUR_TABLE, 116, 0.0, 1.0);
    ASSERT_EQ(cube.size(), 116);
    // k = 5 levels of 0.2: blue fastest, then green, then red, stopping inside red 0.6.
    std::vector<double> reds;
    for (int i = 16; i < 116; ++i) {
        // Four levels would give just 64 of the 100 colours needed. Entry 115 has n = 99, so blue
        // is 4 steps, green 19 % 5 = 4 and red 99 / 25 = 3.
        const int n = i - 16;
        const gsColour colour = cube.query(i);
        EXPECT_EQ(colour.type(), qvRGB_COLOUR);
        EXPECT_NEAR(colour.blue(), 0.2 * (n % 5), 1e-12) << i;
        EXPECT_NEAR(colour.green(), 0.2 * (n / 5 % 5), 1e-12) << i;
        EXPECT_NEAR(colour.red(), 0.2 * (n / 25), 1e-12) << i;
    }
    EXPECT_NEAR(cube.query(115).red(), 0.6, 1e-12);
    EXPECT_EQ(cube.query(15).index(), 15);
}

TEST(ColourTable, ForMonoChangesOnlyItsFirstTwoEntries) {
    struct Mono : qvColourTable {
        // The RGB defaults go in first, so an entry that the mono filling leaves alone still
        // matches the plain RGB table.
        Mono() : qvColourTable(qvRGB_COLOUR_TABLE, 0, 0) { set(qvMONO_COLOUR_TABLE); }
    };
    const Mono table;
    const qvColourTable rgb(qvRGB_COLOUR_TABLE, 0, 0);
    EXPECT_EQ(table.size(), 16);
    EXPECT_EQ(parts(table.query(1)), parts(gsColour(1, 1, 1, 1)));
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(parts(table.query(i)), parts(rgb.query(i))) << i;
    EXPECT_EQ(table.type(), qvMONO_COLOUR_TABLE);
}

TEST(ColourTable, PrintsItsFlagsAndEntries) {
    qvColourTable table(1, 0, 0);
    EXPECT_EQ(printed_tersely(table),
              "qvColourTable {\n  type qvUNDEFINED_COLOUR_TABLE\n  size is 1\n"
              "  hold index colour only is0\n  fixed size is 1\n  Entry 0 contains gsColour {\n"
              "0\n<0,0,0>\n0\n}\n}\n");
    std::ostringstream out;
    table.set(0, gsColour(0.25, 0.5, 1.0));
    table.print_as_rgb(out);
    EXPECT_THAT(out.str(), testing::HasSubstr("  Entry 0 r: 0.25 g: 0.5 b: 1\n}\n"));
}

} // namespace
