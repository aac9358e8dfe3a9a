#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/tblock/sel_int_array.h>

class gsRLSeqIT;

/// A run-length coded sequence of unsigned values.
///
/// Each run stores its value once. A run of more than one also stores its length less two, in the
/// first bucket that is wide enough; one that outgrows the buckets goes on as a new run.
class gsRLSeq {
public:
    /// An invalid sequence: it takes no values.
    gsRLSeq() = default;
    /// For values of `bits` bits, with a bucket of each width.
    gsRLSeq(int bits, int size_hint, const intcoDynArr& widths);

    int invalid() const { return the_size < 0; }
    void append(unsigned value);
    gsRLSeqIT it() const;

    bool operator==(const gsRLSeq&) const = default;

    /// The count, the values, the selectors, the number of buckets, and each bucket with its
    /// longest run. A stream that is cut short or inconsistent fails and leaves the sequence
    /// invalid.
    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);

private:
    friend class gsRLSeqIT;

    bool lengthen_last_run();
    bool read_fields(std::istream& in);
    bool is_consistent() const;

    int the_size = -1;
    gsSelIntArray the_values;
    /// For each run: 0 when it is a single value, or else one more than its bucket.
    gsSelIntArray the_selectors;
    coDynArr<gsSelIntArray> the_buckets;
};

/// Walks a sequence, which must outlive it: `for (auto it = sequence.it(); ++it;) use(it());`.
class gsRLSeqIT {
public:
    explicit gsRLSeqIT(const gsRLSeq* sequence);

    int operator++();
    unsigned operator()() const { return the_sequence->the_values.get(the_run); }

private:
    const gsRLSeq* the_sequence;
    int the_run = -1;
    int the_repetitions = 0;
    std::vector<gsSelIntArrayIT> the_buckets;
};

inline gsRLSeqIT gsRLSeq::it() const {
    return gsRLSeqIT(this);
}
