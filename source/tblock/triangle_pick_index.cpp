/*
 * Narrows a pick on a large mesh to the triangles near the aperture, by means of a tree of boxes.
 * The tree is built only after several picks on an unchanged mesh and is thrown away when the mesh
 * or its generation differs. Building sorts the triangles along a space-filling curve and halves
 * that order down to small leaves, stored parent first in one array. A query walks the array once
 * and gives candidates in stored order, which the caller still has to test exactly.
 */
#include "tblock/triangle_pick_index.h"

#include "element/pick_box.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// The most triangles in a leaf: enough that the tree is small beside the mesh, few enough that a
/// leaf that meets the aperture adds little to test.
constexpr int leaf_size = 16;

// A NaN or infinite coordinate would spoil the boxes and the grid, so such triangles are kept out
// of the tree.
bool finite(const giPoint3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

long& trees() {
    static long count = 0;
    return count;
}

} // namespace

void qvTrianglePickIndexRelease::operator()(qvTrianglePickIndex* index) const {
    delete index;
}

// Null means that there is no tree to use for this pick. The index belongs to kept, so the result
// lasts only until a later call resets it.
const qvTrianglePickIndex* qvTrianglePickIndex::of(const giTriBlock& mesh,
                                                   qvTrianglePickIndexPtr& kept) {
    if (mesh.num_triangles() < least_triangles) {
        kept.reset();
        return nullptr;
    }
    const std::uint64_t generation = mesh.generation();
    // The address is compared as well as the generation, since two meshes may have equal
    // generations. A new index starts its count of picks afresh, so a mesh edited between picks
    // does not pay for a tree each time.
    if (!kept || kept->the_mesh != &mesh || kept->the_generation != generation) {
        kept.reset(new qvTrianglePickIndex);
        kept->the_mesh = &mesh;
        kept->the_generation = generation;
    }
    if (!kept->the_is_built) {
        if (++kept->the_picks <= picks_before_tree)
            return nullptr;
        kept->build(mesh);
    }
    return kept.get();
}

long qvTrianglePickIndex::trees_made() {
    return trees();
}

void qvTrianglePickIndex::build(const giTriBlock& mesh) {
    // Set first so that a mesh whose triangles all drop out is not built again on every pick.
    the_is_built = true;
    ++trees();
    const giBoxArrPoint3& nodes = mesh.nodes();
    const giTriArr& triangles = mesh.triangles();
    const int node_count = nodes.size();
    // One comparison covers both ends, because a negative index turns into a very large unsigned
    // number.
    const auto valid = [&](int node) { return unsigned(node) < unsigned(node_count); };
    std::vector<giPoint3> centres;
    centres.reserve(std::size_t(triangles.size()));
    the_order.reserve(std::size_t(triangles.size()));
    giBox3 around;
    for (int t = 0; t < triangles.size(); ++t) {
        const giTriangle& triangle = triangles[t];
        // A triangle with a missing node is left out entirely, so near never offers it.
        if (!(valid(triangle[0]) && valid(triangle[1]) && valid(triangle[2])))
            continue;
        const giPoint3 &a = nodes[triangle[0]], &b = nodes[triangle[1]], &c = nodes[triangle[2]];
        if (!(finite(a) && finite(b) && finite(c))) {
            // Without a usable place in the tree it joins the list that near adds to every answer.
            the_unplaced.push_back(t);
            continue;
        }
        // centres and the_order grow together, so entry k of both is the same triangle when the
        // sort begins.
        centres.push_back({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3});
        around.merge(centres.back());
        the_order.push_back(t);
    }
    the_order.shrink_to_fit();
    if (the_order.empty())
        return;
    sort_along_curve(centres, around);
    // Only an estimate: 40 triangles reserve 6 nodes but need 7, as they split into 20 and 20 and
    // then four leaves of 10.
    the_nodes.reserve(2 * (the_order.size() / leaf_size + 1));
    add_subtree(mesh, 0, int(the_order.size()));
    the_nodes.shrink_to_fit();
}

void qvTrianglePickIndex::sort_along_curve(const std::vector<giPoint3>& centres,
                                           const giBox3& around) {
    // Each centre's cell in a grid of 1024 on a side, its three coordinates' bits interleaved,
    // puts triangles near each other in space near each other in the order.
    const auto spread = [](std::uint32_t v) {
        v = (v | v << 16) & 0x030000FFu;
        v = (v | v << 8) & 0x0300F00Fu;
        v = (v | v << 4) & 0x030C30C3u;
        return (v | v << 2) & 0x09249249u;
    };
    const auto cell = [](double value, double low, double high) {
        // An axis with no extent gives cell 0 and avoids a division by zero. The highest centre
        // reaches 1024 and is clamped to 1023, which keeps the cell within ten bits.
        const double t = high > low ? (value - low) / (high - low) : 0.0;
        return std::uint32_t(std::clamp(t * 1024.0, 0.0, 1023.0));
    };
    const std::size_t count = the_order.size();
    std::vector<std::uint32_t> codes(count), sorted_codes(count);
    for (std::size_t k = 0; k < count; ++k) {
        const giPoint3& c = centres[k];
        codes[k] = spread(cell(c.x, around.min.x, around.max.x)) |
                   spread(cell(c.y, around.min.y, around.max.y)) << 1 |
                   spread(cell(c.z, around.min.z, around.max.z)) << 2;
    }
    // A stable radix sort of ten bits at a time, which keeps stored order among equal codes.
    std::vector<int> sorted(count);
    for (int shift = 0; shift < 30; shift += 10) {
        // Counts go one place up, so that after the running sum each entry is the first slot for
        // its digit. Digits 2, 0, 2 give start 0 for digit 0 and start 1 for digit 2.
        std::array<std::size_t, 1025> starts{};
        for (const std::uint32_t code : codes)
            ++starts[(code >> shift & 1023u) + 1];
        for (std::size_t digit = 1; digit < starts.size(); ++digit)
            starts[digit] += starts[digit - 1];
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t to = starts[codes[k] >> shift & 1023u]++;
            sorted[to] = the_order[k];
            sorted_codes[to] = codes[k];
        }
        // Codes must move with the triangles for the next pass. centres stays as it was and no
        // longer matches the_order.
        the_order.swap(sorted);
        codes.swap(sorted_codes);
    }
}

// Needs a count of at least one. The node is reached by its index self and never by a held
// reference, because adding the children may move the array.
giBox3 qvTrianglePickIndex::add_subtree(const giTriBlock& mesh, int first, int count) {
    const std::size_t self = the_nodes.size();
    the_nodes.emplace_back();
    giBox3 box;
    if (count <= leaf_size) {
        const giBoxArrPoint3& nodes = mesh.nodes();
        const giTriArr& triangles = mesh.triangles();
        giPoint3 low = nodes[triangles[the_order[std::size_t(first)]][0]], high = low;
        for (int k = first; k < first + count; ++k) {
            for (const int node : triangles[the_order[std::size_t(k)]]) {
                const giPoint3& p = nodes[node];
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
        }
        box = giBox3(low, high);
        the_nodes[self].first = first;
        the_nodes[self].count = count;
    } else {
        // Halving by position is enough, since neighbours in the order tend to be neighbours in
        // space.
        const int half = count / 2;
        box = add_subtree(mesh, first, half);
        box.merge(add_subtree(mesh, first + half, count - half));
    }
    the_nodes[self].box = box;
    // The first index past this subtree. With 40 triangles the root has next 7 and its left child,
    // node 1, has next 4.
    the_nodes[self].next = int(the_nodes.size());
    return box;
}

// The span looks into the_found, which the next call overwrites.
std::span<const int> qvTrianglePickIndex::near(const giXform3& transform,
                                               const giBox2& view) const {
    the_found.clear();
    const qvBesideInXY beside(transform, view);
    for (std::size_t k = 0; k < the_nodes.size();) {
        const Node& node = the_nodes[k];
        if (beside(node.box)) {
            // Skips all the descendants at once, with no stack. Otherwise the walk steps to the
            // following entry, which is the first child of an inner node. Its range is added as
            // well, so an inner node must keep a count of zero.
            k = std::size_t(node.next);
            continue;
        }
        const auto from = the_order.begin() + node.first;
        the_found.insert(the_found.end(), from, from + node.count);
        ++k;
    }
    the_found.insert(the_found.end(), the_unplaced.begin(), the_unplaced.end());
    // Brings the triangles back from curve order to mesh order, with the unplaced ones in their
    // proper places.
    std::sort(the_found.begin(), the_found.end());
    return the_found;
}
