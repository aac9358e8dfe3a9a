#pragma once

#include <qvs/platform/container/hash.h>

class qvBase;

/// Hashes the object's address, not its value.
inline std::size_t co_hash(const qvBase* object) {
    return co_hash(&object, sizeof object);
}
