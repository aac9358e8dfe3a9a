#pragma once

#include <qvs/platform/utility/copy.h>

#include <iosfwd>
#include <vector>

/// A growable array of bits with a cursor. Bit i is bit i % 8 of byte i / 8.
///
/// The bytes may outnumber those that the bits need: reading or setting a bit past their end adds
/// more. All of them are compared and written.
class gsBitArray {
public:
    /// An empty array with room for `capacity` bits.
    explicit gsBitArray(int capacity);
    /// `size` bits that all have one value.
    gsBitArray(int size, int value);
    gsBitArray(utCopy, const gsBitArray& other) : gsBitArray(other) {}
    gsBitArray& become(utCopy, const gsBitArray& other) { return *this = other; }

    int size() const { return the_size; }
    int empty() const { return the_size == 0; }

    int get(int index) const { return index >= 0 && (byte_of(index) >> index % 8 & 1); }
    /// The size does not change.
    void set(int index, int value) {
        if (index >= 0)
            set_bit(index % 8, value, byte_of(index));
    }
    void set_last(int value) { set(the_size - 1, value); }
    void set_all(int value);

    void append(int value) { set(the_size++, value); }
    void append(const gsBitArray& other);

    /// Puts the cursor before the first bit.
    void reset() { the_cursor = -1; }
    /// Moves the cursor to the next bit, stores that and returns 1, or returns 0 at the end.
    int next(int& value);
    /// Moves the cursor to the next bit and returns it; 0 at the end.
    int next();

    bool operator==(const gsBitArray& other) const {
        return the_size == other.the_size && the_bytes == other.the_bytes;
    }

    /// The number of bits, then the bytes as a counted array.
    std::ostream& write(std::ostream& out) const;
    /// When the bytes are cut short or cannot hold that number of bits, the stream fails and the
    /// array is left empty.
    std::istream& read(std::istream& in);

    static void set_bit(unsigned bit, int value, unsigned char& byte) {
        const unsigned mask = 1U << bit % 8;
        byte = static_cast<unsigned char>(value ? byte | mask : byte & ~mask);
    }

private:
    unsigned char& byte_of(int index) const {
        const auto byte = static_cast<std::size_t>(index / 8);
        if (byte >= the_bytes.size())
            the_bytes.resize(byte + 1);
        return the_bytes[byte];
    }

    mutable std::vector<unsigned char> the_bytes;
    int the_size = 0;
    int the_cursor = -1;
};

/// Numbered flags, with a count of those that are set.
class gsFlagSet {
public:
    gsFlagSet(int size, int value)
        : the_flags(size, value), the_num_set(value ? this->size() : 0) {}
    gsFlagSet& become(utCopy, const gsFlagSet& other) { return *this = other; }

    int size() const { return the_flags.size(); }
    int num_set() const { return the_num_set; }
    int get(int index) const { return the_flags.get(index); }

    /// Both return the flag's previous value.
    int set(int index) { return exchange(index, 1); }
    int unset(int index) { return exchange(index, 0); }
    /// Gives every flag the same value.
    void clear(int value);

private:
    int exchange(int index, int value);

    gsBitArray the_flags;
    int the_num_set;
};
