/*
 * Packs integers of a fixed width of up to 32 bits into 32-bit words without gaps, filling the
 * words from their high bits down. The words hold magnitudes only; a signed array keeps the signs
 * in a second array that grows along. Reading and writing an entry both treat two neighbouring
 * words as one 64-bit number, so an entry that crosses a word boundary needs no special case. The
 * plain and fixed-width stream formats differ only in the function that handles a word.
 */
#include <qvs/tblock/sel_int_array.h>

#include "tblock/packed_coding.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int word_bits = 32;

/// Where an entry lies within two consecutive words, taken as one number.
struct Field {
    // Entry 6 at 5 bits starts at bit 30: word 0, shift 64 - 5 - 30 = 29. Two of its bits end the
    // first word and three begin the second. The product is formed in 64 bits, as index times bits
    // can exceed an `int`.
    Field(int index, int bits)
        : word(std::uint64_t(index) * bits / word_bits),
          shift(2 * word_bits - bits - static_cast<int>(std::uint64_t(index) * bits % word_bits)) {}

    std::size_t word;
    int shift;
};

} // namespace

gsSelIntArray::gsSelIntArray(int bits, int is_signed, int size_hint)
    : the_bits(std::clamp(bits, 0, word_bits)), the_is_signed(is_signed != 0),
      the_signs(is_signed ? size_hint : 0) {}

// A missing second word counts as 0, so an entry that ends in the last word can be read as well.
std::uint64_t gsSelIntArray::word_pair(std::size_t first) const {
    const std::uint32_t second = first + 1 < the_words.size() ? the_words[first + 1] : 0;
    return std::uint64_t{the_words[first]} << word_bits | second;
}

// An index outside the array gives 0.
int gsSelIntArray::get(int index) const {
    if (index < 0 || index >= the_size)
        return 0;
    const Field field(index, the_bits);
    const std::uint64_t magnitude = word_pair(field.word) >> field.shift & max_magnitude();
    // Negating in 64 bits and then narrowing also yields the most negative `int`, from a magnitude
    // of 2147483648.
    return static_cast<int>(the_is_signed && the_signs.get(index) ? 0 - magnitude : magnitude);
}

void gsSelIntArray::set(int index, int value) {
    // This must come before the sign is set, because it extends the sign array to cover the index.
    // An unsigned array drops the sign: -5 reads back as 5.
    set_magnitude(index, gs_magnitude(value));
    if (the_is_signed && index < the_size)
        the_signs.set(index, value < 0);
}

// An index at or past the end lengthens the array. A magnitude that is too wide loses its high
// bits: 19 at 4 bits is stored as 3. The sign of an existing entry is left alone.
void gsSelIntArray::set_magnitude(int index, std::uint32_t magnitude) {
    if (invalid() || index < 0)
        return;
    const Field field(index, the_bits);
    // A shift below 32 means that the low bits of the entry lie in the second word, which is added
    // only then.
    const bool spills = field.shift < word_bits;
    the_words.resize(std::max(the_words.size(), field.word + (spills ? 2 : 1)));

    // The mask covers this entry alone, so its neighbours in the two words keep their bits.
    const std::uint64_t mask = std::uint64_t{max_magnitude()} << field.shift;
    const std::uint64_t pair =
        (word_pair(field.word) & ~mask) | (std::uint64_t{magnitude} << field.shift & mask);
    the_words[field.word] = static_cast<std::uint32_t>(pair >> word_bits);
    if (spills)
        the_words[field.word + 1] = static_cast<std::uint32_t>(pair);

    the_size = std::max(the_size, index + 1);
    while (the_is_signed && the_signs.size() < the_size)
        the_signs.append(0);
}

void gsSelIntArray::append(const gsSelIntArray& other) {
    // The count is taken beforehand, so that an array appended to itself doubles instead of
    // growing without end.
    for (int i = 0, count = other.size(); i < count; ++i)
        append(other.get(i));
}

// Entries are compared, not words, so bits outside the entries have no say. Signedness counts only
// when there are entries.
bool gsSelIntArray::operator==(const gsSelIntArray& other) const {
    if (the_bits != other.the_bits || the_size != other.the_size)
        return false;
    for (int i = 0; i < the_size; ++i) {
        if (get(i) != other.get(i))
            return false;
    }
    return empty() || the_is_signed == other.the_is_signed;
}

std::ostream& gsSelIntArray::write(std::ostream& out) const {
    return write(out, gsStreamUtils::write_int);
}

std::ostream& gsSelIntArray::write_int32_fixed_width(std::ostream& out) const {
    return write(out, gsStreamUtils::write_int32_fixed_width);
}

std::ostream& gsSelIntArray::write(std::ostream& out, WordWriter write_word) const {
    gsStreamUtils::write_int(out, the_bits);
    gsStreamUtils::write_int(out, the_size);
    gsStreamUtils::write_int(out, static_cast<int>(the_words.size()));
    for (const std::uint32_t word : the_words)
        write_word(out, static_cast<int>(word));
    gsStreamUtils::write_bool(out, the_is_signed);
    return the_is_signed ? the_signs.write(out) : out;
}

std::istream& gsSelIntArray::read(std::istream& in) {
    return read(in, gsStreamUtils::read_int);
}

std::istream& gsSelIntArray::read_int32_fixed_width(std::istream& in) {
    return read(in, gsStreamUtils::read_int32_fixed_width);
}

std::istream& gsSelIntArray::read(std::istream& in, WordReader read_word) {
    *this = gsSelIntArray();
    return read_fields(in, read_word) ? in : gs_reject(in, *this);
}

bool gsSelIntArray::read_fields(std::istream& in, WordReader read_word) {
    int word_count = 0;
    // The width comes first, as the later limits depend on it. The words must cover all entries:
    // 10 entries of 5 bits take 50 bits, so at least 2 words. The signs must cover them too.
    if (!gs_read_within(in, the_bits, 0, word_bits) ||
        !gs_read_within(in, the_size, 0, invalid() ? 0 : INT_MAX) ||
        !gs_read_within(in, word_count, 0, INT_MAX) ||
        std::int64_t{word_count} * word_bits < std::int64_t{the_size} * the_bits)
        return false;

    for (int i = 0, word = 0; i < word_count && read_word(in, word); ++i)
        the_words.push_back(word);
    return gsStreamUtils::read_bool(in, the_is_signed) &&
           (!the_is_signed || (the_signs.read(in) && the_signs.size() >= the_size));
}
