/*
 * Checks how a driver turns model triangles into screen polygons: the facing it reports, the depth
 * range, the colour its shading context switches to, and the texture fields and node colours it
 * fills or leaves alone. The fixture's driver has a window of 100 by 100 pixels and a camera view
 * that matches it, so the expected screen positions are the model coordinates themselves. A test
 * sends points through project() or a block through set_up_vctm(), then reads the polygon, the
 * block or the shading context. The driver remembers its last facing between calls, so the order
 * of projections within a test matters.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/shading_context.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/texture_flag.h>

#include <cstdint>

namespace {

/// A driver whose world x and y are its device pixels, with z from -50 at the back to 50 at the
/// front, and its triangle operations open to the test.
class TriangleDriver : public ProbeDriver {
public:
    using qvDriver::reset_vctm_shading_context;
    using qvDriver::set_up_vctm;
    using qvDriver::transform_triangle;

    // The window's pixels 0 to 99 make 100 in each direction, the same as the view rectangle from
    // 0 to 100, which gives a scale of one. The camera is handed over by address; as a member it
    // stays in place between the calls of a test.
    explicit TriangleDriver(qvWindow* window) : ProbeDriver(window) {
        window_size({0, 0, 99, 99});
        the_camera_given.view_dc({0, 0, 100, 100}, qvVIEW_AS_DC);
        the_camera_given.front_plane(50);
        the_camera_given.back_plane(-50);
        camera(&the_camera_given);
        hlhsr_mode(qvHL_HSR_ZBUFFER);
    }

    /// Projects the triangle of the three points into `polygon`.
    qvTriangleStatus project(const giBoxArrPoint3& points, gsSPolygon& polygon,
                             int* changed = nullptr) {
        // The triangle's entries are indices into `points`, so corner c of the input becomes
        // vertex c of the polygon. `changed` may be null when the caller has no interest in a
        // change of facing.
        return transform_triangle(points, giTriangle(0, 1, 2), polygon, get_model2npc(), changed);
    }

private:
    qvCamera the_camera_given;
};

class DriverTriangles : public OpenLibrary {
protected:
    HeldWindow window;
    TriangleDriver driver{window};
    gsSPolygon polygon{3, 1};
};

TEST_F(DriverTriangles, FaceByTheTurnOfTheirCornersOnTheScreen) {
    const struct {
        const char* name;
        giBoxArrPoint3 corners;
        qvTriangleStatus status;
    } cases[] = {
        {"anticlockwise", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, qvTRIANGLE_FRONT_FACING},
        {"clockwise", {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}}, qvTRIANGLE_BACK_FACING},
        {"in a line", {{0, 0, 0}, {5, 5, 0}, {10, 10, 0}}, qvTRIANGLE_ON_EDGE},
        // The cross product of the edges is 9e-6 and 1.1e-5: the limit of a facing is 1e-5.
        {"thinner than the limit", {{0, 0, 0}, {1, 0, 0}, {1, 9e-6, 0}}, qvTRIANGLE_ON_EDGE},
        {"just thicker", {{0, 0, 0}, {1, 0, 0}, {1, 1.1e-5, 0}}, qvTRIANGLE_FRONT_FACING},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(driver.project(test.corners, polygon), test.status) << test.name;
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(polygon.vertex(c)[qvSPOLYGON_MASK_SX], test.corners[c].x, 1e-9);
            EXPECT_NEAR(polygon.vertex(c)[qvSPOLYGON_MASK_SY], test.corners[c].y, 1e-9);
            EXPECT_EQ(polygon.vertex(c)[qvSPOLYGON_MASK_SW], 1.0);
        }
    }
}

TEST_F(DriverTriangles, PutTheFrontPlaneAtTheLeastDepthAndTheBackAtTheMost) {
    // Depth runs from front to back over the 32-bit integers: z = 50 gives INT32_MIN, z = -50
    // gives INT32_MAX, and z = 0 the middle of the two, -0.5.
    driver.project({{0, 0, 50}, {10, 0, -50}, {0, 10, 0}}, polygon);
    EXPECT_NEAR(polygon.vertex(0)[qvSPOLYGON_MASK_SZ], INT32_MIN, 1);
    EXPECT_NEAR(polygon.vertex(1)[qvSPOLYGON_MASK_SZ], INT32_MAX, 1);
    EXPECT_NEAR(polygon.vertex(2)[qvSPOLYGON_MASK_SZ], -0.5, 1);
}

TEST_F(DriverTriangles, SwitchTheContextsColourAsTheirFacingChanges) {
    driver.back_face_flag(1);
    driver.surf_colour(gsColour(1, 0, 0));
    driver.back_face_surf_colour(gsColour(0, 1, 0));
    const giBoxArrPoint3 front = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    const giBoxArrPoint3 back = {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}};
    const giBoxArrPoint3 edge_on = {{0, 0, 0}, {5, 5, 0}, {10, 10, 0}};
    const qvShadingContext& context = driver.shading_context();
    const struct {
        const giBoxArrPoint3& corners;
        int changed;
        bool back_colour;
    } steps[] = {
        {front, 0, false}, {back, 1, true}, {back, 0, true}, {edge_on, 0, true}, {front, 1, false}};
    // The first step reports no change because the driver starts out facing front. A triangle on
    // edge has no facing of its own: it keeps the back colour and reports no change, so the front
    // triangle after it is the one that reports 1. The colours are compared by address, which
    // tells which of the context's two records is current.
    for (const auto& step : steps) {
        int changed = -1;
        driver.project(step.corners, polygon, &changed);
        EXPECT_EQ(changed, step.changed) << &step - steps;
        EXPECT_EQ(&context.current_surf_colour(),
                  step.back_colour ? &context.back_face_surf_colour() : &context.surf_colour())
            << &step - steps;
    }
}

TEST_F(DriverTriangles, LeaveTheTextureFieldsAloneWithoutATexture) {
    constexpr int mask = gsSPolygonBits::screen;
    polygon.mask(mask);
    for (int c = 0; c < 3; ++c) {
        polygon.vertex(c)[qvSPOLYGON_MASK_S] = 7;
        polygon.vertex(c)[qvSPOLYGON_MASK_T] = 8;
    }
    driver.project({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, polygon);
    EXPECT_EQ(polygon.mask(), mask);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(polygon.vertex(c)[qvSPOLYGON_MASK_S], 7);
        EXPECT_EQ(polygon.vertex(c)[qvSPOLYGON_MASK_T], 8);
    }
}

TEST_F(DriverTriangles, BakeTheTextureIntoNodeColoursOnlyForDevicesThatShadeThemselves) {
    driver.texture_flag(qvTextureFlag(1, 0));
    const qvTriangleBlock block(
        new giTriBlock({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {{0, 1, 2}, {2, 1, 3}}),
        1);
    const auto colours = [&] {
        const gsArrRGBColour* array = block.triangle_block()->get<gsNodeColour>();
        return array ? array->size() : -1;
    };
    const auto colour_data = [&] {
        return driver.shading_context().triangle_block_shading().colour_data();
    };
    EXPECT_EQ(driver.set_up_vctm(block), 0) << "the software shades textures itself";
    EXPECT_EQ(colours(), -1);

    // With the hard routine the baked colours go into the block itself, one for each of its four
    // nodes, and the context is switched to use them until reset_vctm_shading_context() puts the
    // old setting back.
    driver.the_triangle_block_routine = ProbeDriver::hard;
    ASSERT_EQ(colour_data(), qvDO_NOT_USE_COLOUR_DATA);
    EXPECT_EQ(driver.set_up_vctm(block), 1);
    EXPECT_EQ(colours(), 4);
    EXPECT_EQ(colour_data(), qvDO_USE_COLOUR_DATA);
    driver.reset_vctm_shading_context();
    EXPECT_EQ(colour_data(), qvDO_NOT_USE_COLOUR_DATA);

    // Colour data that the caller has already asked for is left as it is: set_up_vctm() answers 0
    // although the texture is still on.
    driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
    EXPECT_EQ(driver.set_up_vctm(block), 0);
    EXPECT_EQ(colour_data(), qvDO_USE_COLOUR_DATA);
    driver.texture_flag(qvTextureFlag(0, 0));
}

} // namespace
