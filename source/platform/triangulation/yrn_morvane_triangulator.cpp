#include <qvs/platform/triangulation/yrn_triangulator.h>

#include "yrn_mesher.h"
#include "yrn_polygon_tessellator.h"

#include <qvs/platform/topology/top_face.h>

#include <algorithm>
#include <cmath>

// A face is meshed on the grid of its surface over the box of its loops. The loops are clipped
// to the grid by halving the set of cells again and again, so that each loop point is handled
// about as often as the grid is deep; a block of cells that no loop enters is whole or empty by
// the area that the clipped loops enclose. Each cell that a loop enters goes to the polygon
// tessellator. A point that the clipping makes on a grid line is computed once, before the
// cells on its two sides part, so both sides use the very same point and share its node.

namespace {

// Rounds of refining where a cut cell's triangles stray, before the face is given up.
constexpr int most_rounds = 32;
// The share of the 3-D tolerance that the loops' polygons may use; the rest is what merging and
// snapping their points may move them by on the surface.
constexpr double loop_share = 0.9;

struct Cells {
    int i0, i1, j0, j1;

    bool single() const { return i1 - i0 == 1 && j1 - j0 == 1; }
};

/// Drops points that repeat the one before, the last included.
void drop_repeats(topPolygon2& polygon) {
    polygon.erase(std::unique(polygon.begin(), polygon.end()), polygon.end());
    while (polygon.size() > 1 && polygon.back() == polygon.front())
        polygon.pop_back();
}

/// The part of a polygon on one side of the line where `axis` is `c`, the line included
/// (Sutherland and Hodgman). Where the polygon leaves that side it runs along the line instead.
/// A polygon that only touches the line leaves a point or two there, which is kept: the cells on
/// this side must share that point with those on the other.
topPolygon2 half(const topPolygon2& polygon, int axis, double c, bool upper) {
    const auto inside = [&](const giPoint2& p) { return upper ? p[axis] >= c : p[axis] <= c; };
    // Both halves compute a crossing from the same edge in the same direction: the same point.
    // A point on the line is kept as it is, since the other half has it as it is too.
    const auto crossing = [&](const giPoint2& s, const giPoint2& e) {
        if (s[axis] == c)
            return s;
        if (e[axis] == c)
            return e;
        const double t = (c - s[axis]) / (e[axis] - s[axis]);
        giPoint2 p;
        p[axis] = c;
        p[1 - axis] = s[1 - axis] + t * (e[1 - axis] - s[1 - axis]);
        return p;
    };
    topPolygon2 part;
    for (std::size_t k = 0, n = polygon.size(); k < n; ++k) {
        const giPoint2& s = polygon[(k + n - 1) % n];
        const giPoint2& e = polygon[k];
        if (inside(e)) {
            if (!inside(s))
                part.push_back(crossing(s, e));
            part.push_back(e);
        } else if (inside(s)) {
            part.push_back(crossing(s, e));
        }
    }
    drop_repeats(part);
    return part;
}

/// Moves each coordinate within `gap` of a grid line onto it, so that no sliver is left between
/// a loop and a line. Returns the farthest that a point moves on the surface.
double snap(std::vector<topPolygon2>& loops, const yrnMesher& mesher, const wbxSurf& surface,
            double gap) {
    const auto snap_to = [gap](double& x, const std::vector<double>& lines) {
        const auto above = std::ranges::lower_bound(lines, x);
        if (above != lines.end() && *above - x <= gap)
            x = *above;
        else if (above != lines.begin() && x - *(above - 1) <= gap)
            x = *(above - 1);
    };
    double shift = 0;
    for (topPolygon2& loop : loops) {
        for (giPoint2& p : loop) {
            const giPoint2 before = p;
            snap_to(p.x, mesher.u_lines());
            snap_to(p.y, mesher.v_lines());
            if (p != before)
                shift = std::max(
                    shift, surface.point(p.x, p.y).distance(surface.point(before.x, before.y)));
        }
        drop_repeats(loop);
    }
    std::erase_if(loops, [](const topPolygon2& loop) { return loop.size() < 3; });
    return shift;
}

class FaceClipper {
public:
    FaceClipper(yrnMesher& mesher, yrnPolygonTessellator& tessellator, double tolerance)
        : the_mesher(mesher), the_tessellator(tessellator), the_tolerance(tolerance),
          the_u(mesher.u_lines()), the_v(mesher.v_lines()) {}

    void run(const std::vector<topPolygon2>& loops);
    bool failed() const { return the_failure; }
    /// Whether a cut cell's triangles strayed from the surface; those cells are marked.
    bool strayed() const { return the_strays; }

private:
    void clip(const Cells& cells, std::vector<topPolygon2> polygons);
    void cut_cell(int i, int j, const std::vector<topPolygon2>& polygons);
    bool on_border(const giPoint2& a, const giPoint2& b, const Cells& cells) const;
    /// The polygons of three points or more, with every point that lies on the cell's border
    /// put into the edges along it, so that the cell's triangles meet its neighbours' at the
    /// same nodes.
    std::vector<topPolygon2> with_border_points(const std::vector<topPolygon2>& polygons,
                                                const Cells& cell) const;
    bool only_on_border(const std::vector<topPolygon2>& polygons, const Cells& cells) const;
    bool off_grid(const std::vector<topPolygon2>& polygons) const;
    double area(const Cells& cells) const {
        return (the_u[cells.i1] - the_u[cells.i0]) * (the_v[cells.j1] - the_v[cells.j0]);
    }

    yrnMesher& the_mesher;
    yrnPolygonTessellator& the_tessellator;
    double the_tolerance;
    const std::vector<double>& the_u;
    const std::vector<double>& the_v;
    bool the_failure = false;
    bool the_strays = false;
    std::vector<giPoint2> the_points;
    std::vector<yrnTriangle> the_triangles;
    std::vector<int> the_nodes;
};

void FaceClipper::run(const std::vector<topPolygon2>& loops) {
    const Cells all{0, the_mesher.num_u_cells(), 0, the_mesher.num_v_cells()};
    std::vector<topPolygon2> polygons;
    for (const topPolygon2& loop : loops) {
        topPolygon2 polygon = half(half(loop, 0, the_u.front(), true), 0, the_u.back(), false);
        polygon = half(half(polygon, 1, the_v.front(), true), 1, the_v.back(), false);
        if (!polygon.empty())
            polygons.push_back(std::move(polygon));
    }
    clip(all, std::move(polygons));
}

bool FaceClipper::on_border(const giPoint2& a, const giPoint2& b, const Cells& cells) const {
    const auto along = [](double p, double q, double line) { return p == line && q == line; };
    return along(a.x, b.x, the_u[cells.i0]) || along(a.x, b.x, the_u[cells.i1]) ||
           along(a.y, b.y, the_v[cells.j0]) || along(a.y, b.y, the_v[cells.j1]);
}

bool FaceClipper::only_on_border(const std::vector<topPolygon2>& polygons,
                                 const Cells& cells) const {
    for (const topPolygon2& polygon : polygons) {
        for (std::size_t k = 0, n = polygon.size(); k < n; ++k) {
            if (!on_border(polygon[k], polygon[(k + 1) % n], cells))
                return false;
        }
    }
    return true;
}

bool FaceClipper::off_grid(const std::vector<topPolygon2>& polygons) const {
    for (const topPolygon2& polygon : polygons) {
        for (const giPoint2& p : polygon) {
            if (!std::ranges::binary_search(the_u, p.x) || !std::ranges::binary_search(the_v, p.y))
                return true;
        }
    }
    return false;
}

void FaceClipper::clip(const Cells& cells, std::vector<topPolygon2> polygons) {
    if (polygons.empty() || the_failure)
        return;
    if (only_on_border(polygons, cells)) {
        // No loop enters these cells: they are inside the face or outside it altogether.
        double enclosed = 0;
        for (const topPolygon2& polygon : polygons)
            enclosed += top_twice_area(polygon) / 2;
        if (enclosed <= 0.5 * area(cells))
            return;
        // A loop that touches the border leaves a point there that the cells must share.
        if (!off_grid(polygons)) {
            for (int i = cells.i0; i < cells.i1; ++i) {
                for (int j = cells.j0; j < cells.j1; ++j)
                    the_mesher.add_cell(i, j);
            }
            return;
        }
    }
    if (cells.single()) {
        cut_cell(cells.i0, cells.j0, polygons);
        return;
    }
    const bool across_u = cells.i1 - cells.i0 >= cells.j1 - cells.j0;
    const int middle = across_u ? (cells.i0 + cells.i1) / 2 : (cells.j0 + cells.j1) / 2;
    const int axis = across_u ? 0 : 1;
    const double line = across_u ? the_u[middle] : the_v[middle];
    std::vector<topPolygon2> lower, upper;
    for (const topPolygon2& polygon : polygons) {
        if (topPolygon2 part = half(polygon, axis, line, false); !part.empty())
            lower.push_back(std::move(part));
        if (topPolygon2 part = half(polygon, axis, line, true); !part.empty())
            upper.push_back(std::move(part));
    }
    polygons.clear();
    polygons.shrink_to_fit();
    Cells low = cells, high = cells;
    (across_u ? low.i1 : low.j1) = middle;
    (across_u ? high.i0 : high.j0) = middle;
    clip(low, std::move(lower));
    clip(high, std::move(upper));
}

std::vector<topPolygon2> FaceClipper::with_border_points(const std::vector<topPolygon2>& polygons,
                                                         const Cells& cell) const {
    std::vector<giPoint2> border;
    for (const topPolygon2& polygon : polygons) {
        for (const giPoint2& p : polygon) {
            if (on_border(p, p, cell))
                border.push_back(p);
        }
    }
    std::vector<topPolygon2> split;
    std::vector<giPoint2> between;
    for (const topPolygon2& polygon : polygons) {
        if (polygon.size() < 3)
            continue;
        topPolygon2& out = split.emplace_back();
        for (std::size_t k = 0, n = polygon.size(); k < n; ++k) {
            const giPoint2 &a = polygon[k], &b = polygon[(k + 1) % n];
            out.push_back(a);
            if (!on_border(a, b, cell))
                continue;
            const int axis = a.x == b.x ? 1 : 0;
            between.clear();
            for (const giPoint2& p : border) {
                if (p[1 - axis] == a[1 - axis] && std::min(a[axis], b[axis]) < p[axis] &&
                    p[axis] < std::max(a[axis], b[axis]))
                    between.push_back(p);
            }
            std::ranges::sort(between, {},
                              [&](const giPoint2& p) { return std::abs(p[axis] - a[axis]); });
            out.insert(out.end(), between.begin(), between.end());
        }
        drop_repeats(out);
    }
    return split;
}

void FaceClipper::cut_cell(int i, int j, const std::vector<topPolygon2>& polygons) {
    const std::vector<topPolygon2> split = with_border_points(polygons, {i, i + 1, j, j + 1});
    if (!the_tessellator.tessellate(split, the_points, the_triangles)) {
        the_failure = true;
        return;
    }
    the_nodes.resize(the_points.size());
    for (std::size_t k = 0; k < the_points.size(); ++k) {
        const giPoint2& p = the_points[k];
        const int ci = p.x == the_u[i] ? i : p.x == the_u[i + 1] ? i + 1 : -1;
        const int cj = p.y == the_v[j] ? j : p.y == the_v[j + 1] ? j + 1 : -1;
        the_nodes[k] = ci >= 0 && cj >= 0 ? the_mesher.grid_node(ci, cj) : the_mesher.node(p);
    }
    // A triangle strays when it leaves the tolerance or, being no sliver in the parameters
    // that merely joins points along a line, turns against the surface.
    bool strays = false;
    for (const yrnTriangle& t : the_triangles) {
        const giPoint2 &a = the_points[t[0]], &b = the_points[t[1]], &c = the_points[t[2]];
        strays = strays || the_mesher.triangle_error(a, b, c) > the_tolerance ||
                 (cross(b - a, c - a) > 0 && !the_mesher.turns_with_surface(a, b, c));
        the_mesher.add_triangle(the_nodes[t[0]], the_nodes[t[1]], the_nodes[t[2]]);
    }
    if (strays) {
        the_mesher.mark_cell(i, j);
        the_strays = true;
    }
}

} // namespace

yrnStatus yrnMorvaneTriangulator::triangulate_face(const topFace& face, giTriBlock& block) const {
    block.clear();
    if (!yrn_usable_tolerance(tolerance()) || !(the_tolerance_2d >= 0) ||
        !std::isfinite(the_tolerance_2d))
        return yrnBAD_TOLERANCE;
    const wbxSurfPtr& surface = face.surface();
    if (face.num_loops() == 0)
        return yrn_mesh_surface(surface, tolerance(), attributes(), block);
    if (!surface)
        return yrnUNBOUNDED;

    // The 2-D tolerance is a share of the range of parameters that the loops span, so that a
    // face means the same whatever its parameters' units.
    const double gap = the_tolerance_2d * top_param_span(face);
    const double most_shift = (1 - loop_share) * tolerance();
    std::vector<topPolygon2> loops;
    double shift = 0;
    if (!top_param_loops(face, loop_share * tolerance(), gap, topLoopGaps::refuse, loops, &shift) ||
        loops.empty() || shift > most_shift)
        return yrnBAD_LOOPS;
    top_orient_loops(loops);
    giBox2 box = top_param_box(loops);
    box.intersect(surface->domain());
    if (!(box.width() > 0) || !(box.height() > 0))
        return yrnBAD_LOOPS;

    yrnMesher mesher(*surface, box, tolerance(), attributes());
    yrnPolygonTessellator tessellator;
    for (int round = 0; round < most_rounds; ++round) {
        if (const yrnStatus status = mesher.refine(); status != yrnOK)
            return status;
        std::vector<topPolygon2> snapped = loops;
        if (snap(snapped, mesher, *surface, gap) > most_shift)
            return yrnBAD_LOOPS;
        FaceClipper clipper(mesher, tessellator, tolerance());
        clipper.run(snapped);
        if (clipper.failed())
            return yrnTESSELLATOR_FAILED;
        if (!clipper.strayed()) {
            mesher.write(block);
            return yrnOK;
        }
        mesher.clear_mesh();
    }
    return yrnTOO_MANY_TRIANGLES;
}
