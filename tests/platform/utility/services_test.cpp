/*
 * Checks small platform services one by one: arithmetic, the clock, byte order, file streams and
 * the block allocator. The tests share no state, but the stream test replaces the global locale
 * for a moment and has to put it back.
 */
#include <qvs/platform/utility/block_allocator.h>
#include <qvs/platform/utility/byte_order.h>
#include <qvs/platform/utility/clock.h>
#include <qvs/platform/utility/file_stream.h>
#include <qvs/platform/utility/math.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <set>

namespace {

TEST(UtMath, TheRemainderLiesBetweenZeroAndTheDivisor) {
    EXPECT_EQ(utMath::remd(370, 360), 10);
    // -730 + 3 * 360 = 350. The divisor's sign does not count, as the next line shows.
    EXPECT_EQ(utMath::remd(-730, 360), 350);
    EXPECT_EQ(utMath::remd(-10, -360), 350);
    // Adding 360 to so small a negative number rounds to 360 itself, which is outside the range,
    // so the result has to be 0.
    EXPECT_EQ(utMath::remd(-1e-20, 360), 0);
    EXPECT_EQ(utMath::remd(5, 0), 0);
    EXPECT_FALSE(std::signbit(utMath::remd(-360, 360)));
}

TEST(UtMath, PowersAndArcCosinesAgreeWithTheStandardOnes) {
    for (int exponent = -9; exponent <= 40; ++exponent)
        EXPECT_DOUBLE_EQ(utMath::pow(-1.5, exponent), std::pow(-1.5, exponent)) << exponent;
    // Rounding can push a cosine just past 1, where std::acos gives NaN; the argument is clamped
    // instead.
    EXPECT_EQ(utMath::acos(1 + 1e-12), 0);
    EXPECT_EQ(utMath::acos(-1 - 1e-12), std::numbers::pi);
}

TEST(Clock, IsPositiveAndCountsSeconds) {
    const double start = qkHighResTime::time();
    qkwait(20);
    const double waited = qkHighResTime::time_diff(start, qkHighResTime::time());
    EXPECT_GT(start, 0);
    // The lower bound is the wait itself, while the upper one is loose enough for a busy machine.
    EXPECT_GE(waited, 0.02);
    EXPECT_LT(waited, 15);
}

TEST(ByteOrder, ReadsNumbersOfEitherOrder) {
    const qkByteOrderHandler big(qkBIG_ENDIAN, qkBIG_ENDIAN);
    const qkByteOrderHandler little(qkLITTLE_ENDIAN, qkLITTLE_ENDIAN);
    EXPECT_EQ(big.real64("\xC0\x04\0\0\0\0\0\0"), -2.5);
    EXPECT_EQ(little.real64("\0\0\0\0\0\0\x04\xC0"), -2.5);
    EXPECT_EQ(big.int32("\1\2\3\4"), 0x01020304);
}

TEST(FileStream, IgnoresTheLocaleOfTheApplication) {
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::string path = testing::TempDir() + "qvs_\xC3\xA4" + std::to_string(getpid());
    // The locale takes ownership of the facet, so nothing here deletes it.
    const std::locale before = std::locale::global({std::locale::classic(), new DecimalComma});
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    kvOFStream(path) << 1.5;
    std::locale::global(before);

    std::string written;
    kvIFStream(path) >> written;
    EXPECT_EQ(written, "1.5");
    std::remove(path.c_str());
}

TEST(BlockAllocator, GrowsWithoutOverlapAndReusesWhatComesBack) {
    constexpr std::size_t size = 13;
    wmoAllocator allocator(size, 4);
    std::vector<char*> blocks;
    // Ten blocks outgrow the 4 given to the constructor. All are written before the first is
    // checked, so an overlap would show as a wrong mark.
    for (char mark = 0; mark < 10; ++mark) {
        blocks.push_back(static_cast<char*>(allocator.allocate()));
        std::memset(blocks.back(), mark, size);
    }
    for (char mark = 0; mark < 10; ++mark)
        EXPECT_EQ(std::string(blocks[mark], size), std::string(size, mark));

    allocator.deallocate(blocks[2]);
    allocator.deallocate(blocks[7]);
    allocator.deallocate(nullptr);
    EXPECT_EQ(allocator.blocks_in_use(), 8u);
    // Compared as sets because the order in which freed blocks return is left open.
    EXPECT_EQ((std::set{allocator.allocate(), allocator.allocate()}),
              (std::set<void*>{blocks[2], blocks[7]}));
}

} // namespace
