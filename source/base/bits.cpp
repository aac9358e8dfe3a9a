/*
 * Reads, writes and reverses bit fields in a 32-bit word. A field is named by its highest bit,
 * counted from 0 at the low end, and its width.
 */
#include <qvs/base/bits.h>

#include <qvs/platform/utility/stream_format.h>

#include <algorithm>
#include <ostream>

namespace {

constexpr int word_bits = 32;

std::uint32_t low_bits(int width) {
    // The 64-bit shift makes width 32 work: 2^32 - 1 sets every bit. Width 0 or less gives 0.
    return static_cast<std::uint32_t>((std::uint64_t{1} << std::clamp(width, 0, word_bits)) - 1);
}

/// A field that does not lie within the word wraps around, so that no shift is undefined.
unsigned low_bit(int high_bit, int width) {
    return (static_cast<unsigned>(high_bit) + 1 - static_cast<unsigned>(width)) % word_bits;
}

} // namespace

std::int32_t gsBits::getbits(std::int32_t word, int high_bit, int width) {
    // The mask also removes sign bits shifted in from a negative word. For word 0xAB, high bit 7
    // and width 4, the shift is 4 and the result 0xA.
    return static_cast<std::int32_t>((word >> low_bit(high_bit, width)) & low_bits(width));
}

std::int32_t gsBits::setbits(std::int32_t word, int high_bit, int width, std::int32_t value) {
    const unsigned shift = low_bit(high_bit, width);
    const std::uint32_t field = low_bits(width) << shift;
    // Bits of the value beyond the width are dropped. Putting 5 into that same field gives 0x5B.
    return static_cast<std::int32_t>((word & ~field) | ((value << shift) & field));
}

std::int32_t gsBits::swapbits(std::int32_t word, int high_bit, int width) {
    const std::int32_t field = getbits(word, high_bit, width);
    std::int32_t reversed = 0;
    for (int bit = 0; bit < std::min(width, word_bits); ++bit)
        reversed = reversed << 1 | (field >> bit & 1);
    return setbits(word, high_bit, width, reversed);
}

void gsBits::print(std::ostream& out, std::int32_t word) {
    const utScopedFormat format(out);
    out << "Decimal: " << std::dec << word << '\n'
        << "Hex:     " << std::hex << word << '\n'
        << "Oct:     " << std::oct << word << '\n'
        << "Binary: ";
    for (int bit = word_bits - 1; bit >= 0; --bit)
        out << (bit % 4 == 3 ? " " : "") << (word >> bit & 1 ? '1' : '0');
    out << '\n';
}
