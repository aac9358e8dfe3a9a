#pragma once

#include <qvs/platform/utility/string.h>

#include <iosfwd>
#include <vector>

/// Functions on strings and on paths, whose parts are separated by slashes or backslashes.
class gsStringUtils {
public:
    gsStringUtils() = delete;

    /// What stands before the last separator.
    static utString directory_path(const utString& path);
    /// The last part of the path without its extension.
    static utString filename(const utString& path);
    /// What follows the last dot in the last part of the path.
    static utString extension(const utString& path);

    /// Both give -1 when the character does not occur.
    static int find_first(const utString& text, char character);
    static int find_last(const utString& text, char character);

    /// These three drop what follows a zero byte.
    static void replace_chars(utString& text, char from, char to);
    static utString to_lower(const utString& text);
    static utString to_upper(const utString& text);

    static void remove_leading_chars(const utString& set, utString& text);
    static void remove_trailing_chars(const utString& set, utString& text);
    static void remove_leading_and_trailing_chars(const utString& set, utString& text);

    /// Appends the runs of characters between the separators to `tokens`.
    static void tokenize(const utString& text, const utString& separators,
                         std::vector<utString>& tokens);

    /// The order of strings in a map: the null string first, then by unsigned bytes.
    struct operator_less_than {
        bool operator()(const utString& left, const utString& right) const { return left < right; }
    };
};

/// Convert `count` characters from `start` on in place, or all the rest for a negative count. They
/// return 0 for a null text, and for a negative count when there is no rest.
int qv_string_to_lower_case(char* text, int start, int count);
int qv_string_to_upper_case(char* text, int start, int count);

/// Reads `count` numbers written as "<1, 2, 3>" and returns whether that worked. Of the punctuation
/// only the closing bracket is checked.
int qv_input_vector(std::istream& in, double* values, int count);
