/*
 * Splits paths, searches and converts text, and reads vectors of numbers. The file name functions
 * look at the part after the last separator. The case converters share one helper for string
 * objects and another for raw character buffers, which are changed in place.
 */
#include <qvs/base/string_utils.h>

#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <cstring>
#include <istream>

namespace {

constexpr std::size_t nowhere = std::string_view::npos;

std::size_t last_separator(const utString& path) {
    return path.view().find_last_of("/\\");
}

std::string_view last_part(const utString& path) {
    const std::size_t separator = last_separator(path);
    return path.view().substr(separator == nowhere ? 0 : separator + 1);
}

int index_or_minus_one(std::size_t position) {
    return position == nowhere ? -1 : static_cast<int>(position);
}

template <class Conversion>
utString converted(const utString& text, Conversion convert) {
    std::string result = text.c_str();
    std::transform(result.begin(), result.end(), result.begin(), convert);
    return result;
}

// A negative start means 0 and a negative count means up to the terminator: "HELLO" with start 2
// and count -1 becomes "HEllo" in lower case. A count given by the caller is not compared with the
// text, so the range must lie inside the buffer.
int convert_in_place(char* text, int start, int count, char (*convert)(char)) {
    if (!text)
        return 0;
    start = std::max(start, 0);
    if (count < 0) {
        count = static_cast<int>(std::strlen(text)) - start;
        if (count <= 0)
            return 0;
    }
    std::transform(text + start, text + start + count, text + start, convert);
    return 1;
}

} // namespace

// The separator itself is left out: "a/b/c.txt" gives "a/b", and a path without a separator gives
// an empty directory.
utString gsStringUtils::directory_path(const utString& path) {
    const std::size_t separator = last_separator(path);
    return utString(path.view().substr(0, separator == nowhere ? 0 : separator));
}

utString gsStringUtils::filename(const utString& path) {
    const std::string_view name = last_part(path);
    // With no dot, `rfind` returns npos and the whole name is kept. "a.tar.gz" gives "a.tar", and
    // its extension is "gz".
    return utString(name.substr(0, name.rfind('.')));
}

utString gsStringUtils::extension(const utString& path) {
    const std::string_view name = last_part(path);
    const std::size_t dot = name.rfind('.');
    return utString(name.substr(dot == nowhere ? name.size() : dot + 1));
}

int gsStringUtils::find_first(const utString& text, char character) {
    return index_or_minus_one(text.view().find(character));
}

int gsStringUtils::find_last(const utString& text, char character) {
    return index_or_minus_one(text.view().rfind(character));
}

void gsStringUtils::replace_chars(utString& text, char from, char to) {
    text = converted(text, [=](char c) { return c == from ? to : c; });
}

utString gsStringUtils::to_lower(const utString& text) {
    return converted(text, ut_to_lower);
}

utString gsStringUtils::to_upper(const utString& text) {
    return converted(text, ut_to_upper);
}

void gsStringUtils::remove_leading_chars(const utString& set, utString& text) {
    text = text.remove_leading_chars(set);
}

void gsStringUtils::remove_trailing_chars(const utString& set, utString& text) {
    text = text.remove_trailing_chars(set);
}

void gsStringUtils::remove_leading_and_trailing_chars(const utString& set, utString& text) {
    text = text.remove_leading_chars(set).remove_trailing_chars(set);
}

void gsStringUtils::tokenize(const utString& text, const utString& separators,
                             std::vector<utString>& tokens) {
    // Extraction consumes its string, so it runs on a copy. Tokens are added to those already in
    // the vector.
    utString rest = text;
    for (utString token; !(token = rest.extract_string(separators)).is_null();)
        tokens.push_back(token);
}

int qv_string_to_lower_case(char* text, int start, int count) {
    return convert_in_place(text, start, count, ut_to_lower);
}

int qv_string_to_upper_case(char* text, int start, int count) {
    return convert_in_place(text, start, count, ut_to_upper);
}

// Reads the form "<1, 2, 3>" for a count of 3. One character, of whatever kind, is taken before
// each number, and the last one must be '>'. Numbers read before a failure stay in `values`.
int qv_input_vector(std::istream& in, double* values, int count) {
    if (!values)
        return 0;
    const utScopedFormat format(in);
    in >> std::skipws;
    char punctuation = 0;
    for (int i = 0; i < count; ++i) {
        if (!(in >> punctuation >> values[i]))
            return 0;
    }
    return in >> punctuation && punctuation == '>';
}
