#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

/// Hashes `count` bytes; a count below 1 hashes no bytes.
inline std::size_t co_hash(const void* bytes, int count) {
    if (count <= 0)
        return std::hash<std::string_view>()({});
    return std::hash<std::string_view>()({static_cast<const char*>(bytes), std::size_t(count)});
}

/// Hashes with the `co_hash` that goes with the type, or else with the standard hash.
struct coHasher {
    template <class T>
    std::size_t operator()(const T& value) const {
        if constexpr (std::is_class_v<T> && requires { co_hash(value); })
            return co_hash(value);
        else
            return std::hash<T>()(value);
    }
};

/// What sets and tables have in common: entries that are found by hashing their keys, but are
/// walked in an order that depends on no hash or address. It is the order of adding, except that
/// the last entry takes the place of a removed one.
template <class Key, class Entry>
class coHashed {
public:
    using value_type = Entry;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    coHashed() = default;
    /// Starts with 2 to the power `power` slots, a power that is held to 0 to 20. The load at
    /// which they grow is only a hint.
    coHashed(int power, int /*load_percent*/)
        : the_positions(std::size_t{1} << std::clamp(power, 0, max_power)) {}

    int size() const { return static_cast<int>(the_entries.size()); }
    bool empty() const { return the_entries.empty(); }
    bool contains(const Key& key) const { return the_positions.contains(key); }
    const_iterator begin() const { return the_entries.begin(); }
    const_iterator end() const { return the_entries.end(); }

    /// Returns whether the key was there.
    bool remove(const Key& key) {
        const auto found = the_positions.find(key);
        if (found == the_positions.end())
            return false;
        const int position = found->second;
        the_positions.erase(found);
        if (position != size() - 1) {
            the_entries[position] = std::move(the_entries.back());
            the_positions[key_of(the_entries[position])] = position;
        }
        the_entries.pop_back();
        return true;
    }
    void clear() {
        the_entries.clear();
        the_positions.clear();
    }

    /// The order takes no part.
    bool operator==(const coHashed& other) const {
        for (const Entry& entry : the_entries) {
            const Entry* match = other.entry_for(key_of(entry));
            if (!match || !(*match == entry))
                return false;
        }
        return size() == other.size();
    }

protected:
    const Entry* entry_for(const Key& key) const {
        const auto found = the_positions.find(key);
        return found == the_positions.end() ? nullptr : &the_entries[found->second];
    }
    /// Adds the entry unless its key is there, and returns the one that has the key.
    Entry& insert(Entry entry) {
        const auto [found, added] = the_positions.try_emplace(key_of(entry), size());
        if (added)
            the_entries.push_back(std::move(entry));
        return the_entries[found->second];
    }

private:
    static constexpr int max_power = 20;

    static const Key& key_of(const Entry& entry) {
        if constexpr (std::is_same_v<Key, Entry>)
            return entry;
        else
            return entry.first;
    }

    std::vector<Entry> the_entries;
    std::unordered_map<Key, int, coHasher> the_positions;
};
