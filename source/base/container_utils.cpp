/*
 * Small searches and edits on the integer and string containers, each a linear scan, an indexed
 * access or a standard algorithm.
 */
#include <qvs/base/container_utils.h>

#include <algorithm>

// An index outside the set gives nil() instead of reading past the end.
int gsContainerUtils::get_nth(const intcoSet& set, int n) {
    return n >= 0 && n < set.size() ? set.begin()[n] : intcoSet::nil();
}

// Finds the first match when the value occurs more than once; index becomes -1 when it is absent.
int gsContainerUtils::get_index(int value, const intcoPageArr& array, int& index) {
    const auto found = std::find(array.begin(), array.end(), value);
    index = found == array.end() ? -1 : static_cast<int>(std::distance(array.begin(), found));
    return index >= 0;
}

int gsContainerUtils::member(const utString& text, const utStringcoPageArr& array) {
    return std::find(array.begin(), array.end(), text) != array.end();
}

// Takes out the first occurrence only, so later duplicates stay. An absent value leaves the list
// alone, since end() must not be erased.
void gsContainerUtils::remove(int value, intcoDList& list) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
}

void gsContainerUtils::set(intcoFixedArr& array, int x, int y, int z) {
    array[0] = x;
    array[1] = y;
    array[2] = z;
}

void gsContainerUtils::sort(intcoFixedArr& array) {
    std::sort(array.begin(), array.end());
}
