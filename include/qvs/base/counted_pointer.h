#pragma once

#include <memory>

/// Shares an object that has no count of its own, and deletes it with the last copy. It may be
/// null.
template <class T>
class gsPrf {
public:
    gsPrf() = default;
    /// Takes over an object made with `new`.
    explicit gsPrf(const T* object) : the_object(object) {}

    /// Points at an object that stays its owner's: no copy counts, and none deletes it.
    static gsPrf unowned(const T* object) {
        gsPrf pointer;
        pointer.the_object = std::shared_ptr<const T>(pointer.the_object, object);
        return pointer;
    }

    const T* pointer() const { return the_object.get(); }
    const T* operator->() const { return pointer(); }
    operator const T*() const { return pointer(); }

    /// The number of copies that own the object.
    int count() const { return static_cast<int>(the_object.use_count()); }

private:
    std::shared_ptr<const T> the_object;
};

/// A counted pointer through which the object can be changed.
template <class T>
class gsPrfNC : public gsPrf<T> {
public:
    gsPrfNC() = default;
    explicit gsPrfNC(T* object) : gsPrf<T>(object) {}

    T* pointer() const { return const_cast<T*>(gsPrf<T>::pointer()); }
    T* operator->() const { return pointer(); }
    T& operator*() const { return *pointer(); }
};

template <class T>
using qvCountPtr = gsPrfNC<T>;
