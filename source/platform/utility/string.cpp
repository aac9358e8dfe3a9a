/*
 * Text operations on utString: substrings, appending, token extraction, trimming and number
 * parsing. Appending or taking a substring yields a string that is not null, even when its text is
 * empty.
 */
#include <qvs/platform/utility/string.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

// Clamps the range to the text: start -1 and count 3 on "hello" give the range 0 to 2, "he". A
// negative count gives empty text, and the 64-bit sum cannot overflow.
utString::utString(const utString& whole, int start, int count) : the_is_null(false) {
    const std::int64_t length = whole.length();
    const auto first = std::clamp<std::int64_t>(start, 0, length);
    const auto last = std::clamp(std::int64_t{start} + count, first, length);
    the_text.assign(whole.the_text.begin() + first, whole.the_text.begin() + last);
}

utString& utString::operator+=(const utString& text) {
    the_text += text.the_text;
    the_is_null = false;
    return *this;
}

utString& utString::operator+=(char character) {
    the_text += character;
    the_is_null = false;
    return *this;
}

utString& utString::operator+=(int number) {
    return *this += std::to_string(number);
}

// Writes 0.1234567 as "0.123457" and 1234567 as "1.23457e+06"; 32 characters hold the longest such
// result.
utString& utString::operator+=(double number) {
    constexpr int significant_digits = 6;
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number,
                                       std::chars_format::general, significant_digits);
    return *this += std::string(digits, written.ptr);
}

// Cuts the first token off this string: " a b" split at spaces returns "a" and leaves " b". The
// separator after the token stays, to be skipped by the next call.
utString utString::extract_string(const utString& separators) {
    const std::size_t first = the_text.find_first_not_of(separators.the_text);
    if (first == std::string::npos) {
        the_text.clear();
        return {};
    }
    const std::size_t last = the_text.find_first_of(separators.the_text, first);
    utString token = the_text.substr(first, last - first);
    the_text.erase(0, last);
    return token;
}

utString utString::remove_leading_chars(const utString& set) const {
    utString rest = *this;
    // When every character is in the set, the search gives npos and the erase empties the text.
    rest.the_text.erase(0, the_text.find_first_not_of(set.the_text));
    return rest;
}

utString utString::remove_trailing_chars(const utString& set) const {
    utString rest = *this;
    const std::size_t last = the_text.find_last_not_of(set.the_text);
    rest.the_text.resize(last == std::string::npos ? 0 : last + 1);
    return rest;
}

int utString::parse(double& value) const {
    const utString white_space = " \t\r\n\f\v";
    const utString trimmed = remove_leading_chars(white_space).remove_trailing_chars(white_space);
    std::string_view digits = trimmed.view();
    // std::from_chars accepts no leading plus. In "+-5" the plus stays, so that the text is
    // refused instead of read as -5.
    if (digits.starts_with('+') && !digits.starts_with("+-"))
        digits.remove_prefix(1);

    double number = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // Refuses trailing text such as "3x", out-of-range numbers, and the "inf" and "nan" that
    // std::from_chars accepts; value is then left unchanged.
    if (error != std::errc() || stop != end || !std::isfinite(number))
        return 0;
    value = number;
    return 1;
}

std::ostream& operator<<(std::ostream& out, const utString& text) {
    return out << text.view();
}
