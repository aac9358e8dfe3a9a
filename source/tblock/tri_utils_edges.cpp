/*
 * Answers questions about the corners and edges of triangles, and about the links that join
 * triangles to their neighbours. Edge n lies opposite corner n and runs from the next corner to
 * the previous one. Links keep their three slots in an order of their own, so cc_to_qv and
 * qv_to_cc translate between slot and edge numbers. A negative link marks an open edge, which
 * find_open_edges collects and monster_links_check passes over.
 */
#include <qvs/tblock/tri_utils.h>

#include <algorithm>

namespace {

bool ends_exist(const gsTriEdge& edge, const giBoxArrPoint3& nodes) {
    return std::min(edge[0], edge[1]) >= 0 && std::max(edge[0], edge[1]) < nodes.size();
}

} // namespace

// When the node is not found, corner keeps the value it came with, so only the result tells a
// match.
int gsTriUtils::node_n(const giTriangle& triangle, int node, int& corner) {
    for (int n = 0; n < 3; ++n) {
        if (triangle[n] == node) {
            corner = n;
            return 1;
        }
    }
    return 0;
}

// A node that is not in the triangle also gives 0, the same as a match at the first corner.
int gsTriUtils::node_n(const giTriangle& triangle, int node) {
    int corner = 0;
    node_n(triangle, node, corner);
    return corner;
}

// Rotates without changing the winding: (5, 6, 7) with one step becomes (6, 7, 5). Negative steps
// count as none.
giTriangle gsTriUtils::renumber(const giTriangle& triangle, int steps) {
    const int first = std::max(steps, 0) % 3;
    return {triangle[first], triangle[next_n(first)], triangle[previous_n(first)]};
}

// A right shift by s is a left one by 3 - s, so one step turns (5, 6, 7) into (7, 5, 6) through a
// renumber of two.
void gsTriUtils::right_circular_shift_triplet(giTriangle& triangle, int steps) {
    if (steps > 0)
        triangle = renumber(triangle, 3 - steps % 3);
}

void gsTriUtils::right_circular_shift_triangle(giTriangle& triangle, int from, int to, int& shift) {
    shift = shift_size(from, to);
    right_circular_shift_triplet(triangle, shift);
}

void gsTriUtils::get_node_indices(const giTriangle& triangle, intcoFixedArr& indices) {
    for (int n = 0; n < 3; ++n)
        indices.set(n, triangle[n]);
}

int gsTriUtils::edge_number(const giTriangle& triangle, const gsTriEdge& edge) {
    for (int n = 0; n < 3; ++n) {
        if (gsTriEdge(triangle, n) == edge)
            return n;
    }
    return -1;
}

int gsTriUtils::tri_contains_edge(const giTriangle& triangle, const gsDirEdge& edge, int& n) {
    for (int corner = 0; corner < 3; ++corner) {
        if (edge_n(triangle, previous_n(corner)) == edge) {
            n = previous_n(corner);
            return 1;
        }
    }
    return 0;
}

// Finds an edge that the two triangles run in opposite directions, as neighbours with the same
// winding do. For (0, 1, 2) and (2, 1, 3) that is 1 to 2 in the first, its edge 0, and 2 to 1 in
// the second, its edge 2.
int gsTriUtils::common_edge(const giTriangle& first, const giTriangle& second, int& in_first,
                            int& in_second) {
    for (int corner = 0; corner < 3; ++corner) {
        int match = 0;
        if (node_n(second, first[corner], match) &&
            first[next_n(corner)] == second[previous_n(match)]) {
            in_first = previous_n(corner);
            in_second = next_n(match);
            return 1;
        }
    }
    return 0;
}

int gsTriUtils::coincident(const gsTriEdge& first, const gsTriEdge& second,
                           const giBoxArrPoint3& nodes, double tolerance) {
    const auto together = [&](int end, int other_end) {
        return nodes[first[end]].coincident(nodes[second[other_end]], tolerance);
    };
    return (together(0, 0) && together(1, 1)) || (together(0, 1) && together(1, 0));
}

int gsTriUtils::linked_edge(int triangle, int neighbour, const pmLinkArr& links) {
    for (int slot = 0; slot < 3; ++slot) {
        if (links[triangle][slot] == neighbour)
            return cc_to_qv(slot);
    }
    return -1;
}

void gsTriUtils::find_open_edges(const giTriArr& triangles, const pmLinkArr& links,
                                 gsTriEdgecoPageArr& edges, const pmTriMaskArr* masks) {
    for (int i = 0; i < std::min(triangles.size(), links.size()); ++i) {
        if (masks && masks->masked(i))
            continue;
        for (int n = 0; n < 3; ++n) {
            if (links[i][qv_to_cc(n)] < 0)
                edges.append(gsTriEdge(triangles[i], n));
        }
    }
}

qvLinkState gsTriUtils::monster_links_check(const pmLinkArr& links, const giTriArr& triangles,
                                            const giBoxArrPoint3& nodes, double tolerance) {
    if (links.size() != triangles.size())
        return qvLinkState_NUM_LINKS;
    for (int i = 0; i < links.size(); ++i) {
        for (int slot = 0; slot < 3; ++slot) {
            const int neighbour = links[i][slot];
            if (neighbour < 0)
                continue;
            // linked_edge reads the neighbour's own links, so the index has to be proved in range
            // before that call.
            if (neighbour >= triangles.size())
                return qvLinkState_TRI_IDX_RANGE;
            const int way_back = linked_edge(neighbour, i, links);
            if (way_back < 0)
                return qvLinkState_UNREQUITED_LINK;

            const gsTriEdge ours(triangles[i], cc_to_qv(slot));
            const gsTriEdge theirs(triangles[neighbour], way_back);
            // coincident looks its nodes up without a range check, so both edges must pass here
            // first.
            if (!ends_exist(ours, nodes) || !ends_exist(theirs, nodes))
                return qvLinkState_NODE_IDX_RANGE;
            if (ours != theirs && !coincident(ours, theirs, nodes, tolerance))
                return qvLinkState_BAD_NODE_LINKING;
        }
    }
    return qvLinkState_OK;
}
