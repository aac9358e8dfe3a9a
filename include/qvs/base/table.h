#pragma once

#include <qvs/base/base_list.h>

/// A list that holds its objects at fixed indices. An entry may be empty.
class qvTable : public qvBaseList {
public:
    qvTable() : qvBaseList(1) {}

    /// Null for an empty entry and for an index outside the table.
    qvBase* operator[](int index) const { return element(index); }

    /// Appends an entry and returns its index.
    int add(qvBase* object);
    /// Replaces an entry, first adding empty ones up to it. A negative index means entry 0.
    void set(int index, qvBase* object);
    /// Empties an entry; the later ones keep their indices. Reports error 460 when there is none.
    void remove(int index);
    /// Removes every entry.
    void clear();
};

/// Visits the entries of a table in order, the empty ones too.
class qvTableIterator : public qvBaseListIterator {
public:
    explicit qvTableIterator(const qvTable& table) : qvBaseListIterator(table, 0) {}
};
