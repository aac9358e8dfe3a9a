#pragma once

#include <qvs/base/base.h>

#include <type_traits>
#include <utility>

/// Holds one reference to a counted object, or nothing.
///
/// The release goes through `T::unreference`, so a class that does more on its way out (a view
/// leaves its renderer) gets to do it.
template <class T>
class qvHandle {
public:
    qvHandle() = default;
    qvHandle(T* object) : the_object(object) {
        if (the_object)
            the_object->reference();
    }
    qvHandle(const qvHandle& other) : qvHandle(other.the_object) {}
    qvHandle(qvHandle&& other) noexcept : the_object(std::exchange(other.the_object, nullptr)) {}
    template <class Other>
    requires std::is_convertible_v<Other*, T*> qvHandle(const qvHandle<Other>& other)
        : qvHandle(other.get()) {}
    ~qvHandle() {
        if (the_object)
            the_object->unreference();
    }

    /// Takes the new object before releasing the old one, which may be its only other holder.
    qvHandle& operator=(qvHandle other) noexcept {
        std::swap(the_object, other.the_object);
        return *this;
    }

    T* get() const { return the_object; }
    T* operator->() const { return the_object; }
    T& operator*() const { return *the_object; }
    T& item() const { return *the_object; }

    int invalid() const { return the_object == nullptr; }
    explicit operator bool() const { return the_object != nullptr; }

    /// Compares the objects by value; an empty handle equals only another empty one.
    int equal(const qvHandle& other) const {
        if (!the_object || !other.the_object)
            return the_object == other.the_object;
        return the_object->equal(*other.the_object);
    }

private:
    T* the_object = nullptr;
};

/// A handle that cannot change its object.
template <class T>
using qvCHandle = qvHandle<const T>;

/// A handle for a counted object of any class.
class qvPrf : public qvHandle<qvBase> {
public:
    using qvHandle::qvHandle;

    qvBase* base() const { return get(); }
};
