/*
 * These tests pin down how qvTriangleBlock wraps a giTriBlock: what it makes from counts, how it
 * works out normals and bounds, and who deletes the mesh. The second constructor argument is the
 * purge flag: with 1 the block deletes the mesh it is given, with 0 the mesh stays with the
 * caller. Normals come in two forms, an exact one from tri_normal() and a quantised set from
 * tri_normals() that is kept in the feature pool. Several tests change the mesh behind that kept
 * set, or end a block's life early, and then look at what is left.
 */
#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/triangle_block.h>

#include "support/geometry.h"
#include "support/meshes.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace {

using TriangleBlock = OpenLibrary;

// Moves the mesh to the heap and passes purge 1, so the returned block deletes it and the caller
// has nothing to free.
qvTriangleBlock owning(giTriBlock mesh) {
    return {new giTriBlock(std::move(mesh)), 1};
}

/// The outward normal of a triangle on a side of the unit cube: along the axis on which its nodes
/// agree, toward that side.
giVector3 cube_side_normal(const giTriBlock& cube, const giTriangle& triangle) {
    // Exact comparison works because the cube's coordinates are 0 or 1. A triangle with area can
    // agree on one axis at most, so the first match is the side: nodes that all have z = 0 give
    // (0, 0, -1).
    for (int axis = 0; axis < 3; ++axis) {
        const double value = cube.nodes()[triangle[0]][axis];
        if (value == cube.nodes()[triangle[1]][axis] && value == cube.nodes()[triangle[2]][axis]) {
            giVector3 normal(0, 0, 0);
            normal[axis] = value == 1 ? 1 : -1;
            return normal;
        }
    }
    return {};
}

TEST_F(TriangleBlock, MakesNodesAndTrianglesByCount) {
    const qvTriangleBlock block(3, 1, 0);
    EXPECT_EQ(block.num_nodes(), 3);
    EXPECT_EQ(block.num_triangles(), 1);
    EXPECT_EQ(block.triangle_block()->nodes()[2], giPoint3(0, 0, 0));
    EXPECT_EQ(block.triangle_block()->triangles()[0], giTriangle(0, 0, 0));
    // All three corners are node 0, so there is no area to take a direction from and the normal
    // falls back to (0, 0, 1).
    EXPECT_EQ(block.tri_normal(0), giVector3(0, 0, 1));
    EXPECT_EQ(block.bounding_box(), giBox3(0, 0, 0, 0, 0, 0));
    // A block made from counts allocates its own mesh, hence purge is 1.
    EXPECT_EQ(block.purge(), 1);

    // Zero counts still create both arrays, merely empty, so callers can use them without a null
    // check. The quantised normals are different: without triangles there is no set at all.
    const qvTriangleBlock empty(0, 0, 0);
    EXPECT_NE(empty.triangle_block()->get<giNodeXYZ>(), nullptr);
    EXPECT_NE(empty.triangle_block()->get<giTriNodes>(), nullptr);
    EXPECT_EQ(empty.num_nodes() + empty.num_triangles(), 0);
    EXPECT_EQ(empty.tri_normals(), nullptr);
    // Negative counts are taken as zero.
    EXPECT_EQ(qvTriangleBlock(-2, -1, 0).num_nodes(), 0);
}

TEST_F(TriangleBlock, GivesEachTriangleItsUnitNormalByWinding) {
    // The triangles are, in order: counterclockwise, the same one reversed, one tilted by 45
    // degrees, one with its nodes on a line, and one that uses node 0 twice.
    giTriBlock tilted({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {2, 0, 0}},
                      {{0, 1, 2}, {0, 2, 1}, {0, 1, 3}, {0, 1, 4}, {0, 0, 2}});
    const qvTriangleBlock block(&tilted, 0);
    const double half_root = std::sqrt(0.5);
    EXPECT_THAT(block.tri_normal(0), IsNear(giVector3(0, 0, 1)));
    EXPECT_THAT(block.tri_normal(1), IsNear(giVector3(0, 0, -1)));
    // (1, 0, 0) x (0, 1, 1)
    EXPECT_THAT(block.tri_normal(2), IsNear(giVector3(0, -half_root, half_root)));
    // Collinear, and with two nodes in one place
    EXPECT_EQ(block.tri_normal(3), giVector3(0, 0, 1));
    EXPECT_EQ(block.tri_normal(4), giVector3(0, 0, 1));
    // An index just outside either end gives the same fallback as a triangle without area.
    EXPECT_EQ(block.tri_normal(-1), giVector3(0, 0, 1));
    EXPECT_EQ(block.tri_normal(5), giVector3(0, 0, 1));

    const qvTriangleBlock cube = owning(cube_mesh());
    for (int i = 0; i < cube.num_triangles(); ++i) {
        const giTriangle& triangle = cube.triangle_block()->triangles()[i];
        EXPECT_THAT(cube.tri_normal(i), IsNear(cube_side_normal(*cube.triangle_block(), triangle)))
            << i;
    }
}

TEST_F(TriangleBlock, CachesQuantisedNormalsUntilTheMeshChanges) {
    qvTriangleBlock block = owning(cube_mesh());
    const gsQuantizedVectors3* const normals = block.tri_normals();
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(normals->size(), 12);
    // The same pointer comes back while nothing has changed, which shows that the set is kept and
    // not made again.
    EXPECT_EQ(block.tri_normals(), normals);
    EXPECT_EQ(block.feature_pool().tri_normals(), normals);

    // Fetches the set again after an edit and compares each decoded normal with the exact one.
    // They may differ by less than half a degree, which leaves room for the quantising.
    const auto follows_the_mesh = [&block](const char* after) {
        const gsQuantizedVectors3* const set = block.tri_normals();
        ASSERT_NE(set, nullptr) << after;
        ASSERT_EQ(set->size(), block.num_triangles()) << after;
        int i = 0;
        // The iterator starts before the first normal: ++it steps to the next one and tells
        // whether there is one, so i stays level with it from 0.
        for (gsQuantizedVectors3IT it = set->iterator(); ++it; ++i)
            EXPECT_GT(dot(it(), block.tri_normal(i)), std::cos(0.5 * giPI / 180)) << after << i;
        EXPECT_EQ(i, block.num_triangles()) << after;
    };
    follows_the_mesh("made");

    block.get_triangle_block().add_triangle(0, 1, 3);
    follows_the_mesh("a triangle added");

    // Edits that keep the count, through a member and through ways in kept from before.
    giTriArr& triangles = block.get_triangle_block().check_out<giTriNodes>();
    // This raw pointer is used for a later write that calls no member of the block or the mesh,
    // and the normals must follow that write too.
    giTriangle* const kept = triangles.data();
    // Index 12 is the triangle just added to the cube's twelve. Reversing it keeps the count at
    // 13, so comparing sizes could not reveal the edit.
    triangles[12] = giTriangle(0, 3, 1);
    follows_the_mesh("a triangle reversed");
    std::swap(kept[0][1], kept[0][2]);
    follows_the_mesh("a triangle reversed through a kept pointer");
    // Adding half of x to z slants the cube, which changes normals while the triangle array stays
    // untouched.
    const auto nodes = block.get_triangle_block().get<giNodeXYZ>()->edit();
    for (giPoint3& p : nodes)
        p.z += 0.5 * p.x;
    follows_the_mesh("nodes moved through a kept span");

    // A set stored from outside stands until the next edit.
    auto* const stored =
        new gsQuantizedVectors3(giAngle(giAngleDegrees, 0.25), block.num_triangles());
    // (1, 0, 0) is wrong for most of the mesh, so this set could not pass for one worked out from
    // the triangles.
    for (int i = 0; i < block.num_triangles(); ++i)
        stored->append(giVector3(1, 0, 0));
    block.feature_pool().tri_normals(stored);
    EXPECT_EQ(block.tri_normals(), stored);
    EXPECT_EQ(block.tri_normals(), stored);
    nodes[0].y += 0.25;
    follows_the_mesh("a node moved after a set was stored");
}

TEST_F(TriangleBlock, BoundsItsNodesWithAndWithoutATransform) {
    const qvTriangleBlock cube = owning(cube_mesh());
    EXPECT_EQ(cube.bounding_box(), giBox3(0, 0, 0, 1, 1, 1));

    const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ);
    // The right-hand factor acts first. The turn takes x from 0..1 to -1..0, and the shift by 10
    // then gives 9..10, while y and z still span 0..1.
    const giXform3 turn_and_shift = giXform3(giXformTranslate, 10, 0, 0) * turn;
    const giBox3 box = cube.bounding_box_with_xform(turn_and_shift);
    EXPECT_THAT(box.min, IsNear(giPoint3(9, 0, 0)));
    EXPECT_THAT(box.max, IsNear(giPoint3(10, 1, 1)));
}

TEST_F(TriangleBlock, CopiesOwnTheirMeshAndKeepOnlyTheDisplayListRequest) {
    auto original = std::make_unique<qvTriangleBlock>(owning(grid_mesh(2, 1)));
    original->enable_ogl_displist(1);
    // Fills the cache of the original, so that finding none in the copy below means something.
    ASSERT_NE(original->tri_normals(), nullptr);
    const std::unique_ptr<qvTriangleBlock> copy(static_cast<qvTriangleBlock*>(original->copy()));
    // With the original gone, a copy that shared its mesh would be reading freed memory in the
    // checks below.
    original.reset();

    EXPECT_EQ(copy->num_triangles(), 4);
    EXPECT_EQ(copy->bounding_box(), giBox3(0, 0, 0, 2, 1, 0));
    EXPECT_EQ(copy->triangle_block()->get<giNodeNorm>()->size(), 6);
    EXPECT_EQ(copy->ogl_displist_enabled(), 1);
    EXPECT_EQ(copy->displist(), nullptr);
    EXPECT_EQ(copy->feature_pool().tri_normals(), nullptr);
    EXPECT_EQ(copy->purge(), 1);
    EXPECT_EQ(qvTriangleBlock::ic_count(), 1);
}

TEST_F(TriangleBlock, LeavesAReleasedOrSharedMeshToTheCaller) {
    giTriBlock* const mesh = new giTriBlock(grid_mesh(1, 1));
    {
        qvTriangleBlock block(mesh, 1);
        // Clears the purge flag, so the block's destructor leaves the mesh alone.
        block.release_gi_block();
        EXPECT_EQ(block.purge(), 0);
    }
    { const qvTriangleBlock block(mesh, 0); }
    // The mesh outlives both blocks, the released one and the one made with purge 0, and the test
    // deletes it itself.
    EXPECT_EQ(mesh->num_triangles(), 2);
    delete mesh;
}

TEST_F(TriangleBlock, DumpsEachFeatureItHas) {
    giTriBlock mesh({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    mesh.check_out<gsNodeColour>().assign(3, gsRGBColour(1, 0, 0));
    mesh.check_out<giNodeTU>().append({0.5, 1});
    const qvTriangleBlock block(&mesh, 0);

    // The address differs from run to run, so the expected text is built with the same stream
    // formatting.
    std::ostringstream pointer;
    pointer << static_cast<const void*>(&mesh);
    const std::string colour = printed(gsRGBColour(1, 0, 0));
    EXPECT_EQ(printed(block),
              "qvTriangleBlock {\nqvBase {\n  reference count is 0\n}\n  tblock " + pointer.str() +
                  "\ngiTriBlock {\n"
                  "giNodeXYZ {\nTotal of 3 nodes\nNode 0 is (0, 0, 0)\nNode 1 is (1, 0, 0)\n"
                  "Node 2 is (0, 2, 0)\n}\nNode bounding box is (0, 0, 0)-(1, 2, 0)\n"
                  "giTriNodes {\nTotal of 1 triangles\nTriangle 0 has nodes 0 1 2 \n}\n"
                  "giNodeTU {\nTotal of 1 tu values\ntu 0 is (0.5, 1)\n}\n"
                  "tu bounding box is (0.5, 1)-(0.5, 1)\n"
                  "gsNodeColour {\nTotal of 3 colours\nColour 0 is " +
                  colour + "Colour 1 is " + colour + "Colour 2 is " + colour +
                  "}\n}\n  purge 0\nthe_displist_enabled 0\nthe_displist 0\n}\n");
    // The terse form drops the labels and the contents of the mesh, and keeps its address.
    EXPECT_EQ(printed_tersely(block), "qvTriangleBlock {\nqvBase {\n0\n}\n" + pointer.str() +
                                          "\n0\nthe_displist_enabled 0\nthe_displist 0\n}\n");
}

} // namespace
