/*
 * Stores integers in buckets of different bit widths, so that small values take few bits, beside a
 * selector that records which bucket took each value. Appending 3, 100 and 5 to buckets with
 * limits 7 and 127 gives the selector 0, 1, 0 and the buckets {3, 5} and {100}. Iteration walks
 * the selector and takes the next value of the bucket it names, so the selector and the buckets
 * must stay in step; reading rejects a stream in which they do not.
 */
#include <qvs/tblock/var_int_array.h>

#include "tblock/packed_coding.h"

namespace {

int selector_width(int buckets) {
    return buckets == 1 ? 1 : buckets == 3 ? 2 : 3;
}

/// Whether the selector can name every bucket, and names each as often as it has entries.
bool selects_every_entry(const gsSelIntArray& selector, const std::vector<int>& bucket_sizes) {
    std::vector<int> uses(bucket_sizes.size());
    for (auto it = selector.it(); ++it;) {
        const std::size_t bucket = it();
        if (bucket >= uses.size())
            return false;
        ++uses[bucket];
    }
    return !selector.invalid() && selector.max_magnitude() >= uses.size() - 1 &&
           uses == bucket_sizes;
}

} // namespace

// The widths should ascend, since append() takes the first bucket that fits. An empty list, or one
// longer than max_buckets, leaves the array without buckets.
gsVarIntArray::gsVarIntArray(int size_hint, int is_signed, const intcoDynArr& widths) {
    if (widths.empty() || widths.size() > max_buckets)
        return;
    the_selector = gsSelIntArray(selector_width(widths.size()), 0, size_hint);
    for (const int width : widths) {
        const gsSelIntArray values(width, is_signed, size_hint);
        the_buckets.append({values, values.max_magnitude()});
    }
}

void gsVarIntArray::append(int value) {
    if (invalid())
        return;
    int bucket = 0;
    // The last bucket's limit is not tested: it takes whatever the narrower ones cannot hold.
    while (bucket + 1 < the_buckets.size() && gs_magnitude(value) > the_buckets[bucket].limit)
        ++bucket;
    the_buckets[bucket].values.append(value);
    the_selector.append(bucket);
}

std::ostream& gsVarIntArray::write(std::ostream& out) const {
    the_selector.write(out);
    gsStreamUtils::write_int(out, the_buckets.size());
    for (const Bucket& bucket : the_buckets) {
        // The last bucket has a stream format of its own. read_fields() chooses its reader by the
        // same test, so the two must change together.
        if (&bucket == &the_buckets.back())
            bucket.values.write(out);
        else
            bucket.values.write_int32_fixed_width(out);
        gsStreamUtils::write_int(out, static_cast<int>(bucket.limit));
    }
    return out;
}

std::istream& gsVarIntArray::read(std::istream& in) {
    return read_fields(in) ? in : gs_reject(in, *this);
}

bool gsVarIntArray::read_fields(std::istream& in) {
    int count = 0;
    if (!the_selector.read(in) || !gs_read_within(in, count, 0, max_buckets))
        return false;

    // The buckets all exist before the first is read, so that back() already marks the last one.
    the_buckets.assign(count, {});
    std::vector<int> sizes;
    for (Bucket& bucket : the_buckets) {
        if (&bucket == &the_buckets.back())
            bucket.values.read(in);
        else
            bucket.values.read_int32_fixed_width(in);
        // The limit follows from the width, and a damaged one would send later values to a
        // bucket too narrow for them.
        int limit = 0;
        if (!gsStreamUtils::read_int(in, limit) || bucket.values.invalid() ||
            bucket.values.is_signed() != the_buckets[0].values.is_signed())
            return false;
        bucket.limit = bucket.values.max_magnitude();
        sizes.push_back(bucket.values.size());
    }
    // With no buckets there is nothing to select, so only an invalid selector matches.
    return count == 0 ? the_selector.invalid() : selects_every_entry(the_selector, sizes);
}

gsVarIntArrayIT::gsVarIntArrayIT(const gsVarIntArray* array)
    : the_selector(array->the_selector.it()) {
    for (int i = 0; i < array->the_buckets.size(); ++i)
        the_buckets[i] = array->the_buckets[i].values.it();
}

int gsVarIntArrayIT::operator++() {
    if (!++the_selector)
        return 0;
    gsSelIntArrayIT& bucket = the_buckets[the_selector()];
    if (!++bucket)
        return 0;
    the_value = bucket();
    return 1;
}
