#pragma once

#include <qvs/platform/container/dyn_arr.h>

#include <algorithm>

/// A list of objects that it does not hold, with a cursor that is on one of them or, at index -1,
/// before the first. While it is closed it stays empty.
template <class Object>
class qvRegistry {
public:
    void open() { the_is_open = true; }
    void close() { *this = {}; }

    const coDynArr<Object*>& objects() const { return the_objects; }

    /// -1 for an object that is not listed.
    int index_of(const Object* object) const {
        const auto found = std::find(the_objects.begin(), the_objects.end(), object);
        return found == the_objects.end() ? -1 : static_cast<int>(found - the_objects.begin());
    }

    int cursor() const { return the_cursor; }
    /// Returns whether there is such an index. If not, the cursor goes before the first object.
    bool move_cursor(int index) {
        the_cursor = index >= 0 && index < the_objects.size() ? index : -1;
        return the_cursor >= 0;
    }
    Object* under_cursor() const { return the_cursor < 0 ? nullptr : the_objects[the_cursor]; }

    void add_after_cursor(Object* object) {
        insert(the_cursor + 1, object);
        move_cursor(the_cursor + 1);
    }
    void add_first(Object* object) { insert(0, object); }
    void add_last(Object* object) { insert(the_objects.size(), object); }

    /// A cursor on the object steps back, so that a walk goes on with the one that followed.
    void remove(const Object* object) {
        const int index = index_of(object);
        if (index < 0)
            return;
        the_objects.erase(the_objects.begin() + index);
        if (index <= the_cursor)
            --the_cursor;
    }

private:
    void insert(int index, Object* object) {
        if (!the_is_open)
            return;
        the_objects.insert(the_objects.begin() + index, object);
        if (index <= the_cursor)
            ++the_cursor;
    }

    coDynArr<Object*> the_objects;
    int the_cursor = -1;
    bool the_is_open = false;
};
