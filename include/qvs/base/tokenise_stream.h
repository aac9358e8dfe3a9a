#pragma once

#include <qvs/platform/utility/string.h>

#include <iosfwd>
#include <vector>

/// Splits the lines of a stream into tokens and passes over comments.
///
/// A comment starts only at the start of a token. A block comment ends with the first later token
/// that ends with the closing text, so one that is written as a single token does not end itself.
class gsTokeniseStream {
public:
    /// A line must be shorter than `size`. The texts are as for the setters below.
    gsTokeniseStream(int size, const char* line_comment, const char* open, const char* close,
                     const char* separators = nullptr);

    /// Null means that there are no such comments.
    void comment_token(const char* line_comment) { the_line_comment = line_comment; }
    void comment_token(const char* open, const char* close);
    /// Null means blank, line end and tab.
    void token_seperators(const char* separators);

    /// The next token, valid until the next call. It is null at the end of the stream, and at a
    /// line that is too long.
    char* token(std::istream& in);

private:
    char* next_word(std::istream& in);
    bool read_line(std::istream& in);
    void drop_rest_of_line();
    void skip_block_comment(std::istream& in);

    utString the_line_comment;
    utString the_open_token;
    utString the_close_token;
    utString the_separators;
    int the_size;
    std::vector<char> the_line;
    /// Where in the line the search for a token goes on.
    std::size_t the_position = 0;
};
