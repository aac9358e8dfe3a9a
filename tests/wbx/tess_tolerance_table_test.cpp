/*
 * Exercises the table that maps tolerances to slot numbers and decides which slot to give up.
 * set_tolerance stores a value and returns its slot, while find_match looks for a stored value
 * that will do and marks its slot as used. That order of use governs replacement, so tests
 * interleave the two calls.
 */
#include <qvs/wbx/tess_tolerance_table.h>

#include "support/printed.h"

#include <gtest/gtest.h>

namespace {

TEST(TessToleranceTable, ReusesTheCoarsestTolerancesWithinHalfToAPercentAbove) {
    gsTessToleranceTable table(2);
    double found = -1;
    EXPECT_EQ(table.find_match(0.1, found), -1);
    EXPECT_EQ(table.set_tolerance(0.1), 0);
    EXPECT_EQ(table.set_tolerance(0.05), 1);
    // At 0.1 both values qualify, 0.05 being exactly half, and the coarser wins. For 0.0995 the
    // stored 0.1 is about 0.5% above and passes; for 0.099 it is 1% above and fails, leaving 0.05.
    // Half of 0.2 is 0.1, which still matches, but half of 0.21 is 0.105, which nothing reaches.
    const struct {
        double asked;
        int slot;
        double found;
    } cases[] = {{0.1, 0, 0.1},   {0.0995, 0, 0.1}, {0.099, 1, 0.05},
                 {0.06, 1, 0.05}, {0.2, 0, 0.1},    {0.21, -1, 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.find_match(c.asked, found), c.slot) << c.asked;
        EXPECT_EQ(found, c.found) << c.asked;
    }
    double tolerance = 0;
    EXPECT_EQ(table.last_slot(tolerance), 0) << "a failed match leaves the last slot";
    EXPECT_EQ(tolerance, 0.1);
}

TEST(TessToleranceTable, ReplacesTheSlotUsedLongestAgo) {
    gsTessToleranceTable table(2);
    table.set_tolerance(0.1);
    table.set_tolerance(0.05);
    double found = 0;
    table.find_match(0.1, found);
    EXPECT_EQ(table.set_tolerance(0.01), 1) << "slot 0 was matched after slot 1 was filled";
    table.find_match(0.01, found);
    // Slot 1 was filled and matched last, so slot 0 gives up 0.1 and the table is left with 0.01
    // and 0.3.
    EXPECT_EQ(table.set_tolerance(0.3), 0);
    double min = -1, max = -1;
    ASSERT_EQ(table.min_max_tolerances(min, max), 1);
    EXPECT_EQ(min, 0.01);
    EXPECT_EQ(max, 0.3);
}

TEST(TessToleranceTable, OfOneSlotAlwaysUsesIt) {
    gsTessToleranceTable table(1);
    for (const double t : {0.5, 0.01, 2.0})
        EXPECT_EQ(table.set_tolerance(t), 0);
    double found = 0;
    EXPECT_EQ(table.find_match(2.0, found), 0);
}

TEST(TessToleranceTable, ForgetsEverythingWhenCleared) {
    gsTessToleranceTable table(3);
    table.set_tolerance(0.1);
    const gsTessToleranceTable copy(utCopy{}, table);
    table.clear();
    double min = -1, max = -1;
    EXPECT_EQ(table.min_max_tolerances(min, max), 0);
    // An empty table returns 0 and leaves the caller's variables as they were.
    EXPECT_EQ(min, -1);
    EXPECT_EQ(table.last_slot(), -1);
    double found = 0;
    EXPECT_EQ(copy.find_match(0.1, found), 0) << "the copy keeps its slots";
}

TEST(TessToleranceTable, PrintsItsSlotsInOrderOfTolerance) {
    gsTessToleranceTable table(2);
    table.set_tolerance(0.05);
    table.set_tolerance(0.1);
    // The coarser slot 1 comes first although it was filled second. Its count of 2 equals the
    // table's, marking the latest use; slot 0 still has 1 from the first fill.
    EXPECT_EQ(printed(table), "gsTessToleranceTable {\nSize: 2\nReference count: 2\nLast slot: 1\n"
                              "Last slot tolerance: 0.1\n"
                              "gsTessToleranceTableSlot {\nSlot Number: 1\nTolerance: 0.1\n"
                              "Reference count: 2\n}\n"
                              "gsTessToleranceTableSlot {\nSlot Number: 0\nTolerance: 0.05\n"
                              "Reference count: 1\n}\n}\n");
}

TEST(TessToleranceTable, SizesIgnoreValuesBelowOne) {
    EXPECT_EQ(qv_tess_curve_cache_size(), 2);
    EXPECT_EQ(qv_tess_surf_cache_size(), 1);
    qv_tess_curve_cache_size(0);
    qv_tess_surf_cache_size(-3);
    EXPECT_EQ(qv_tess_curve_cache_size(), 2);
    EXPECT_EQ(qv_tess_surf_cache_size(), 1);
    qv_tess_curve_cache_size(4);
    EXPECT_EQ(qv_tess_curve_cache_size(), 4);
    // The size is global to the process, so it is put back for tests that count on two slots.
    qv_tess_curve_cache_size(2);
}

} // namespace
