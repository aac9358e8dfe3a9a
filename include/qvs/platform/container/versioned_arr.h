#pragma once

#include <qvs/platform/utility/copy.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

/// A stamp of what some data was when it was last looked at. Each value it takes is one that no
/// stamp in the process has had before, and greater than all of them: a stamp read again after
/// a change therefore differs from every value read before it. A change only marks the stamp,
/// and a new value is drawn when it is next read, so that many changes in a row cost little.
///
/// A copy, an assignment and a move give the stamps on both sides new values.
class coVersion {
public:
    coVersion() = default;
    coVersion(const coVersion&) {}
    coVersion(coVersion&& other) noexcept { other.changed(); }
    coVersion& operator=(const coVersion&) {
        changed();
        return *this;
    }
    coVersion& operator=(coVersion&& other) noexcept {
        changed();
        other.changed();
        return *this;
    }

    void changed() { the_value = 0; }
    /// Never 0.
    std::uint64_t value() const {
        if (the_value == 0)
            the_value = next();
        return the_value;
    }

private:
    static std::uint64_t next();

    /// 0 while a value is still to be drawn.
    mutable std::uint64_t the_value = 0;
};

/// A contiguous array, counted in `int`, that stamps every change made through it, however it
/// was reached: every member that can change an element, through a non-const reference, marks its
/// version. A reference, pointer or iterator that such a member hands out is for changes made
/// before the version is next read; the next change goes through a member again.
template <class T>
class coVersionedArr {
    using Vector = std::vector<T>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = typename Vector::reference;
    using const_reference = typename Vector::const_reference;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;

    coVersionedArr() = default;
    coVersionedArr(std::initializer_list<T> elements) : the_elements(elements) {}
    coVersionedArr(Vector elements) : the_elements(std::move(elements)) {}
    explicit coVersionedArr(size_type count) : the_elements(count) {}
    coVersionedArr(size_type count, const T& value) : the_elements(count, value) {}
    template <class Iterator>
    requires(!std::is_integral_v<Iterator>) coVersionedArr(Iterator first, Iterator last)
        : the_elements(first, last) {}
    coVersionedArr(utCopy, const coVersionedArr& other) : coVersionedArr(other) {}
    coVersionedArr& become(utCopy, const coVersionedArr& other) { return *this = other; }
    coVersionedArr& operator=(std::initializer_list<T> elements) {
        changed() = elements;
        return *this;
    }

    /// The stamp of the elements, which changes with every change of them.
    const coVersion& version() const { return the_version; }

    int size() const { return static_cast<int>(the_elements.size()); }
    bool empty() const { return the_elements.empty(); }
    int capacity() const { return static_cast<int>(the_elements.capacity()); }
    const_reference operator[](size_type index) const { return the_elements[index]; }
    const_reference at(size_type index) const { return the_elements.at(index); }
    const_reference front() const { return the_elements.front(); }
    const_reference back() const { return the_elements.back(); }
    const T* data() const requires(!std::is_same_v<T, bool>) { return the_elements.data(); }
    const_iterator begin() const { return the_elements.begin(); }
    const_iterator end() const { return the_elements.end(); }
    const_iterator cbegin() const { return the_elements.cbegin(); }
    const_iterator cend() const { return the_elements.cend(); }
    /// The elements as a standard vector, for reading.
    const Vector& elements() const { return the_elements; }
    bool operator==(const coVersionedArr& other) const {
        return the_elements == other.the_elements;
    }

    reference operator[](size_type index) { return changed()[index]; }
    reference at(size_type index) { return changed().at(index); }
    reference front() { return changed().front(); }
    reference back() { return changed().back(); }
    T* data() requires(!std::is_same_v<T, bool>) { return changed().data(); }
    iterator begin() { return changed().begin(); }
    iterator end() { return changed().end(); }

    void push_back(const T& value) { changed().push_back(value); }
    void push_back(T&& value) { changed().push_back(std::move(value)); }
    template <class... Arguments>
    reference emplace_back(Arguments&&... arguments) {
        return changed().emplace_back(std::forward<Arguments>(arguments)...);
    }
    void append(const T& value) { push_back(value); }
    /// Stores an element, first growing the array to reach it.
    void set(int index, T value) {
        Vector& elements = changed();
        if (index >= size())
            elements.resize(index + 1);
        elements[index] = std::move(value);
    }
    /// Drops the elements from `count` on.
    void shrink(int count) {
        if (count < size())
            changed().resize(count);
    }
    void resize(size_type count) { changed().resize(count); }
    void resize(size_type count, const T& value) { changed().resize(count, value); }
    void assign(size_type count, const T& value) { changed().assign(count, value); }
    template <class Iterator>
    requires(!std::is_integral_v<Iterator>) void assign(Iterator first, Iterator last) {
        changed().assign(first, last);
    }
    void assign(std::initializer_list<T> elements) { changed().assign(elements); }
    iterator insert(const_iterator where, const T& value) { return changed().insert(where, value); }
    iterator insert(const_iterator where, size_type count, const T& value) {
        return changed().insert(where, count, value);
    }
    template <class Iterator>
    requires(!std::is_integral_v<Iterator>) iterator
        insert(const_iterator where, Iterator first, Iterator last) {
        return changed().insert(where, first, last);
    }
    iterator erase(const_iterator where) { return changed().erase(where); }
    iterator erase(const_iterator first, const_iterator last) {
        return changed().erase(first, last);
    }
    void pop_back() { changed().pop_back(); }
    void clear() { changed().clear(); }
    void swap(coVersionedArr& other) noexcept { changed().swap(other.changed()); }
    void reserve(size_type count) { the_elements.reserve(count); }
    void shrink_to_fit() { the_elements.shrink_to_fit(); }

private:
    Vector& changed() {
        the_version.changed();
        return the_elements;
    }

    Vector the_elements;
    coVersion the_version;
};
