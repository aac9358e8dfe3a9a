/*
 * Keeps an ordered list of object pointers with a cursor, and keeps its iterators valid while the
 * list changes. Edits go through insert(), replace() and erase(), which count the edit and adjust
 * the reference counts if the list is a counted one. Insertion and erasure also notify the
 * iterators, which are chained through the_next_iterator. qvElementSlots holds just the pointers
 * and knows nothing of counts, cursor or iterators.
 */
#include <qvs/base/base_list.h>

#include <qvs/base/error.h>

#include <algorithm>
#include <climits>
#include <utility>

qvElementSlots::~qvElementSlots() {
    if (on_heap())
        delete[] the_storage.heap;
}

void qvElementSlots::swap(qvElementSlots& other) {
    std::swap(the_storage, other.the_storage);
    std::swap(the_size, other.the_size);
    std::swap(the_capacity, other.the_capacity);
}

void qvElementSlots::insert(int index, qvBase* object) {
    if (the_size == the_capacity) {
        // Doubling stops at INT_MAX so that the capacity cannot overflow an int.
        const int capacity = the_capacity <= INT_MAX / 2 ? 2 * the_capacity : INT_MAX;
        auto* grown = new qvBase*[std::size_t(capacity)];
        // The copy comes before the_storage.heap is overwritten, because data() still has to find
        // the old elements.
        std::copy_n(data(), the_size, grown);
        if (on_heap())
            delete[] the_storage.heap;
        the_storage.heap = grown;
        the_capacity = capacity;
    }
    qvBase** slots = data();
    // Source and target overlap, so the copy runs from the end. With three elements and index 1,
    // elements 2 and 1 move to 3 and 2 in that order.
    std::copy_backward(slots + index, slots + the_size, slots + the_size + 1);
    slots[index] = object;
    ++the_size;
}

// Moves the elements from begin up to but not including end. Taking the whole range swaps the two
// objects, so this one should be empty beforehand or its elements end up in the other.
void qvElementSlots::take(qvElementSlots& from, int begin, int end) {
    if (begin == 0 && end == from.the_size) {
        swap(from);
        return;
    }
    for (int k = begin; k < end; ++k)
        insert(the_size, from[k]);
    qvBase** slots = from.data();
    std::copy(slots + end, slots + from.the_size, slots + begin);
    from.the_size -= end - begin;
}

// Iterators may outlive the list. Clearing their pointer tells their destructors that there is no
// chain left to leave.
qvBaseList::~qvBaseList() {
    erase(0, nelements());
    for (qvBaseListIterator* it = the_iterators; it; it = it->the_next_iterator)
        it->the_list = nullptr;
}

void qvBaseList::position(int index) {
    // The order of the limits matters: an empty list gives min(0, -1), so its cursor becomes -1.
    the_cursor = std::min(std::max(index, 0), nelements() - 1);
}

void qvBaseList::position_relative(int steps) {
    // The steps are limited first so that the sum cannot overflow, and either end can still be
    // reached.
    position(the_cursor + std::clamp(steps, -nelements(), nelements()));
}

int qvBaseList::next() {
    if (the_cursor + 1 >= nelements())
        return 0;
    ++the_cursor;
    return 1;
}

int qvBaseList::previous() {
    if (the_cursor < 1)
        return 0;
    --the_cursor;
    return 1;
}

void qvBaseList::add(qvBase* object) {
    if (replaces(qvERR_LIST_ADD_REPLACES_NOTHING)) {
        replace(the_cursor, object);
        return;
    }
    // In an empty list the cursor is -1, so the object goes to index 0.
    const int index = the_cursor + 1;
    insert(index, object);
    the_cursor = index;
}

void qvBaseList::add_first(qvBase* object) {
    if (replaces(qvERR_LIST_ADD_FIRST_REPLACES_NOTHING))
        replace(0, object);
    else
        insert(0, object);
}

void qvBaseList::add_last(qvBase* object) {
    if (replaces(qvERR_LIST_ADD_FIRST_REPLACES_NOTHING))
        replace(nelements() - 1, object);
    else
        insert(nelements(), object);
}

void qvBaseList::remove() {
    if (the_elements.empty())
        qvSerr(qvERR_LIST_REMOVE_EMPTY);
    else
        erase(the_cursor, the_cursor + 1);
}

// Both ends are inclusive and are clipped to the list: from -2 to 1 erases elements 0 and 1.
void qvBaseList::remove_range(int from, int to) {
    if (the_elements.empty()) {
        qvSerr(qvERR_LIST_REMOVE_RANGE_EMPTY);
        return;
    }
    const int begin = std::max(from, 0);
    const int end = std::min(to, nelements() - 1) + 1;
    if (begin < end)
        erase(begin, end);
}

/// Whether an addition takes the place of an element.
bool qvBaseList::replaces(int error_when_empty) {
    if (the_edit_mode != qvREPLACE)
        return false;
    if (!the_elements.empty())
        return true;
    // After the report the caller inserts the object, so it is added even though there was nothing
    // to replace.
    qvSerr(error_when_empty);
    return false;
}

void qvBaseList::note_edit() {
    ++the_edits;
    ++s_edits_of_all_lists;
}

void qvBaseList::insert(int index, qvBase* object) {
    note_edit();
    the_elements.insert(index, object);
    hold(object);
    // An insertion at or before the cursor moves the cursor along with its element. The first
    // element of an empty list takes it from -1 to 0.
    if (index <= the_cursor || the_cursor < 0)
        ++the_cursor;
    for (qvBaseListIterator* it = the_iterators; it; it = it->the_next_iterator)
        it->note_insertion(index);
}

void qvBaseList::replace(int index, qvBase* object) {
    note_edit();
    // The new object is held before the old one is released, since both may be the same object and
    // its count must not reach zero in between.
    hold(object);
    release(std::exchange(the_elements[index], object));
}

void qvBaseList::erase(int begin, int end) {
    // A release can run any destructor, so the list is put in order before the first one.
    note_edit();
    qvElementSlots erased;
    erased.take(the_elements, begin, end);
    // The cursor keeps its index unless the shorter list no longer has it: cursor 4 becomes 2 when
    // three elements remain.
    position(the_cursor);
    for (qvBaseListIterator* it = the_iterators; it; it = it->the_next_iterator)
        it->note_erasure(begin, end);

    for (int k = 0; k < erased.size(); ++k)
        release(erased[k]);
}

void qvBaseList::hold(const qvBase* object) const {
    if (the_counted && object)
        object->reference();
}

void qvBaseList::release(const qvBase* object) const {
    if (the_counted && object)
        object->unreference();
}

qvBaseListIterator::qvBaseListIterator(const qvBaseList& list, int from_cursor)
    : the_list(&list), the_next_index(from_cursor ? std::max(list.the_cursor, 0) : 0) {
    attach();
}

qvBaseListIterator::qvBaseListIterator(const qvBaseListIterator& other)
    : the_list(other.the_list), the_next_index(other.the_next_index),
      the_is_on_element(other.the_is_on_element) {
    attach();
}

qvBaseListIterator::~qvBaseListIterator() {
    if (!the_list)
        return;
    qvBaseListIterator** link = &the_list->the_iterators;
    // The search has no end test, so an iterator with a list must be in that list's chain.
    while (*link != this)
        link = &(*link)->the_next_iterator;
    *link = the_next_iterator;
}

void qvBaseListIterator::attach() {
    if (the_list)
        the_next_iterator = std::exchange(the_list->the_iterators, this);
}

void qvBaseListIterator::note_insertion(int index) {
    // An object inserted exactly at the_next_index leaves the index alone and is visited next.
    if (index < the_next_index)
        ++the_next_index;
}

void qvBaseListIterator::note_erasure(int begin, int end) {
    // For an erasure from 1 up to 3, next index 5 becomes 3. Next index 2 or 3 becomes 1, and the
    // iterator is no longer on an element because the one before that index is gone.
    if (the_next_index > end) {
        the_next_index -= end - begin;
    } else if (the_next_index > begin) {
        the_next_index = begin;
        the_is_on_element = false;
    }
}
