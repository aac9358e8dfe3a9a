/*
 * Checks the helpers that join, extract, renumber, link and measure triangle meshes, and a few
 * that work on bare points and boxes. Most tests take a small grid or cube, alter one of its
 * arrays through check_out, and compare the outcome with values worked out by hand. Those values
 * depend on the order in which the support meshes number their nodes and triangles.
 */
#include <qvs/tblock/tri_utils.h>

#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/bi_tangents.h>
#include <qvs/tblock/geometry_utils.h>

#include "support/geometry.h"
#include "support/meshes.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(TriUtils, AppendsABlockEvenToItself) {
    giTriBlock block = grid_mesh(1, 1);
    // Source and target are the same block, so its sizes must be taken before it grows. The copied
    // triangles are shifted by the 4 nodes already there: {2, 0, 3} becomes {6, 4, 7}.
    gsTriUtils::append(block, block);
    EXPECT_EQ(block.num_nodes(), 8);
    EXPECT_EQ(block.triangles(), giTriArr({{2, 0, 3}, {3, 0, 1}, {6, 4, 7}, {7, 4, 5}}));
    // The normals are not appended: there are still 4 of them for 8 nodes.
    EXPECT_EQ(block.get<giNodeNorm>()->size(), 4);
}

TEST(TriUtils, ExtractsTrianglesWithTheirFeatures) {
    giTriBlock strip;
    for (int i = 0; i < 6; ++i)
        strip.add_node(giPoint3(i, 0, 0), giVector3(0, i, 0));
    const giTriArr& triangles =
        strip.check_out<giTriNodes>() = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}};
    strip.check_out<pmTriLinks>() = links_of(triangles);
    strip.check_out<pmTriColours>() = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const intcoDynArr labels{10, 11, 12, 13, 14, 15};
    qvArray<int> chosen;
    // The order of choice becomes the order of the extracted triangles. Their nodes are numbered
    // as they are first met: old 2, 3, 4 become 0, 1, 2, then old 0 and 1 become 3 and 4, and old
    // 5 stays 5.
    for (const int index : {2, 0, 3})
        chosen.append(index);

    for (const int direction : {1, 0}) {
        giTriBlock part;
        intcoDynArr part_labels;
        gsEleCopiers extra;
        // The copier carries an array from outside the block through the same renumbering. Both
        // arrays must live until the extraction is done.
        extra.emplace_back(new gsEleCopierArray<intcoDynArr>(&labels, &part_labels));
        intintcoTable triangle_map, node_map;
        gsTriUtils::extract_block(strip, chosen, part, nullptr, &extra, &triangle_map, &node_map,
                                  direction);

        EXPECT_TRUE(gsTriUtils::legal(part));
        EXPECT_EQ(part.triangles(), giTriArr({{0, 1, 2}, {3, 4, 0}, {1, 5, 2}}));
        EXPECT_EQ(*part.get<pmTriLinks>(), links_of(part.triangles()));
        EXPECT_THAT(part_labels, ElementsAre(12, 13, 14, 10, 11, 15));
        EXPECT_EQ(part.nodes()[1].x, 3);
        EXPECT_EQ((*part.get<giNodeNorm>())[1].y, 3);
        EXPECT_EQ((*part.get<pmTriColours>())[0].r, 2);
        // Direction 1 maps old numbers to new ones and 0 maps new to old. Triangle 2 was chosen
        // first, so the first entry is 2 to 0 or the reverse.
        EXPECT_THAT(*triangle_map.begin(), direction ? Pair(2, 0) : Pair(0, 2));
        EXPECT_EQ(node_map.get(1, -1), direction ? 4 : 3);
    }
}

TEST(TriUtils, GroupsAndRemovesColours) {
    const giColour red(255, 0, 0), blue(0, 0, 255), clear_red(255, 0, 0, 9);
    giColourcoPageArr colours{red, blue, clear_red, red};
    std::map<giColour, qvArray<int>> groups;
    gsTriUtils::find_iso_vals(colours, groups);
    EXPECT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups.begin()->first, blue);
    // The red group holds 0, 2 and 3: the fourth colour component does not set clear_red apart.
    EXPECT_EQ(groups[red][1], 2);

    // The indices refer to places before anything is removed, so entries 1 and 3 remain, in their
    // old order.
    gsTriUtils::remove({0, 2}, colours);
    EXPECT_THAT(colours, ElementsAre(blue, red));
}

TEST(TriUtils, NumbersCornersAndEdges) {
    giTriangle t(10, 20, 30);
    int n = -1, m = -1;
    // Edge n is the one opposite corner n, so edge 1 skips the 20 and runs from 30 to 10.
    EXPECT_EQ(gsTriUtils::edge_n(t, 1), gsDirEdge(30, 10));
    // edge_number accepts either direction, while tri_contains_edge below wants the triangle's
    // own.
    EXPECT_EQ(gsTriUtils::edge_number(t, {20, 10}), 2);
    EXPECT_FALSE(gsTriUtils::tri_contains_edge(t, {10, 30}, n));
    EXPECT_TRUE(gsTriUtils::tri_contains_edge(t, {30, 10}, n));
    EXPECT_EQ(n, 1);
    // Neighbours with the same winding run along their common edge in opposite directions. Here
    // both run from 1 to 2, so it does not count; in the next pair the second runs from 2 to 1.
    EXPECT_FALSE(gsTriUtils::common_edge({0, 1, 2}, {1, 2, 3}, n, m));
    EXPECT_TRUE(gsTriUtils::common_edge({0, 1, 2}, {2, 1, 3}, n, m));
    EXPECT_EQ(std::pair(n, m), std::pair(0, 2));

    // The start corner is taken modulo 3, so 4 means corner 1.
    EXPECT_EQ(gsTriUtils::renumber(t, 4), giTriangle(20, 30, 10));
    // The 30 at corner 2 ends up at corner 1, which takes two shifts to the right, and n returns
    // that 2.
    gsTriUtils::right_circular_shift_triangle(t, 2, 1, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t, giTriangle(20, 30, 10));
}

TEST(TriEdge, HasNoDirectionInASet) {
    gsTriEdgeutBoolcoTable table;
    for (const gsTriEdge edge : {gsTriEdge(3, 5), {5, 3}, {5, 4}, {5, 5}, {1, 2}})
        table.add(edge, 1);
    gsTriEdgecoSet edges;
    gsTriEdgeUtils::indices(table, edges);
    // {3, 5} and {5, 3} are one edge, so five additions leave four.
    EXPECT_EQ(edges.size(), 4);
    EXPECT_EQ(gsTriEdgeUtils::connected_edge(edges, 4), gsTriEdge(4, 5));
    EXPECT_EQ(gsTriEdgeUtils::not_connected_edge(edges, 5), gsTriEdge(1, 2));
    EXPECT_TRUE(gsTriEdgeUtils::connected_edge(edges, 9).invalid());
    EXPECT_EQ(gsTriEdgeUtils::common_node({3, 5}, {5, 4}), 5);
}

TEST(TriUtils, FindsACubeClosedUntilASideIsTakenOff) {
    giTriBlock cube = cube_mesh();
    giTriArr& triangles = cube.check_out<giTriNodes>();
    gsTriEdgecoPageArr open;
    gsTriUtils::find_open_edges(triangles, links_of(triangles), open);
    EXPECT_TRUE(open.empty());
    EXPECT_DOUBLE_EQ(gsTriUtils::area(cube), 6);

    gsTriUtils::remove({0, 1}, triangles);
    // Removal renumbers the triangles, so the links have to be built again. The missing side
    // leaves its four border edges open.
    gsTriUtils::find_open_edges(triangles, links_of(triangles), open);
    EXPECT_THAT(open,
                ElementsAre(gsTriEdge(0, 1), gsTriEdge(2, 3), gsTriEdge(0, 2), gsTriEdge(1, 3)));

    // Emptied so that the next count owes nothing to the four edges found before.
    open.clear();
    const pmTriMaskArr masks{false, false, true};
    gsTriUtils::find_open_edges(triangles, links_of(triangles), open, &masks);
    EXPECT_EQ(open.size(), 3);
}

TEST(TriUtils, NamesTheFirstFaultInTheLinks) {
    const giBoxArrPoint3 nodes{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1e-7, 0}};
    // Link n belongs to the edge from corner n to the next corner, unlike edge_n, which counts by
    // the opposite corner. Link 1 of {0, 1, 2} is the edge 1 to 2, and it meets link 0 of {2, 1,
    // 3}, the edge 2 to 1.
    const pmLinkArr good{{-1, 1, -1}, {0, -1, -1}};
    const struct {
        pmLinkArr links;
        giTriangle second;
        qvLinkState state;
    } cases[] = {{good, {2, 1, 3}, qvLinkState_OK},
                 {good, {2, 4, 3}, qvLinkState_OK},
                 {good, {2, 3, 1}, qvLinkState_BAD_NODE_LINKING},
                 {good, {2, 5, 3}, qvLinkState_NODE_IDX_RANGE},
                 {{good[0]}, {2, 1, 3}, qvLinkState_NUM_LINKS},
                 {{{-1, 2, -1}, good[1]}, {2, 1, 3}, qvLinkState_TRI_IDX_RANGE},
                 {{good[0], pmLink()}, {2, 1, 3}, qvLinkState_UNREQUITED_LINK}};
    for (const auto& c : cases)
        EXPECT_EQ(gsTriUtils::monster_links_check(c.links, {{0, 1, 2}, c.second}, nodes, 1e-5),
                  c.state);
}

TEST(TriUtils, BoundsATransformedBlock) {
    giTriBlock block = cube_mesh();
    // No triangle uses this node, so it stretches the box of the nodes, to 9 * 2 = 18, but not the
    // box of the triangles.
    block.add_node({9, 0, 0});
    gsTriUtils::transform(block.check_out<giNodeXYZ>(), giXform3(giXformScale, 2, 1, -1));
    EXPECT_EQ(gsTriUtils::nodes_box(block), giBox3(0, 0, -1, 18, 1, 0));
    EXPECT_EQ(gsTriUtils::triangles_box(block), giBox3(0, 0, -1, 2, 1, 0));
}

TEST(TriUtils, SamplesHowWellNormalsAgreeWithTheWinding) {
    giTriBlock grid = grid_mesh(5, 1);
    giNormArr& normals = grid.check_out<giNodeNorm>();
    const auto agreement = [&](int percent) {
        return gsTriUtils::winding_and_normals_consistency(grid.triangles(), grid.nodes(), normals,
                                                           percent);
    };
    normals[6] = {0, 0, -1};
    // Half of the ten triangles are sampled, and one of those five disagrees.
    EXPECT_EQ(agreement(50), 80);
    // A percentage above 100 samples all ten triangles, of which nine agree.
    EXPECT_EQ(agreement(500), 90);
    EXPECT_EQ(agreement(0), 0);
    gsTriUtils::reverse_winding(grid.check_out<giTriNodes>());
    // The result is 0 and not 10, because the triangle with mixed normals agrees with neither
    // winding.
    EXPECT_EQ(agreement(100), 0);
    gsTriUtils::reverse_normals(normals);
    EXPECT_EQ(agreement(100), 90);
}

TEST(TriUtils, PointsTangentsAlongTheFirstTextureCoordinate) {
    const struct {
        double s_per_y, t_per_x;
        giVector3 tangent;
    } cases[] = {{1, -1, {0, 1, 0}},
                 {1, 1, {0, 1, 0}},
                 {1e-3, 1e-3, {0, 1, 0}}, // fine and mirrored
                 {-1e-3, 1e-3, {0, -1, 0}},
                 {0, 0, {1, 0, 0}}};
    giTriBlock grid = grid_mesh(1, 1);
    // A node without a normal falls back to the x axis as its tangent, whatever the texture does.
    grid.check_out<giNodeNorm>()[3] = giVector3();
    for (const auto& c : cases) {
        giBoxArrPoint2 tus;
        // The first coordinate grows with y alone, so its sign decides whether the tangent is +y
        // or -y; the sign of the second has no effect. With both factors 0 there is no direction
        // to follow, and the x axis is used.
        for (const giPoint3& node : grid.nodes())
            tus.append({node.y * c.s_per_y, node.x * c.t_per_x});
        gsBiTangents tangents(4);
        gsTriUtils::derive_texture_tangents(grid.triangles(), grid.nodes(), *grid.get<giNodeNorm>(),
                                            tus, tangents);
        EXPECT_THAT(tangents.get(0), IsNear(c.tangent)) << c.s_per_y << ' ' << c.t_per_x;
        EXPECT_EQ(tangents.get(3), giVector3(1, 0, 0));
    }

    // Triangles that name nodes beyond the block are passed over.
    gsBiTangents tangents(0);
    // Ten texture points make index 9 valid here but not among the grid's four nodes, so the nodes
    // must set the limit.
    const giBoxArrPoint2 tus(std::vector<giPoint2>(10, giPoint2(0, 0)));
    gsTriUtils::derive_texture_tangents({{0, 1, 9}, {-1, 0, 1}}, grid.nodes(), {}, tus, tangents);
    EXPECT_EQ(tangents.size(), 4);
}

TEST(TriUtils, CountsTheBorderOfATriangleAsInside) {
    const giPoint2 corners[] = {{0, 0}, {1, 0}, {0, 1}};
    for (const giPoint2 p : {giPoint2(0.25, 0.25), {0.5, 0.5}, {0, 0}, {0, 0.5}})
        EXPECT_TRUE(gsTriUtils::point_in_triangle(p, corners, 1e-9)) << p;
    // The point (0.5, 0.501) is past the slanted side x + y = 1 by far more than the tolerance.
    for (const giPoint2 p : {giPoint2(1, 1), {0.5, 0.501}, {2, 0}})
        EXPECT_FALSE(gsTriUtils::point_in_triangle(p, corners, 1e-9)) << p;
}

TEST(TriUtils, MeetsASegmentsLineWithAPlane) {
    int found = 0;
    double t = 0;
    giPoint3 point;
    const giAngle angle(giAngleDegrees, 0.01);
    gsTriUtils::intersect({1, 0, 3}, {2, 0, 1}, giPlane(), 1e-5, angle, found, t, point);
    EXPECT_TRUE(found);
    // Height runs as 3 - 2t and reaches 0 at t = 1.5, past the segment's end, so the whole line
    // counts.
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_THAT(point, IsNear(giPoint3(2.5, 0, 0)));
    // The first end is closer than 1e-5 to the start and the second gives a line parallel to the
    // plane. Both must also make the point invalid, so that no earlier result remains in it.
    for (const giPoint3 end : {giPoint3(1, 0, 3 + 1e-6), giPoint3(2, 0, 3)}) {
        gsTriUtils::intersect({1, 0, 3}, end, giPlane(), 1e-5, angle, found, t, point);
        EXPECT_FALSE(found);
        EXPECT_TRUE(point.invalid());
    }
}

TEST(GeometryUtils, FindsTheCircleThroughThreePoints) {
    giPoint3 centre;
    double radius = 0;
    for (const giVector3 normal : {giVector3(0, 0, 1), giVector3(1, -2, 3)}) {
        const giWorkplane3 plane({5, 6, 7}, normal, {0, 1, 0});
        const auto at = [&](double x, double y) { return plane.to_world(giPoint3(x, y, 0)); };
        // The three points are each 5 from the plane's origin, so the answer is known for the
        // tilted plane too.
        ASSERT_TRUE(gsGeometry::centre(at(5, 0), at(3, 4), at(-4, -3), 1e-15, centre, radius));
        EXPECT_THAT(centre, IsNear(plane.origin()));
        EXPECT_NEAR(radius, 5, 1e-9);
        EXPECT_FALSE(gsGeometry::centre(at(0, 0), at(1, 1), at(3, 3), 1e-9, centre, radius));
    }
}

TEST(GeometryUtils, RejectsBoxesThatAreInvertedOrHuge) {
    // These arrays hold a minimum and a maximum for x, then y, then z. A flat side, such as y from
    // 0 to 0, is accepted.
    const double good[] = {0, 1, 0, 0, 0, 1}, inverted[] = {0, 1, 0, 1, 1, 0};
    const double huge[] = {0, 1, 0, 1e200, 0, 1};
    EXPECT_TRUE(qv_check_bbox(good));
    EXPECT_FALSE(qv_check_bbox(inverted));
    EXPECT_FALSE(qv_check_bbox(huge));
    // 1 + DBL_MAX rounds back to DBL_MAX, so the length stays finite.
    EXPECT_EQ(gsGeometry::longest_side({-DBL_MAX, 0, 0, 1, 1, 1}), DBL_MAX);
}

} // namespace
