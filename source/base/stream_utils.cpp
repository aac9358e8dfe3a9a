/*
 * Writes and reads values in a compact binary form: integers of variable length, and doubles and
 * fixed-width integers whose bytes pass through one byte order handler in both directions. Arrays
 * and strings start with a variable-length count, followed by their elements, so a reader must
 * mirror its writer. Points and boxes are built from doubles. A failed read shows in the stream
 * state, which callers must test; numbers, points and boxes are then left as they were.
 */
#include <qvs/base/stream_utils.h>

#include <qvs/platform/geometry/box.h>
#include <qvs/platform/mesh/page_size.h>
#include <qvs/platform/utility/byte_order.h>
#include <qvs/platform/utility/string.h>

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

constexpr qkByteOrderHandler stream_order(qkBIG_ENDIAN, qkBIG_ENDIAN);

/// How many bits of the magnitude each byte of a variable-length integer carries.
constexpr int field_widths[] = {7, 6, 7, 7, 5};
// The widths add up to 32, so five bytes hold a magnitude of 32 bits.
constexpr int max_int_bytes = std::size(field_widths);
constexpr unsigned more_flag = 0x80;
constexpr int sign_byte = 1;
// Sits just above the six magnitude bits of the second byte, which is why that byte holds one bit
// fewer.
constexpr unsigned sign_flag = 0x40;

constexpr unsigned field_mask(int byte) {
    return (1U << field_widths[byte]) - 1;
}

// The number must already be in stream order; its bytes go out as they lie in memory.
template <class Number>
std::ostream& write_bytes_of(std::ostream& out, Number number) {
    return out.write(reinterpret_cast<const char*>(&number), sizeof number);
}

/// As many of `count` bytes as the stream has. Memory is taken only as they arrive, since the
/// count may be corrupt.
std::string read_bytes(std::istream& in, std::int64_t count) {
    std::string bytes;
    char block[4096];
    while (in && std::ssize(bytes) < count) {
        in.read(block, std::min<std::int64_t>(count - std::ssize(bytes), sizeof block));
        bytes.append(block, in.gcount());
    }
    return bytes;
}

std::ostream& write_ints(std::ostream& out, const intcoPageArr& values,
                         std::ostream& (*write_one)(std::ostream&, int)) {
    // The count has variable length even when the elements are fixed in width.
    gsStreamUtils::write_int(out, values.size());
    for (const int value : values)
        write_one(out, value);
    return out;
}

std::istream& append_ints(std::istream& in, int count, intcoPageArr& values,
                          std::istream& (*read_one)(std::istream&, int&)) {
    // A failed read ends the loop and keeps the values already appended; a count of zero or less
    // reads nothing.
    for (int value = 0; count > 0 && read_one(in, value); --count)
        values.append(value);
    return in;
}

template <class Box>
std::istream& read_box(std::istream& in, Box& box) {
    // Both corners are read before the box changes. An empty pair of corners becomes the default
    // box.
    Box corners;
    if (gsStreamUtils::read(in, corners.min) && gsStreamUtils::read(in, corners.max))
        box = corners.empty() ? Box() : Box(corners.min, corners.max);
    return in;
}

} // namespace

// Low bits go first. 300 is written as AC 02: its low seven bits are 2C, marked with the more
// flag, and the remaining 2 fills the second byte. -5 is written as 85 40.
std::ostream& gsStreamUtils::write_int(std::ostream& out, int value) {
    const bool negative = value < 0;
    // Negating as unsigned gives the lowest int its magnitude of 2^31, which does not fit an int.
    unsigned rest = negative ? 0 - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char bytes[max_int_bytes];
    int count = 0;
    for (bool more = true; more && count < max_int_bytes; ++count) {
        unsigned byte = rest & field_mask(count);
        rest >>= field_widths[count];
        if (negative && count == sign_byte)
            byte |= sign_flag;
        // A negative number needs its second byte for the sign, even if no magnitude bits remain.
        more = rest != 0 || (negative && count < sign_byte);
        bytes[count] = static_cast<char>(more ? byte | more_flag : byte);
    }
    return out.write(bytes, count);
}

std::istream& gsStreamUtils::read_int(std::istream& in, int& value) {
    unsigned magnitude = 0;
    bool negative = false;
    for (int index = 0, shift = 0; index < max_int_bytes; shift += field_widths[index++]) {
        const auto byte = static_cast<unsigned>(in.get());
        if (!in)
            return in;
        magnitude |= (byte & field_mask(index)) << shift;
        // A number that stops after one byte has no sign bit and is not negative.
        if (index == sign_byte)
            negative = (byte & sign_flag) != 0;
        if (!(byte & more_flag))
            break;
    }
    value = static_cast<int>(negative ? 0 - magnitude : magnitude);
    return in;
}

std::ostream& gsStreamUtils::write_bool(std::ostream& out, int value) {
    return write_int(out, value != 0);
}

std::istream& gsStreamUtils::read_bool(std::istream& in, int& value) {
    // One counts as true, other numbers as false.
    if (int number = 0; read_int(in, number))
        value = number == 1;
    return in;
}

std::ostream& gsStreamUtils::write_double(std::ostream& out, double value) {
    return write_bytes_of(out, stream_order.real64(&value));
}

std::istream& gsStreamUtils::read_double(std::istream& in, double& value) {
    if (char bytes[sizeof value]; in.read(bytes, sizeof bytes))
        value = stream_order.real64(bytes);
    return in;
}

std::ostream& gsStreamUtils::write_int32_fixed_width(std::ostream& out, int value) {
    return write_bytes_of(out, stream_order.int32(&value));
}

std::istream& gsStreamUtils::read_int32_fixed_width(std::istream& in, int& value) {
    if (char bytes[sizeof value]; in.read(bytes, sizeof bytes))
        value = stream_order.int32(bytes);
    return in;
}

std::ostream& gsStreamUtils::write_int32_fixed_width(std::ostream& out,
                                                     const intcoPageArr& values) {
    return write_ints(out, values, write_int32_fixed_width);
}

// Appends to what the array holds, unlike `read`, which replaces it. If the count cannot be read
// it stays 0 and nothing is appended.
std::istream& gsStreamUtils::read_int32_fixed_width(std::istream& in, intcoPageArr& values) {
    int count = 0;
    read_int(in, count);
    return append_ints(in, count, values, read_int32_fixed_width);
}

std::ostream& gsStreamUtils::write(std::ostream& out, const intcoPageArr& values) {
    return write_ints(out, values, write_int);
}

std::istream& gsStreamUtils::read(std::istream& in, intcoPageArr& values) {
    int count = 0;
    if (!read_int(in, count))
        return in;
    values = intcoPageArr(best_page_power(count, sizeof(int)));
    return append_ints(in, count, values, read_int);
}

// Same layout as a string: the count, then the raw bytes.
std::ostream& gsStreamUtils::write(std::ostream& out, const charcoPageArr& bytes) {
    return write_string(out, std::string(bytes.begin(), bytes.end()));
}

std::istream& gsStreamUtils::read(std::istream& in, charcoPageArr& bytes) {
    int count = 0;
    if (!read_int(in, count))
        return in;
    bytes = charcoPageArr(best_page_power(count, sizeof(char)));
    for (const char byte : read_bytes(in, count))
        bytes.append(byte);
    return in;
}

std::ostream& gsStreamUtils::write_string(std::ostream& out, const utString& text) {
    return write_int(out, text.length()).write(text.c_str(), text.length());
}

std::istream& gsStreamUtils::read_string(std::istream& in, utString& text) {
    if (int count = 0; read_int(in, count))
        text = count > 0 ? utString(read_bytes(in, count)) : utString();
    return in;
}

std::ostream& gsStreamUtils::write(std::ostream& out, const giPoint2& point) {
    write_double(out, point.x);
    return write_double(out, point.y);
}

std::istream& gsStreamUtils::read(std::istream& in, giPoint2& point) {
    // Reading into a temporary keeps a partly read point from reaching the caller.
    if (giPoint2 p; read_double(in, p.x) && read_double(in, p.y))
        point = p;
    return in;
}

std::ostream& gsStreamUtils::write(std::ostream& out, const giPoint3& point) {
    write_double(out, point.x);
    write_double(out, point.y);
    return write_double(out, point.z);
}

std::istream& gsStreamUtils::read(std::istream& in, giPoint3& point) {
    if (giPoint3 p; read_double(in, p.x) && read_double(in, p.y) && read_double(in, p.z))
        point = p;
    return in;
}

std::ostream& gsStreamUtils::write(std::ostream& out, const giBox2& box) {
    return write(write(out, box.min), box.max);
}

std::istream& gsStreamUtils::read(std::istream& in, giBox2& box) {
    return read_box(in, box);
}

std::ostream& gsStreamUtils::write(std::ostream& out, const giBox3& box) {
    return write(write(out, box.min), box.max);
}

std::istream& gsStreamUtils::read(std::istream& in, giBox3& box) {
    return read_box(in, box);
}

// Copies `count` bytes in pieces and returns 1 on success. With 10 bytes and a chunk size of 4 the
// pieces are 4, 4 and 2. A piece cut short by the end of input is not written, though earlier ones
// have been.
int gsStreamUtils::append_stream_to_stream(std::istream& in, std::int64_t count, std::ostream& out,
                                           std::int64_t chunk_size) {
    if (count < 0 || chunk_size < 1)
        return 0;
    // A count of zero still makes one pass, which tests both streams.
    do {
        const std::string piece = read_bytes(in, std::min(count, chunk_size));
        if (!in || !out.write(piece.data(), std::ssize(piece)))
            return 0;
        count -= std::ssize(piece);
    } while (count > 0);
    return 1;
}
