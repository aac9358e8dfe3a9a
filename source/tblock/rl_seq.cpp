/*
 * Stores a sequence of unsigned values as runs, with one value and one selector for each run.
 * Selector 0 marks a single value; selector k says that the length is the next unread entry of
 * bucket k - 1. Buckets carry no positions, so the order of their entries must match the order of
 * the selectors, both when appending and when iterating. A sequence read from a stream is accepted
 * only after that agreement has been checked.
 */
#include <qvs/tblock/rl_seq.h>

#include <qvs/platform/mesh/page_size.h>

#include "tblock/packed_coding.h"

#include <algorithm>
#include <climits>

namespace {

/// The length of the run that a bucket entry of 0 stands for.
constexpr int shortest_stored_run = 2;

} // namespace

// Selectors have to reach the number of buckets, since 0 is taken by single values. Widths that do
// not work together give the default object.
gsRLSeq::gsRLSeq(int bits, int size_hint, const intcoDynArr& widths)
    : the_size(0), the_values(bits, 0, size_hint),
      the_selectors(power_of_2(widths.size()) + 1, 0, size_hint) {
    for (const int width : widths)
        the_buckets.emplace_back(width, 0, size_hint);
    if (!is_consistent())
        *this = gsRLSeq();
}

void gsRLSeq::append(unsigned value) {
    if (invalid())
        return;
    ++the_size;
    const bool repeats = !the_values.empty() && unsigned(the_values.get_last()) == value;
    // When the last run cannot grow, a new one starts with the same value, so neighbouring runs
    // may be equal.
    if (repeats && lengthen_last_run())
        return;
    // Writing one past the end appends. The plain `append` takes an `int` and would store a value
    // above INT_MAX by its magnitude as a negative number.
    the_values.set_magnitude(the_values.size(), value);
    the_selectors.append(0);
}

// Moves a run up one bucket when its length outgrows the present one. With widths 2 and 8, a
// second equal value puts entry 0 in bucket 0, and entries up to 3 cover runs of up to 5. The
// sixth needs entry 4, which leaves bucket 0 for bucket 1, and the selector goes from 1 to 2.
bool gsRLSeq::lengthen_last_run() {
    const int next = the_selectors.get_last();
    gsSelIntArray* bucket = next > 0 ? &the_buckets[next - 1] : nullptr;
    // A full-width entry reads as a negative int, so it is lengthened as an unsigned one.
    const std::uint64_t entry = bucket ? std::uint64_t{unsigned(bucket->get_last())} + 1 : 0;
    const auto fits = [=](const gsSelIntArray& array) { return entry <= array.max_magnitude(); };

    if (bucket && fits(*bucket)) {
        bucket->set_magnitude(bucket->size() - 1, static_cast<std::uint32_t>(entry));
        return true;
    }
    if (next == the_buckets.size() || !fits(the_buckets[next]))
        return false;
    // The length of the last run is the last entry of its bucket, so removing it leaves the other
    // runs in order.
    if (bucket)
        bucket->remove_last();
    the_buckets[next].set_magnitude(the_buckets[next].size(), static_cast<std::uint32_t>(entry));
    the_selectors.set_last(next + 1);
    return true;
}

std::ostream& gsRLSeq::write(std::ostream& out) const {
    gsStreamUtils::write_int(out, the_size);
    the_values.write(out);
    the_selectors.write(out);
    gsStreamUtils::write_int(out, the_buckets.size());
    for (const gsSelIntArray& bucket : the_buckets) {
        bucket.write(out);
        gsStreamUtils::write_int(out,
                                 static_cast<int>(bucket.max_magnitude() + shortest_stored_run));
    }
    return out;
}

std::istream& gsRLSeq::read(std::istream& in) {
    *this = gsRLSeq();
    if (read_fields(in) && (invalid() ? *this == gsRLSeq() : is_consistent()))
        return in;
    return gs_reject(in, *this);
}

bool gsRLSeq::read_fields(std::istream& in) {
    int count = 0;
    if (!gs_read_within(in, the_size, -1, INT_MAX) || !the_values.read(in) ||
        !the_selectors.read(in) || !gs_read_within(in, count, 0, INT_MAX))
        return false;
    // The loop ends with the stream, so a count larger than the data does not go on adding
    // buckets.
    while (in && the_buckets.size() < count) {
        int longest_run = 0; // follows from the bucket's width
        the_buckets.emplace_back().read(in);
        gsStreamUtils::read_int(in, longest_run);
    }
    return !in.fail();
}

bool gsRLSeq::is_consistent() const {
    const auto is_unusable = [](const gsSelIntArray& array) {
        return array.invalid() || array.is_signed();
    };
    if (is_unusable(the_values) || is_unusable(the_selectors) ||
        std::ranges::any_of(the_buckets, is_unusable) ||
        the_selectors.size() != the_values.size() ||
        std::cmp_less(the_selectors.max_magnitude(), the_buckets.size()))
        return false;

    // Counts the entries taken from each bucket, replaying what the iterator does.
    std::vector<int> uses(the_buckets.size());
    std::uint64_t total = 0;
    for (auto selector = the_selectors.it(); ++selector;) {
        if (selector() == 0) {
            ++total;
            continue;
        }
        const unsigned bucket = selector() - 1U;
        if (bucket >= uses.size() || uses[bucket] == the_buckets[bucket].size())
            return false;
        const unsigned entry = the_buckets[bucket].get(uses[bucket]++);
        // Selectors 0, 1, 0 with a bucket entry of 3 give 1 + (3 + 2) + 1 = 7 values, which must
        // equal the stored size.
        total += std::uint64_t{entry} + shortest_stored_run;
    }
    // Entries left over in a bucket are as wrong as missing ones.
    return std::cmp_equal(total, the_size) &&
           std::ranges::equal(uses, the_buckets, {}, {}, &gsSelIntArray::size);
}

// Keeps the pointer, so the sequence must outlive the iterator.
gsRLSeqIT::gsRLSeqIT(const gsRLSeq* sequence) : the_sequence(sequence) {
    for (const gsSelIntArray& bucket : sequence->the_buckets)
        the_buckets.push_back(bucket.it());
}

int gsRLSeqIT::operator++() {
    if (the_repetitions > 0) {
        --the_repetitions;
        return 1;
    }
    if (the_run + 1 >= the_sequence->the_values.size())
        return 0;
    const int selector = the_sequence->the_selectors.get(++the_run);
    // The first value of the run is delivered by this call, hence the - 1: an entry of 3 is a run
    // of 5 and leaves 4 repetitions.
    if (selector > 0 && ++the_buckets[selector - 1])
        the_repetitions = the_buckets[selector - 1]() + shortest_stored_run - 1;
    return 1;
}
