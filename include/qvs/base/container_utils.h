#pragma once

#include <qvs/platform/container/dyn_arr.h>
#include <qvs/platform/container/list.h>
#include <qvs/platform/container/page_arr.h>
#include <qvs/platform/container/set.h>
#include <qvs/platform/utility/string.h>

using utStringcoPageArr = coPageArr<utString>;

/// Searches and edits of arrays, sets and lists.
class gsContainerUtils {
public:
    gsContainerUtils() = delete;

    static void add(const intcoSet& from, intcoSet& to) { to.add(from); }
    static void remove(const intcoSet& what, intcoSet& from) { from.remove(what); }
    /// The element that a walk reaches after `n` others, or `intcoSet::nil()`.
    static int get_nth(const intcoSet& set, int n);

    static int equal(const charcoPageArr& a, const charcoPageArr& b) { return a == b; }
    static int equal(const intcoPageArr& a, const intcoPageArr& b) { return a == b; }
    static int equal(const intcoFixedArr& a, const intcoFixedArr& b) { return a == b; }

    /// Stores the index of the value's first occurrence, or -1, and returns whether it occurs.
    static int get_index(int value, const intcoPageArr& array, int& index);
    static int member(const utString& text, const utStringcoPageArr& array);

    /// Removes the first occurrence only.
    static void remove(int value, intcoDList& list);

    /// Sets the first three elements, which must exist.
    static void set(intcoFixedArr& array, int x, int y, int z);
    /// Into ascending order.
    static void sort(intcoFixedArr& array);
};
