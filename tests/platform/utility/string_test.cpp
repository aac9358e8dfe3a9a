/*
 * Checks the string class on its edges: null against empty, parts that reach outside the text,
 * numbers written and parsed, and comparison without regard to case.
 */
#include <qvs/platform/utility/compare.h>
#include <qvs/platform/utility/string.h>

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

TEST(UtString, TellsNullFromEmptyAndOrdersByUnsignedBytes) {
    const utString ascending[] = {utString(), "", "A", "a", "ab", "\xE4"};
    for (const utString& left : ascending) {
        for (const utString& right : ascending) {
            // The array is in ascending order, so the addresses of two elements give the expected
            // answer. The last entry sorts after the letters only if bytes compare as unsigned.
            EXPECT_EQ(left == right, &left == &right) << left << ' ' << right;
            EXPECT_EQ(left < right, &left < &right) << left << ' ' << right;
        }
    }
    EXPECT_TRUE(utString(static_cast<const char*>(nullptr)).is_null());
    EXPECT_STREQ(utString().c_str(), "");
}

TEST(UtString, AppendsNumbersAsAStreamWritesThem) {
    for (const double number : {0.0, 1.0, 0.5, -1234567.0, 1e-5, 1.0 / 3, -1.5e-300}) {
        std::ostringstream expected;
        expected << -7 << ' ' << number;
        utString text;
        ((text += -7) += ' ') += number;
        EXPECT_EQ(text, expected.str());
    }
}

TEST(UtString, APartKeepsWithinTheWhole) {
    EXPECT_EQ(utString("abcdef", 2, 3), "cde");
    EXPECT_EQ(utString("abcdef", 4, INT_MAX), "ef");
    // The part covers positions -1 to 1, of which 0 and 1 exist.
    EXPECT_EQ(utString("abcdef", -1, 3), "ab");
    EXPECT_EQ(utString("abcdef", 9, 1), "");
    EXPECT_EQ(utString("abcdef", 2, -1), "");
}

TEST(UtString, ParsesOneNumberAndNothingElse) {
    double value = 0;
    EXPECT_TRUE(utString(" +2.5e1\r\n").parse(value));
    for (const char* text : {"", " ", "2,5", "2 5", "x", "+-1", "nan", "1e999"})
        EXPECT_FALSE(utString(text).parse(value)) << text;
    // Still the 25 from the first parse: failed parses leave the value alone.
    EXPECT_EQ(value, 25);
}

TEST(UtString, IgnoringCaseFoldsOnlyLetters) {
    EXPECT_TRUE(qk_equal_ignoring_case("Azure", "aZURE"));
    EXPECT_FALSE(qk_equal_ignoring_case("red", "redder"));
    // These pairs differ by the same single bit as upper and lower case letters, so folding by
    // that bit alone would wrongly match them.
    EXPECT_FALSE(qk_equal_ignoring_case("@[", "`{"));
}

} // namespace
