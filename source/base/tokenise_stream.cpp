/*
 * Splits a stream into words and skips comments. `token` asks for words one at a time, and a new
 * line is read when the current one is used up. Words are cut out in place, so the returned
 * pointer leads into the line buffer and holds good until a later call reads another line.
 */
#include <qvs/base/tokenise_stream.h>

#include <algorithm>
#include <cstring>
#include <istream>

namespace {

// A null mark turns its kind of comment off; without this test an empty view would match any word.
bool starts_with(std::string_view word, const utString& mark) {
    return !mark.is_null() && word.starts_with(mark.view());
}

bool ends_with(std::string_view word, const utString& mark) {
    return !mark.is_null() && word.ends_with(mark.view());
}

} // namespace

// The line has one byte more than its limit, for the CR of a CR LF.
gsTokeniseStream::gsTokeniseStream(int size, const char* line_comment, const char* open,
                                   const char* close, const char* separators)
    : the_line_comment(line_comment), the_open_token(open), the_close_token(close),
      the_size(std::max(size, 0)), the_line(static_cast<std::size_t>(the_size) + 1) {
    token_seperators(separators);
}

void gsTokeniseStream::comment_token(const char* open, const char* close) {
    the_open_token = open;
    the_close_token = close;
}

void gsTokeniseStream::token_seperators(const char* separators) {
    the_separators = separators ? separators : " \n\t";
}

char* gsTokeniseStream::token(std::istream& in) {
    while (char* const word = next_word(in)) {
        if (starts_with(word, the_line_comment))
            drop_rest_of_line();
        else if (starts_with(word, the_open_token))
            skip_block_comment(in);
        else
            return word;
    }
    return nullptr;
}

char* gsTokeniseStream::next_word(std::istream& in) {
    do {
        the_position += std::strspn(&the_line[the_position], the_separators.c_str());
        char* const word = &the_line[the_position];
        // In a do loop this goes to the condition, which reads the next line.
        if (*word == '\0')
            continue;
        the_position += std::strcspn(word, the_separators.c_str());
        if (the_line[the_position] != '\0')
            the_line[the_position++] = '\0';
        return word;
    } while (read_line(in));
    return nullptr;
}

bool gsTokeniseStream::read_line(std::istream& in) {
    the_position = 0;
    if (in.getline(the_line.data(), std::ssize(the_line))) {
        std::string_view line = the_line.data();
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        the_line[line.size()] = '\0';
        // With a size of 80, text of 79 characters passes and 80 fails the stream, whether or not
        // a CR followed.
        if (std::ssize(line) < the_size)
            return true;
        in.setstate(std::ios::failbit);
    }
    // Empties the line, so later calls do not return old words.
    drop_rest_of_line();
    return false;
}

void gsTokeniseStream::drop_rest_of_line() {
    the_line[the_position] = '\0';
}

// Runs across lines, up to a word that ends in the closing mark or the end of input.
void gsTokeniseStream::skip_block_comment(std::istream& in) {
    while (const char* const word = next_word(in)) {
        if (ends_with(word, the_close_token))
            return;
    }
}
