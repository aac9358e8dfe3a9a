/*
 * Looks up edges by the nodes they join.
 */
#include <qvs/tblock/tri_edge.h>

namespace {

// Returns the first match in the order of the set, or a default edge when there is none.
gsTriEdge first_edge(const gsTriEdgecoSet& edges, int node, bool connected) {
    for (const gsTriEdge& edge : edges) {
        if (edge.member(node) == connected)
            return edge;
    }
    return {};
}

} // namespace

// Two equal edges give the first node of `first`; edges without a shared node give -1.
int gsTriEdgeUtils::common_node(const gsTriEdge& first, const gsTriEdge& second) {
    if (second.member(first[0]))
        return first[0];
    return second.member(first[1]) ? first[1] : -1;
}

gsTriEdge gsTriEdgeUtils::connected_edge(const gsTriEdgecoSet& edges, int node) {
    return first_edge(edges, node, true);
}

gsTriEdge gsTriEdgeUtils::not_connected_edge(const gsTriEdgecoSet& edges, int node) {
    return first_edge(edges, node, false);
}

void gsTriEdgeUtils::indices(const gsTriEdgeutBoolcoTable& table, gsTriEdgecoSet& edges) {
    // Only the keys count; the stored values are ignored.
    for (const auto& entry : table)
        edges.add(entry.first);
}
