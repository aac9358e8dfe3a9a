/*
 * Checks the modelling stack of a driver, the products it forms from the modelling matrix and the
 * camera, and the culling of boxes against the NPC extents. A matrix set on the current level is
 * combined with the one in force, and the products read afterwards are compared with the same
 * products multiplied out by hand. The culling tests use the same driver with a camera of their
 * own and choose boxes whose bounding spheres fall just inside or outside the extents. Those
 * extents are static in `qvDriver`, so they outlast a test unless they are reset.
 */
#include "driver/probe_driver.h"
#include "support/geometry.h"
#include "support/open_library.h"

#include <qvs/render/camera.h>

namespace {

/// The matrix entries of a transform, for comparing products made by hand.
void expect_matrix(const giXform3& actual, const giXform3& expected) {
    // An absolute tolerance is enough because the matrices here have small entries. Both are
    // printed on failure, since `equal` says only whether they differ.
    EXPECT_TRUE(equal(actual, expected, 1e-12)) << actual << "\nwanted\n" << expected;
}

// The window comes before the driver because members are built in the order declared and the
// driver is made from it. No two of the three matrices commute, so a product taken in the wrong
// order shows.
class ModellingStack : public OpenLibrary {
protected:
    HeldWindow window;
    ProbeDriver driver{window};
    const giXform3 m1{giXformTranslate, 1, 2, 3};
    const giXform3 m2{giXformScale, 2, 3, 4};
    const giXform3 b{giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ};
};

// Pre-concatenation puts the new matrix on the right, where it acts on points first, and
// post-concatenation puts it on the left. From b, pre m1 and pre m2 give b * m1 * m2, and post m1
// then gives m1 * b * m1 * m2. The pop must bring back b, untouched by the edits one level up.
TEST_F(ModellingStack, ConcatenatesAtOneLevelAndRestoresTheOneBelow) {
    driver.push_modelling_stack();
    driver.set_modelling(b, qvXFORM_REPLACE);
    driver.push_modelling_stack();
    driver.set_modelling(m1, qvXFORM_PRE_CONCATENATE);
    driver.set_modelling(m2, qvXFORM_PRE_CONCATENATE);
    expect_matrix(driver.get_modelling(), b * m1 * m2);
    driver.set_modelling(m1, qvXFORM_POST_CONCATENATE);
    expect_matrix(driver.get_modelling(), m1 * b * m1 * m2);
    driver.set_modelling(m2, qvXFORM_REPLACE);
    expect_matrix(driver.get_modelling(), m2);
    driver.pop_modelling_stack();
    expect_matrix(driver.get_modelling(), b);
}

TEST_F(ModellingStack, CachesProductsWithTheCamera) {
    qvCamera camera(0, 0);
    camera.window_size({0, 0, 200, 100});
    // The window of 8 by 4 has the same proportions as the image of 200 by 100.
    camera.view_window({-4, -2, 4, 2});
    camera.orientation({1, 1, 1}, {0, 0, 1}, {0, 1, 0});
    driver.camera(&camera);
    driver.push_modelling_stack();
    driver.set_modelling(m1, qvXFORM_REPLACE);

    // Products are read right to left: the modelling matrix acts first, then world to view, then
    // view to NPC and last NPC to device.
    const giXform3 world2view = camera.qxform(qvWORLD2VIEW);
    const giXform3 view2npc = camera.qxform(qvVIEW2NPC);
    expect_matrix(driver.get_world2npc(), view2npc * world2view);
    expect_matrix(driver.get_model2npc(), view2npc * world2view * m1);
    expect_matrix(driver.get_model2dc(), camera.qxform(qvNPC2DC) * view2npc * world2view * m1);
    expect_matrix(driver.get_model2view(), world2view * m1);

    // The modelling point (1, 1, 1) goes to world (2, 3, 4), to view (1, 2, 3), and the window
    // of 8 by 4 units maps x and y onto -1 to 1.
    const giPoint3 npc = driver.get_model2npc() * giPoint3(1, 1, 1);
    // View x of 1 over the half width of 4 gives 0.25, and view y of 2 over the half height of 2
    // gives 1.
    EXPECT_NEAR(npc.x, 0.25, 1e-12);
    EXPECT_NEAR(npc.y, 1.0, 1e-12);

    // A level pushed and popped without a matrix of its own keeps the products.
    const giXform3* cached = &driver.get_model2npc();
    driver.push_modelling_stack();
    driver.pop_modelling_stack();
    // The address is compared rather than the entries, so a product moved or made again elsewhere
    // would fail even if its numbers were equal.
    EXPECT_EQ(&driver.get_model2npc(), cached);
}

// Each frame pushes six levels but sets a matrix on only the inner five, and the pool is expected
// to hold five entries. It must still hold five after the third frame, not ten or fifteen.
TEST_F(ModellingStack, ReusesItsPoolFromFrameToFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        driver.begin();
        driver.push_modelling_stack();
        for (int level = 0; level < 5; ++level) {
            driver.push_modelling_stack();
            driver.set_modelling(m1, qvXFORM_PRE_CONCATENATE);
        }
        for (int level = 0; level < 6; ++level)
            driver.pop_modelling_stack();
        driver.end();
        EXPECT_EQ(driver.the_working_xforms.size(), 5u) << frame;
    }
}

// Nothing is pushed first, so the matrix is set on the level that is always there. The pop that
// follows has no level to remove and must leave m1 in force.
TEST_F(ModellingStack, SetsLevelZeroWithoutCrashing) {
    driver.set_modelling(m1, qvXFORM_PRE_CONCATENATE);
    expect_matrix(driver.get_modelling(), m1);
    driver.pop_modelling_stack();
    expect_matrix(driver.get_modelling(), m1);
    driver.set_modelling(giXform3(giXformIdentity), qvXFORM_REPLACE);
}

TEST_F(ModellingStack, RecognisesScalingsAndFlatRotations) {
    const struct {
        const char* transform;
        giXform3 xform;
        // `tenths` is the flat rotation in tenths of a degree, so a quarter turn is 900. Zero also
        // covers turns too small to count, such as 0.05 degrees, and matrices that are no flat
        // rotation; the mirror reports -1800.
        int scaling, tenths;
    } cases[] = {
        {"scale and move", giXform3(giXformTranslate, 5, 6, 7) * m2, 1, 0},
        {"mirror", giXform3(giXformScale, -1, 1, 1), 0, -1800},
        {"quarter turn", giXform3(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ), 0, 900},
        {"tiny turn", giXform3(giXformRotate, giAngle(giAngleDegrees, 0.05), giAxisZ), 0, 0},
        {"tilted", giXform3(giXformRotate, giAngle(giAngleDegrees, 10), giAxisX), 0, 0},
    };
    driver.push_modelling_stack();
    for (const auto& test : cases) {
        driver.set_modelling(test.xform, qvXFORM_REPLACE);
        EXPECT_EQ(driver.model2npc_is_scaling_matrix(), test.scaling) << test.transform;
        EXPECT_EQ(driver.model2npc_is_flat_rotation_matrix(), test.tenths) << test.transform;
    }
}

TEST_F(ModellingStack, PreservesTheProductsAroundALocalFrame) {
    driver.push_modelling_stack();
    driver.set_modelling(m2, qvXFORM_REPLACE);
    // A copy, because the driver's own product changes inside the frame.
    const giXform3 before = driver.get_model2npc();
    driver.preserve_model2npc_etc();
    driver.push_modelling_stack();
    driver.set_modelling(m1, qvXFORM_PRE_CONCATENATE);
    // Inside the frame the product must follow m2 * m1, not the values put by for the restore.
    expect_matrix(driver.get_model2npc(), driver.get_world2npc() * m2 * m1);
    driver.pop_modelling_stack();
    driver.restore_model2npc_etc();
    expect_matrix(driver.get_model2npc(), before);
}

// Resets the static extents on destruction, so a test that narrows them does not change what later
// tests cull, even when it ends early on a failed assertion.
class Culling : public ModellingStack {
protected:
    Culling() { camera.window_size({0, 0, 100, 100}); }
    ~Culling() override { qvDriver::set_npc_cull_extents(giBox2()); }

    qvCamera camera{0, 0};
};

// The half sides of 0.3, 0.3 and 0.15 give the box a sphere of radius 0.45, the figure used for
// world coordinates. The modelling scale of 0.5 applies only when the box is given in modelling
// coordinates.
TEST_F(Culling, LeavesOutWhatLiesOutsideTheExtents) {
    qvDriver::set_npc_cull_extents({0, 0, 0.5, 0.5});
    driver.camera(&camera);
    driver.push_modelling_stack();
    driver.set_modelling(giXform3(giXformScale, 0.5, 0.5, 0.5), qvXFORM_REPLACE);
    // Modelling (1.2, 1.2)-(1.8, 1.8) lands on NPC (0.6, 0.6)-(0.9, 0.9).
    const giBox3 box(1.2, 1.2, -0.5, 1.8, 1.8, -0.2);
    EXPECT_EQ(driver.can_cull_bbox(box, qvBBOX_MODELLING_COORDS), 1);
    // In world coordinates the sphere around it reaches to 1.5 - 0.45 = 1.05, still outside.
    EXPECT_EQ(driver.can_cull_bbox(box, qvBBOX_WORLD_COORDS), 1);
    // An empty box stands for the full range of -1 to 1, which takes in the box at 0.6 to 0.9.
    qvDriver::set_npc_cull_extents(giBox2());
    EXPECT_EQ(qvDriver::npc_cull_extents(), giBox2(-1, -1, 1, 1));
    EXPECT_EQ(driver.can_cull_bbox(box, qvBBOX_MODELLING_COORDS), 0);
}

// The spheres' radii come from half sides of 0.05 and 0.1 in x and y and none in z: 0.0707 and
// 0.1414. Their low sides lie at about 1.029 and 0.969, on either side of the extent at 1.
TEST_F(Culling, KeepsAWorldBoxWhoseSphereReachesIn) {
    driver.camera(&camera);
    // Both boxes lie wholly beyond x and y = 1. The sphere around the small one reaches down to
    // 1.1 - 0.0707; that around the large one to 1.11 - 0.1414, inside the extents.
    const giBox3 small(1.05, 1.05, -0.5, 1.15, 1.15, -0.5);
    EXPECT_EQ(driver.can_cull_bbox(small, qvBBOX_WORLD_COORDS), 1);
    const giBox3 large(1.01, 1.01, -0.5, 1.21, 1.21, -0.5);
    EXPECT_EQ(driver.can_cull_bbox(large, qvBBOX_WORLD_COORDS), 0);
    const giBox2 npc = driver.get_npc_cull_box(large, qvBBOX_WORLD_COORDS);
    EXPECT_NEAR(npc.min.x, 1.11 - 0.1 * std::sqrt(2.0), 1e-12);
}

TEST_F(Culling, MeasuresTheSphereAlongTheRowsOfAnObliqueProjection) {
    // A window off the view axis shears x by z; the sphere is as wide as the sheared row is long.
    camera.view_window({1, -1, 3, 1});
    driver.camera(&camera);
    const giXform3& view2npc = camera.qxform(qvVIEW2NPC);
    // Without a shear the row would be as long as its first entry, and the last comparison below
    // would have nothing to show.
    ASSERT_NE(view2npc(0, 2), 0.0);
    const giBox3 box(1.5, -0.5, -0.5, 2.5, 0.5, 0.5);
    const double r = std::sqrt(0.75);
    const giBox2 npc = driver.get_npc_cull_box(box, qvBBOX_WORLD_COORDS);
    // Over a sphere of radius r a linear form varies by r times the length of its row to either
    // side. The half sides of 0.5 make r the square root of 3 * 0.25.
    EXPECT_NEAR(npc.max.x - npc.min.x, 2 * r * view2npc.row(0).length(), 1e-12);
    EXPECT_GT(npc.max.x - npc.min.x, 2 * r * view2npc(0, 0));
}

// Perspective divides by the distance from the eye's plane, which is zero at the far corner of the
// first box, so no projected bounds exist for it and it must be kept. The second box has the same
// sides but lies well in front of the eye and can be culled. The third shows that depth alone does
// not cull.
TEST_F(Culling, NeverLeavesOutWhatReachesTheEyeInPerspective) {
    camera.perspective(1);
    driver.camera(&camera);
    const double eye = camera.proj_distance();
    // Far to the side, yet one corner lies in the eye's plane.
    const giBox3 reaching(50, 50, eye - 1, 60, 60, eye);
    EXPECT_EQ(driver.can_cull_bbox(reaching, qvBBOX_WORLD_COORDS), 0);
    const giBox3 aside(50, 50, -1, 60, 60, 0);
    EXPECT_EQ(driver.can_cull_bbox(aside, qvBBOX_WORLD_COORDS), 1);
    // Behind the back plane, but in line with the window: kept.
    const giBox3 behind(-0.1, -0.1, -50, 0.1, 0.1, -40);
    EXPECT_EQ(driver.can_cull_bbox(behind, qvBBOX_WORLD_COORDS), 0);
}

} // namespace
