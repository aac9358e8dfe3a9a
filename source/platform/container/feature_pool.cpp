/*
 * Copies a pool by having each holder copy its feature, and removes entries by the ID's address,
 * not its value.
 */
#include <qvs/platform/container/feature_pool.h>

coFeaturePool::coFeaturePool(const coFeaturePool& other) {
    for (const Entry& entry : other.the_features)
        the_features.emplace_back(entry.id, entry.holder->copy());
}

void coFeaturePool::remove(const coFeatureID& id) {
    touch();
    std::erase_if(the_features, [&](const Entry& entry) { return entry.id == &id; });
}
