#pragma once

#include <memory>
#include <utility>

/// Points at an object that it may own, as elements do that wrap data given by the caller. An
/// owned object is deleted with the pointer.
template <class T>
class qvMaybeOwned {
public:
    qvMaybeOwned() = default;
    /// Owns the object when `owned` is non-zero.
    qvMaybeOwned(T* object, int owned) : the_object(object), the_owned(owned != 0) {}
    explicit qvMaybeOwned(std::unique_ptr<T> object)
        : the_object(object.release()), the_owned(true) {}
    qvMaybeOwned(const qvMaybeOwned&) = delete;
    qvMaybeOwned& operator=(const qvMaybeOwned&) = delete;
    ~qvMaybeOwned() {
        if (the_owned)
            delete the_object;
    }

    T* get() const { return the_object; }
    T* operator->() const { return the_object; }
    T& operator*() const { return *the_object; }
    int owned() const { return the_owned; }

    /// Leaves the object to whoever deletes it from now on.
    void release() { the_owned = false; }

private:
    T* the_object = nullptr;
    bool the_owned = false;
};
