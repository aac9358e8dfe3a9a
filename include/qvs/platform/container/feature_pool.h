#pragma once

#include <qvs/platform/utility/copy.h>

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
};

/// Optional pieces of data, at most one for each key. A piece keeps its address until it is
/// removed, and a copy of the pool has copies of them all.
///
/// The pool's generation tells whether its data may have changed: it takes a new value, one that
/// no pool has had before, whenever the pool hands out a feature for writing, gains or loses one,
/// or is assigned. What is kept of a pool's data holds while its generation does. A feature is
/// therefore changed through a reference taken for that edit: one kept from an earlier edit
/// changes the data unseen once the generation has been read again.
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
            the_features.push_back({&Key::myid, std::make_unique<Holder<typename Key::Data>>()});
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

    /// Never 0, and never the same for two pools.
    std::uint64_t generation() const { return the_generation; }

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

        Data data;
    };

    struct Entry {
        const coFeatureID* id;
        std::unique_ptr<basecoFeature> holder;
    };

    template <class Key>
    typename Key::Data* find() const {
        for (const Entry& entry : the_features) {
            if (entry.id == &Key::myid)
                return &static_cast<Holder<typename Key::Data>&>(*entry.holder).data;
        }
        return nullptr;
    }

    void touch() { the_generation = next_generation(); }
    static std::uint64_t next_generation();

    std::vector<Entry> the_features;
    std::uint64_t the_generation = next_generation();
};
