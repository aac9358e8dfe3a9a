/*
 * Checks that triangle blocks drawn as wireframes show the edges of their triangles, and how those
 * edges are joined into polylines. WireDriver catches the polylines before they are transformed
 * and turns each point back into a node number, which works because numbered() puts node n at x =
 * n. The expected edges are computed from the triangle list and compared as sets, so order,
 * direction and repetition do not count there. The last test follows the same drawing down to
 * device lines through a callback.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/test_driver.h>
#include <qvs/element/draw_quality.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

/// Node n lies at (n, 0, 0), so that each point of a polyline names its node.
giTriBlock numbered(int nodes, giTriArr triangles) {
    giBoxArrPoint3 positions;
    for (int n = 0; n < nodes; ++n)
        positions.append(giPoint3(n, 0, 0));
    return giTriBlock(std::move(positions), std::move(triangles));
}

/// A driver that draws blocks as wireframes and keeps the nodes of every polyline it is given.
class WireDriver : public ProbeDriver {
public:
    explicit WireDriver(qvWindow* window) : ProbeDriver(window) {
        qvDrawQuality quality;
        quality.triangle_block_rendering(qvDRAW_TRIANGLE_BLOCK);
        draw_quality(&quality);
    }
    void polyline(const csPolyline3& polyline) override {
        std::vector<int> nodes;
        // The cast gets the node number back exactly, since numbered() stores whole numbers in x.
        // A mesh with other positions would not give node numbers here.
        for (int i = 0; i < polyline.num_points(); ++i)
            nodes.push_back(static_cast<int>(polyline.point(i).x));
        polylines.push_back(nodes);
    }
    void draw(const giTriBlock& mesh) { triangle_block(qvTriangleBlock(new giTriBlock(mesh), 1)); }

    std::vector<std::vector<int>> polylines;
};

using NodePairs = std::set<std::pair<int, int>>;

/// The segments of the polylines as pairs of nodes, lower first, zero-length ones left out.
NodePairs node_pairs(const std::vector<std::vector<int>>& polylines) {
    NodePairs pairs;
    for (const std::vector<int>& line : polylines)
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i - 1] != line[i])
                pairs.insert(std::minmax(line[i - 1], line[i]));
        }
    return pairs;
}

// The edges in the form of node_pairs(): lower node first and an edge shared by two triangles
// once. The remainder by 3 joins the last corner to the first.
NodePairs edges(const giTriArr& triangles) {
    NodePairs pairs;
    for (const giTriangle& t : triangles)
        for (int c = 0; c < 3; ++c)
            pairs.insert(std::minmax(t[c], t[(c + 1) % 3]));
    return pairs;
}

class WireframeBlocks : public OpenLibrary {
protected:
    HeldWindow window;
};

TEST_F(WireframeBlocks, JoinsTrianglesInStripOrderIntoOnePolyline) {
    using Lines = std::vector<std::vector<int>>;
    // The strip (0 1 2), (2 1 3), (2 3 4) goes on by an odd and then an even step.
    giTriArr strip;
    // Odd triangles name their first two nodes the other way round to keep the same turn: k = 1
    // gives (2 1 3) and k = 2 gives (2 3 4). The last one, k = 32, reaches node 34, hence the 35
    // nodes below.
    for (int k = 0; k < 33; ++k)
        strip.append(k % 2 ? giTriangle(k + 1, k, k + 2) : giTriangle(k, k + 1, k + 2));
    // The triangle (0 1 2) is drawn as 1 0 2 2 1: the edges 1-0, 0-2 and 2-1, with a step of no
    // length at node 2. Each further triangle of a strip adds three points, as (2 1 3) adds 3 3 2.
    // A triangle that names a node outside the block is left out, and the others are still drawn.
    const struct {
        const char* name;
        giTriBlock mesh;
        Lines expected;
    } cases[] = {
        {"one triangle", numbered(3, {{0, 1, 2}}), {{1, 0, 2, 2, 1}}},
        {"a strip of two", numbered(4, {{0, 1, 2}, {2, 1, 3}}), {{1, 0, 2, 2, 1, 3, 3, 2}}},
        {"a strip of three",
         numbered(5, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}),
         {{1, 0, 2, 2, 1, 3, 3, 2, 4, 4, 3}}},
        {"apart", numbered(6, {{0, 1, 2}, {3, 4, 5}}), {{1, 0, 2, 2, 1}, {4, 3, 5, 5, 4}}},
        {"the same twice", numbered(3, {{0, 1, 2}, {0, 1, 2}}), {{1, 0, 2, 2, 1}, {1, 0, 2, 2, 1}}},
        {"a node outside", numbered(3, {{0, 1, 7}, {0, 1, 2}, {-1, 0, 1}}), {{1, 0, 2, 2, 1}}},
        {"no triangles", numbered(3, {}), {}},
        {"no nodes", giTriBlock({}, {{0, 1, 2}}), {}},
    };
    for (const auto& test : cases) {
        WireDriver driver(window);
        driver.draw(test.mesh);
        EXPECT_EQ(driver.polylines, test.expected) << test.name;
    }

    WireDriver driver(window);
    driver.draw(numbered(35, strip));
    // The first polyline ends after 32 triangles: 5 points for the first and 3 for each of the
    // other 31 make 98. The 33rd triangle, (32 33 34), starts a polyline of its own.
    ASSERT_EQ(driver.polylines.size(), 2u);
    EXPECT_EQ(driver.polylines[0].size(), 98u);
    EXPECT_EQ(driver.polylines[1], (std::vector<int>{33, 32, 34, 34, 33}));
    EXPECT_EQ(node_pairs(driver.polylines), edges(strip));
}

TEST_F(WireframeBlocks, DrawEveryEdgeOfAMeshThatIsPartlyAStrip) {
    // A strip of five, a triangle that breaks it, a fan about node 0, and the strip again.
    giTriArr mesh = {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}, {4, 5, 6}, {7, 8, 9},
                     {0, 2, 4}, {0, 4, 6}, {0, 6, 8}, {4, 3, 5}, {4, 5, 6}, {6, 5, 7}};
    WireDriver driver(window);
    driver.draw(numbered(10, mesh));
    EXPECT_EQ(node_pairs(driver.polylines), edges(mesh));
}

/// The segments that reach the device, each with its ends in order, zero-length ones left out.
using Segments = std::set<std::pair<std::pair<int, int>, std::pair<int, int>>>;

// `data` is the pointer given to line_dc_function(), so it must be a Segments set. Ends are
// rounded to whole pixels first, so that small errors of the transform make no new segments.
void collect(giPoint3& from, giPoint3& to, void* data) {
    const std::pair<int, int> a(std::lround(from.x), std::lround(from.y));
    const std::pair<int, int> b(std::lround(to.x), std::lround(to.y));
    if (a != b)
        static_cast<Segments*>(data)->insert(std::minmax(a, b));
}

TEST_F(WireframeBlocks, DrawsTheMeshEdgesAsDeviceLines) {
    std::ostringstream trace;
    qvTestDriver driver(window, trace);
    driver.window_size({0, 0, 99, 99});
    qvCamera camera;
    camera.view_dc({0, 0, 100, 100}, qvVIEW_AS_DC);
    driver.camera(&camera);
    Segments segments;
    driver.line_dc_function(collect, &segments);
    driver.begin();
    qvDrawQuality quality;
    quality.triangle_block_rendering(qvDRAW_TRIANGLE_BLOCK);
    driver.draw_quality(&quality);
    // A square of two triangles and a triangle apart from it.
    const giTriBlock mesh(
        {{10, 10, 0}, {60, 10, 0}, {60, 60, 0}, {10, 60, 0}, {70, 70, 0}, {90, 70, 0}, {80, 90, 0}},
        {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}});
    driver.triangle_block(qvTriangleBlock(new giTriBlock(mesh), 1));
    driver.end();

    Segments edges;
    for (const giTriangle& t : mesh.triangles())
        for (int c = 0; c < 3; ++c) {
            const giPoint3 a = mesh.nodes()[t[c]], b = mesh.nodes()[t[(c + 1) % 3]];
            // std::minmax returns references to the two temporary pairs; the set copies them
            // within this same expression, and they must not be kept beyond it.
            edges.insert(std::minmax(std::pair<int, int>(std::lround(a.x), std::lround(a.y)),
                                     std::pair<int, int>(std::lround(b.x), std::lround(b.y))));
        }
    EXPECT_EQ(segments, edges);
    EXPECT_NE(trace.str().find("In qvTestDriver::line_dc and line from "), std::string::npos);
}

} // namespace
