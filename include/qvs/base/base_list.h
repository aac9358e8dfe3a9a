#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/structure_enums.h>

#include <cstdint>

class qvBaseListIterator;

/// The pointers that a list holds, in order: up to three inside the list itself, so that a small
/// list needs no block of its own, and more in one block of the heap that doubles as it fills.
class qvElementSlots {
public:
    qvElementSlots() = default;
    qvElementSlots(const qvElementSlots&) = delete;
    qvElementSlots& operator=(const qvElementSlots&) = delete;
    ~qvElementSlots();

    int size() const { return the_size; }
    bool empty() const { return the_size == 0; }
    qvBase* const* data() const { return on_heap() ? the_storage.heap : the_storage.in_place; }
    qvBase** data() { return on_heap() ? the_storage.heap : the_storage.in_place; }
    qvBase* operator[](int index) const { return data()[index]; }
    qvBase*& operator[](int index) { return data()[index]; }

    /// Puts the pointer before the one at `index`, or at the end for the size.
    void insert(int index, qvBase* object);
    /// Moves the pointers from `begin` up to `end` out of `from` into this empty array, in their
    /// order, and closes the gap; the whole of `from` changes hands without a copy.
    void take(qvElementSlots& from, int begin, int end);

private:
    static constexpr int in_place_room = 3;

    bool on_heap() const { return the_capacity > in_place_room; }
    void swap(qvElementSlots& other);

    union Storage {
        qvBase* in_place[in_place_room];
        qvBase** heap;
    } the_storage{};
    int the_size = 0;
    int the_capacity = in_place_room;
};

/// A list of counted objects, or nulls, with a cursor. The cursor is on an element unless the list
/// is empty, when its index is -1.
class qvBaseList : public virtual qvBase {
public:
    QV_COUNT_INSTANCES(qvBaseList);

    /// A `counted` list holds a reference to each of its elements.
    explicit qvBaseList(int counted) : the_counted(counted != 0) {}
    qvBaseList(const qvBaseList&) = delete;
    qvBaseList& operator=(const qvBaseList&) = delete;
    ~qvBaseList() override;

    int nelements() const { return the_elements.size(); }
    /// The element at an index, in constant time; null where there is none.
    qvBase* element(int index) const {
        return index >= 0 && index < nelements() ? the_elements[index] : nullptr;
    }

    /// The element under the cursor.
    qvBase* read() const { return element(the_cursor); }
    /// The index of the cursor.
    int position() const { return the_cursor; }

    /// Counts every insertion, replacement and removal made in this list, so that what is worked
    /// out from its elements can tell when to work it out again.
    std::uint64_t edits() const { return the_edits; }
    /// The same count over every list there is.
    static std::uint64_t edits_of_all_lists() { return s_edits_of_all_lists; }

    /// Moves the cursor to an index, or as near to it as there are elements.
    void position(int index);
    void position_relative(int steps);
    void first() { position(0); }
    void last() { position(nelements() - 1); }
    /// Move the cursor one step and return 1, or return 0 at that end of the list.
    int next();
    int previous();

    /// `qvINSERT` at first.
    qvEditMode edit_mode() const { return the_edit_mode; }
    void edit_mode(qvEditMode mode) { the_edit_mode = mode; }

    /// Inserts after the cursor and moves it there, or replaces the element under it. With nothing
    /// to replace it reports error 1500 and inserts.
    void add(qvBase* object);
    /// Insert or replace at one end, and leave the cursor on its element. With nothing to replace
    /// they report error 1510 and insert.
    void add_first(qvBase* object);
    void add_last(qvBase* object);

    /// Removes the element under the cursor, which moves to the next one or else to the last.
    /// Reports error 1520 for an empty list.
    void remove();
    /// Removes the elements from one index up to and including another; the cursor keeps its
    /// index as far as it can. Reports error 1530 for an empty list.
    void remove_range(int from, int to);

private:
    friend class qvBaseListIterator;

    bool replaces(int error_when_empty);
    void note_edit();
    void insert(int index, qvBase* object);
    void replace(int index, qvBase* object);
    void erase(int begin, int end);
    void hold(const qvBase* object) const;
    void release(const qvBase* object) const;

    qvElementSlots the_elements;
    int the_cursor = -1;
    bool the_counted;
    qvEditMode the_edit_mode = qvINSERT;
    std::uint64_t the_edits = 0;
    static inline std::uint64_t s_edits_of_all_lists = 0;
    /// The head of the chain of iterators, which every edit keeps on their elements.
    mutable qvBaseListIterator* the_iterators = nullptr;
};

/// Walks a list without touching its cursor: `for (qvBaseListIterator it(list, 0); ++it;)`.
///
/// The list may be edited, even destroyed, during the walk. The iterator keeps its place, and goes
/// on with whatever then follows that place.
class qvBaseListIterator {
public:
    /// The first step reaches the first element, or with `from_cursor` the one under the cursor.
    qvBaseListIterator(const qvBaseList& list, int from_cursor);
    qvBaseListIterator(const qvBaseListIterator& other);
    qvBaseListIterator& operator=(const qvBaseListIterator&) = delete;
    ~qvBaseListIterator();

    /// Steps to the next element and returns 1, or returns 0 when there is none.
    int operator++() {
        the_is_on_element = the_list && the_next_index < the_list->nelements();
        the_next_index += the_is_on_element;
        return the_is_on_element;
    }

    /// The element reached by the last step, or null when it has been removed since.
    qvBase* operator()() const {
        return the_is_on_element ? the_list->the_elements[the_next_index - 1] : nullptr;
    }

private:
    friend class qvBaseList;

    void attach();
    void note_insertion(int index);
    void note_erasure(int begin, int end);

    const qvBaseList* the_list;
    qvBaseListIterator* the_next_iterator = nullptr;
    int the_next_index;
    bool the_is_on_element = false;
};
