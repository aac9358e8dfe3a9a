/*
 * Makes the benchmark's geometry by formula: tori, grid centres and colours, wavy lines and a
 * seeded random cloud. Grids are numbered row by row, so entry k of part_centres() is the cell
 * that part_colour() colours for index k. distinct_parts() builds its meshes with torus().
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <random>

giTriBlock torus(double big_radius, double tube_radius, int around, int across) {
    giTriBlock mesh;
    mesh.check_out<giNodeXYZ>();
    mesh.check_out<giNodeNorm>();
    mesh.check_out<giTriNodes>();
    for (int i = 0; i < around; ++i) {
        const double u = 2 * giPI * i / around;
        for (int j = 0; j < across; ++j) {
            const double v = 2 * giPI * j / across;
            const giVector3 normal(std::cos(v) * std::cos(u), std::cos(v) * std::sin(u),
                                   std::sin(v));
            const double ring = big_radius + tube_radius * std::cos(v);
            mesh.add_node(
                giPoint3(ring * std::cos(u), ring * std::sin(u), tube_radius * std::sin(v)),
                normal);
        }
    }
    // Relies on the nodes having been added one tube circle after another, and closes both seams
    // by wrapping: with 6 by 4 nodes, node(5, 3) is 23, node(6, 3) is 3 and node(5, 4) is 20.
    const auto node = [&](int i, int j) { return (i % around) * across + j % across; };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            // Near u = v = 0, a to b runs along +y and a to d along +z, so both triangles face +x,
            // outwards.
            const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1),
                      d = node(i, j + 1);
            mesh.add_triangle(a, b, c);
            mesh.add_triangle(a, c, d);
        }
    gi_repage_tri_block(mesh);
    return mesh;
}

std::vector<giPoint3> part_centres(int columns, int rows) {
    std::vector<giPoint3> centres;
    centres.reserve(std::size_t(columns) * std::size_t(rows));
    // The half step puts each centre in the middle of its cell: 50 columns give x from -0.98 to
    // 0.98 in steps of 0.04.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            centres.emplace_back(-1 + (i + 0.5) * 2.0 / columns, -1 + (j + 0.5) * 2.0 / rows, 0);
    return centres;
}

gsColour part_colour(int index, int columns, int rows) {
    const int i = index % columns, j = index / columns;
    // The products are doubles, so the divisions keep their fractions: index 51 in a grid of 50 by
    // 40 is column 1, row 1, giving (0.314, 0.3175, 0).
    return gsColour(0.3 + 0.7 * i / columns, 0.3 + 0.7 * j / rows, 0);
}

std::vector<giTriBlock> distinct_parts(int columns, int rows) {
    const double cell = 2.0 / std::max(columns, rows);
    std::vector<giTriBlock> parts;
    parts.reserve(std::size_t(columns) * std::size_t(rows));
    for (int k = 0; k < columns * rows; ++k) {
        // The big radius is 0.2 to 0.3 of a cell and the tube 0.4 to 0.5 of that. The largest
        // part, first at k = 34, reaches 0.3 * 1.5 = 0.45 of a cell from its centre, so neighbours
        // do not touch.
        const double big = cell * (0.2 + 0.1 * (k % 7) / 6.0);
        parts.push_back(torus(big, big * (0.4 + 0.1 * (k % 5) / 4.0), 25, 10));
    }
    return parts;
}

std::vector<std::vector<giPoint3>> wavy_lines(int count, int segments) {
    std::vector<std::vector<giPoint3>> lines(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Needs a count of at least 2, as the rows are spread over count - 1 gaps; 10 rows lie 0.2
        // apart.
        const double y = -0.9 + 1.8 * k / (count - 1);
        std::vector<giPoint3>& line = lines[std::size_t(k)];
        line.reserve(std::size_t(segments) + 1);
        for (int m = 0; m <= segments; ++m)
            line.emplace_back(-0.9 + 1.8 * m / segments, y + 0.01 * std::sin(0.05 * m + k), 0);
    }
    return lines;
}

Cloud random_cloud(int count) {
    Cloud cloud;
    std::vector<giPoint3> points;
    points.reserve(std::size_t(count));
    cloud.colours.reserve(std::size_t(count));
    // The fixed seed gives the same cloud on every run of a build.
    std::mt19937 random(16);
    std::uniform_real_distribution<double> across(-0.9, 0.9), deep(-0.5, 0.5);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int k = 0; k < count; ++k) {
        points.emplace_back(across(random), across(random), deep(random));
        cloud.colours.append(giColour(static_cast<unsigned char>(channel(random)),
                                      static_cast<unsigned char>(channel(random)), 0, 255));
    }
    cloud.points = giBoxArrPoint3(std::move(points));
    return cloud;
}

giPoint2 device_point(double x, double y) {
    // The middle of the view maps to (512, 512), and x = 1 to 1024, one past the last pixel.
    return giPoint2((x + 1) * frame_side / 2, (y + 1) * frame_side / 2);
}
