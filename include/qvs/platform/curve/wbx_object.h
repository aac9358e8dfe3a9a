#pragma once

#include <qvs/platform/container/versioned_arr.h>
#include <qvs/platform/utility/type_id.h>

#include <cstdint>
#include <type_traits>
#include <utility>

/// The root of the kernel's curves and surfaces: the count of their holders and the type queries.
///
/// A new object has a count of 0. A `wbxPtr` holds it, and the last one to let go deletes it.
class wbxObject {
public:
    using ut_root_type = wbxObject;
    static constexpr utTypeID s_ut_type_id{utMAKE_TYPE, "wbxObject"};

    wbxObject() = default;
    /// The count belongs to the object, not to its value: a copy starts at 0, with a stamp of its
    /// own.
    wbxObject(const wbxObject&) {}
    wbxObject& operator=(const wbxObject&) {
        edited();
        return *this;
    }
    virtual ~wbxObject() = default;

    /// A value that no other shape of any object has had: it changes whenever the shape does, by
    /// `transform` or through a part that the object is made of, so that what was made of the
    /// shape (its polygons, its triangulation) can tell that it is out of date. A subclass that
    /// changes its shape by other means calls `edited`, and one made of other objects takes the
    /// greatest of their stamps and its own.
    virtual std::uint64_t shape_stamp() const { return the_shape.value(); }

    void reference() const { ++the_reference_count; }
    void unreference() const {
        if (--the_reference_count < 1)
            delete this;
    }
    int reference_count() const { return the_reference_count; }

    static const utTypeID& ut_static_type() { return s_ut_type_id; }
    virtual const utTypeID& ut_dynamic_type() const { return s_ut_type_id; }
    virtual int ut_is_kind_of(const utTypeID& type) const { return type == s_ut_type_id; }
    static wbxObject* ut_dynamic_cast(const wbxObject* object) {
        return const_cast<wbxObject*>(object);
    }

protected:
    /// Gives the object a stamp that none has had before.
    void edited() { the_shape.changed(); }

private:
    mutable int the_reference_count = 0;
    /// Copied or assigned, it takes a new value.
    coVersion the_shape;
};

/// A counted pointer to a kernel object. Made from a plain pointer, it takes the object over.
template <class T>
class wbxPtr {
public:
    wbxPtr() = default;
    explicit wbxPtr(T* object) : the_object(object) { hold(); }
    template <class U>
    requires std::is_convertible_v<U*, T*> wbxPtr(const wbxPtr<U>& other) : wbxPtr(other.get()) {}
    wbxPtr(const wbxPtr& other) : wbxPtr(other.the_object) {}
    wbxPtr(wbxPtr&& other) noexcept : the_object(std::exchange(other.the_object, nullptr)) {}
    wbxPtr& operator=(wbxPtr other) noexcept {
        std::swap(the_object, other.the_object);
        return *this;
    }
    ~wbxPtr() {
        if (the_object)
            the_object->unreference();
    }

    T* get() const { return the_object; }
    T* operator->() const { return the_object; }
    T& operator*() const { return *the_object; }
    explicit operator bool() const { return the_object != nullptr; }
    void reset(T* object = nullptr) { *this = wbxPtr(object); }

    friend bool operator==(const wbxPtr& a, const wbxPtr& b) {
        return a.the_object == b.the_object;
    }

private:
    void hold() {
        if (the_object)
            the_object->reference();
    }

    T* the_object = nullptr;
};
