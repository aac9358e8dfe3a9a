#pragma once

#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/triangle_block.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// The triangles of a mesh in a tree of boxes, so that a pick of a few pixels in a big block tests
/// the few triangles near the aperture rather than all of them: a bounding volume hierarchy over
/// the triangles sorted by the Morton codes of their centres and halved by count, after "Fast BVH
/// Construction on GPUs", Lauterbach et al., Eurographics 2009.
///
/// Making the tree costs about as much as a dozen or so picks that test every triangle, so it is
/// made for a mesh of many triangles only once the same data has been picked unchanged twice as
/// often: a mesh changed more often is always tested whole, and one changed less often spends on
/// the tree less than it saves, so that its picks never take twice as long as testing every
/// triangle would. It holds while the mesh's generation does.
class qvTrianglePickIndex {
public:
    /// Meshes with fewer triangles are tested whole, which costs less than the tree.
    static constexpr int least_triangles = 512;
    /// The picks of unchanged data that are tested whole before the tree is made for it.
    static constexpr int picks_before_tree = 32;

    /// The index kept in `kept` for the mesh, made when its data has been picked unchanged
    /// `picks_before_tree` times; null while the mesh is small or until then.
    static const qvTrianglePickIndex* of(const giTriBlock& mesh, qvTrianglePickIndexPtr& kept);
    /// How many trees have been made in the process, for tests.
    static long trees_made();

    /// The triangles, by ascending index, that may reach into `view` in x or y under `transform`,
    /// which keeps w at 1: every one whose image meets it, and a few more. A triangle with a
    /// corner that is not finite is always among them, and one that names a node the mesh lacks
    /// never is. Valid until the next call.
    std::span<const int> near(const giXform3& transform, const giBox2& view) const;

private:
    struct Node {
        giBox3 box;
        /// The triangles of a leaf, as a range of `the_order`; none for a node with children,
        /// whose first child follows it.
        int first = 0;
        int count = 0;
        /// The node after this one's subtree.
        int next = 0;
    };

    void build(const giTriBlock& mesh);
    /// Orders `the_order`, whose centres `centres` holds, along a curve that fills their box.
    void sort_along_curve(const std::vector<giPoint3>& centres, const giBox3& around);
    /// Appends the subtree over `the_order[first, first + count)` and returns the box around its
    /// triangles.
    giBox3 add_subtree(const giTriBlock& mesh, int first, int count);

    const giTriBlock* the_mesh = nullptr;
    std::uint64_t the_generation = 0;
    /// Picks of the data at this generation so far.
    int the_picks = 0;
    bool the_is_built = false;
    std::vector<Node> the_nodes;
    std::vector<int> the_order;
    /// Triangles with a corner that is not finite, which no box can hold.
    std::vector<int> the_unplaced;
    mutable std::vector<int> the_found;
};
