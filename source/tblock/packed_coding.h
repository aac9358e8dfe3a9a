#pragma once

#include <qvs/base/stream_utils.h>

#include <cstdint>
#include <istream>

/// Exact for the most negative `int` too.
constexpr std::uint32_t gs_magnitude(int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return value < 0 ? 0 - bits : bits;
}

/// Deltas wrap at 32 bits, so there is one between any two values.
constexpr int gs_delta(int from, int to) {
    return static_cast<int>(std::int64_t{to} - from);
}

constexpr int gs_add_delta(int from, int delta) {
    return static_cast<int>(std::int64_t{from} + delta);
}

/// Reads an integer, and says whether it arrived and lies within the limits.
inline bool gs_read_within(std::istream& in, int& value, int low, int high) {
    return gsStreamUtils::read_int(in, value) && value >= low && value <= high;
}

/// Ends a read that went wrong: empties the object and fails the stream.
template <class Object>
std::istream& gs_reject(std::istream& in, Object& object) {
    object = Object();
    in.setstate(std::ios::failbit);
    return in;
}

/// Appends values to a packed array as the deltas between them, starting from 0.
template <class Array>
class gsDeltaWriter {
public:
    explicit gsDeltaWriter(Array& array) : the_array(array) {}

    void put(int value) {
        the_array.append(gs_delta(the_last, value));
        the_last = value;
    }

private:
    Array& the_array;
    int the_last = 0;
};

/// Reads back what a `gsDeltaWriter` appended.
template <class Array>
class gsDeltaReader {
public:
    explicit gsDeltaReader(const Array& array) : the_deltas(array.it()) {}

    /// Returns false when the array has run out.
    [[nodiscard]] bool next(int& value) {
        if (!++the_deltas)
            return false;
        value = the_last = gs_add_delta(the_last, the_deltas());
        return true;
    }
    /// Goes on with the deltas of a new writer.
    void restart() { the_last = 0; }

private:
    decltype(std::declval<Array>().it()) the_deltas;
    int the_last = 0;
};
