#pragma once

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

/// Where the indices of an array lie when its page p holds 2 to the power p of them.
class gsPager {
public:
    static constexpr int get_page_size(int page) { return 1 << page; }
    static constexpr int get_page_start_aidx(int page) { return get_page_size(page) - 1; }
    /// The page of an index; -1 for the index -1.
    static constexpr int get_page(int index) {
        return static_cast<int>(std::bit_width(static_cast<unsigned>(index) + 1)) - 1;
    }
};

/// A growable array whose elements never move.
template <class T>
class qvArray {
public:
    /// For range-based `for` loops.
    class iterator {
    public:
        iterator(const qvArray* array, int index) : the_array(array), the_index(index) {}

        T& operator*() const { return (*the_array)[the_index]; }
        iterator& operator++() {
            ++the_index;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        const qvArray* the_array;
        int the_index;
    };

    qvArray() = default;
    qvArray(const qvArray& other) { become(other); }
    qvArray(qvArray&& other) noexcept
        : the_pages(std::move(other.the_pages)), the_size(std::exchange(other.the_size, 0)) {}
    /// Use `become`.
    qvArray& operator=(const qvArray&) = delete;

    int size() const { return the_size; }
    int empty() const { return the_size == 0; }

    /// The index is not checked.
    T& operator[](int index) const {
        const int page = gsPager::get_page(index);
        return the_pages[page][index - gsPager::get_page_start_aidx(page)];
    }

    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, the_size}; }

    /// New elements have the default value of `T`. A negative size means 0.
    void set_size(int size) {
        const int old_size = std::exchange(the_size, std::max(size, 0));
        const int pages = gsPager::get_page(the_size - 1) + 1;
        for (int page = static_cast<int>(the_pages.size()); page < pages; ++page)
            the_pages.push_back(std::make_unique<T[]>(gsPager::get_page_size(page)));
        the_pages.resize(pages);

        // The spare slots of the last page must hold nothing, and be ready for growing again.
        for (int index = the_size; index < old_size && gsPager::get_page(index) < pages; ++index)
            (*this)[index] = T();
    }

    void append(const T& value) {
        set_size(the_size + 1);
        (*this)[the_size - 1] = value;
    }

    void clear() { set_size(0); }

    /// Replaces the elements by copies of the other array's.
    void become(const qvArray& other) {
        if (this == &other)
            return;
        clear();
        for (const T& value : other)
            append(value);
    }

private:
    std::vector<std::unique_ptr<T[]>> the_pages;
    int the_size = 0;
};

/// Walks an array: `for (gsArrIterator<qvArray<int>, int> it(&array); ++it;)`.
template <class Array, class T>
class gsArrIterator {
public:
    explicit gsArrIterator(const Array* array) : the_array(array) {}

    /// Steps on and returns 1, or returns 0 after the last element and is then back at the start.
    int operator++() {
        if (++the_index >= the_array->size())
            the_index = -1;
        return the_index != -1;
    }

    T& operator()() const { return (*the_array)[the_index]; }

private:
    const Array* the_array;
    int the_index = -1;
};
