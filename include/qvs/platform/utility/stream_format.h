#pragma once

#include <ios>
#include <locale>

/// While it lives, a stream reads and writes numbers in the classic locale; afterwards the stream
/// has its own locale, base, precision and fill back.
class utScopedFormat {
public:
    explicit utScopedFormat(std::ios& stream)
        : the_stream(stream), the_flags(stream.flags()), the_precision(stream.precision()),
          the_fill(stream.fill()), the_locale(stream.imbue(std::locale::classic())) {}
    utScopedFormat(const utScopedFormat&) = delete;
    utScopedFormat& operator=(const utScopedFormat&) = delete;
    ~utScopedFormat() {
        the_stream.imbue(the_locale);
        the_stream.flags(the_flags);
        the_stream.precision(the_precision);
        the_stream.fill(the_fill);
    }

private:
    std::ios& the_stream;
    std::ios::fmtflags the_flags;
    std::streamsize the_precision;
    char the_fill;
    std::locale the_locale;
};
