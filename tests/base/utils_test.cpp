/*
 * Checks the small value types and helpers: name sets, file times, byte packing, array equality,
 * indexed doubles, rectangles and container searches. The tests are independent of each other, and
 * concentrate on edges such as duplicates, empty containers, absent items and values that need the
 * full 32 bits.
 */
#include <qvs/base/container_utils.h>
#include <qvs/base/index_double.h>
#include <qvs/base/name_set.h>
#include <qvs/base/print.h>
#include <qvs/base/rectangle.h>
#include <qvs/base/utils.h>

#include "support/printed.h"

#include <gmock/gmock.h>

#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <fstream>

namespace {

using testing::ElementsAre;

TEST(NameSet, HoldsEveryNameFromZeroOnceWhateverTheOrder) {
    const unsigned short names[] = {0, 65535, 7, 0};
    qvNameSet set(names, 4);
    const qvNameSet reordered(names + 1, 3);
    const qvNameSet part(names, 2);
    // Adding a set to itself must change nothing. The duplicate 0 does not count either, so the
    // set still equals the one built from 65535, 7 and 0.
    set.add(set);
    EXPECT_TRUE(set & 0);
    EXPECT_TRUE(set.equal(reordered));
    EXPECT_FALSE(set.equal(part) || part.equal(set));

    set.remove(part);
    // The iterator starts before the first name and gives nil until it is advanced, and nil again
    // once it has run past the last.
    qvNameSetIterator it(set);
    EXPECT_EQ(it(), intcoSet::nil());
    EXPECT_TRUE(++it);
    EXPECT_EQ(it(), 7);
    EXPECT_FALSE(++it);
    EXPECT_EQ(it(), intcoSet::nil());
    EXPECT_EQ(printed(set), "qvNameSet {\nqvBase {\n  reference count is 0\n}\n{7}\n}\n");
}

TEST(Utils, ReadsAModificationTimeBeyondThirtyOneBits) {
    // The process id keeps test processes running at the same time off each other's file.
    const std::string path = testing::TempDir() + "qvs_modified_" + std::to_string(getpid());
    std::ofstream(path) << 'x';
    // The largest signed 32-bit value is 2,147,483,647, so this time would not survive being
    // narrowed to one.
    const utimbuf times = {.actime = 0, .modtime = 3'000'000'000};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    EXPECT_EQ(gsUtils::file_modified_time(path), 3'000'000'000);
    std::remove(path.c_str());
    EXPECT_EQ(gsUtils::file_modified_time(path), 0);
}

TEST(Utils, PacksTheFirstByteHighest) {
    unsigned char bytes[4];
    gsUtils::unpack(0xF1020304, bytes[0], bytes[1], bytes[2], bytes[3]);
    EXPECT_THAT(bytes, ElementsAre(0xF1, 2, 3, 4));
    EXPECT_EQ(gsUtils::pack(0xF1, 2, 3, 4), 0xF1020304);
}

TEST(Utils, ArraysAreEqualOnlyInSizeAndEveryElement) {
    qvArray<double> left;
    qvArray<double> right;
    EXPECT_TRUE(gsUtils::equal(left, right));
    right.set_size(1);
    EXPECT_FALSE(gsUtils::equal(left, right));
    // The sizes now match, so the element decides, and even a value as tiny as 1e-300 must count
    // as different.
    left.append(1e-300);
    EXPECT_FALSE(gsUtils::equal(left, right));
}

TEST(IndexDouble, ComparesMagnitudesUntilToldOtherwise) {
    const gsIndexDouble negative(0, -3);
    // The magnitude 3 beats 2 although the value is -3. The next line gives 0 despite different
    // indices, so the index takes no part.
    EXPECT_EQ(negative.compare({1, 2}), 1);
    EXPECT_EQ(negative.compare({1, 3}), 0);
    gsIndexDouble::compare_signed(1);
    EXPECT_EQ(negative.compare({1, 2}), -1);
    // The mode is static and would otherwise carry over into later tests.
    gsIndexDouble::compare_signed(0);
}

TEST(Rectangle, AnInvalidOneEqualsNothing) {
    EXPECT_TRUE(gsRectangle(4, 5) == gsRectangle(4, 5));
    EXPECT_FALSE(gsRectangle(4, 5) == gsRectangle(4, 6));
    EXPECT_FALSE(gsRectangle(0, 5) == gsRectangle(0, 5));
}

TEST(ContainerUtils, SearchesStopAtTheFirstOccurrence) {
    int index = 0;
    EXPECT_TRUE(gsContainerUtils::get_index(5, {4, 5, 5}, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(gsContainerUtils::get_index(6, {4, 5, 5}, index));
    // A failed search overwrites the index with -1 and does not keep the earlier 1.
    EXPECT_EQ(index, -1);

    intcoDList list = {5, 4, 5};
    gsContainerUtils::remove(5, list);
    gsContainerUtils::remove(6, list);
    EXPECT_THAT(list, ElementsAre(4, 5));

    EXPECT_EQ(gsContainerUtils::get_nth({8}, 0), 8);
    EXPECT_EQ(gsContainerUtils::get_nth({8}, 1), intcoSet::nil());
    EXPECT_FALSE(gsContainerUtils::member(utString(), {"a", ""}));
}

} // namespace
