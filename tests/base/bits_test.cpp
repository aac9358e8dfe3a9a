#include <qvs/base/bit_array.h>
#include <qvs/base/bits.h>
#include <qvs/base/mask.h>

#include "support/printed.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <bitset>

namespace {

using namespace std::string_literals;

TEST(Bits, EveryFieldAgreesWithEditsOfTheBinaryText) {
    const auto binary = [](std::int32_t word) { return std::bitset<32>(word).to_string(); };
    const auto word = static_cast<std::int32_t>(0x9E3779B9);
    const std::int32_t value = 0x6A09E667;
    for (int high = 0; high < 32; ++high) {
        for (int width = 0; width <= high + 1; ++width) {
            SCOPED_TRACE(testing::Message() << "bit " << high << ", width " << width);
            std::string field = binary(word).substr(31 - high, width);
            EXPECT_EQ(binary(gsBits::getbits(word, high, width)),
                      std::string(32 - width, '0') + field);
            EXPECT_EQ(binary(gsBits::setbits(word, high, width, value)),
                      binary(word).replace(31 - high, width, binary(value).substr(32 - width)));
            std::reverse(field.begin(), field.end());
            EXPECT_EQ(binary(gsBits::swapbits(word, high, width)),
                      binary(word).replace(31 - high, width, field));
        }
    }
}

TEST(Bits, PrintsInFourBasesAndLeavesTheStreamInItsOwn) {
    std::ostringstream out;
    gsBits::print(out, -2);
    out << 10;
    EXPECT_EQ(out.str(), "Decimal: -2\nHex:     fffffffe\nOct:     37777777776\n"
                         "Binary:  1111 1111 1111 1111 1111 1111 1111 1110\n10");
}

std::string bits_of(gsBitArray& array) {
    std::string text;
    array.reset();
    for (int bit = 0; array.next(bit);)
        text += bit ? '1' : '0';
    return text;
}

TEST(BitArray, PacksItsBitsLowestFirstAndReadsThemBack) {
    gsBitArray array(0);
    for (const int bit : {1, 0, 7, 1, 1})
        array.append(bit);
    array.set_last(0);
    array.append(array);
    array.become(utCOPY, array);
    EXPECT_EQ(bits_of(array), "1011010110");

    std::stringstream stream;
    array.write(stream);
    EXPECT_EQ(stream.str(), "\x0A\2\xAD\1");
    gsBitArray read(3, 1);
    EXPECT_TRUE(read.read(stream));
    EXPECT_TRUE(read == array);
}

TEST(BitArray, KeepsASpareByteWhenMadeWithASize) {
    gsBitArray sized(8, 1);
    gsBitArray appended(8);
    for (int i = 0; i < 8; ++i)
        appended.append(1);
    EXPECT_FALSE(sized == appended);
    sized.append(0);
    EXPECT_EQ(bits_of(sized), "111111110");
}

TEST(BitArray, IsLeftEmptyByAStreamThatCannotHoldItsBits) {
    for (const std::string& bytes : {"\x81\x40\1\0"s, "\x09\1\xFF"s, "\3\2\xFF"s, "\3"s}) {
        std::istringstream in(bytes);
        gsBitArray array(5, 1);
        EXPECT_FALSE(array.read(in));
        EXPECT_TRUE(array == gsBitArray(0));
    }
}

TEST(FlagSet, CountsOnlyTheFlagsThatChange) {
    gsFlagSet flags(10, 0);
    EXPECT_EQ(flags.set(3), 0);
    EXPECT_EQ(flags.set(3), 1);
    EXPECT_EQ(flags.unset(4), 0);
    flags.set(-1);
    flags.become(utCOPY, flags);
    EXPECT_EQ(flags.num_set(), 1);

    flags.clear(1);
    EXPECT_EQ(flags.unset(9), 1);
    EXPECT_EQ(flags.num_set(), 9);
}

TEST(Mask, ChecksAllOfItsBitsAndNoOthers) {
    for (const int size : {1, 31, 32, 33, 64}) {
        SCOPED_TRACE(size);
        for (const int value : {0, 1}) {
            gsMask mask(size);
            mask.set_all(!value);
            for (int i = -1; i <= size; ++i) {
                EXPECT_EQ(mask.check_all(value), i == size);
                mask.set_element(i, value);
                EXPECT_EQ(mask.get_element(i), value && i >= 0 && i < size);
            }
        }
    }
}

TEST(Mask, PrintsItsWordsFromTheLast) {
    gsMask mask(33);
    mask.set_element(7, 1);
    mask.set_element(32, 1);
    EXPECT_THAT(printed(mask),
                testing::MatchesRegex("gsMask .\n  the_size = 33\n  the_num_bits_per_int = 32\n"
                                      "  the_num_ints = 2\n  the_mask = 0x[0-9a-f]+ .\n"
                                      "    the_mask.1. = 0x1\n    the_mask.0. = 0x80\n  .\n.\n"));
}

} // namespace
