/*
 * Checks path splitting, string editing in place, bracketed number input and the stream tokeniser,
 * mostly through tables of input and expected result. Each failure names its input through
 * SCOPED_TRACE or streamed text. The tokeniser cases share one helper, which takes the tokeniser
 * by value and opens a new stream, so no row affects the next, and ends each token with a bar so
 * that a whole run compares as one string.
 */
#include <qvs/base/string_utils.h>
#include <qvs/base/tokenise_stream.h>

#include <gmock/gmock.h>

#include <sstream>

namespace {

using testing::ElementsAre;

TEST(StringUtils, SplitsAPathIntoDirectoryNameAndExtension) {
    const struct {
        const char *path, *directory, *name, *extension;
    } cases[] = {
        {"C:\\dir\\file.txt", "C:\\dir", "file", "txt"},
        {"a\\b/c.tar.gz", "a\\b", "c.tar", "gz"},
        {"dir.d/file", "dir.d", "file", ""},
        {"dir.d\\", "dir.d", "", ""},
        {"/file.", "", "file", ""},
        {".profile", "", "", "profile"},
        {nullptr, "", "", ""},
    };
    for (const auto& [path, directory, name, extension] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(gsStringUtils::directory_path(path), directory);
        EXPECT_EQ(gsStringUtils::filename(path), name);
        EXPECT_EQ(gsStringUtils::extension(path), extension);
    }
}

TEST(StringUtils, TrimsReplacesAndSplits) {
    // Trimming gives "Ab;;c-d,", replacing gives "Ab;;c,d,", and the upper-case copy splits into
    // AB, C and D. Empty pieces are dropped, and tokens are appended after what the vector already
    // holds.
    utString text = "- Ab;;c-d, -";
    gsStringUtils::remove_leading_and_trailing_chars(" -", text);
    gsStringUtils::replace_chars(text, '-', ',');
    std::vector<utString> tokens = {"kept"};
    gsStringUtils::tokenize(gsStringUtils::to_upper(text), ",;", tokens);
    EXPECT_THAT(tokens, ElementsAre("kept", "AB", "C", "D"));

    // One string serves as both the character set and the text being shortened, and must still end
    // up empty.
    gsStringUtils::remove_trailing_chars(text, text);
    EXPECT_EQ(text, "");
}

TEST(StringUtils, ConvertsTheCaseOfAPartInPlace) {
    char text[] = "abcd\xE4";
    EXPECT_TRUE(qv_string_to_upper_case(text, 2, -1));
    // A negative start counts as the beginning, so only the a changes here. The -1 above ran to
    // the end, and left the byte 0xE4 alone.
    EXPECT_TRUE(qv_string_to_upper_case(text, -3, 1));
    EXPECT_FALSE(qv_string_to_lower_case(text, 5, -1));
    EXPECT_FALSE(qv_string_to_lower_case(nullptr, 0, 1));
    EXPECT_STREQ(text, "AbCD\xE4");
}

TEST(InputVector, NeedsEveryValueAndTheClosingBracket) {
    double values[3];
    const auto read = [&](const char* text) {
        std::istringstream in(text);
        return qv_input_vector(in, values, 3);
    };
    for (const char* text : {"<1,2,3]", "<1,2>", "<1,2,3", "<1,x,3>", ""})
        EXPECT_FALSE(read(text)) << text;
    // The brackets need not pair, though a closing ] is refused above.
    EXPECT_TRUE(read(" ( 1 ; -2.5,\r\n3e2 >"));
    EXPECT_THAT(values, ElementsAre(1, -2.5, 300));
}

std::string tokens_of(gsTokeniseStream tokeniser, const char* text) {
    std::istringstream in(text);
    std::string tokens;
    while (const char* token = tokeniser.token(in))
        (tokens += token) += '|';
    return tokens;
}

TEST(Tokeniser, PassesOverCommentsAndStopsAtALineThatIsTooLong) {
    const std::pair<const char*, const char*> cases[] = {
        {" a\tb \n\n c", "a|b|c|"},
        {"a\r\nb \r\n\r\n", "a|b|"},
        {"a /* b\n# c*/ d", "a|d|"},
        {"a /*x*/ b */ c", "a|c|"},
        {"a /* b", "a|"},
        {"x#y #z /*\nw", "x#y|w|"},
        {"123456789012345\r\nb", "123456789012345|b|"},
        {"a\n1234567890123456\nb", "a|"},
        {"a /*\n1 2 3 4 5 6 7 8 9 0\n*/ b", "a|"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(tokens_of({16, "#", "/*", "*/"}, text), tokens) << text;
    // Null marks turn comments off, and the given separator replaces white space, so "#a b" stays
    // whole.
    EXPECT_EQ(tokens_of({16, nullptr, nullptr, nullptr, ","}, "#a b,,/*"), "#a b|/*|");
    EXPECT_EQ(tokens_of({16, nullptr, "/*", nullptr}, "a /* */ b"), "a|");
}

} // namespace
