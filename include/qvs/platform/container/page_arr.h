/*
 * Splits an index into a page number and an offset, so growth only adds pages and a reference to
 * an element outlives it. Slots past the size are kept at T(): new pages come value-initialised
 * and shrink resets what it drops, so resize can grow by raising the size alone. Copies are built
 * by appending, while moves and assignments swap the pages, size and page power together.
 */
#pragma once

#include <qvs/platform/utility/copy.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

/// An array that grows by pages, so that its elements never move.
template <class T>
class coPageArr {
    template <class Array, class Element>
    class Iterator;

public:
    using value_type = T;
    using iterator = Iterator<coPageArr, T>;
    using const_iterator = Iterator<const coPageArr, const T>;

    coPageArr() = default;
    /// A page holds 2 to the power `page_power` elements.
    explicit coPageArr(int page_power)
        : the_power(page_power < 0           ? 0
                    : page_power > max_power ? max_power
                                             : page_power) {}
    // Braces choose this one: coPageArr<int>{4} holds the single element 4, while
    // coPageArr<int>(4) is empty with pages of 16.
    coPageArr(std::initializer_list<T> elements) { append_all(elements); }
    coPageArr(const coPageArr& other) : the_power(other.the_power) { append_all(other); }
    coPageArr(utCopy, const coPageArr& other) : coPageArr(other) {}
    coPageArr(coPageArr&& other) noexcept { swap(other); }
    // Taking the argument by value serves both copy and move, and makes self-assignment harmless;
    // the page power comes over with the elements.
    coPageArr& operator=(coPageArr other) noexcept {
        swap(other);
        return *this;
    }
    coPageArr& become(utCopy, const coPageArr& other) { return *this = other; }

    int size() const { return the_size; }
    bool empty() const { return the_size == 0; }
    int page_power() const { return the_power; }
    int page_size() const { return 1 << the_power; }
    std::size_t capacity() const { return the_pages.size() << the_power; }

    const T& operator[](int index) const { return slot(index); }
    /// An index past the end grows the array to reach it.
    T& operator[](int index) {
        // Even a read grows a non-const array, while the const overload expects an index below the
        // size.
        if (index >= the_size)
            resize(index + 1);
        return slot(index);
    }
    // The array must not be empty.
    const T& back() const { return slot(the_size - 1); }
    T& back() { return slot(the_size - 1); }

    // The value may be an element of this array, since growing moves none.
    void append(const T& value) { (*this)[the_size] = value; }
    void reserve(int count) {
        // With pages of 256, a count of 300 stops at two pages; cmp_less makes a negative count
        // add none.
        while (std::cmp_less(capacity(), count))
            the_pages.push_back(std::make_unique<T[]>(page_size()));
    }
    /// New elements are value-initialised.
    void resize(int count) {
        reserve(count);
        shrink(count);
        the_size = count > 0 ? count : 0;
    }
    /// Drops the elements from `count` on, but keeps their pages.
    void shrink(int count) {
        while (the_size > count && the_size > 0)
            slot(--the_size) = T();
    }
    void clear() { shrink(0); }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, the_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, the_size}; }

    // The page sizes take no part.
    bool operator==(const coPageArr& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    static constexpr int max_power = 30;

    // With a page power of 8, index 300 is page 1, offset 44.
    T& slot(int index) const { return the_pages[index >> the_power][index & (page_size() - 1)]; }
    void append_all(const auto& elements) {
        for (const T& element : elements)
            append(element);
    }
    void swap(coPageArr& other) noexcept {
        the_pages.swap(other.the_pages);
        std::swap(the_size, other.the_size);
        std::swap(the_power, other.the_power);
    }

    std::vector<std::unique_ptr<T[]>> the_pages;
    int the_size = 0;
    int the_power = 8;
};

template <class T>
template <class Array, class Element>
class coPageArr<T>::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Element*;
    using reference = Element&;

    Iterator() = default;
    Iterator(Array* array, int index) : the_array(array), the_index(index) {}

    Element& operator*() const { return the_array->slot(the_index); }
    Element* operator->() const { return &**this; }
    Iterator& operator++() {
        ++the_index;
        return *this;
    }
    Iterator operator++(int) { return {the_array, the_index++}; }
    bool operator==(const Iterator&) const = default;

private:
    Array* the_array = nullptr;
    // An index rather than an address, so that stepping crosses pages and growth leaves the
    // iterator usable.
    int the_index = 0;
};

using charcoPageArr = coPageArr<char>;
using intcoPageArr = coPageArr<int>;
