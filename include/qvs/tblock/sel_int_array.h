#pragma once

#include <qvs/base/bit_array.h>

#include <cstdint>
#include <vector>

class gsSelIntArrayIT;

/// Integers of one width, packed into 32-bit words from the top bit down.
///
/// An entry holds a magnitude, which must fit the width. A signed array keeps the signs apart.
class gsSelIntArray {
public:
    /// An invalid array: it has no width, and takes no entries.
    gsSelIntArray() = default;
    /// `bits` is from 1 to 32.
    gsSelIntArray(int bits, int is_signed, int size_hint);
    gsSelIntArray(utCopy, const gsSelIntArray& other) : gsSelIntArray(other) {}
    gsSelIntArray& become(utCopy, const gsSelIntArray& other) { return *this = other; }

    int invalid() const { return the_bits == 0; }
    int bits() const { return the_bits; }
    int size() const { return the_size; }
    int empty() const { return the_size == 0; }
    int is_signed() const { return the_is_signed; }
    /// The greatest magnitude that an entry can hold.
    std::uint32_t max_magnitude() const {
        return static_cast<std::uint32_t>((std::uint64_t{1} << the_bits) - 1);
    }

    /// 0 for an index outside the entries.
    int get(int index) const;
    int get_last() const { return get(the_size - 1); }
    gsSelIntArrayIT it() const;

    /// Grows to reach the index. An unsigned array drops the sign.
    void set(int index, int value);
    /// Stores a magnitude that may be too great for an `int`.
    void set_magnitude(int index, std::uint32_t magnitude);
    void set_last(int value) { set(the_size - 1, value); }
    void append(int value) { set(the_size, value); }
    void append(const gsSelIntArray& other);
    /// Returns the entry.
    int remove_last() {
        const int last = get_last();
        the_size -= !empty();
        return last;
    }

    bool operator==(const gsSelIntArray& other) const;

    /// The width, the count, the words as a counted array, whether it is signed, and if so the
    /// signs. A stream that is cut short or inconsistent fails and leaves the array invalid.
    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);
    /// The same with four bytes for each word.
    std::ostream& write_int32_fixed_width(std::ostream& out) const;
    std::istream& read_int32_fixed_width(std::istream& in);

private:
    using WordWriter = std::ostream& (*)(std::ostream&, int);
    using WordReader = std::istream& (*)(std::istream&, int&);

    std::ostream& write(std::ostream& out, WordWriter write_word) const;
    std::istream& read(std::istream& in, WordReader read_word);
    bool read_fields(std::istream& in, WordReader read_word);
    std::uint64_t word_pair(std::size_t first) const;

    int the_bits = 0;
    int the_size = 0;
    int the_is_signed = 0;
    std::vector<std::uint32_t> the_words;
    gsBitArray the_signs{0};
};

/// Walks an array, which must outlive it: `for (auto it = array.it(); ++it;) use(it());`.
class gsSelIntArrayIT {
public:
    gsSelIntArrayIT() = default;
    explicit gsSelIntArrayIT(const gsSelIntArray* array) : the_array(array) {}

    int operator++() {
        if (!the_array || the_index + 1 >= the_array->size())
            return 0;
        ++the_index;
        return 1;
    }
    int operator()() const { return the_array->get(the_index); }

private:
    const gsSelIntArray* the_array = nullptr;
    int the_index = -1;
};

inline gsSelIntArrayIT gsSelIntArray::it() const {
    return gsSelIntArrayIT(this);
}
