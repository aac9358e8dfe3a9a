#pragma once

#include <qvs/platform/utility/copy.h>

#include <cstdint>
#include <iosfwd>
#include <vector>

/// A fixed number of bits, all clear at first.
class gsMask {
public:
    explicit gsMask(int size);
    gsMask(utCopy, const gsMask& other) : gsMask(other) {}
    /// Takes the other mask's size as well.
    gsMask& become(utCopy, const gsMask& other) { return *this = other; }

    int size() const { return the_size; }

    /// 0 for an index outside the mask.
    int get_element(int index) const {
        return has(index) && (the_mask[index / word_bits] >> index % word_bits & 1);
    }
    /// An index outside the mask is ignored.
    void set_element(int index, int value);

    void set_all(int value);
    /// Whether every bit has that value.
    int check_all(int value) const;

    void print(std::ostream& out) const;

private:
    static constexpr int word_bits = 32;

    bool has(int index) const { return index >= 0 && index < the_size; }

    int the_size;
    /// Mutable because `check_all` overwrites the spare bits of the last word.
    mutable std::vector<std::uint32_t> the_mask;
};

std::ostream& operator<<(std::ostream& out, const gsMask& mask);
