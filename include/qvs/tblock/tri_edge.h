#pragma once

#include <qvs/platform/container/set.h>
#include <qvs/platform/container/table.h>
#include <qvs/platform/geometry/tri_block.h>

/// An edge from one node, [0], to another, [1].
class gsDirEdge {
public:
    constexpr gsDirEdge(int from, int to) : the_from(from), the_to(to) {}

    constexpr int operator[](int end) const { return end == 0 ? the_from : the_to; }
    constexpr void reverse() { std::swap(the_from, the_to); }
    constexpr bool operator==(const gsDirEdge&) const = default;

private:
    int the_from, the_to;
};

/// An edge between two nodes, in either order. A default-constructed one is invalid.
class gsTriEdge {
public:
    constexpr gsTriEdge() = default;
    constexpr gsTriEdge(int a, int b) : the_a(a), the_b(b) {}
    /// The edge opposite corner `n`.
    constexpr gsTriEdge(const giTriangle& triangle, int n)
        : gsTriEdge(triangle[(n + 1) % 3], triangle[(n + 2) % 3]) {}
    gsTriEdge& become(utCopy, const gsTriEdge& other) { return *this = other; }

    constexpr int operator[](int end) const { return end == 0 ? the_a : the_b; }
    constexpr int member(int node) const { return node == the_a || node == the_b; }
    /// -1 when the node is not an end.
    constexpr int other_index(int node) const {
        return node == the_a ? the_b : node == the_b ? the_a : -1;
    }

    constexpr void set_invalid() { the_a = -1; }
    constexpr int invalid() const { return the_a < 0; }

    constexpr bool operator==(const gsTriEdge& other) const {
        return member(other.the_a) && other_index(other.the_a) == other.the_b;
    }

private:
    int the_a = -1, the_b = -1;
};

constexpr int co_hash(const gsTriEdge& edge) {
    return edge[0] > edge[1] ? edge[0] : edge[1];
}

using gsTriEdgecoPageArr = coPageArr<gsTriEdge>;
using gsTriEdgecoSet = coSet<gsTriEdge>;
using gsTriEdgeutBoolcoTable = coTable<gsTriEdge, int>;

class gsTriEdgeUtils {
public:
    /// -1 when the edges share no node.
    static int common_node(const gsTriEdge& first, const gsTriEdge& second);
    /// The first edge of the set that ends at the node, or an invalid one.
    static gsTriEdge connected_edge(const gsTriEdgecoSet& edges, int node);
    /// The first edge of the set that does not end at the node, or an invalid one.
    static gsTriEdge not_connected_edge(const gsTriEdgecoSet& edges, int node);
    /// Adds the table's keys to the set.
    static void indices(const gsTriEdgeutBoolcoTable& table, gsTriEdgecoSet& edges);
};
