#pragma once

#include <new>
#include <utility>

/// A new object, or null when there is no memory for it or for what its constructor allocates.
template <class Made, class... Arguments>
Made* made(Arguments&&... arguments) {
    // One form for all: a class's own operator new need not take the nothrow tag.
    try {
        return new Made(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

/// A copy made by the object's `copy()`, or null when there is no memory for it.
template <class Object>
auto copied(const Object& object) -> decltype(object.copy()) {
    try {
        return object.copy();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
