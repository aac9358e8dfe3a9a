#pragma once

#include <qvs/platform/container/page_arr.h>

#include <cstdint>

/// A growable run of bytes. It holds fewer than 2 to the power 31: a position that is negative or
/// beyond that reads as 0 and is not written.
class gsCharBuff {
public:
    gsCharBuff() = default;
    gsCharBuff(const gsCharBuff&) = delete;
    gsCharBuff& operator=(const gsCharBuff&) = delete;
    virtual ~gsCharBuff() = default;

    virtual void set(std::int64_t position, unsigned char byte) = 0;
    virtual unsigned char get(std::int64_t position) const = 0;
    virtual void set_array(std::int64_t position, const unsigned char* bytes, int count);
    virtual void get_array(std::int64_t position, unsigned char* bytes, int count) const;

    virtual int buff_size() const = 0;
};

/// Bytes in a byte array. Reading past its end grows the array, as writing does.
class gsCharBuffCoChar : public gsCharBuff {
public:
    /// An empty array of its own, with pages that suit `expected_size` bytes.
    explicit gsCharBuffCoChar(int expected_size);
    /// The array stays the caller's.
    explicit gsCharBuffCoChar(charcoPageArr* array) : the_array(array) {}

    void set(std::int64_t position, unsigned char byte) override;
    unsigned char get(std::int64_t position) const override;
    int buff_size() const override { return the_array->size(); }

private:
    charcoPageArr the_own_array;
    charcoPageArr* the_array;
};

/// Bytes packed four to a word, the first one most significant.
class gsCharBuffInt : public gsCharBuff {
public:
    void set(std::int64_t position, unsigned char byte) override;
    unsigned char get(std::int64_t position) const override;
    void set_array(std::int64_t position, const unsigned char* bytes, int count) override;
    void get_array(std::int64_t position, unsigned char* bytes, int count) const override;
    int buff_size() const override { return the_highest_byte + 1; }

protected:
    virtual void set_ints(int first_word, const unsigned* words, int count) = 0;
    virtual void get_ints(int first_word, unsigned* words, int count) const = 0;

    /// The number of words that hold the bytes written so far.
    int word_count() const;

    int the_highest_byte = -1;
};

/// Packed bytes inside an integer array, behind one integer that records their number.
class gsCharBuffCoInt : public gsCharBuffInt {
public:
    /// A `fresh` buffer starts empty; any other resumes the one that an earlier buffer left at that
    /// index. The array stays the caller's.
    gsCharBuffCoInt(intcoPageArr* array, int start_storage_index, int fresh);
    /// Records the number of bytes in the array.
    ~gsCharBuffCoInt() override;

    int start_storage_index() const { return the_start; }
    /// The number of the array's elements that the buffer takes.
    int size() const { return 1 + word_count(); }

protected:
    void set_ints(int first_word, const unsigned* words, int count) override;
    void get_ints(int first_word, unsigned* words, int count) const override;

private:
    intcoPageArr* the_array;
    int the_start;
};
