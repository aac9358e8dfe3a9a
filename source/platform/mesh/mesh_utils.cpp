/*
 * Checks, joins, measures and thins triangle meshes kept as parallel arrays, some indexed by node
 * and some by triangle. A generic callable is run over the keys of both groups, so one piece of
 * code serves each array. Deletion goes through a table from old index to new: the remove
 * functions fill it while compacting one array, and the update functions then apply the same table
 * to the arrays that run alongside. The table must therefore be kept until those have been
 * updated.
 */
#include <qvs/platform/mesh/mesh_utils.h>

#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <climits>
#include <span>
#include <utility>

namespace {

template <class... Keys>
struct Features {
    /// Calls `visit.operator()<Key>()` for each key.
    static void for_each(auto&& visit) { (visit.template operator()<Keys>(), ...); }
};

using NodeFeatures = Features<giNodeXYZ, giNodeNorm, giNodeTU, giNodeArc, giNodeCurv>;
using TriangleFeatures = Features<giTriNodes, pmTriColours, pmTriLinks, pmTriMasks>;

void for_each_feature(auto&& visit) {
    NodeFeatures::for_each(visit);
    TriangleFeatures::for_each(visit);
}

// True for an empty list, which is why check_out_common_features tests for that first.
template <class Key>
bool all_have(const giTriBlockList& blocks) {
    return std::ranges::all_of(blocks, [](const giTriBlock* block) { return block->get<Key>(); });
}

// The upper limit is exclusive, and an empty array passes.
bool all_within(const auto& triplets, int low, int end) {
    return std::ranges::all_of(triplets, [=](const auto& triplet) {
        return std::ranges::min(triplet) >= low && std::ranges::max(triplet) < end;
    });
}

int bytes_held(const giTriBlock& block) {
    double bytes = 0;
    for_each_feature([&]<class Key>() {
        // A mask takes one bit, so a capacity of 80 masks counts as 10 bytes. Capacity is counted
        // instead of size because the slack is what repage gives back.
        constexpr double size = std::is_same_v<Key, pmTriMasks>
                                    ? 1.0 / CHAR_BIT
                                    : sizeof(typename Key::Data::value_type);
        if (const auto* array = block.get<Key>())
            bytes += size * array->capacity();
    });
    return ut_saturate(bytes);
}

void append_block(const giTriBlock& from, giTriBlock& to) {
    // Both offsets are read before anything is appended, since appending the nodes changes the
    // count that the triangles' node indices must be shifted by.
    const int first_node = to.num_nodes(), first_triangle = to.num_triangles();
    // Shifts indices to their place in the joined block and passes other values through. After 4
    // nodes and 2 triangles, triangle 0, 1, 2 becomes 4, 5, 6, and links 1, -1, 0 become 3, -1, 2:
    // a negative link means no neighbour and stays as it is.
    const auto rebased = [=]<class Entry>(Entry entry) {
        if constexpr (std::is_same_v<Entry, giTriangle>) {
            for (int& node : entry)
                node += first_node;
        } else if constexpr (std::is_same_v<Entry, pmLink>) {
            for (int& neighbour : entry)
                neighbour += neighbour >= 0 ? first_triangle : 0;
        }
        return entry;
    };
    const auto append_at = [&](int first) {
        return [&, first]<class Key>() {
            const auto* source = from.get<Key>();
            auto* target = to.get<Key>();
            if (!source || !target)
                return;
            for (int i = 0, count = source->size(); i < count; ++i)
                target->set(first + i, rebased((*source)[i]));
        };
    };
    NodeFeatures::for_each(append_at(first_node));
    TriangleFeatures::for_each(append_at(first_triangle));
}

template <class Array>
void renumber(const intintcoTable& renumbering, Array& array, int count) {
    // The old contents are moved out first, so no entry is overwritten before it has been read.
    // With the table 0 to 0 and 2 to 1, the array a, b, c becomes a, c.
    const Array old = std::exchange(array, {});
    array.resize(count);
    for (const auto& [from, to] : renumbering) {
        // An array may be shorter than the mesh, so old indices past its end are skipped, as are
        // new ones that do not fit in count.
        if (from < old.size() && to < count)
            array.set(to, old[from]);
    }
}

} // namespace

// A block needs both nodes and triangles to be legal; the other arrays are checked only if
// present.
int puxTriUtils::legal(const giTriBlock& block) {
    if (!get_nodes(block) || !get_triangles(block))
        return 0;
    bool complete = true;
    const auto expect_size = [&](int count) {
        return [&, count]<class Key>() {
            if (const auto* array = block.get<Key>()) {
                // Masks may stop short of the last triangle, while each other array must match its
                // count exactly.
                complete &= std::is_same_v<Key, pmTriMasks> ? array->size() <= count
                                                            : array->size() == count;
            }
        };
    };
    NodeFeatures::for_each(expect_size(block.num_nodes()));
    TriangleFeatures::for_each(expect_size(block.num_triangles()));

    const pmLinkArr* links = get_tri_links(block);
    // Links have no lower limit because negative values mark edges without a neighbour.
    return complete && all_within(block.triangles(), 0, block.num_nodes()) &&
           (!links || all_within(*links, INT_MIN, block.num_triangles()));
}

// Either pointer may be null, and the count it would have received is then not computed.
void puxTriUtils::repage(giTriBlock& block, int* bytes_before, int* bytes_after) {
    if (bytes_before)
        *bytes_before = bytes_held(block);
    for_each_feature([&]<class Key>() {
        if (auto* array = block.get<Key>())
            array->shrink_to_fit();
    });
    if (bytes_after)
        *bytes_after = bytes_held(block);
}

void puxTriUtils::append_blocks(const giTriBlockList& blocks, giTriBlock& to) {
    // Only an empty target takes on new optional features. One that already has nodes or triangles
    // would have no values for its existing entries.
    if (to.num_nodes() == 0 && to.num_triangles() == 0)
        check_out_common_features(blocks, to);
    // An optional feature that some block lacks is dropped from the target, as it would leave
    // gaps. This has to come before the appending, which fills only arrays the target already has.
    for_each_feature([&]<class Key>() {
        if (std::is_same_v<Key, giNodeXYZ> || std::is_same_v<Key, giTriNodes>)
            to.check_out<Key>();
        else if (!all_have<Key>(blocks))
            to.remove<Key>();
    });
    for (const giTriBlock* block : blocks)
        append_block(*block, to);
}

void puxTriUtils::check_out_common_features(const giTriBlockList& blocks, giTriBlock& to) {
    for_each_feature([&]<class Key>() {
        if (!blocks.empty() && all_have<Key>(blocks))
            to.check_out<Key>();
    });
}

// The list owns its blocks; it is cleared so that no dangling pointers remain.
void puxTriUtils::delete_and_clear(giTriBlockList& blocks) {
    for (const giTriBlock* block : blocks)
        delete block;
    blocks.clear();
}

void puxTriUtils::remove(const intcoSet& indices, giTriArr& triangles, intintcoTable& renumbering) {
    renumbering.clear();
    for (int i = 0; i < triangles.size(); ++i) {
        // The table's size is the next free number, so kept triangles close up in their old order.
        // Removing 1 from four triangles maps 0 to 0, 2 to 1 and 3 to 2.
        if (!indices.contains(i))
            renumbering.add(i, renumbering.size());
    }
    renumber(renumbering, triangles, renumbering.size());
}

void puxTriUtils::remove(const intcoSet& indices, giTriArr& triangles) {
    intintcoTable renumbering;
    remove(indices, triangles, renumbering);
}

// Each node index in the triangles must lie within nodes, since the marking below does not check
// it.
void puxTriUtils::remove_unused_nodes(giTriArr& triangles, giBoxArrPoint3& nodes,
                                      intintcoTable& renumbering) {
    std::vector<bool> used(nodes.size());
    for (const giTriangle& triangle : std::as_const(triangles)) {
        for (const int node : triangle)
            used[node] = true;
    }
    renumbering.clear();
    for (int i = 0; i < nodes.size(); ++i) {
        if (used[i])
            renumbering.add(i, renumbering.size());
    }
    renumber(renumbering, nodes, renumbering.size());
    triangles.change_in_place([&](std::span<giTriangle> all) {
        for (giTriangle& triangle : all) {
            // The lookup cannot fail, because each node named by a triangle was marked as used and
            // so has an entry.
            for (int& node : triangle)
                node = *renumbering.find(node);
        }
    });
}

void puxTriUtils::update_deleted_nodes(const intintcoTable& renumbering, giBoxArrPoint2& values) {
    renumber(renumbering, values, renumbering.size());
}

void puxTriUtils::update_deleted_nodes(const intintcoTable& renumbering, giNormArr& normals) {
    renumber(renumbering, normals, renumbering.size());
}

void puxTriUtils::update_deleted_triangles(const intintcoTable& renumbering,
                                           giColourcoPageArr& colours, int count) {
    renumber(renumbering, colours, count);
}

void puxTriUtils::update_deleted_triangles(const intintcoTable& renumbering, pmTriMaskArr& masks,
                                           int count) {
    renumber(renumbering, masks, count);
}

void puxTriUtils::update_deleted_triangles(const intintcoTable& renumbering, pmLinkArr& links,
                                           const intcoSet& removed) {
    // Links need two steps: this moves each triangle's links to its new place, and the loop below
    // translates the neighbours they name. A neighbour that was removed or has no entry becomes
    // -1.
    renumber(renumbering, links, renumbering.size());
    links.change_in_place([&](std::span<pmLink> all) {
        for (pmLink& link : all) {
            for (int& neighbour : link) {
                if (neighbour >= 0)
                    neighbour = removed.contains(neighbour) ? -1 : renumbering.get(neighbour, -1);
            }
        }
    });
}
