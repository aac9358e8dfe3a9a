/*
 * Builds a set on coHashed by making each element its own key. Adding or removing a whole set goes
 * through the single-element forms.
 */
#pragma once

#include <qvs/platform/container/hash.h>
#include <qvs/platform/utility/copy.h>
#include <qvs/platform/utility/string.h>

#include <climits>
#include <initializer_list>
#include <iosfwd>

/// A hashed set that is walked in a repeatable order.
template <class T>
class coSet : public coHashed<T, T> {
public:
    using coHashed<T, T>::coHashed;
    using coHashed<T, T>::remove;
    coSet() = default;
    // coSet<int>{5, 50} holds two elements, while coSet<int>(5, 50) is empty and starts with 32
    // slots.
    coSet(std::initializer_list<T> elements) {
        for (const T& element : elements)
            add(element);
    }
    coSet(utCopy, const coSet& other) : coSet(other) {}
    coSet& become(utCopy, const coSet& other) { return *this = other; }

    /// Stands for "no element".
    static T nil() {
        if constexpr (std::is_same_v<T, int>)
            return INT_MIN;
        else
            return T();
    }

    /// Returns whether the element is new.
    bool add(const T& element) {
        // insert does not tell a new entry from an old one, but only a new one raises the size.
        const int before = this->size();
        this->insert(element);
        return this->size() > before;
    }
    void add(const coSet& other) {
        for (const T& element : other)
            add(element);
    }
    void remove(const coSet& other) {
        // Removing elements while walking the same entries would upset the walk.
        if (&other == this)
            return this->clear();
        for (const T& element : other)
            remove(element);
    }
};

using intcoSet = coSet<int>;
using utStringcoSet = coSet<utString>;

/// Writes "{1, 2, 3}".
std::ostream& operator<<(std::ostream& out, const intcoSet& set);
