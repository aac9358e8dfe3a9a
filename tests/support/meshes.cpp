/*
 * Makes triangle meshes of known shape and works out facts about meshes: the neighbour across each
 * edge, the area, and the edges that only one triangle uses. The cube shares its eight nodes among
 * its sides, while the tower repeats nodes wherever the normal may jump and along its seam.
 * Neighbours are found by node number and need triangles that wind the same way; free edges are
 * found whatever the winding, and can match nodes by place instead of number.
 */
#include "support/meshes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

giTriBlock cube_mesh() {
    giTriBlock cube;
    for (int corner = 0; corner < 8; ++corner)
        cube.add_node(giBox3(0, 0, 0, 1, 1, 1).corner(corner));
    // Neighbouring sides run along their common edge in opposite directions, as links_of needs:
    // the first side goes from 0 to 2 and the fifth from 2 to 0.
    const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& [a, b, c, d] : sides) {
        cube.add_triangle(a, b, c);
        cube.add_triangle(a, c, d);
    }
    return cube;
}

giTriBlock grid_mesh(int columns, int rows) {
    giTriBlock grid;
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            const int node = grid.add_node(giPoint3(x, y, 0), {0, 0, 1});
            // The last column and row only close the cells before them and start none of their
            // own.
            if (x == columns || y == rows)
                continue;
            // A row holds columns + 1 nodes. The triangles name nodes of the next row before these
            // are added. In a grid of one cell node 0 has above = 2, giving (2, 0, 3) and (3, 0,
            // 1), both counter-clockwise seen from +z.
            const int above = node + columns + 1;
            grid.add_triangle(above, node, above + 1);
            grid.add_triangle(above + 1, node, node + 1);
        }
    }
    return grid;
}

// Records every directed edge under the node it leaves, then finds the neighbour across an edge as
// the triangle that runs along it backwards. For triangles (2, 0, 3) and (3, 0, 1), edge 1 of the
// first goes from 0 to 3 and the second goes from 3 to 0, so links[0][1] is 1. An edge with no
// such partner keeps the value its link was constructed with; with several partners, the last one
// found stays.
pmLinkArr links_of(const giTriArr& triangles) {
    struct Edge {
        int to, triangle;
    };
    std::vector<std::vector<Edge>> edges_from;
    for (int i = 0; i < triangles.size(); ++i) {
        const int* nodes = triangles[i].data();
        for (int k = 0; k < 3; ++k) {
            if (std::cmp_greater_equal(nodes[k], edges_from.size()))
                edges_from.resize(nodes[k] + 1);
            edges_from[nodes[k]].push_back({nodes[(k + 1) % 3], i});
        }
    }
    // This needs a second pass, since a neighbour may come later in the array.
    pmLinkArr links(triangles.size());
    for (int i = 0; i < triangles.size(); ++i) {
        const int* nodes = triangles[i].data();
        for (int k = 0; k < 3; ++k) {
            for (const Edge& edge : edges_from[nodes[(k + 1) % 3]]) {
                if (edge.to == nodes[k])
                    links[i][k] = edge.triangle;
            }
        }
    }
    return links;
}

double area(const giTriBlock& mesh) {
    double sum = 0;
    for (const giTriangle& t : mesh.triangles()) {
        const giPoint3 &a = mesh.nodes()[t[0]], &b = mesh.nodes()[t[1]], &c = mesh.nodes()[t[2]];
        // Lengths carry no sign, so the winding does not matter and overlapping triangles all
        // count.
        sum += cross(b - a, c - a).length() / 2;
    }
    return sum;
}

namespace {

/// A point of a profile in the plane of the axis, with the profile's outward normal there.
struct ProfilePoint {
    double r, y, nr, ny;
};

} // namespace

giTriBlock tower_mesh(int slices, int steps) {
    // The profile from the foot's centre out and up to the dome's top, a piece at a time, each
    // cut into `rows` steps.
    std::vector<std::vector<ProfilePoint>> pieces;
    // The normal is the direction of travel turned clockwise, so pieces must run with the outside
    // on their right: outward along the foot it points down, up the wall it points away from the
    // axis. The two ends must differ, or the length divides by zero.
    const auto straight = [&](double r0, double y0, double r1, double y1, int rows) {
        const double length = std::hypot(r1 - r0, y1 - y0);
        std::vector<ProfilePoint> piece;
        for (int i = 0; i <= rows; ++i) {
            const double t = double(i) / rows;
            piece.push_back(
                {r0 + t * (r1 - r0), y0 + t * (y1 - y0), (y1 - y0) / length, (r0 - r1) / length});
        }
        pieces.push_back(piece);
    };
    const auto round = [&](double rc, double yc, double radius, double from, double to, int rows) {
        std::vector<ProfilePoint> piece;
        for (int i = 0; i <= rows; ++i) {
            const double a = from + (to - from) * i / rows;
            piece.push_back(
                {rc + radius * std::cos(a), yc + radius * std::sin(a), std::cos(a), std::sin(a)});
        }
        pieces.push_back(piece);
    };
    const double wall = 0.6, collar = 0.8;
    straight(0, -1, wall, -1, 2 * steps);
    double y = -1;
    // Each collar takes 0.15 of bare wall and 0.12 of collar, so four of them bring y from -1 to
    // 0.08.
    for (int i = 0; i < 4; ++i) {
        straight(wall, y, wall, y + 0.15, steps);
        straight(wall, y + 0.15, collar, y + 0.15, steps);
        straight(collar, y + 0.15, collar, y + 0.27, steps);
        straight(collar, y + 0.27, wall, y + 0.27, steps);
        y += 0.27;
    }
    straight(wall, y, wall, 0.2, 2 * steps);
    // The bulge leaves the wall at (0.6, 0.2), reaches out to (0.8, 0.4) and comes back to (0.6,
    // 0.6), where the dome begins.
    round(wall, 0.4, 0.2, -M_PI / 2, M_PI / 2, 2 * steps);
    round(0, 0.6, wall, 0, M_PI / 2, 2 * steps);

    giTriBlock tower;
    // One node more than slices, as the last repeats the first at the seam.
    const int row = slices + 1;
    for (const std::vector<ProfilePoint>& piece : pieces) {
        // Pieces share no nodes, so a corner between two of them keeps both normals and stays
        // sharp.
        const int first = tower.num_nodes();
        for (const ProfilePoint& p : piece)
            for (int j = 0; j <= slices; ++j) {
                const double phi = 2 * M_PI * j / slices;
                const double c = std::cos(phi), s = std::sin(phi);
                tower.add_node(giPoint3(p.r * c, p.y, p.r * s),
                               giVector3(p.nr * c, p.ny, p.nr * s));
            }
        for (int i = 0; i + 1 < static_cast<int>(piece.size()); ++i)
            for (int j = 0; j < slices; ++j) {
                // a and b lie on one ring, c and d on the next along the profile; this order winds
                // the triangles to agree with the outward normals.
                const int a = first + i * row + j, b = a + 1, c = a + row, d = c + 1;
                tower.add_triangle(a, c, d);
                tower.add_triangle(a, d, b);
            }
    }
    return tower;
}

std::vector<std::pair<int, int>> free_edges(const giTriBlock& mesh, bool by_place) {
    using Place = std::array<long long, 3>;
    const auto place = [&](int node) {
        if (!by_place)
            return Place{node, 0, 0};
        const giPoint3& p = mesh.nodes()[node];
        // Rounding to a billionth joins places that differ by rounding error: 0.1 + 0.2 and 0.3
        // both give 300000000. Coordinates must stay below about 9.2e9 in size to fit a long long.
        return Place{std::llround(p.x * 1e9), std::llround(p.y * 1e9), std::llround(p.z * 1e9)};
    };
    const auto edge = [&](const giTriangle& t, int k) {
        const Place a = place(t[k]), b = place(t[(k + 1) % 3]);
        // The ends are sorted so that both triangles of an edge count under one key, whichever way
        // each runs along it.
        return a < b ? std::pair(a, b) : std::pair(b, a);
    };
    std::map<std::pair<Place, Place>, int> uses;
    for (const giTriangle& t : mesh.triangles())
        for (int k = 0; k < 3; ++k)
            ++uses[edge(t, k)];
    std::vector<std::pair<int, int>> edges;
    for (const giTriangle& t : mesh.triangles())
        for (int k = 0; k < 3; ++k) {
            const int count = uses[edge(t, k)];
            EXPECT_LE(count, 2) << "an edge of " << count << " triangles";
            // The pair holds the mesh's own node numbers in the triangle's direction, even when
            // edges are matched by place.
            if (count == 1)
                edges.emplace_back(t[k], t[(k + 1) % 3]);
        }
    return edges;
}
