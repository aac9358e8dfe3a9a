/*
 * Cuts marked-up text into tags and values and keeps them as a string of tagged pieces. The
 * converting constructor drives gsTaggedStringParser until it returns 0, takes ownership of both
 * strings at each step and passes the values on to append_string. That method keeps the piece and
 * tag lists the same length and empties the joined text, which text() builds again when next
 * asked. gsTaggedFontParser walks a separate kind of list in the same manner, with a cursor of its
 * own.
 */
#include <qvs/font/compound_string.h>

#include <qvs/base/print.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view tag_opening = "<tag=";

/// A new string for the caller, or null for an empty text.
char* new_string(std::string_view text) {
    if (text.empty())
        return nullptr;
    char* const copy = new char[text.size() + 1];
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Overwrites the pointer without freeing what it held, so the caller must take each string, to be
// freed with delete[], before the next step. A null destination is skipped.
void hand_over(char** to, std::string_view text) {
    if (to)
        *to = new_string(text);
}

} // namespace

gsCompoundString::gsCompoundString(const char* string, const char* tag) {
    append_string(string, tag);
}

gsCompoundString::gsCompoundString(utConvert, const char* text) {
    gsTaggedStringParser parser(text);
    char* tag = nullptr;
    char* value = nullptr;
    while (parser.next_tag_and_value(&tag, &value)) {
        // Owned before anything is appended, so that both are freed even if append_string throws.
        // A tag with no text after it adds no piece.
        const std::unique_ptr<char[]> owned_tag(tag), owned_value(value);
        if (value)
            append_string(value, tag ? tag : qv_null_font_tag);
    }
}

gsCompoundString::gsCompoundString(utCopy, const gsCompoundString& other)
    : the_strings(other.the_strings), the_tags(other.the_tags) {}

void gsCompoundString::append_string(const char* string, const char* tag) {
    the_strings.emplace_back(string);
    the_tags.emplace_back(tag);
    // An empty the_text is what tells text() to join the pieces anew.
    the_text = utString();
}

const utString& gsCompoundString::text() const {
    if (the_text.empty()) {
        the_text = utString("");
        for (const utString& string : the_strings)
            the_text += string;
    }
    return the_text;
}

void gsCompoundString::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsCompoundString");
    for (int i = 0; i < num_strings(); ++i)
        frame.line("  ", the_tags[i], ' ', the_strings[i]);
}

std::ostream& operator<<(std::ostream& out, const gsCompoundString& string) {
    string.print(out);
    return out;
}

gsTaggedStringParser::gsTaggedStringParser(const char* text) : the_text(text ? text : "") {}

int gsTaggedStringParser::next_tag_and_value(char** tag, char** value) {
    hand_over(tag, {});
    hand_over(value, {});
    const std::string_view text = the_text;
    // A step that finds neither a tag nor a value, as "<tag=>" before another tag does, is passed
    // over, so that the text after it is not lost.
    while (the_cursor < text.size()) {
        std::size_t value_start = the_cursor;
        // One past the cursor, so that an opening without its ">" is taken as plain text; a search
        // from the cursor would find the same opening again and the step would not advance.
        std::size_t search_from = the_cursor + 1;
        std::string_view found_tag;
        if (text.substr(the_cursor).starts_with(tag_opening)) {
            const std::size_t name_start = the_cursor + tag_opening.size();
            const std::size_t close = text.find('>', name_start);
            if (close != std::string_view::npos) {
                // In "<tag=A>Hi<tag=B>Yo" the name starts at 5, the ">" is at 6 and the value runs
                // from 7 to 9, where the cursor then stops, on the next opening.
                found_tag = text.substr(name_start, close - name_start);
                value_start = search_from = close + 1;
            }
        } else {
            search_from = the_cursor;
        }
        const std::size_t value_end = std::min(text.find(tag_opening, search_from), text.size());
        const std::string_view found_value = text.substr(value_start, value_end - value_start);
        the_cursor = value_end;
        if (!found_tag.empty() || !found_value.empty()) {
            hand_over(tag, found_tag);
            hand_over(value, found_value);
            return 1;
        }
    }
    return 0;
}

gsTaggedFontParser::gsTaggedFontParser(const char* text) : the_text(text ? text : "") {}

// The part before "=" goes to second, the part after it, up to the comma, to first. From "a=b,c"
// the first call gives second a and first b, the next gives second c and leaves first null, and
// the third returns 0.
int gsTaggedFontParser::next_tag_and_font(char** first, char** second) {
    hand_over(first, {});
    hand_over(second, {});
    const std::string_view text = the_text;
    the_cursor = std::min(text.find_first_not_of(" \t\n=,", the_cursor), text.size());
    if (the_cursor == text.size())
        return 0;
    const std::size_t name_end = std::min(text.find_first_of(",=", the_cursor), text.size());
    hand_over(second, text.substr(the_cursor, name_end - the_cursor));
    the_cursor = name_end;
    if (name_end < text.size() && text[name_end] == '=') {
        const std::size_t font_start = name_end + 1;
        const std::size_t font_end = std::min(text.find(',', font_start), text.size());
        hand_over(first, text.substr(font_start, font_end - font_start));
        the_cursor = font_end;
    }
    return 1;
}
