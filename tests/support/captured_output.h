#pragma once

#include <iostream>
#include <sstream>

/// While it lives, collects what is written to a standard stream.
class CapturedOutput {
public:
    explicit CapturedOutput(std::ostream& stream = std::cout)
        : the_stream(stream), the_own_buffer(stream.rdbuf(&the_text)) {}
    ~CapturedOutput() { the_stream.rdbuf(the_own_buffer); }

    /// What was written since the last call.
    std::string take() {
        std::string text = the_text.str();
        the_text.str({});
        return text;
    }

private:
    std::stringbuf the_text;
    std::ostream& the_stream;
    std::streambuf* the_own_buffer;
};
