/*
 * Builds and alters mesh data in place: joins one block to another, extracts chosen triangles with
 * their features, drops colours, and flips or transforms nodes and normals. Extraction runs on
 * copiers, each of which carries one feature's entry from the source to the end of the same
 * feature in the target. Old and new numbers are kept in tables during the copy, and the triangle
 * links are put right from them at the end.
 */
#include <qvs/tblock/tri_utils.h>

#include <qvs/platform/geometry/xform.h>

namespace {

/// The caller's copiers, followed by one for each of the features that `from` has.
template <class... Keys>
gsEleCopiers copiers_for(const giTriBlock& from, giTriBlock& to, const gsEleCopiers* extra) {
    gsEleCopiers copiers = extra ? *extra : gsEleCopiers();
    // The key objects carry only their type. A feature is checked out in the target only if the
    // source has it, so extraction adds no empty ones.
    const auto add = [&]<class Key>(Key) {
        if (const auto* source = from.get<Key>())
            copiers.emplace_back(new gsEleCopierGetAdd(source, &to.check_out<Key>()));
    };
    (add(Keys()), ...);
    return copiers;
}

void copy_element(const gsEleCopiers& copiers, int index) {
    for (const auto& copier : copiers)
        copier->copy_element(index);
}

// Forward tables lead from old numbers to new ones, the others from new to old. A null map means
// that the caller wants no record.
void record(intintcoTable* map, int old_index, int new_index, bool forward) {
    if (map)
        map->add(forward ? old_index : new_index, forward ? new_index : old_index);
}

// A neighbour that was not extracted has no new number and becomes -1, which marks the edge as
// open.
void renumber_links(std::span<pmLink> links, const intintcoTable& new_triangles) {
    for (pmLink& link : links) {
        for (int& neighbour : link) {
            if (neighbour >= 0)
                neighbour = new_triangles.get(neighbour, -1);
        }
    }
}

} // namespace

void gsTriUtils::append(const giTriBlock& from, giTriBlock& to) {
    giBoxArrPoint3& nodes = *check_out_nodes(to);
    giTriArr& triangles = *check_out_triangles(to);
    // Taken before any node is added, since it is the offset for the new triangles: with 4 nodes
    // already there, (0, 1, 2) is appended as (4, 5, 6).
    const int base = nodes.size();
    // By index and count, because the two blocks may be one.
    for (int i = 0, count = from.num_triangles(); i < count; ++i) {
        const giTriangle& t = from.triangles()[i];
        triangles.append({t[0] + base, t[1] + base, t[2] + base});
    }
    for (int i = 0, count = from.num_nodes(); i < count; ++i)
        nodes.append(from.nodes()[i]);
}

void gsTriUtils::extract_block(const giTriBlock& from, const qvArray<int>& triangles,
                               giTriBlock& to, const gsEleCopiers* triangle_copiers,
                               const gsEleCopiers* node_copiers, intintcoTable* triangle_map,
                               intintcoTable* node_map, int direction) {
    const auto per_triangle = copiers_for<pmTriColours, pmTriLinks>(from, to, triangle_copiers);
    const auto per_node = copiers_for<giNodeNorm, giNodeTU, giNodeCurv>(from, to, node_copiers);
    gsEleCopierGetAdd positions(&from.nodes(), check_out_nodes(to));
    giTriArr& extracted = *check_out_triangles(to);

    intintcoTable new_nodes, new_triangles;
    // Copies a node the first time a triangle asks for it and gives the same new index from then
    // on. Nodes that no chosen triangle uses stay behind. The other node features are copied in
    // the same step, so their entries keep pace with the positions.
    const auto extract_node = [&](int node) {
        if (const int* known = new_nodes.find(node))
            return *known;
        const int index = positions.copy_element(node) - 1;
        copy_element(per_node, node);
        new_nodes.add(node, index);
        record(node_map, node, index, direction);
        return index;
    };
    for (const int index : triangles) {
        copy_element(per_triangle, index);
        giTriangle triangle = from.triangles()[index];
        for (int& node : triangle)
            node = extract_node(node);
        // The size before the append is the new triangle's index, so both tables must be filled
        // first.
        new_triangles.add(index, extracted.size());
        record(triangle_map, index, extracted.size(), direction);
        extracted.append(triangle);
    }
    // Links were copied with their old numbers and can be translated only now, because a neighbour
    // may come later in the list. Extracting 7 and 9 into an empty block makes them 0 and 1: a
    // link from 7 to 9 becomes 1, and one to 8 becomes -1. Only the last entries are touched,
    // since earlier ones belong to triangles the target already had.
    if (get_tri_links(from))
        check_out_tri_links(to)->change_in_place([&](std::span<pmLink> links) {
            renumber_links(links.last(triangles.size()), new_triangles);
        });
}

void gsTriUtils::remove(const intcoSet& indices, giColourcoPageArr& colours) {
    int kept = 0;
    colours.change_in_place([&](std::span<giColour> all) {
        for (int i = 0; i < int(all.size()); ++i) {
            // kept never passes i, so no colour is overwritten before it is read. Removing index 1
            // of four moves 2 and 3 down by one, and the shrink then cuts the length to 3.
            if (!indices.contains(i))
                all[std::size_t(kept++)] = all[std::size_t(i)];
        }
    });
    colours.shrink(kept);
}

void gsTriUtils::reverse_winding(giTriArr& triangles) {
    triangles.change_in_place([](std::span<giTriangle> all) {
        // Corner 0 stays in place, but edges 1 and 2 change places, which matters to data held by
        // edge number.
        for (giTriangle& triangle : all)
            std::swap(triangle[1], triangle[2]);
    });
}

void gsTriUtils::reverse_normals(giNormArr& normals) {
    normals.change_in_place([](std::span<giVector3> all) {
        for (giVector3& normal : all) {
            // Unset normals are passed over so that they remain recognisable as unset.
            if (!normal.invalid())
                normal = -normal;
        }
    });
}

void gsTriUtils::transform(giBoxArrPoint3& nodes, const giXform3& xform) {
    nodes.change_in_place([&xform](std::span<giPoint3> all) {
        for (giPoint3& node : all) {
            if (!node.invalid())
                node = xform * node;
        }
    });
}

void gsTriUtils::transform(giNormArr& normals, const giXform3& xform) {
    normals.change_in_place([&xform](std::span<giVector3> all) {
        for (giVector3& normal : all) {
            if (!normal.invalid())
                normal = xform * normal;
        }
    });
}
