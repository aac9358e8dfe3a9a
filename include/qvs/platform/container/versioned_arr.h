#pragma once

#include <qvs/platform/utility/copy.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

/// A hash of the bytes, eight at a step in four independent lanes, that any change of a byte, or
/// of their order, changes but for a chance of one in 2^64.
std::uint64_t co_hash_bytes(const void* bytes, std::size_t count);

/// A stamp of what some data was when it was last looked at. Each value it takes is one that no
/// stamp in the process has had before, and greater than all of them: a stamp read again after
/// a change therefore differs from every value read before it. A change only marks the stamp,
/// and a new value is drawn when it is next read, so that many changes in a row cost little.
///
/// Data that has handed out a way of writing to it which the stamp cannot follow (a reference, a
/// pointer, an iterator, a span) has the stamp watch it: while watched, each reading of the value
/// hashes the data and draws a new value when the hash differs from the one taken when the value
/// was last read.
///
/// A copy, an assignment and a move give the stamps on both sides new values; none of them
/// watches anything for the other.
class coVersion {
public:
    /// A hash of the watched data, which is handed back to it.
    using Hash = std::uint64_t (*)(const void* data);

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
        if (the_hash_of) {
            const std::uint64_t hash = the_hash_of(the_watched);
            if (hash != the_hash)
                the_value = 0;
            the_hash = hash;
        }
        if (the_value == 0)
            the_value = next();
        return the_value;
    }

    /// From now on each reading of the value hashes `data` with `hash`, which must stay valid
    /// until `unwatch`.
    void watch(const void* data, Hash hash) {
        if (the_watched != data || the_hash_of != hash)
            changed();
        the_watched = data;
        the_hash_of = hash;
    }
    void unwatch() {
        the_watched = nullptr;
        the_hash_of = nullptr;
    }
    bool watching() const { return the_hash_of != nullptr; }

private:
    static std::uint64_t next();

    /// 0 while a value is still to be drawn.
    mutable std::uint64_t the_value = 0;
    mutable std::uint64_t the_hash = 0;
    const void* the_watched = nullptr;
    Hash the_hash_of = nullptr;
};

/// A standard vector, or a class derived from one, and the stamp of its elements. Every member
/// that changes them marks the stamp; one that hands out a way of writing to them (a reference,
/// a pointer, an iterator) also opens them: from then on the stamp watches their content, until
/// the storage that all such ways lead to is given up, which ends every one of them.
template <class Vector>
class coStampedElements {
public:
    using value_type = typename Vector::value_type;

    coStampedElements() = default;
    explicit coStampedElements(Vector elements) : the_elements(std::move(elements)) {}
    coStampedElements(const coStampedElements& other) : the_elements(other.the_elements) {}
    coStampedElements(coStampedElements&& other) noexcept
        : the_elements(std::move(other.the_elements)) {
        // What was handed out of the other's storage leads into this one's now.
        if (other.open())
            open_up();
        other.close();
        other.the_version.changed();
    }
    coStampedElements& operator=(const coStampedElements& other) {
        if (this != &other)
            *change() = other.the_elements;
        return *this;
    }
    coStampedElements& operator=(coStampedElements&& other) noexcept {
        if (this == &other)
            return *this;
        const bool other_open = other.open();
        the_elements = std::move(other.the_elements);
        the_version.changed();
        other.the_version.changed();
        other.close();
        other_open ? open_up() : close();
        return *this;
    }
    ~coStampedElements() = default;

    void swap(coStampedElements& other) noexcept {
        const bool open_here = open(), open_there = other.open();
        the_elements.swap(other.the_elements);
        the_version.changed();
        other.the_version.changed();
        open_there ? open_up() : close();
        open_here ? other.open_up() : other.close();
    }

    const Vector& elements() const { return the_elements; }
    const coVersion& version() const { return the_version; }
    /// Whether something handed out may still write to the elements.
    bool open() const { return the_version.watching(); }

    /// The elements, for a change that hands out nothing: the stamp is marked, and when the
    /// change gives up the storage the elements are closed again.
    class Change {
    public:
        explicit Change(coStampedElements& owner) : the_owner(owner), the_storage(owner.storage()) {
            owner.the_version.changed();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        ~Change() {
            if (the_owner.storage() != the_storage)
                the_owner.close();
        }
        Vector* operator->() const { return &the_owner.the_elements; }
        Vector& operator*() const { return the_owner.the_elements; }

    private:
        coStampedElements& the_owner;
        std::pair<std::size_t, const void*> the_storage;
    };
    Change change() { return Change(*this); }

    /// The elements, for a change through what is handed out: the stamp is marked, and watches
    /// the elements from now on.
    Vector& hand_out() {
        open_up();
        return the_elements;
    }
    /// Hands the elements to `change` as a span for the length of the call, which keeps nothing
    /// of it: the stamp is marked, and the elements stay as open or closed as they were.
    template <class Function>
    void change_in_place(Function&& change) {
        the_version.changed();
        change(std::span<value_type>(the_elements));
    }
    /// Opens the elements after a change that handed out a way into them.
    void open_up() {
        the_version.changed();
        the_version.watch(&the_elements, &hash);
    }

private:
    /// What identifies the storage: while both stay, what was handed out still leads into it.
    std::pair<std::size_t, const void*> storage() const {
        if constexpr (std::is_same_v<value_type, bool>)
            return {the_elements.capacity(), nullptr};
        else
            return {the_elements.capacity(), the_elements.data()};
    }
    void close() { the_version.unwatch(); }

    static std::uint64_t hash(const void* data) {
        const Vector& elements = *static_cast<const Vector*>(data);
        if constexpr (std::is_same_v<value_type, bool>) {
            return std::hash<std::vector<bool>>()(elements);
        } else if constexpr (std::is_trivially_copyable_v<value_type>) {
            return co_hash_bytes(elements.data(), elements.size() * sizeof(value_type));
        } else {
            // Elements that cannot be read as bytes count as changed at every reading.
            static std::uint64_t readings = 0;
            return ++readings;
        }
    }

    Vector the_elements;
    coVersion the_version;
};

/// A contiguous array, counted in `int`, that stamps every change made through it, however it
/// was reached: through a member, or through a reference, pointer or iterator that a member
/// handed out, kept for as long as the standard vector keeps it valid.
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
    coVersionedArr(std::initializer_list<T> elements) : the_stamped(Vector(elements)) {}
    coVersionedArr(Vector elements) : the_stamped(std::move(elements)) {}
    explicit coVersionedArr(size_type count) : the_stamped(Vector(count)) {}
    coVersionedArr(size_type count, const T& value) : the_stamped(Vector(count, value)) {}
    template <class Iterator>
    requires(!std::is_integral_v<Iterator>) coVersionedArr(Iterator first, Iterator last)
        : the_stamped(Vector(first, last)) {}
    coVersionedArr(utCopy, const coVersionedArr& other) : coVersionedArr(other) {}
    coVersionedArr& become(utCopy, const coVersionedArr& other) { return *this = other; }
    coVersionedArr& operator=(std::initializer_list<T> elements) {
        *change() = elements;
        return *this;
    }

    /// The stamp of the elements, which changes with every change of them.
    const coVersion& version() const { return the_stamped.version(); }

    int size() const { return static_cast<int>(elements().size()); }
    bool empty() const { return elements().empty(); }
    int capacity() const { return static_cast<int>(elements().capacity()); }
    const_reference operator[](size_type index) const { return elements()[index]; }
    const_reference at(size_type index) const { return elements().at(index); }
    const_reference front() const { return elements().front(); }
    const_reference back() const { return elements().back(); }
    const T* data() const requires(!std::is_same_v<T, bool>) { return elements().data(); }
    const_iterator begin() const { return elements().begin(); }
    const_iterator end() const { return elements().end(); }
    const_iterator cbegin() const { return elements().cbegin(); }
    const_iterator cend() const { return elements().cend(); }
    /// The elements as a standard vector, for reading.
    const Vector& elements() const { return the_stamped.elements(); }
    bool operator==(const coVersionedArr& other) const { return elements() == other.elements(); }

    reference operator[](size_type index) { return the_stamped.hand_out()[index]; }
    reference at(size_type index) { return the_stamped.hand_out().at(index); }
    reference front() { return the_stamped.hand_out().front(); }
    reference back() { return the_stamped.hand_out().back(); }
    T* data() requires(!std::is_same_v<T, bool>) { return the_stamped.hand_out().data(); }
    iterator begin() { return the_stamped.hand_out().begin(); }
    iterator end() { return the_stamped.hand_out().end(); }

    void push_back(const T& value) { change()->push_back(value); }
    void push_back(T&& value) { change()->push_back(std::move(value)); }
    template <class... Arguments>
    reference emplace_back(Arguments&&... arguments) {
        change()->emplace_back(std::forward<Arguments>(arguments)...);
        return back();
    }
    void append(const T& value) { push_back(value); }
    /// Stores an element, first growing the array to reach it.
    void set(int index, T value) {
        const auto elements = change();
        if (index >= size())
            elements->resize(index + 1);
        (*elements)[index] = std::move(value);
    }
    /// Drops the elements from `count` on.
    void shrink(int count) {
        if (count < size())
            change()->resize(count);
    }
    void resize(size_type count) { change()->resize(count); }
    void resize(size_type count, const T& value) { change()->resize(count, value); }
    void assign(size_type count, const T& value) { change()->assign(count, value); }
    template <class Iterator>
    requires(!std::is_integral_v<Iterator>) void assign(Iterator first, Iterator last) {
        change()->assign(first, last);
    }
    void assign(std::initializer_list<T> elements) { change()->assign(elements); }
    iterator insert(const_iterator where, const T& value) {
        const iterator at = change()->insert(where, value);
        return handed_out(at);
    }
    iterator insert(const_iterator where, size_type count, const T& value) {
        const iterator at = change()->insert(where, count, value);
        return handed_out(at);
    }
    template <class Iterator>
    requires(!std::is_integral_v<Iterator>) iterator
        insert(const_iterator where, Iterator first, Iterator last) {
        const iterator at = change()->insert(where, first, last);
        return handed_out(at);
    }
    iterator erase(const_iterator where) {
        const iterator at = change()->erase(where);
        return handed_out(at);
    }
    iterator erase(const_iterator first, const_iterator last) {
        const iterator at = change()->erase(first, last);
        return handed_out(at);
    }
    void pop_back() { change()->pop_back(); }
    void clear() { change()->clear(); }
    void swap(coVersionedArr& other) noexcept { the_stamped.swap(other.the_stamped); }
    void reserve(size_type count) { change()->reserve(count); }
    void shrink_to_fit() { change()->shrink_to_fit(); }
    /// Hands the elements to `change` as a span valid for the length of the call only: a change
    /// that costs the array nothing later, as one through a kept reference does.
    template <class Function>
    requires(!std::is_same_v<T, bool>) void change_in_place(Function&& change) {
        the_stamped.change_in_place(std::forward<Function>(change));
    }

private:
    typename coStampedElements<Vector>::Change change() { return the_stamped.change(); }
    /// Called once the change that made `where` is over, so that it opens the new storage.
    iterator handed_out(iterator where) {
        the_stamped.open_up();
        return where;
    }

    coStampedElements<Vector> the_stamped;
};
