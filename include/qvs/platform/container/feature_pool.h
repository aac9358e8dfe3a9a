#pragma once

#include <qvs/platform/container/versioned_arr.h>
#include <qvs/platform/utility/copy.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/// Tells one kind of feature from another, by its address.
class coFeatureID {};

/// The base of a key: a type that names a feature and says what data it holds.
///
///     struct giNodeNorm : coFeature<giNodeNorm, giNormArr> {};
template <class Key, class FeatureData>
struct coFeature {
    using Data = FeatureData;
    static constexpr coFeatureID myid{};
};

/// The data of one feature, whatever its type.
class basecoFeature {
public:
    virtual ~basecoFeature() = default;
    virtual std::unique_ptr<basecoFeature> copy() const = 0;
    /// The stamp that the data keeps of its changes; null for data that keeps none.
    virtual const coVersion* version() const { return nullptr; }
};

/// Optional pieces of data, at most one for each key. A piece keeps its address until it is
/// removed, and a copy of the pool has copies of them all.
///
/// The pool's generation tells whether its data may have changed: it takes a new value, one that
/// no pool has had before, whenever the pool hands out a feature for writing, gains or loses one,
/// or is assigned, and whenever the data of a feature that stamps its changes (as the arrays of a
/// mesh do) is changed, through whatever reference, however long it was kept. What is kept of a
/// pool's data holds while its generation does. Data that keeps no stamp is seen to change only
/// through the pool. Reading the generation hashes each array that has handed out a way of
/// writing to it that is still valid, so a caller reads it once for each use of the data.
class coFeaturePool {
public:
    coFeaturePool() = default;
    coFeaturePool(const coFeaturePool& other);
    coFeaturePool(utCopy, const coFeaturePool& other) : coFeaturePool(other) {}
    coFeaturePool(coFeaturePool&& other) noexcept : the_features(std::move(other.the_features)) {
        other.touch();
    }
    coFeaturePool& operator=(const coFeaturePool& other) { return *this = coFeaturePool(other); }
    coFeaturePool& operator=(coFeaturePool&& other) noexcept {
        the_features = std::move(other.the_features);
        touch();
        other.touch();
        return *this;
    }

    /// Null when the pool lacks the feature.
    template <class Key>
    const typename Key::Data* get() const {
        return find<Key>();
    }
    /// For writing: the generation changes.
    template <class Key>
    typename Key::Data* get() {
        touch();
        return find<Key>();
    }
    /// The feature's data, for writing, which is made empty when the pool lacks it.
    template <class Key>
    typename Key::Data& check_out() {
        touch();
        if (!find<Key>())
            the_features.emplace_back(&Key::myid, std::make_unique<Holder<typename Key::Data>>());
        return *find<Key>();
    }
    template <class Key>
    void remove() {
        remove(Key::myid);
    }
    void remove(const coFeatureID& id);
    void clear() {
        touch();
        the_features.clear();
    }

    /// Never 0, and never the same for two pools. The latest of the pool's own stamp and those of
    /// its features: each is drawn when read after a change, greater than any before it.
    std::uint64_t generation() const {
        std::uint64_t latest = the_generation.value();
        for (const Entry& entry : the_features)
            if (entry.version)
                latest = std::max(latest, entry.version->value());
        return latest;
    }

private:
    template <class Data>
    struct Holder final : basecoFeature {
        Holder() = default;
        explicit Holder(const Data& other) requires std::is_copy_constructible_v<Data>
            : data(other) {}
        explicit Holder(const Data& other) : data(utCOPY, other) {}

        std::unique_ptr<basecoFeature> copy() const override {
            return std::make_unique<Holder>(data);
        }
        const coVersion* version() const override {
            if constexpr (requires {
                              { data.version() } -> std::same_as<const coVersion&>;
                          })
                return &data.version();
            else
                return nullptr;
        }

        Data data;
    };

    struct Entry {
        Entry(const coFeatureID* id, std::unique_ptr<basecoFeature> holder)
            : id(id), holder(std::move(holder)), version(this->holder->version()) {}

        const coFeatureID* id;
        std::unique_ptr<basecoFeature> holder;
        /// The holder's, looked up once.
        const coVersion* version;
    };

    template <class Key>
    typename Key::Data* find() const {
        for (const Entry& entry : the_features) {
            if (entry.id == &Key::myid)
                return &static_cast<Holder<typename Key::Data>&>(*entry.holder).data;
        }
        return nullptr;
    }

    void touch() { the_generation.changed(); }

    std::vector<Entry> the_features;
    coVersion the_generation;
};
