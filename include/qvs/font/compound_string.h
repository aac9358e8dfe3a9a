#pragma once

#include <qvs/platform/utility/convert.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/platform/utility/string.h>

#include <iosfwd>
#include <string>
#include <vector>

/// The tag of a piece of text that has none.
inline constexpr const char* qv_null_font_tag = "qv_null_font_tag";

/// Text in pieces, each with the tag of the font it is meant for. Markup such as
/// "<tag=bold>A<tag=ital>B" makes the pieces "A" (tag "bold") and "B" (tag "ital").
class gsCompoundString {
public:
    /// One piece.
    gsCompoundString(const char* string, const char* tag);
    /// The pieces of text with markup. Text before the first tag has the tag `qv_null_font_tag`.
    gsCompoundString(utConvert, const char* text);
    gsCompoundString(utCopy, const gsCompoundString& other);

    void append_string(const char* string, const char* tag);

    int num_strings() const { return static_cast<int>(the_strings.size()); }
    /// Positions count from 0.
    const utString& string(int index) const { return the_strings[index]; }
    const utString& tag(int index) const { return the_tags[index]; }
    /// The pieces joined, without their tags.
    const utString& text() const;

    void print(std::ostream& out) const;

private:
    std::vector<utString> the_strings;
    std::vector<utString> the_tags;
    mutable utString the_text;
};

std::ostream& operator<<(std::ostream& out, const gsCompoundString& string);

/// Splits text with markup into tags and the text that each tag holds.
class gsTaggedStringParser {
public:
    explicit gsTaggedStringParser(const char* text);

    /// Finds the next tag or text. Each output is a new string that the caller deletes with
    /// `delete[]`, or null when there is none. Returns 0 at the end of the text.
    int next_tag_and_value(char** tag, char** value);

private:
    std::string the_text;
    std::size_t the_cursor = 0;
};

/// Splits a list such as "A=x, B" into its items.
class gsTaggedFontParser {
public:
    explicit gsTaggedFontParser(const char* text);

    /// Finds the next item: `second` receives the text before "=", `first` the text after it.
    /// Each is a new string that the caller deletes with `delete[]`, or null when there is none.
    /// Returns 0 when no item is left.
    int next_tag_and_font(char** first, char** second);

private:
    std::string the_text;
    std::size_t the_cursor = 0;
};
