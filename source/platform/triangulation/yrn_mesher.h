#pragma once

// Meshing over a refined grid of parameter lines. The lines start at the surface's breaks; a cell
// whose two triangles stray too far from the surface has its intervals cut, by how far it strays,
// along the directions in which it bends. Lines run right across the grid, so every cell shares
// its corners with its neighbours and the mesh has no cracks. Each node is evaluated once, and
// the features go into contiguous arrays.

#include <qvs/platform/triangulation/yrn_triangulator.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class yrnMesher {
public:
    /// Meshes `surface` over `box`, which must be bounded and within its domain.
    yrnMesher(const wbxSurf& surface, const giBox2& box, double tolerance, int attributes);

    /// Refines the grid, and any marked cells, until every cell keeps within the tolerance.
    yrnStatus refine();
    /// Asks the next `refine` to halve both intervals of a cell.
    void mark_cell(int i, int j);

    int num_u_cells() const { return static_cast<int>(the_u.size()) - 1; }
    int num_v_cells() const { return static_cast<int>(the_v.size()) - 1; }
    /// The parameter lines, in increasing order.
    const std::vector<double>& u_lines() const { return the_u; }
    const std::vector<double>& v_lines() const { return the_v; }

    /// Adds the two triangles of a whole cell.
    void add_cell(int i, int j);
    /// The node at a grid point, made on first demand.
    int grid_node(int i, int j);
    /// The node at a parameter point, shared by every caller with the same point.
    int node(const giPoint2& uv);
    /// Adds a triangle unless it collapses to a line or a point in space.
    void add_triangle(int a, int b, int c);
    /// How far the surface strays from the triangle with these corners in the parameters, at
    /// its centroid, the middles of its edges and three points between.
    double triangle_error(const giPoint2& a, const giPoint2& b, const giPoint2& c) const;
    /// Whether a triangle that runs counter-clockwise in the parameters turns with the surface
    /// in space too: a sliver may not, where the surface bends across it.
    bool turns_with_surface(const giPoint2& a, const giPoint2& b, const giPoint2& c) const;

    /// Forgets the nodes and triangles, and keeps the grid.
    void clear_mesh();
    /// Moves the mesh into the block, with the features asked for.
    void write(giTriBlock& block);

private:
    struct CellError {
        double total, along_u, along_v;
    };
    struct Key {
        std::uint64_t u, v;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    giPoint3 at(double u, double v) const { return the_surface.point(u, v); }
    const giPoint3& corner(int i, int j) const { return the_corners[i * the_v.size() + j]; }
    /// Whether the cell is cut from its first corner to its third, the shorter diagonal.
    bool first_diagonal(int i, int j) const;
    CellError cell_error(int i, int j) const;
    /// Evaluates the corners; false when the surface gives a point that is not finite.
    bool evaluate_corners();
    /// Cuts interval k of `lines` into `parts[k]` equal parts.
    static void subdivide(std::vector<double>& lines, const std::vector<int>& parts);
    int make_node(const giPoint2& uv);
    /// Where the surface has no tangent plane, a point a `step` of the box inside stands in for
    /// it.
    csSurfDerivatives regular_derivatives(const giPoint2& uv, const csSurfDerivatives& at_uv,
                                          double step) const;

    const wbxSurf& the_surface;
    giBox2 the_box;
    double the_tolerance;
    int the_attributes;
    std::vector<double> the_u, the_v;
    std::vector<giPoint3> the_corners;
    std::vector<int> the_u_marks, the_v_marks;

    std::vector<int> the_grid_nodes;
    std::unordered_map<Key, int, KeyHash> the_other_nodes;
    std::vector<giPoint3> the_positions;
    std::vector<giVector3> the_normals;
    std::vector<giPoint2> the_curvatures, the_parameters;
    std::vector<giTriangle> the_triangles;
};

/// Whether a tolerance can be met at all.
inline bool yrn_usable_tolerance(double tolerance) {
    return tolerance > 0 && tolerance < DBL_MAX;
}

/// Meshes a whole surface over its domain, with the features of `attributes`.
yrnStatus yrn_mesh_surface(const wbxSurfPtr& surface, double tolerance, int attributes,
                           giTriBlock& block);
