#include "support/meshes.h"

giTriBlock cube_mesh() {
    giTriBlock cube;
    for (int corner = 0; corner < 8; ++corner)
        cube.add_node(giBox3(0, 0, 0, 1, 1, 1).corner(corner));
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
            if (x == columns || y == rows)
                continue;
            const int above = node + columns + 1;
            grid.add_triangle(above, node, above + 1);
            grid.add_triangle(above + 1, node, node + 1);
        }
    }
    return grid;
}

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
        sum += cross(b - a, c - a).length() / 2;
    }
    return sum;
}
