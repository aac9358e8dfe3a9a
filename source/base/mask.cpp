/*
 * Keeps a set of on/off elements packed into 32-bit words. Bits of the last word beyond the_size
 * belong to no element, and check_all sets them as it needs before it compares whole words.
 */
#include <qvs/base/mask.h>

#include <qvs/base/print.h>

#include <algorithm>

namespace {

// Any nonzero value counts as on and gives a word with all its bits set.
std::uint32_t word_of(int value) {
    return value ? ~std::uint32_t{0} : 0;
}

void assign_bits(std::uint32_t& word, std::uint32_t bits, int value) {
    word = value ? word | bits : word & ~bits;
}

} // namespace

// Rounds up to whole words, so 33 elements take two. A negative size counts as zero, and even then
// there is one word, which check_all relies on when it calls back().
gsMask::gsMask(int size) : the_size(std::max(size, 0)), the_mask((the_size - 1) / word_bits + 1) {}

void gsMask::set_element(int index, int value) {
    if (has(index))
        assign_bits(the_mask[index / word_bits], 1U << index % word_bits, value);
}

void gsMask::set_all(int value) {
    std::fill(the_mask.begin(), the_mask.end(), word_of(value));
}

// True if every element has the given state. The spare bits first take on that state, so they
// can't spoil the comparison: with 40 elements, 8 bits of the second word are in use and the other
// 24 are overwritten.
int gsMask::check_all(int value) const {
    const int used_in_last_word = (the_size - 1) % word_bits + 1;
    // Shifted in 64 bits because a full last word shifts by 32, which is undefined for a 32-bit
    // value. Here it leaves the low half zero, meaning no spare bits.
    const auto spare_bits = static_cast<std::uint32_t>(~std::uint64_t{0} << used_in_last_word);
    assign_bits(the_mask.back(), spare_bits, value);
    return std::count(the_mask.begin(), the_mask.end(), word_of(value)) == std::ssize(the_mask);
}

void gsMask::print(std::ostream& out) const {
    qvPrintFrame frame(out, "gsMask");
    frame.line("  the_size = ", the_size)
        .line("  the_num_bits_per_int = ", word_bits)
        .line("  the_num_ints = ", the_mask.size())
        .line("  the_mask = ", static_cast<const void*>(the_mask.data()), " {");
    // Highest word first, so the lowest elements come last, as the low digits of a number do.
    for (std::size_t i = the_mask.size(); i-- > 0;)
        frame.line("    the_mask[", std::dec, i, "] = 0x", std::hex, the_mask[i]);
    frame.line("  }");
}

std::ostream& operator<<(std::ostream& out, const gsMask& mask) {
    mask.print(out);
    return out;
}
