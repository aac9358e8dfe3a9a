#pragma once

#include <qvs/platform/container/hash.h>

/// A hashed table that is walked in a repeatable order, as pairs of a key and a value.
template <class Key, class Value>
class coTable : public coHashed<Key, std::pair<Key, Value>> {
public:
    using coHashed<Key, std::pair<Key, Value>>::coHashed;

    /// Replaces the value of a key that is there.
    void add(const Key& key, Value value) {
        this->insert({key, Value()}).second = std::move(value);
    }

    /// Null for a key that is not there. The pointer lasts until the table changes.
    const Value* find(const Key& key) const {
        const auto* entry = this->entry_for(key);
        return entry ? &entry->second : nullptr;
    }
    Value get(const Key& key, const Value& otherwise) const {
        const Value* value = find(key);
        return value ? *value : otherwise;
    }
};

using intintcoTable = coTable<int, int>;
