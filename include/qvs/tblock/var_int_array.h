#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/tblock/sel_int_array.h>

class gsVarIntArrayIT;

/// Integers that are mostly small. Each goes into the first of several packed arrays, the buckets,
/// that is wide enough for it, and a selector remembers which.
class gsVarIntArray {
public:
    /// An invalid array: it has no buckets, and takes no entries.
    gsVarIntArray() = default;
    /// One to eight buckets. The widest must hold every value that is appended.
    gsVarIntArray(int size_hint, int is_signed, const intcoDynArr& widths);

    int invalid() const { return the_buckets.empty(); }
    int size() const { return the_selector.size(); }
    int empty() const { return the_selector.empty(); }

    void append(int value);
    gsVarIntArrayIT it() const;

    bool operator==(const gsVarIntArray&) const = default;

    /// The selector, the number of buckets, and each bucket with its limit. A stream that is cut
    /// short or inconsistent fails and leaves the array invalid.
    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);

private:
    friend class gsVarIntArrayIT;

    static constexpr int max_buckets = 8;

    struct Bucket {
        gsSelIntArray values;
        std::uint32_t limit = 0;

        bool operator==(const Bucket&) const = default;
    };

    bool read_fields(std::istream& in);

    gsSelIntArray the_selector;
    coDynArr<Bucket> the_buckets;
};

/// Walks an array, which must outlive it: `for (auto it = array.it(); ++it;) use(it());`.
class gsVarIntArrayIT {
public:
    gsVarIntArrayIT() = default;
    explicit gsVarIntArrayIT(const gsVarIntArray* array);
    gsVarIntArrayIT(utCopy, const gsVarIntArrayIT& other) : gsVarIntArrayIT(other) {}
    gsVarIntArrayIT& become(utCopy, const gsVarIntArrayIT& other) { return *this = other; }

    int operator++();
    int operator()() const { return the_value; }

private:
    gsSelIntArrayIT the_selector;
    gsSelIntArrayIT the_buckets[gsVarIntArray::max_buckets];
    int the_value = 0;
};

inline gsVarIntArrayIT gsVarIntArray::it() const {
    return gsVarIntArrayIT(this);
}
