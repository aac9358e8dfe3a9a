/*
 * Tests how a triangle list is cut into plain runs and strips for drawing. The helper primitives()
 * steps an iterator to its end, records the range of each primitive and checks each strip's
 * vertices against the stored triangles, so the iterator tests need only compare lists of ranges.
 * Their input is built by joining triangles that share no edges to grids one row high. The last
 * test checks on its own the function that picks the next batch of triangles.
 */
#include "driver/opengl/gl_primitive_iterator.h"
#include "support/meshes.h"

#include <qvs/driver/opengl/gl_utils.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

/// A primitive as the iterator gives it.
struct Primitive {
    bool strip;
    // Both ends are inclusive: 10 to 69 is 60 triangles.
    int first, last;
    bool operator==(const Primitive&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Primitive& p) {
    return out << (p.strip ? "strip " : "run ") << p.first << '-' << p.last;
}

/// Every primitive; each strip's vertices are checked to give back its triangles by GL's rule.
std::vector<Primitive> primitives(const giTriArr& triangles, const giColourcoPageArr* colours,
                                  int strips, int max_prim, int min_strip) {
    std::vector<Primitive> found;
    qvOGLPrimitiveIterator it(&triangles, 0, colours, strips, max_prim, min_strip);
    // The increment comes before the first read, so it also moves to the first primitive.
    while (++it) {
        Primitive p{it.is_strip() != 0, 0, 0};
        it.prim_range(p.first, p.last);
        found.push_back(p);
        if (!p.strip)
            continue;
        const int* v = it.strip_vertices();
        // A strip of n triangles has n + 2 vertices, so j + 2 stays in range at the last triangle.
        for (int j = 0; j <= p.last - p.first; ++j) {
            // Triangle j of a strip turns every other time; compare up to rotation.
            std::array<int, 3> made =
                j % 2 ? std::array{v[j + 1], v[j], v[j + 2]} : std::array{v[j], v[j + 1], v[j + 2]};
            const giTriangle& stored = triangles[p.first + j];
            bool same = false;
            // Three turns try every rotation, but a triangle wound the other way still fails to
            // match.
            for (int turn = 0; turn < 3; ++turn) {
                std::rotate(made.begin(), made.begin() + 1, made.end());
                same = same || std::equal(made.begin(), made.end(), stored.begin());
            }
            EXPECT_TRUE(same) << "triangle " << p.first + j << " of " << p;
        }
    }
    return found;
}

/// n triangles that share no edge with one another.
giTriArr separate_triangles(int n, int first_node) {
    giTriArr triangles;
    for (int i = 0; i < n; ++i) {
        // From first_node 1000, triangle 2 gets nodes 1006, 1007 and 1008.
        const int a = first_node + 3 * i;
        triangles.push_back(giTriangle{a, a + 1, a + 2});
    }
    return triangles;
}

// Each column gives two triangles, so 60 columns make triangles 0 to 119.
giTriArr strip_triangles(int columns) {
    return grid_mesh(columns, 1).triangles();
}

TEST(PrimitiveIterator, CutsTrianglesIntoRunsAndStrips) {
    giTriArr separate_then_strip = separate_triangles(10, 1000);
    for (const giTriangle& t : strip_triangles(30))
        separate_then_strip.push_back(t);
    giTriArr short_strip_between_runs = separate_triangles(40, 1000);
    for (const giTriangle& t : strip_triangles(15))
        short_strip_between_runs.push_back(t);
    for (const giTriangle& t : separate_triangles(40, 5000))
        short_strip_between_runs.push_back(t);
    giTriArr reversed = strip_triangles(2);
    // Turned over, the second triangle shares its edge in the same direction.
    std::swap(reversed[1][0], reversed[1][1]);

    struct Case {
        const char* name;
        giTriArr triangles;
        int strips, max_prim, min_strip;
        std::vector<Primitive> expected;
    };
    // A stretch shorter than min_strip joins the runs around it: 15 columns give 30 triangles,
    // under 50, so 40 + 30 + 40 become one run, 0 to 109. Likewise max_prim 100 cuts 120
    // triangles, and the 20 left over are too few for a strip.
    const Case cases[] = {
        {"strips off",
         strip_triangles(225),
         0,
         200,
         50,
         {{false, 0, 199}, {false, 200, 399}, {false, 400, 449}}},
        {"one strip", strip_triangles(60), 1, 200, 50, {{true, 0, 119}}},
        {"a strip cut short", strip_triangles(60), 1, 100, 50, {{true, 0, 99}, {false, 100, 119}}},
        {"a run, then a strip", separate_then_strip, 1, 200, 50, {{false, 0, 9}, {true, 10, 69}}},
        {"a short strip between runs", short_strip_between_runs, 1, 200, 50, {{false, 0, 109}}},
        {"the last triangle alone",
         separate_triangles(3, 0),
         1,
         200,
         1,
         {{false, 0, 1}, {true, 2, 2}}},
        {"inconsistent winding", reversed, 1, 200, 2, {{false, 0, 1}, {true, 2, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(primitives(c.triangles, nullptr, c.strips, c.max_prim, c.min_strip), c.expected)
            << c.name;
}

TEST(PrimitiveIterator, AStripEndsWhereTheTrianglesChangeColour) {
    const giTriArr triangles = strip_triangles(60);
    giColourcoPageArr colours(triangles.size(), giColour(255, 0, 0));
    // The second colour covers 50 triangles, exactly min_strip, which is still enough for a strip.
    for (int i = 70; i < triangles.size(); ++i)
        colours[i] = giColour(0, 0, 255);
    EXPECT_EQ(primitives(triangles, &colours, 1, 200, 50),
              (std::vector<Primitive>{{true, 0, 69}, {true, 70, 119}}));
}

TEST(PrimitiveIterator, NextBatchOfTriangles) {
    int last = -1;
    // A full batch would end at 400 + 200 - 1 = 599, so the end is held to the last triangle, 449.
    EXPECT_EQ(qvOGLUtils::next_n_tris(450, 400, last, 200), 1);
    EXPECT_EQ(last, 449);
    EXPECT_EQ(qvOGLUtils::next_n_tris(450, 0, last, 200), 1);
    EXPECT_EQ(last, 199);
    // A start equal to the count leaves nothing to draw, and the result is 0.
    EXPECT_EQ(qvOGLUtils::next_n_tris(450, 450, last, 200), 0);
}

} // namespace
