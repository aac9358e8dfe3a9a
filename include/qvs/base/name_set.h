#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>
#include <qvs/platform/container/set.h>

/// A set of 16-bit names, by which primitives are picked, highlighted or hidden.
class qvNameSet : public intcoSet, public virtual qvBase {
public:
    QV_COUNT_INSTANCES(qvNameSet);

    qvNameSet() = default;
    explicit qvNameSet(unsigned short name) { add(name); }
    qvNameSet(const unsigned short* names, int count);

    void add(unsigned short name) { intcoSet::add(name); }
    void add(const qvNameSet& other) { intcoSet::add(other); }

    /// Whether the set holds the name.
    int operator&(unsigned short name) const { return contains(name); }
    int equal(const qvNameSet& other) const { return *this == other; }

    void print(std::ostream& out) const;
};

/// Walks the names of a set: `for (qvNameSetIterator it(names); ++it;)`.
class qvNameSetIterator {
public:
    explicit qvNameSetIterator(const qvNameSet& names) : the_names(&names) {}

    /// Steps to the next name and returns 1, or returns 0 when there is none.
    int operator++() {
        if (the_index < the_names->size())
            ++the_index;
        return is_on_name();
    }

    /// `intcoSet::nil()` before the first name and after the last.
    int operator()() const {
        return is_on_name() ? the_names->begin()[the_index] : intcoSet::nil();
    }

private:
    bool is_on_name() const { return the_index >= 0 && the_index < the_names->size(); }

    const qvNameSet* the_names;
    int the_index = -1;
};
