/*
 * Damages, joins and thins small grid meshes, then checks that the arrays held for each node and
 * triangle still agree. The helpers that remove things fill a table from old to new numbers, which
 * the update calls then apply to each feature array. Links are checked by computing them afresh
 * from the resulting triangles.
 */
#include <qvs/platform/mesh/mesh_utils.h>

#include "support/meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

giTriBlock linked_grid(int columns) {
    giTriBlock grid = grid_mesh(columns, 1);
    grid.check_out<pmTriLinks>() = links_of(grid.triangles());
    return grid;
}

TEST(MeshUtils, FindsWhatMakesABlockIllegal) {
    EXPECT_TRUE(puxTriUtils::legal(linked_grid(2)));
    void (*const damages[])(giTriBlock&) = {
        puxTriUtils::remove_triangles, [](giTriBlock& b) { b.add_node(giORIGIN); },
        [](giTriBlock& b) { b.check_out<giTriNodes>()[1][2] = 6; },
        [](giTriBlock& b) { b.check_out<pmTriLinks>()[1][2] = 4; }};
    // Each damage gets a fresh block, so one fault cannot hide that another goes unnoticed. Corner
    // 6 is one past the six nodes.
    for (const auto damage : damages) {
        giTriBlock block = linked_grid(2);
        damage(block);
        EXPECT_FALSE(puxTriUtils::legal(block));
    }
}

TEST(MeshUtils, JoinsBlocksWithTheFeaturesTheyShare) {
    giTriBlockList blocks{new giTriBlock(linked_grid(1)), new giTriBlock(linked_grid(2))};
    // Only the first block has this feature, so the joined block must drop it.
    blocks.front()->check_out<giNodeTU>().resize(4);
    blocks.front()->check_out<pmTriMasks>();
    blocks.back()->check_out<pmTriMasks>().set(1, true);
    giTriBlock all;
    puxTriUtils::append_blocks(blocks, all);
    puxTriUtils::delete_and_clear(blocks);

    EXPECT_TRUE(puxTriUtils::legal(all));
    EXPECT_EQ(all.get<giNodeTU>(), nullptr);
    EXPECT_EQ(all.get<giNodeNorm>()->size(), 10);
    // The second block's first triangle (3, 0, 4) moves up by the first block's four nodes.
    EXPECT_EQ(all.triangles()[2], giTriangle(7, 4, 8));
    EXPECT_EQ(*all.get<pmTriLinks>(), links_of(all.triangles()));
    // The mark on the second block's triangle 1 moves to 2 + 1 = 3. The array may end before the
    // six triangles do.
    EXPECT_THAT(*all.get<pmTriMasks>(), ElementsAre(false, false, false, true));

    int before = 0, after = 0;
    puxTriUtils::repage(all, &before, &after);
    EXPECT_LT(after, before);
    EXPECT_EQ(all.nodes().capacity(), 10);
}

TEST(MeshUtils, KeepsFeaturesInStepWithRemovedTrianglesAndNodes) {
    giTriBlock block = linked_grid(2);
    giTriArr& triangles = block.check_out<giTriNodes>();
    pmLinkArr& links = block.check_out<pmTriLinks>();
    giColourcoPageArr colours{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // One entry short of the four triangles: the missing last one counts as false.
    pmTriMaskArr masks{true, false, true};
    giBoxArrPoint2 tus;
    for (const giPoint3& node : block.nodes())
        tus.append(node.xy());

    const intcoSet removed{1, 0};
    intintcoTable table;
    puxTriUtils::remove(removed, triangles, table);
    puxTriUtils::update_deleted_triangles(table, links, removed);
    puxTriUtils::update_deleted_triangles(table, colours, 2);
    puxTriUtils::update_deleted_triangles(table, masks, 2);
    // This refills the table with node numbers, so the updates by triangle must all come before
    // it.
    puxTriUtils::remove_unused_nodes(triangles, block.check_out<giNodeXYZ>(), table);
    puxTriUtils::update_deleted_nodes(table, tus);
    puxTriUtils::update_deleted_nodes(table, block.check_out<giNodeNorm>());

    EXPECT_TRUE(puxTriUtils::legal(block));
    EXPECT_EQ(triangles, grid_mesh(1, 1).triangles());
    EXPECT_EQ(links, links_of(triangles));
    EXPECT_THAT(colours, ElementsAre(giColour(2, 0, 0), giColour(3, 0, 0)));
    EXPECT_THAT(masks, ElementsAre(true, false));
    EXPECT_EQ(block.nodes().get_box(), giBox3(1, 0, 0, 2, 1, 0));
    EXPECT_EQ(tus, giBoxArrPoint2({{1, 0}, {2, 0}, {1, 1}, {2, 1}}));
}

} // namespace
