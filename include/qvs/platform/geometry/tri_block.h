#pragma once

#include <qvs/platform/container/feature_pool.h>
#include <qvs/platform/geometry/point_array.h>

/// Three node indices, in winding order.
class giTriangle : public std::array<int, 3> {
public:
    constexpr giTriangle() : array{} {}
    constexpr giTriangle(int a, int b, int c) : array{a, b, c} {}
};

using giTriArr = coVersionedArr<giTriangle>;

/// The triangles of a block.
struct giTriNodes : coFeature<giTriNodes, giTriArr> {};
/// The position of each node.
struct giNodeXYZ : coFeature<giNodeXYZ, giBoxArrPoint3> {};
/// The normal at each node.
struct giNodeNorm : coFeature<giNodeNorm, giNormArr> {};
/// The surface parameters, or texture coordinates, of each node.
struct giNodeTU : coFeature<giNodeTU, giBoxArrPoint2> {};
/// The arc lengths along the two parameter directions to each node.
struct giNodeArc : coFeature<giNodeArc, giBoxArrPoint2> {};
/// The curvatures at each node.
struct giNodeCurv : coFeature<giNodeCurv, giCurvArr> {};

/// A triangle mesh: a pool of contiguous arrays with an entry for each node or each triangle.
///
///     giTriBlock square({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
///     square.check_out<giNodeNorm>().assign(4, {0, 0, 1});
///     if (const giNormArr* normals = square.get<giNodeNorm>()) ...
class giTriBlock : public coFeaturePool {
public:
    /// A block with no features at all.
    giTriBlock() = default;
    giTriBlock(giBoxArrPoint3 nodes, giTriArr triangles);
    giTriBlock(const giTriBlock&) = default;
    giTriBlock(giTriBlock&&) noexcept = default;
    giTriBlock& operator=(const giTriBlock&) = default;
    giTriBlock& operator=(giTriBlock&&) noexcept = default;
    giTriBlock(utCopy, const giTriBlock& other) : giTriBlock(other) {}
    giTriBlock& become(utCopy, const giTriBlock& other) { return *this = other; }
    /// Tells the watcher, if any, first.
    ~giTriBlock();

    /// The one function told of every block about to be destroyed, so that what is kept of a
    /// block can go with it; null for none.
    static void watch_destruction(void (*watcher)(const giTriBlock& block));

    /// Empty when the block lacks the feature.
    const giBoxArrPoint3& nodes() const;
    const giTriArr& triangles() const;
    int num_nodes() const { return nodes().size(); }
    int num_triangles() const { return triangles().size(); }

    /// Each appends one entry and returns its index.
    int add_node(const giPoint3& position);
    int add_node(const giPoint3& position, const giVector3& normal);
    int add_triangle(int a, int b, int c);
};

/// Frees the spare room in the arrays of the features above.
void gi_repage_tri_block(giTriBlock& block);
