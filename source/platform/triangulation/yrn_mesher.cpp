/*
 * Builds a triangle mesh whose distance from a surface, measured at sample points, keeps within a
 * tolerance. `refine` comes first: it evaluates the grid corners, measures the cells and cuts
 * intervals, round after round, until no cell asks for a cut, then empties the mesh tables to fit
 * the final grid. Triangles are added next, with nodes made on demand, and `write` moves the
 * arrays out. A caller whose own triangles stray marks their cells and refines again, which
 * renumbers the grid and drops the nodes made so far.
 */
#include "yrn_mesher.h"

#include "../curve/wbx_refine.h"

#include <qvs/platform/utility/saturate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace {

using Weights = std::array<double, 3>;

// Where a triangle is compared with the surface, as weights of its corners.
constexpr Weights centroid{1.0 / 3, 1.0 / 3, 1.0 / 3};
constexpr std::array<Weights, 3> edge_middles{{{0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}}};
constexpr std::array<Weights, 3> inner_points{
    {{2.0 / 3, 1.0 / 6, 1.0 / 6}, {1.0 / 6, 2.0 / 3, 1.0 / 6}, {1.0 / 6, 1.0 / 6, 2.0 / 3}}};

// How many parts an interval may be cut into at once: enough to converge in a few rounds, few
// enough that the estimate from a coarse cell is not trusted too far.
constexpr int most_parts = 8;
// An interval shorter than this, relative to its place, cannot be cut any further.
constexpr double shortest_interval = 1e-13;

/// Whether the surface has no tangent plane: one derivative vanishes, up to rounding, or the two
/// are parallel.
bool degenerate(const csSurfDerivatives& d) {
    // Both sides of the test grow with the square of the lengths, so units do not matter.
    // Perpendicular derivatives of lengths 1 and 1e-11 give 1e-11 against 1e-10, which is
    // degenerate. The negated comparison also catches zero derivatives and NaN.
    const double scale = d.du.length_squared() + d.dv.length_squared();
    return !(cross(d.du, d.dv).length() > 1e-10 * scale);
}

bool finite(const giPoint3& p) {
    return !p.invalid() && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

giPoint2 blend(const std::array<giPoint2, 3>& uv, const Weights& w) {
    return {w[0] * uv[0].x + w[1] * uv[1].x + w[2] * uv[2].x,
            w[0] * uv[0].y + w[1] * uv[1].y + w[2] * uv[2].y};
}

giPoint3 blend(const std::array<giPoint3, 3>& p, const Weights& w) {
    return giPoint3(p[0].vector() * w[0] + p[1].vector() * w[1] + p[2].vector() * w[2]);
}

/// The parts to cut a cell's intervals into, from how far it strays past the tolerance: a
/// linear interpolant's error falls with the square of its size.
int parts_for(double ratio) {
    // An error of 9 times the tolerance gives 3 parts, 1.2 times gives 2, and 100 times gives 8
    // instead of 10. The lower bound ensures that a straying cell is really cut.
    return std::clamp(ut_saturate(std::ceil(std::sqrt(ratio))), 2, most_parts);
}

} // namespace

std::size_t yrnMesher::KeyHash::operator()(const Key& key) const {
    // Without the multiplication, every point with equal u and v would get the same hash.
    return std::hash<std::uint64_t>()(key.u * 0x9e3779b97f4a7c15ULL ^ key.v);
}

// The surface is kept by reference and must outlive the mesher. The corners and the grid's node
// table are still empty, so `refine` must succeed before cells are added.
yrnMesher::yrnMesher(const wbxSurf& surface, const giBox2& box, double tolerance, int attributes)
    : the_surface(surface), the_box(box), the_tolerance(tolerance), the_attributes(attributes),
      the_u(wbx_cuts_between(surface.u_breaks(), box.min.x, box.max.x)),
      the_v(wbx_cuts_between(surface.v_breaks(), box.min.y, box.max.y)) {}

bool yrnMesher::evaluate_corners() {
    // All corners are evaluated anew each round, since a cut shifts the indices. With 3 v lines,
    // corner (2, 1) is entry 7.
    the_corners.resize(the_u.size() * the_v.size());
    for (std::size_t i = 0; i < the_u.size(); ++i) {
        for (std::size_t j = 0; j < the_v.size(); ++j) {
            giPoint3& p = the_corners[i * the_v.size() + j];
            p = at(the_u[i], the_v[j]);
            if (!finite(p))
                return false;
        }
    }
    return true;
}

bool yrnMesher::first_diagonal(int i, int j) const {
    // `cell_error` and `add_cell` both ask this, so the triangles measured are the ones added.
    // Ties go to the first diagonal.
    return corner(i, j).distance(corner(i + 1, j + 1)) <=
           corner(i + 1, j).distance(corner(i, j + 1));
}

yrnMesher::CellError yrnMesher::cell_error(int i, int j) const {
    const double u0 = the_u[i], u1 = the_u[i + 1], v0 = the_v[j], v1 = the_v[j + 1];
    const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
    const giPoint3 &p00 = corner(i, j), &p10 = corner(i + 1, j), &p01 = corner(i, j + 1),
                   &p11 = corner(i + 1, j + 1);
    const auto stray = [&](double u, double v, const giPoint3& a, const giPoint3& b) {
        return at(u, v).distance(a.interpolate(b, 0.5));
    };
    CellError error{};
    error.along_u = std::max(stray(um, v0, p00, p10), stray(um, v1, p01, p11));
    error.along_v = std::max(stray(u0, vm, p00, p01), stray(u1, vm, p10, p11));
    error.total = std::max(error.along_u, error.along_v);

    const giPoint2 c00(u0, v0), c10(u1, v0), c01(u0, v1), c11(u1, v1);
    const bool first = first_diagonal(i, j);
    error.total = std::max(error.total, first ? stray(um, vm, p00, p11) : stray(um, vm, p10, p01));
    const std::array<std::array<giPoint2, 3>, 2> params =
        first ? std::array<std::array<giPoint2, 3>, 2>{{{c00, c10, c11}, {c00, c11, c01}}}
              : std::array<std::array<giPoint2, 3>, 2>{{{c00, c10, c01}, {c10, c11, c01}}};
    const std::array<std::array<giPoint3, 3>, 2> points =
        first ? std::array<std::array<giPoint3, 3>, 2>{{{p00, p10, p11}, {p00, p11, p01}}}
              : std::array<std::array<giPoint3, 3>, 2>{{{p00, p10, p01}, {p10, p11, p01}}};
    for (int t = 0; t < 2; ++t) {
        const auto interior = [&](const Weights& w) {
            const giPoint2 uv = blend(params[t], w);
            return at(uv.x, uv.y).distance(blend(points[t], w));
        };
        // The edge middles are not sampled here, as the four sides and the diagonal were measured
        // above.
        error.total = std::max(error.total, interior(centroid));
        for (const Weights& w : inner_points)
            error.total = std::max(error.total, interior(w));
    }
    return error;
}

double yrnMesher::triangle_error(const giPoint2& a, const giPoint2& b, const giPoint2& c) const {
    const std::array<giPoint2, 3> params{a, b, c};
    // These corners may lie off the grid, where clipped loops put them, so they are evaluated here
    // and not read from the stored ones.
    const std::array<giPoint3, 3> points{at(a.x, a.y), at(b.x, b.y), at(c.x, c.y)};
    const auto stray = [&](const Weights& w) {
        const giPoint2 uv = blend(params, w);
        return at(uv.x, uv.y).distance(blend(points, w));
    };
    double error = stray(centroid);
    for (const Weights& w : edge_middles)
        error = std::max(error, stray(w));
    for (const Weights& w : inner_points)
        error = std::max(error, stray(w));
    return error;
}

bool yrnMesher::turns_with_surface(const giPoint2& a, const giPoint2& b, const giPoint2& c) const {
    const giPoint2 centre((a.vector() + b.vector() + c.vector()) / 3);
    const csSurfDerivatives d = the_surface.evaluate(centre.x, centre.y);
    const giPoint3 pa = at(a.x, a.y);
    return dot(cross(at(b.x, b.y) - pa, at(c.x, c.y) - pa),
               regular_derivatives(centre, d, 1e-7).normal()) > 0;
}

void yrnMesher::mark_cell(int i, int j) {
    the_u_marks.push_back(i);
    the_v_marks.push_back(j);
}

void yrnMesher::subdivide(std::vector<double>& lines, const std::vector<int>& parts) {
    std::vector<double> cut;
    cut.reserve(lines.size() * 2);
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        cut.push_back(lines[k]);
        for (int p = 1; p < parts[k]; ++p)
            cut.push_back(lines[k] + (lines[k + 1] - lines[k]) * p / parts[k]);
    }
    cut.push_back(lines.back());
    lines = std::move(cut);
}

yrnStatus yrnMesher::refine() {
    for (;;) {
        // This comes before the exit from the loop, so the corners match the final grid when
        // `add_cell` picks its diagonals.
        if (!evaluate_corners())
            return yrnBAD_SURFACE;
        std::vector<int> u_parts(num_u_cells(), 1), v_parts(num_v_cells(), 1);
        bool cut = !the_u_marks.empty();
        // Marks are indices into the present grid, so they must be used up before it is cut. They
        // force a cut even when every cell passes its own test.
        for (std::size_t k = 0; k < the_u_marks.size(); ++k) {
            u_parts[the_u_marks[k]] = 2;
            v_parts[the_v_marks[k]] = 2;
        }
        the_u_marks.clear();
        the_v_marks.clear();

        for (int i = 0; i < num_u_cells(); ++i) {
            for (int j = 0; j < num_v_cells(); ++j) {
                const CellError error = cell_error(i, j);
                if (!std::isfinite(error.total))
                    return yrnBAD_SURFACE;
                if (error.total <= the_tolerance)
                    continue;
                cut = true;
                // A cell that bends one way is cut that way only; one that is twisted, both.
                const double bend = std::max(error.along_u, error.along_v);
                // With a total of 0.1, sides that stray by 0.02 are below 0.025, so both ways are
                // cut; 0.1 along u and 0.03 along v cut u alone. The larger direction always
                // passes its test below, so no straying cell goes uncut.
                const bool twisted = bend < 0.25 * error.total;
                const int parts = parts_for(error.total / the_tolerance);
                if (twisted || error.along_u >= 0.5 * bend)
                    u_parts[i] = std::max(u_parts[i], parts);
                if (twisted || error.along_v >= 0.5 * bend)
                    v_parts[j] = std::max(v_parts[j], parts);
            }
        }
        if (!cut)
            break;

        const auto too_short = [](const std::vector<double>& lines, const std::vector<int>& parts) {
            for (std::size_t k = 0; k < parts.size(); ++k) {
                // The scale is at least 1 and grows with the parameter: near 1000, the new
                // intervals must be longer than about 1e-10.
                const double scale = std::max({1.0, std::abs(lines[k]), std::abs(lines[k + 1])});
                if (parts[k] > 1 &&
                    (lines[k + 1] - lines[k]) / parts[k] <= shortest_interval * scale)
                    return true;
            }
            return false;
        };
        // The sums are multiplied as doubles, so the product cannot overflow an int. The cap is
        // tested before the cut, so an oversized grid is never allocated.
        const double cells = static_cast<double>(std::reduce(u_parts.begin(), u_parts.end())) *
                             static_cast<double>(std::reduce(v_parts.begin(), v_parts.end()));
        if (cells > yrnTriangulator::cell_cap || too_short(the_u, u_parts) ||
            too_short(the_v, v_parts))
            return yrnTOO_MANY_TRIANGLES;
        subdivide(the_u, u_parts);
        subdivide(the_v, v_parts);
    }
    clear_mesh();
    return yrnOK;
}

void yrnMesher::clear_mesh() {
    the_grid_nodes.assign(the_u.size() * the_v.size(), -1);
    the_other_nodes.clear();
    the_positions.clear();
    the_normals.clear();
    the_curvatures.clear();
    the_parameters.clear();
    the_triangles.clear();
}

int yrnMesher::grid_node(int i, int j) {
    int& node = the_grid_nodes[i * the_v.size() + j];
    if (node < 0)
        node = make_node({the_u[i], the_v[j]});
    return node;
}

int yrnMesher::node(const giPoint2& uv) {
    // Points match by their exact bits, so only identical coordinates share a node. The grid has a
    // table of its own, so grid points should go through `grid_node` or they can get a second
    // node.
    const Key key{std::bit_cast<std::uint64_t>(uv.x), std::bit_cast<std::uint64_t>(uv.y)};
    const auto [entry, added] = the_other_nodes.try_emplace(key, -1);
    if (added)
        entry->second = make_node(uv);
    return entry->second;
}

csSurfDerivatives yrnMesher::regular_derivatives(const giPoint2& uv, const csSurfDerivatives& at_uv,
                                                 double step) const {
    if (!degenerate(at_uv))
        return at_uv;
    // The step is a part of the parameters' range, whatever their scale.
    const double du = the_box.width() * step;
    const double dv = the_box.height() * step;
    // At the lower v edge of the box {0, dv} is tried first and {0, -dv} is skipped as outside. If
    // no step helps, the degenerate derivatives are returned. A result may belong to a
    // neighbouring point, so its position must not be used.
    const giVector2 steps[] = {{0, dv}, {0, -dv}, {du, 0}, {-du, 0}, {du, dv}, {-du, -dv}};
    for (const giVector2& step : steps) {
        const giPoint2 near = uv + step;
        if (!the_box.contains(near))
            continue;
        const csSurfDerivatives d = the_surface.evaluate(near.x, near.y);
        if (!degenerate(d))
            return d;
    }
    return at_uv;
}

int yrnMesher::make_node(const giPoint2& uv) {
    const csSurfDerivatives d = the_surface.evaluate(uv.x, uv.y);
    // The position comes from the point itself, not from a neighbour. Each requested array grows
    // by one entry per node, so one index serves them all.
    the_positions.push_back(d.point);
    // The normal is the limit, so the nearer the better; curvatures need derivatives that are
    // well away from vanishing.
    if (the_attributes & (1 << yrnNORMALS))
        the_normals.push_back(regular_derivatives(uv, d, 1e-7).normal());
    if (the_attributes & (1 << yrnCURVATURES)) {
        double k1 = 0, k2 = 0;
        if (!regular_derivatives(uv, d, 1e-4).curvatures(k1, k2))
            k1 = k2 = 0;
        the_curvatures.push_back({k1, k2});
    }
    if (the_attributes & (1 << yrnPARAMETERS))
        the_parameters.push_back(uv);
    return static_cast<int>(the_positions.size()) - 1;
}

void yrnMesher::add_triangle(int a, int b, int c) {
    if (a == b || b == c || a == c)
        return;
    const giVector3 ab = the_positions[b] - the_positions[a];
    const giVector3 ac = the_positions[c] - the_positions[a];
    const giVector3 bc = the_positions[c] - the_positions[b];
    const double size = ab.length_squared() + ac.length_squared() + bc.length_squared();
    // Distinct nodes can still coincide in space, as at a pole. Measuring against the squared
    // sides makes the test independent of scale: an isosceles triangle of base 1 is dropped up to
    // a height of about 1.5e-12. Its nodes stay in the arrays.
    if (cross(ab, ac).length() <= 1e-12 * size)
        return;
    the_triangles.emplace_back(a, b, c);
}

void yrnMesher::add_cell(int i, int j) {
    const int a = grid_node(i, j), b = grid_node(i + 1, j), c = grid_node(i + 1, j + 1),
              d = grid_node(i, j + 1);
    // The corners a, b, c, d run counter-clockwise in the parameters, and both splits keep that
    // turn.
    if (first_diagonal(i, j)) {
        add_triangle(a, b, c);
        add_triangle(a, c, d);
    } else {
        add_triangle(a, b, d);
        add_triangle(b, c, d);
    }
}

void yrnMesher::write(giTriBlock& block) {
    block.check_out<giNodeXYZ>() = giBoxArrPoint3(std::move(the_positions));
    block.check_out<giTriNodes>() = giTriArr(std::move(the_triangles));
    if (the_attributes & (1 << yrnNORMALS))
        block.check_out<giNodeNorm>() = giNormArr(std::move(the_normals));
    if (the_attributes & (1 << yrnCURVATURES))
        block.check_out<giNodeCurv>() = giCurvArr(std::move(the_curvatures));
    if (the_attributes & (1 << yrnPARAMETERS))
        block.check_out<giNodeTU>() = giBoxArrPoint2(std::move(the_parameters));
    // The arrays have been moved from, so they are reset together with the node tables, whose
    // indices would otherwise refer to nodes that are gone.
    clear_mesh();
}

yrnStatus yrn_mesh_surface(const wbxSurfPtr& surface, double tolerance, int attributes,
                           giTriBlock& block) {
    // Bounds are tested first because the mesher needs a finite box. The tolerance is not tested
    // here; `triangulate_face` does that before it calls.
    if (!surface || surface->u_infinite_domain() || surface->v_infinite_domain())
        return yrnUNBOUNDED;
    const giBox2 domain = surface->domain();
    // The negated comparisons reject NaN as well as an empty range.
    if (!(domain.width() > 0) || !(domain.height() > 0))
        return yrnBAD_SURFACE;
    yrnMesher mesher(*surface, domain, tolerance, attributes);
    if (const yrnStatus status = mesher.refine(); status != yrnOK)
        return status;
    for (int i = 0; i < mesher.num_u_cells(); ++i) {
        for (int j = 0; j < mesher.num_v_cells(); ++j)
            mesher.add_cell(i, j);
    }
    mesher.write(block);
    return yrnOK;
}
