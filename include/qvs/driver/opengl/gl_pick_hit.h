#pragma once

#include <qvs/driver/pick_details.h>
#include <qvs/platform/container/page_arr.h>

#include <cstdint>
#include <utility>
#include <vector>

/// A name on GL's selection name stack.
using qvOGLPickName = std::uint32_t;

/// One hit of GL selection: the name stack at the hit, bottom first, and the depths that the
/// primitive reached inside the pick region, from 0 at the front plane to -1 at the back, near
/// being the larger.
class gsOGLPickHit {
public:
    /// No names and an empty range.
    gsOGLPickHit() = default;
    gsOGLPickHit(std::vector<qvOGLPickName> names, const gsPickDetZRange& z_range)
        : names(std::move(names)), z_range(z_range) {}

    int invalid() const { return z_range.invalid(); }
    void set_invalid() { z_range.set_invalid(); }

    std::vector<qvOGLPickName> names;
    gsPickDetZRange z_range;
};

using gsOGLPickHitcoPageArr = coPageArr<gsOGLPickHit>;
