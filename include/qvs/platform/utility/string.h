#pragma once

#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

/// A text of bytes, or the null string, which stands for no text at all.
///
/// The null string reads like an empty one, but equals only another null string and sorts before
/// every other. Appending to it makes it an ordinary string.
class utString {
public:
    /// The null string.
    utString() = default;
    /// A null pointer gives the null string.
    utString(const char* text) : the_text(text ? text : ""), the_is_null(!text) {}
    utString(std::string text) : the_text(std::move(text)), the_is_null(false) {}
    explicit utString(std::string_view text) : the_text(text), the_is_null(false) {}
    /// The part of `whole` that lies within the `count` characters from `start` on.
    utString(const utString& whole, int start, int count);

    bool is_null() const { return the_is_null; }
    /// True for the null string as well.
    bool empty() const { return the_text.empty(); }
    int length() const { return static_cast<int>(the_text.size()); }

    /// Never a null pointer.
    const char* c_str() const { return the_text.c_str(); }
    const std::string& str() const { return the_text; }
    std::string_view view() const { return the_text; }
    char operator[](int index) const { return the_text[static_cast<std::size_t>(index)]; }

    utString& operator+=(const utString& text);
    utString& operator+=(char character);
    utString& operator+=(int number);
    /// Appends the number as a stream would write it, with six significant digits.
    utString& operator+=(double number);

    /// Removes the first run of characters that are not `separators`, with the separators before
    /// it, and returns it. The result is null when no such run is left.
    utString extract_string(const utString& separators);
    /// A copy without the characters of `set` at its start.
    utString remove_leading_chars(const utString& set) const;
    /// A copy without the characters of `set` at its end.
    utString remove_trailing_chars(const utString& set) const;

    /// Stores the text's value and returns 1 when it is one finite number, with nothing but white
    /// space around it.
    int parse(double& value) const;

    friend utString operator+(utString left, const utString& right) {
        left += right;
        return left;
    }
    friend bool operator==(const utString&, const utString&) = default;
    /// Orders by unsigned bytes.
    friend std::strong_ordering operator<=>(const utString& left, const utString& right) {
        if (left.the_is_null || right.the_is_null)
            return right.the_is_null <=> left.the_is_null;
        return left.the_text <=> right.the_text;
    }

private:
    std::string the_text;
    bool the_is_null = true;
};

std::ostream& operator<<(std::ostream& out, const utString& text);

template <>
struct std::hash<utString> {
    std::size_t operator()(const utString& text) const noexcept {
        return std::hash<std::string_view>()(text.view());
    }
};

/// Case conversion of the ASCII letters alone, whatever locale the application has set.
constexpr char ut_to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ut_to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
