#pragma once

#include <qvs/base/array.h>

#include <cstdint>
#include <iosfwd>

class utString;

/// Small functions that belong to no class.
class gsUtils {
public:
    gsUtils() = delete;

    /// In seconds since 1970, or 0 when the file cannot be examined.
    static std::int64_t file_modified_time(const utString& path);

    /// A stream that drops everything written to it.
    static std::ostream& null_stream();

    static constexpr int in_range_inclusive(int value, int low, int high) {
        return low <= value && value <= high;
    }

    /// Four bytes in one word, the first one most significant.
    static constexpr unsigned pack(unsigned char a, unsigned char b, unsigned char c,
                                   unsigned char d) {
        return unsigned{a} << 24 | unsigned{b} << 16 | unsigned{c} << 8 | d;
    }
    static void unpack(unsigned word, unsigned char& a, unsigned char& b, unsigned char& c,
                       unsigned char& d);

    /// The elements are compared exactly.
    static int equal(const qvArray<int>& left, const qvArray<int>& right);
    static int equal(const qvArray<double>& left, const qvArray<double>& right);
};
