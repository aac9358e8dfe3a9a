#pragma once

#include <qvs/platform/container/page_arr.h>

#include <cstdint>
#include <iosfwd>

class giBox2;
class giBox3;
class giPoint2;
class giPoint3;
class utString;

/// The compact binary encoding of stored meshes and sequences.
///
/// A stream is just the items one after another, so a reader must ask for what was written. A
/// failure shows in the stream's state alone. A single value that does not arrive whole leaves its
/// target as it was; a string or an array keeps the elements that did arrive.
class gsStreamUtils {
public:
    gsStreamUtils() = delete;

    /// One to five bytes: the magnitude in fields of 7, 6, 7, 7 and 5 bits, lowest first. Bit 7 of
    /// a byte says that another follows, and bit 6 of the second is the sign.
    static std::ostream& write_int(std::ostream& out, int value);
    static std::istream& read_int(std::istream& in, int& value);

    /// The integer 1 or 0. Only 1 reads as true.
    static std::ostream& write_bool(std::ostream& out, int value);
    static std::istream& read_bool(std::istream& in, int& value);

    /// Eight bytes, most significant first.
    static std::ostream& write_double(std::ostream& out, double value);
    static std::istream& read_double(std::istream& in, double& value);

    /// Four bytes, most significant first.
    static std::ostream& write_int32_fixed_width(std::ostream& out, int value);
    static std::istream& read_int32_fixed_width(std::istream& in, int& value);

    /// A count, then four bytes for each element. The reader appends to the array.
    static std::ostream& write_int32_fixed_width(std::ostream& out, const intcoPageArr& values);
    static std::istream& read_int32_fixed_width(std::istream& in, intcoPageArr& values);

    /// A count, then the elements. Once they have the count, the readers replace their target.
    static std::ostream& write(std::ostream& out, const intcoPageArr& values);
    static std::istream& read(std::istream& in, intcoPageArr& values);
    static std::ostream& write(std::ostream& out, const charcoPageArr& bytes);
    static std::istream& read(std::istream& in, charcoPageArr& bytes);
    /// An empty string comes back as the null string.
    static std::ostream& write_string(std::ostream& out, const utString& text);
    static std::istream& read_string(std::istream& in, utString& text);

    /// A double for each coordinate.
    static std::ostream& write(std::ostream& out, const giPoint2& point);
    static std::istream& read(std::istream& in, giPoint2& point);
    static std::ostream& write(std::ostream& out, const giPoint3& point);
    static std::istream& read(std::istream& in, giPoint3& point);

    /// The minimum corner, then the maximum.
    static std::ostream& write(std::ostream& out, const giBox2& box);
    static std::istream& read(std::istream& in, giBox2& box);
    static std::ostream& write(std::ostream& out, const giBox3& box);
    static std::istream& read(std::istream& in, giBox3& box);

    /// Copies `count` bytes in pieces of `chunk_size`, and returns 1. It returns 0 at the first
    /// piece that cannot be read or written, and for a negative count or a chunk size below 1.
    static int append_stream_to_stream(std::istream& in, std::int64_t count, std::ostream& out,
                                       std::int64_t chunk_size);
};
