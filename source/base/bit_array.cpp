/*
 * Stores bits packed eight to a byte, with a read cursor and stream input and output. gsFlagSet
 * adds a running count of the set flags, which holds as long as changes go through its own
 * methods.
 */
#include <qvs/base/bit_array.h>

#include <qvs/base/stream_utils.h>
#include <qvs/platform/utility/string.h>

#include <algorithm>
#include <istream>
#include <ostream>

gsBitArray::gsBitArray(int capacity) {
    // The capacity may have come from a stream, so it is trusted only so far.
    constexpr int max_reserved_bytes = 64 * 1024;
    the_bytes.reserve(std::clamp(capacity / 8, 0, max_reserved_bytes));
}

gsBitArray::gsBitArray(int size, int value) : the_size(std::max(size, 0)) {
    // The size is rounded down and one byte added, so size 0 takes one byte and size 8 takes two.
    the_bytes.resize(the_size / 8 + 1);
    set_all(value);
}

void gsBitArray::set_all(int value) {
    std::fill(the_bytes.begin(), the_bytes.end(), value ? 0xFF : 0);
}

void gsBitArray::append(const gsBitArray& other) {
    const int count = other.size(); // it grows meanwhile when the other array is this one
    for (int i = 0; i < count; ++i)
        append(other.get(i));
}

int gsBitArray::next(int& value) {
    // At the end the value is left untouched. The overload without an argument then returns 0, the
    // same as for a clear bit.
    if (the_cursor >= the_size - 1)
        return 0;
    value = get(++the_cursor);
    return 1;
}

int gsBitArray::next() {
    int value = 0;
    next(value);
    return value;
}

std::ostream& gsBitArray::write(std::ostream& out) const {
    gsStreamUtils::write_int(out, the_size);
    return gsStreamUtils::write_string(out, std::string(the_bytes.begin(), the_bytes.end()));
}

std::istream& gsBitArray::read(std::istream& in) {
    int size = 0;
    if (!gsStreamUtils::read_int(in, size))
        return in;
    the_size = 0;
    the_bytes.clear();

    utString bytes;
    gsStreamUtils::read_string(in, bytes);
    // The size must fit the bytes that came with it: two bytes allow at most 16 bits. The 64-bit
    // product cannot overflow, and a mismatch leaves the array empty.
    if (size < 0 || size > std::int64_t{8} * bytes.length())
        in.setstate(std::ios::failbit);
    if (in) {
        the_size = size;
        the_bytes.assign(bytes.str().begin(), bytes.str().end());
    }
    return in;
}

void gsFlagSet::clear(int value) {
    the_flags.set_all(value);
    the_num_set = value ? size() : 0;
}

int gsFlagSet::exchange(int index, int value) {
    const int previous = get(index);
    the_flags.set(index, value);
    // The count changes by the difference of the two readings: 0 to 1 adds one, and an unchanged
    // flag adds nothing.
    the_num_set += get(index) - previous;
    return previous;
}
