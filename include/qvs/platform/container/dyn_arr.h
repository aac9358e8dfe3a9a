#pragma once

#include <qvs/platform/utility/copy.h>

#include <vector>

/// A contiguous array: a standard vector that is counted in `int`, as the library's indices are.
template <class T>
class coDynArr : public std::vector<T> {
    using Vector = std::vector<T>;

public:
    using Vector::Vector;
    coDynArr() = default;
    coDynArr(Vector elements) : Vector(std::move(elements)) {}
    coDynArr(utCopy, const coDynArr& other) : Vector(other) {}
    coDynArr& become(utCopy, const coDynArr& other) { return *this = other; }

    int size() const { return static_cast<int>(Vector::size()); }
    int capacity() const { return static_cast<int>(Vector::capacity()); }

    void append(const T& value) { this->push_back(value); }
    /// Stores an element, first growing the array to reach it.
    void set(int index, T value) {
        if (index >= size())
            this->resize(index + 1);
        (*this)[index] = std::move(value);
    }
    /// Drops the elements from `count` on.
    void shrink(int count) {
        if (count < size())
            this->erase(this->begin() + count, this->end());
    }
};

/// An array that keeps the size it was made with.
template <class T>
using coFixedArr = coDynArr<T>;

using intcoDynArr = coDynArr<int>;
using intcoFixedArr = coFixedArr<int>;
using floatcoFixedArr = coFixedArr<float>;
using doublecoFixedArr = coFixedArr<double>;
