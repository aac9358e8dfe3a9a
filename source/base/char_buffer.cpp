/*
 * Gives byte-wise access to storage held in page arrays of characters or integers. gsCharBuffInt
 * packs four bytes to a word and leaves the word access to get_ints() and set_ints(), which
 * gsCharBuffCoInt supplies over an integer array. The highest byte written decides which words
 * count as existing.
 */
#include <qvs/base/char_buffer.h>

#include <qvs/platform/mesh/page_size.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int word_bytes = 4;

bool can_hold(std::int64_t position, int count = 1) {
    // The count is subtracted from the limit rather than added to the position, so the test itself
    // cannot overflow.
    return position >= 0 && position <= std::int64_t{INT_MAX} - count;
}

int word_at(std::int64_t position) {
    return static_cast<int>(position / word_bytes);
}

int shift_at(std::int64_t position) {
    // The first byte of a word is its most significant one. Position 5 is in word 1 and has shift
    // 16.
    return static_cast<int>(word_bytes - 1 - position % word_bytes) * CHAR_BIT;
}

} // namespace

void gsCharBuff::set_array(std::int64_t position, const unsigned char* bytes, int count) {
    for (int i = 0; i < count; ++i)
        set(position + i, bytes[i]);
}

void gsCharBuff::get_array(std::int64_t position, unsigned char* bytes, int count) const {
    for (int i = 0; i < count; ++i)
        bytes[i] = get(position + i);
}

gsCharBuffCoChar::gsCharBuffCoChar(int expected_size)
    : the_own_array(best_page_power(expected_size, sizeof(char))), the_array(&the_own_array) {}

void gsCharBuffCoChar::set(std::int64_t position, unsigned char byte) {
    // A position out of range is ignored here, and get() answers it with 0.
    if (can_hold(position))
        (*the_array)[static_cast<int>(position)] = static_cast<char>(byte);
}

unsigned char gsCharBuffCoChar::get(std::int64_t position) const {
    return can_hold(position) ? (*the_array)[static_cast<int>(position)] : 0;
}

void gsCharBuffInt::set(std::int64_t position, unsigned char byte) {
    // The qualified name binds the call to this class's own set_array().
    gsCharBuffInt::set_array(position, &byte, 1);
}

unsigned char gsCharBuffInt::get(std::int64_t position) const {
    unsigned char byte = 0;
    gsCharBuffInt::get_array(position, &byte, 1);
    return byte;
}

void gsCharBuffInt::set_array(std::int64_t position, const unsigned char* bytes, int count) {
    if (count < 1 || !can_hold(position, count))
        return;
    // Words that are skipped may still hold what the storage was used for before.
    const unsigned zero = 0;
    for (int index = word_count(); index < word_at(position); ++index)
        set_ints(index, &zero, 1);

    const std::int64_t end = position + count;
    // Handles one word per round, so each word is fetched and stored once however many of its
    // bytes change. Two bytes at position 3 go to word 0 with shift 0 and to word 1 with shift 24.
    while (position < end) {
        const int index = word_at(position);
        unsigned word = 0;
        // A word past the existing ones starts from zero, because its storage may hold old data.
        if (index < word_count())
            get_ints(index, &word, 1);
        for (; position < end && word_at(position) == index; ++position) {
            word &= ~(0xFFU << shift_at(position));
            word |= unsigned{*bytes++} << shift_at(position);
        }
        set_ints(index, &word, 1);
    }
    // This is updated last, since word_count() depends on it and must describe the old contents
    // during the loop.
    the_highest_byte = std::max(the_highest_byte, static_cast<int>(end - 1));
}

void gsCharBuffInt::get_array(std::int64_t position, unsigned char* bytes, int count) const {
    const bool exists = can_hold(position, count);
    unsigned word = 0;
    for (int i = 0; i < count; ++i) {
        // A word is fetched for the first byte and again at each word boundary. If the range is
        // not valid as a whole, every byte is returned as 0.
        if (exists && (i == 0 || (position + i) % word_bytes == 0))
            get_ints(word_at(position + i), &word, 1);
        bytes[i] = exists ? static_cast<unsigned char>(word >> shift_at(position + i)) : 0;
    }
}

int gsCharBuffInt::word_count() const {
    return the_highest_byte < 0 ? 0 : word_at(the_highest_byte) + 1;
}

gsCharBuffCoInt::gsCharBuffCoInt(intcoPageArr* array, int start_storage_index, int fresh)
    : the_array(array), the_start(start_storage_index) {
    // The element at the_start stores the highest byte and the words follow it. A fresh buffer
    // ignores what is stored there.
    if (!fresh && can_hold((*the_array)[the_start]))
        the_highest_byte = (*the_array)[the_start];
}

gsCharBuffCoInt::~gsCharBuffCoInt() {
    (*the_array)[the_start] = the_highest_byte;
}

void gsCharBuffCoInt::set_ints(int first_word, const unsigned* words, int count) {
    // The added 1 skips the element that holds the highest byte.
    for (int i = 0; i < count; ++i)
        (*the_array)[the_start + 1 + first_word + i] = static_cast<int>(words[i]);
}

void gsCharBuffCoInt::get_ints(int first_word, unsigned* words, int count) const {
    for (int i = 0; i < count; ++i)
        words[i] = static_cast<unsigned>((*the_array)[the_start + 1 + first_word + i]);
}
