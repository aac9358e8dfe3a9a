#pragma once

#include <vector>

/// The change to the advance from one character to the next, in the font's design units.
class qvKerningPairElement {
public:
    qvKerningPairElement() = default;
    qvKerningPairElement(unsigned short c1, unsigned short c2, double offset)
        : the_c1(c1), the_c2(c2), the_offset(offset) {}

    unsigned short c1() const { return the_c1; }
    unsigned short c2() const { return the_c2; }
    double offset() const { return the_offset; }
    void set_pair(unsigned short c1, unsigned short c2, double offset) { *this = {c1, c2, offset}; }

    /// The pair as one number, which orders pairs by first code, then second.
    unsigned key() const { return (static_cast<unsigned>(the_c1) << 16) | the_c2; }

private:
    unsigned short the_c1 = 0;
    unsigned short the_c2 = 0;
    double the_offset = 0.0;
};

/// A font's kerning pairs: filled once, sorted, then searched on every step of the layout.
class qvKerningPairs {
public:
    /// Room for `capacity` pairs; pairs beyond it are dropped.
    explicit qvKerningPairs(int capacity);

    void add_pair(unsigned short c1, unsigned short c2, double offset);
    void add_pair(const qvKerningPairElement& pair);
    /// Must follow the last `add_pair` and come before `find_offset`.
    void sort_pairs();
    /// The offset of the pair, or 0.0 when there is none.
    double find_offset(unsigned short c1, unsigned short c2) const;

    int num_pairs() const { return static_cast<int>(the_pairs.size()); }
    int capacity() const { return the_capacity; }
    /// Positions count from 0.
    const qvKerningPairElement& pair(int index) const { return the_pairs[index]; }

private:
    std::vector<qvKerningPairElement> the_pairs;
    int the_capacity;
};
