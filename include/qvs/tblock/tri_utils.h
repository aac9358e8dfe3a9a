#pragma once

#include <qvs/base/array.h>
#include <qvs/base/shading_enums.h>
#include <qvs/platform/mesh/mesh_utils.h>
#include <qvs/tblock/ele_copier.h>
#include <qvs/tblock/tri_edge.h>

#include <map>

class giPlane;
class giXform3;
class gsBiTangents;

/// Walks an array without changing it: `for (gsIterator<pmLinkArr, pmLink> it(&links); ++it;)`.
template <class Array, class T>
using gsIterator = gsArrIterator<Array, const T>;

/// Operations on triangle meshes and their arrays.
///
/// Edge n of a triangle lies opposite corner n, and runs from the next corner to the previous one.
/// A link's slots are numbered differently: `cc_to_qv` turns a slot into an edge, and `qv_to_cc`
/// turns it back.
class gsTriUtils : public puxTriUtils {
public:
    // Editing

    /// Appends the triangles and the node positions, but no other feature.
    static void append(const giTriBlock& from, giTriBlock& to);
    /// Appends the listed triangles and the nodes they use, with their colours, links, normals,
    /// texture coordinates and curvatures, and with whatever the copiers add. A link to a triangle
    /// that stays behind becomes -1. The tables receive old index to new, or new to old when
    /// `direction` is 0. The time does not depend on the size of `from`.
    static void extract_block(const giTriBlock& from, const qvArray<int>& triangles, giTriBlock& to,
                              const gsEleCopiers* triangle_copiers = nullptr,
                              const gsEleCopiers* node_copiers = nullptr,
                              intintcoTable* triangle_map = nullptr,
                              intintcoTable* node_map = nullptr, int direction = 1);
    using puxTriUtils::remove;
    /// Keeps the order of the others.
    static void remove(const intcoSet& indices, giColourcoPageArr& colours);
    /// Appends each index to the group of its value. Colours that differ only in their fourth
    /// byte share a group.
    template <class Array, class Value>
    static void find_iso_vals(const Array& values, std::map<Value, qvArray<int>>& groups) {
        for (int i = 0; i < values.size(); ++i)
            groups[values[i]].append(i);
    }
    static void reverse_winding(giTriArr& triangles);
    static void reverse_normals(giNormArr& normals);
    static void transform(giBoxArrPoint3& nodes, const giXform3& xform);
    /// As plain vectors: they are not given length 1 again.
    static void transform(giNormArr& normals, const giXform3& xform);

    // Corners

    static constexpr int next_n(int corner) { return (corner + 1) % 3; }
    static constexpr int previous_n(int corner) { return corner == 0 ? 2 : corner - 1; }
    static constexpr int qv_to_cc(int edge) { return next_n(edge); }
    static constexpr int cc_to_qv(int slot) { return previous_n(slot); }
    /// The number of steps forward from one corner to another.
    static constexpr int shift_size(int from, int to) { return (to - from + 3) % 3; }

    /// Whether the triangle has the node, and if so at which corner first.
    static int node_n(const giTriangle& triangle, int node, int& corner);
    /// The corner that has the node, or 0.
    static int node_n(const giTriangle& triangle, int node);
    /// Rotated left: one step makes (a, b, c) into (b, c, a).
    static giTriangle renumber(const giTriangle& triangle, int steps);
    /// Rotates right: one step makes (a, b, c) into (c, a, b).
    static void right_circular_shift_triplet(giTriangle& triangle, int steps);
    /// Rotates the node at one corner to another, and tells by how many steps.
    static void right_circular_shift_triangle(giTriangle& triangle, int from, int to, int& shift);
    static void get_node_indices(const giTriangle& triangle, intcoFixedArr& indices);
    static int triplets_equal(const pmLink& a, const pmLink& b) { return a == b; }
    static int equal(const giTriArr& a, const giTriArr& b) { return a == b; }
    static int equal(const pmLinkArr& a, const pmLinkArr& b) { return a == b; }

    // Edges and links

    static gsDirEdge edge_n(const giTriangle& triangle, int n) {
        return {triangle[next_n(n)], triangle[previous_n(n)]};
    }
    /// -1 when the triangle has no such edge.
    static int edge_number(const giTriangle& triangle, const gsTriEdge& edge);
    /// Whether the edge runs along the triangle's winding, and if so its number.
    static int tri_contains_edge(const giTriangle& triangle, const gsDirEdge& edge, int& n);
    /// Whether the two run along an edge in opposite directions, and if so its number in each.
    static int common_edge(const giTriangle& first, const giTriangle& second, int& in_first,
                           int& in_second);
    /// Whether the ends of the edges lie together, in either order.
    static int coincident(const gsTriEdge& first, const gsTriEdge& second,
                          const giBoxArrPoint3& nodes, double tolerance);
    /// The edge of `triangle` across which `neighbour` lies, or -1.
    static int linked_edge(int triangle, int neighbour, const pmLinkArr& links);
    /// Appends the edges without a neighbour, leaving out those of masked triangles.
    static void find_open_edges(const giTriArr& triangles, const pmLinkArr& links,
                                gsTriEdgecoPageArr& edges, const pmTriMaskArr* masks = nullptr);
    /// The first thing wrong with the links. Neighbours may use separate nodes that coincide.
    static qvLinkState monster_links_check(const pmLinkArr& links, const giTriArr& triangles,
                                           const giBoxArrPoint3& nodes, double tolerance);

    // Measures

    static double area(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2);
    static double area(const giTriangle& triangle, const giBoxArrPoint3& nodes);
    static double area(const giTriBlock& block);
    static giBox2 bounding_box(const giBoxArrPoint2& points);
    static giBox3 bounding_box(const giBoxArrPoint3& points);
    static giBox3 box(const giTriangle& triangle, const giBoxArrPoint3& nodes);
    static giBox3 nodes_box(const giTriBlock& block) { return block.nodes().compute_box(); }
    /// Leaves out the nodes that no triangle uses.
    static giBox3 triangles_box(const giTriBlock& block);

    /// Returns 0, with the normal unset, when a side or the cross product is within the tolerance.
    static int triangle_normal(const giPoint3& p0, const giPoint3& p1, const giPoint3& p2,
                               double tolerance, giVector3& normal);
    /// Of the first `percent` of the triangles, the percentage whose node normals all lie on the
    /// side that their winding faces. An empty sample gives 0.
    static int winding_and_normals_consistency(const giTriArr& triangles,
                                               const giBoxArrPoint3& nodes,
                                               const giNormArr& normals, int percent);
    /// Finds a unit tangent for each node, perpendicular to its normal; (1, 0, 0) where there is
    /// none.
    static void derive_texture_tangents(const giTriArr& triangles, const giBoxArrPoint3& nodes,
                                        const giNormArr& normals, const giBoxArrPoint2& tus,
                                        gsBiTangents& tangents);

    /// The border is inside. The tolerance is both a distance and the sine of an angle.
    static int point_in_triangle(const giPoint2& p, const giPoint2 corners[3], double tolerance);
    /// Meets the line through `p0` (t = 0) and `p1` (t = 1) with a plane. Nothing is found when
    /// the points are within the tolerance, or the line is parallel within the angle.
    static void intersect(const giPoint3& p0, const giPoint3& p1, const giPlane& plane,
                          double tolerance, giAngle angle, int& found, double& t, giPoint3& point);

    // Numbers

    static constexpr int clamp(int value, int low, int high) {
        return value < low ? low : value > high ? high : value;
    }
    static constexpr double clamp_double(double value, double low, double high) {
        return std::min(std::max(value, low), high);
    }
    static constexpr float clamp_float(float value, float low, float high) {
        return std::min(std::max(value, low), high);
    }

    /// A coordinate that the point lacks reads as 0 and is not written.
    static double get_pair_nth(const giPoint2& p, int n) { return n >= 0 && n < 2 ? p[n] : 0; }
    static double get_triplet_nth(const giPoint3& p, int n) { return n >= 0 && n < 3 ? p[n] : 0; }
    static void set_pair_nth(giPoint2& p, int n, double value) {
        if (n >= 0 && n < 2)
            p[n] = value;
    }
    static void set_triplet_nth(giPoint3& p, int n, double value) {
        if (n >= 0 && n < 3)
            p[n] = value;
    }
};
