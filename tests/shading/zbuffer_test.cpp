/*
 * Checks a depth buffer of integers in which smaller means nearer and whole rows can be stale. A
 * clear can mark a row stale instead of filling it; reads then yield the current clear value, and
 * the first write makes the row valid by filling its other cells with that value. The tests mix
 * writes, clears and changes of the clear value to tell stale rows from valid ones, then cover
 * resizing and coordinates outside the buffer.
 */
#include <qvs/shading/zbuffer.h>

#include <qvs/platform/geometry/box.h>

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

namespace {

constexpr qvLong far = 2147483647;

/// Every cell, row by row.
std::vector<qvLong> cells(const gsZbuffer& buffer) {
    std::vector<qvLong> all;
    for (int y = 0; y < buffer.ysize(); ++y)
        for (int x = 0; x < buffer.xsize(); ++x)
            all.push_back(buffer.read(x, y));
    return all;
}

// Against a stored 5, writing 7 returns 0 and changes nothing, while writing 5 again returns 1.
// write_only stores 9 without comparing.
TEST(Zbuffer, KeepsTheNearerDepthAndPassesEqualOnes) {
    gsZbuffer buffer(4, 3);
    EXPECT_EQ(cells(buffer), std::vector<qvLong>(12, far));
    EXPECT_EQ(buffer.write(1, 1, 5), 1);
    EXPECT_EQ(buffer.write(1, 1, 7), 0);
    EXPECT_EQ(buffer.read(1, 1), 5);
    EXPECT_EQ(buffer.write(1, 1, 5), 1);
    buffer.write_only(1, 1, 9);
    EXPECT_EQ(buffer.read(1, 1), 9);
}

TEST(Zbuffer, StaleRowsReadAsTheClearValueOfTheirTime) {
    gsZbuffer buffer(4, 3);
    // This one write makes row 0 valid and gives its other three cells the clear value of the
    // moment, so cell (3, 0) keeps far after the change while untouched row 2 reads 16711680.
    buffer.write_only(0, 0, 1);
    buffer.set_max_value(16711680);
    EXPECT_EQ(buffer.read(0, 0), 1);
    EXPECT_EQ(buffer.read(3, 0), far) << "a valid row changed with the clear value";
    EXPECT_EQ(buffer.read(3, 2), 16711680);
    buffer.clear();
    EXPECT_EQ(cells(buffer), std::vector<qvLong>(12, 16711680));
    EXPECT_EQ(buffer.max_value(), 16711680);
}

TEST(Zbuffer, ClearsABoxAcrossTheWidthByMarkingRowsOnly) {
    gsZbuffer buffer(4, 3);
    for (int y = 0; y < 3; ++y)
        buffer.write_only(2, y, 1);
    buffer.clear(giBox2(0, 1, 3, 2));
    EXPECT_EQ(buffer.read(2, 0), 1);
    EXPECT_EQ(buffer.read(2, 1), far);
    EXPECT_EQ(buffer.read(2, 2), far);
}

TEST(Zbuffer, ClearsPartOfARowOnlyWhereTheRowIsValid) {
    gsZbuffer buffer(4, 3);
    const qvLong row[] = {1, 2, 3, 4};
    buffer.write_row(0, 3, 0, row);
    buffer.set_max_value(-7);
    // Starting at 0.5 is not starting at 0: the partial path, columns 0 to 3.
    buffer.clear(giBox2(0.5, 0, 3, 1));
    qvLong read[4];
    buffer.read_row(0, 3, 0, read);
    EXPECT_EQ(std::vector<qvLong>(read, read + 4), std::vector<qvLong>(4, -7));
    EXPECT_EQ(buffer.read(0, 1), -7) << "a stale row must read as the current clear value";
}

TEST(Zbuffer, KeepsItsStorageWhenTheNewSizeFits) {
    gsZbuffer buffer(100, 100);
    buffer.write_only(10, 10, 3);
    buffer.resize(50, 50);
    EXPECT_EQ(buffer.read(10, 10), 3);
    EXPECT_EQ(buffer.xsize(), 50);
    // Each side has to fit, not just the cell count: 200 by 50 is 10000 cells, as 100 by 100 is,
    // yet the stored 3 is lost.
    buffer.resize(200, 50);
    EXPECT_EQ(buffer.read(10, 10), far);
    EXPECT_EQ(buffer.xsize(), 200);
}

TEST(Zbuffer, CutsEverythingOutsideItsSize) {
    gsZbuffer buffer(4, 3);
    const double huge = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(buffer.write(-1, 0, 1), 0);
    EXPECT_EQ(buffer.write(4, 0, 1), 0);
    buffer.write_only(0, 3, 1);
    const qvLong row[] = {1, 2, 3, 4, 5, 6};
    // Columns -1 to 4 pair with the six values, so column 0 takes 2 and column 3 takes 5, while 1
    // and 6 are dropped. The clears with a NaN edge must then leave row 1 as it is.
    buffer.write_row(-1, 4, 1, row);
    buffer.write_row(0, 3, -1, row);
    buffer.clear(giBox2(-huge, -huge, huge, nan));
    buffer.clear(giBox2(nan, -5, huge, 0.5));
    qvLong read[6];
    buffer.read_row(-1, 4, 1, read);
    EXPECT_EQ(std::vector<qvLong>(read, read + 6), (std::vector<qvLong>{far, 2, 3, 4, 5, far}));
    buffer.read_row(-2, 0, 3, read);
    EXPECT_EQ(std::vector<qvLong>(read, read + 3), (std::vector<qvLong>{far, far, far}));
    EXPECT_EQ(buffer.read(0, -1), far);
    EXPECT_EQ(buffer.read(0, 0), far);
}

TEST(Zbuffer, PrintsItsSizesAndRange) {
    gsZbuffer buffer(100, 100);
    buffer.resize(4, 3);
    std::ostringstream out;
    buffer.print(out, 0);
    EXPECT_EQ(out.str(), "gsZbuffer {\n  xsize is 4\n  ysize is 3\n  real xsize is 100\n"
                         "  real ysize is 100\n  min_value is -2147483648\n"
                         "  max_value is 2147483647\n}\n");
}

} // namespace
