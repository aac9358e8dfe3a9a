#include <qvs/platform/container/feature_pool.h>

coFeaturePool::coFeaturePool(const coFeaturePool& other) {
    for (const Entry& entry : other.the_features)
        the_features.push_back({entry.id, entry.holder->copy()});
}

void coFeaturePool::remove(const coFeatureID& id) {
    touch();
    std::erase_if(the_features, [&](const Entry& entry) { return entry.id == &id; });
}

std::uint64_t coFeaturePool::next_generation() {
    // Only ever counts up, so that a pool made where another was destroyed gets a value of its
    // own.
    static std::uint64_t last = 0;
    return ++last;
}
