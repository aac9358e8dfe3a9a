#pragma once

#include <qvs/platform/utility/copy.h>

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
class coFeaturePool {
public:
    coFeaturePool() = default;
    coFeaturePool(const coFeaturePool& other);
    coFeaturePool(utCopy, const coFeaturePool& other) : coFeaturePool(other) {}
    coFeaturePool(coFeaturePool&&) = default;
    coFeaturePool& operator=(const coFeaturePool& other) { return *this = coFeaturePool(other); }
    coFeaturePool& operator=(coFeaturePool&&) = default;

    /// Null when the pool lacks the feature.
    template <class Key>
    const typename Key::Data* get() const {
        return find<Key>();
    }
    template <class Key>
    typename Key::Data* get() {
        return find<Key>();
    }
    /// The feature's data, which is made empty when the pool lacks it.
    template <class Key>
    typename Key::Data& check_out() {
        if (!find<Key>())
            the_features.push_back({&Key::myid, std::make_unique<Holder<typename Key::Data>>()});
        return *find<Key>();
    }
    template <class Key>
    void remove() {
        remove(Key::myid);
    }
    void remove(const coFeatureID& id);
    void clear() { the_features.clear(); }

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

    std::vector<Entry> the_features;
};
