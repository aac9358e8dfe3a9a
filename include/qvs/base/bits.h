#pragma once

#include <cstdint>
#include <iosfwd>

/// The bit fields of a word. A field is given by its highest bit and its width, from 0 to 32.
class gsBits {
public:
    gsBits() = delete;

    /// The field, shifted down.
    static std::int32_t getbits(std::int32_t word, int high_bit, int width);
    /// The word with the field replaced by the low bits of `value`.
    static std::int32_t setbits(std::int32_t word, int high_bit, int width, std::int32_t value);
    /// The word with the order of the field's bits reversed.
    static std::int32_t swapbits(std::int32_t word, int high_bit, int width);

    /// Writes the word in decimal, hexadecimal, octal and binary.
    static void print(std::ostream& out, std::int32_t word);
};
