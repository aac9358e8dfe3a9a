#pragma once

#include <qvs/platform/geometry/tri_block.h>

/// The neighbours of a triangle: slot k is across the edge from corner k to the next one, and is
/// negative where there is none.
class pmLink : public std::array<int, 3> {
public:
    constexpr pmLink() : array{-1, -1, -1} {}
    constexpr pmLink(int a, int b, int c) : array{a, b, c} {}
};

using pmLinkArr = coVersionedArr<pmLink>;

/// One bit for each triangle; a set bit masks the triangle out.
class pmTriMaskArr : public coVersionedArr<bool> {
public:
    using coVersionedArr::coVersionedArr;

    /// A triangle beyond the last bit is not masked.
    bool masked(int triangle) const { return triangle < size() && (*this)[triangle]; }
};

/// The colour of each triangle of a block.
struct pmTriColours : coFeature<pmTriColours, giColourcoPageArr> {};
/// The neighbours of each triangle.
struct pmTriLinks : coFeature<pmTriLinks, pmLinkArr> {};
/// The triangles that are not to be drawn.
struct pmTriMasks : coFeature<pmTriMasks, pmTriMaskArr> {};
