/*
 * Checks strings made of tagged pieces, and two parsers that walk tagged text step by step. Markup
 * is split into (text, tag) pairs, which can be joined again, extended, copied and printed. Both
 * parsers run through one helper that collects their steps into the same kind of pairs, so
 * expected results read alike throughout.
 */
#include <qvs/font/compound_string.h>

#include "support/printed.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using testing::ElementsAreArray;

namespace {

using Pieces = std::vector<std::pair<std::string, std::string>>;

/// Each piece as (text, tag).
Pieces pieces_of(const gsCompoundString& string) {
    Pieces pieces;
    for (int i = 0; i < string.num_strings(); ++i)
        pieces.emplace_back(string.string(i).str(), string.tag(i).str());
    return pieces;
}

// A tag applies to the text after it, up to the next tag. Text without a tag, or after an empty
// one, gets the null font tag; a tag with no text gives no piece; an unclosed tag stays as plain
// text.
TEST(CompoundString, SplitsMarkupIntoTaggedPieces) {
    const struct {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"<tag=A>hello<tag=B>world", {{"hello", "A"}, {"world", "B"}}},
        {"plain<tag=A>x", {{"plain", qv_null_font_tag}, {"x", "A"}}},
        {"<tag=A no close", {{"<tag=A no close", qv_null_font_tag}}},
        {"<tag=>x", {{"x", qv_null_font_tag}}},
        {"<tag=A><tag=B>y", {{"y", "B"}}},
        // An empty tag before another tag is passed over, and the text after it kept.
        {"<tag=><tag=B>y", {{"y", "B"}}},
        {"", {}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_THAT(pieces_of(gsCompoundString(utCONVERT, text)), ElementsAreArray(pieces)) << text;
    EXPECT_EQ(gsCompoundString(utCONVERT, "<tag=A>hello<tag=B>world").text(), "helloworld");
}

TEST(CompoundString, JoinsAgainAfterAnAppend) {
    gsCompoundString string("one", "A");
    // Joining once before the append makes the later call prove that the joined text is renewed
    // and not kept as "one".
    EXPECT_EQ(string.text(), "one");
    string.append_string("two", "B");
    EXPECT_EQ(string.text(), "onetwo");

    // The copy has its own pieces: the third append reaches the source but leaves the copy at two.
    const gsCompoundString copy(utCOPY, string);
    string.append_string("three", "C");
    EXPECT_EQ(copy.num_strings(), 2);
    EXPECT_EQ(copy.text(), "onetwo");
}

TEST(CompoundString, PrintsATagAndAPieceALine) {
    gsCompoundString string("hello", "A");
    string.append_string("world", "B");
    EXPECT_EQ(printed(string), "gsCompoundString {\n  A hello\n  B world\n}\n");
}

/// The steps of a parser, as (first, second) strings; null ones as "-".
template <class Parser, class Step>
Pieces steps_of(const char* text, Step step) {
    // Parser is named by the caller, while Step is deduced from the member pointer.
    Parser parser(text);
    Pieces steps;
    char* first = nullptr;
    char* second = nullptr;
    while ((parser.*step)(&first, &second)) {
        // The caller owns both strings of a successful step, as new[] arrays, and they are freed
        // at the end of each round. A step must therefore set both pointers anew, using null for
        // an absent string.
        const std::unique_ptr<char[]> owned_first(first), owned_second(second);
        steps.emplace_back(first ? first : "-", second ? second : "-");
    }
    return steps;
}

// Text ahead of the first tag comes with a null tag, and a tag at the very end comes with a null
// value.
TEST(TaggedStringParser, GivesEachTagWithItsValue) {
    EXPECT_THAT(steps_of<gsTaggedStringParser>("lead<tag=A>x<tag=B>",
                                               &gsTaggedStringParser::next_tag_and_value),
                ElementsAreArray(Pieces{{"-", "lead"}, {"A", "x"}, {"B", "-"}}));
}

TEST(TaggedFontParser, GivesTheNameBeforeTheEqualsSignAsTheSecond) {
    EXPECT_THAT(steps_of<gsTaggedFontParser>("A=x, B", &gsTaggedFontParser::next_tag_and_font),
                ElementsAreArray(Pieces{{"x", "A"}, {"-", "B"}}));
    // Blank entries are skipped, and an entry splits at its first equals sign, so "B=y=z" gives
    // "y=z" for B.
    EXPECT_THAT(steps_of<gsTaggedFontParser>(" ,A=,B=y=z", &gsTaggedFontParser::next_tag_and_font),
                ElementsAreArray(Pieces{{"-", "A"}, {"y=z", "B"}}));
    EXPECT_THAT(steps_of<gsTaggedFontParser>("  ", &gsTaggedFontParser::next_tag_and_font),
                ElementsAreArray(Pieces{}));
}

} // namespace
