#include <GL/glew.h>

#include "driver/opengl/gl_buffers.h"
#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"

#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/mesh/mesh_utils.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/texture/point_cloud_acc.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// Buffer objects that drivers keep, counted in GL and by the uploads that fill them.
class GLBuffers : public OpenLibrary {
protected:
    GLBuffers() {
        EXPECT_TRUE(window.ok());
        for (int i = 0; i < 10; ++i)
            points.append(giPoint3(10.5 + 7 * i, 20.5, 0));
    }

    /// The buffer names that GL knows in the current context.
    static int live_buffers() {
        int live = 0;
        for (GLuint name = 1; name < 2000; ++name)
            live += glIsBuffer(name) == GL_TRUE;
        return live;
    }

    /// A frame of unlit blocks, red, and the cloud, read back.
    void draw(qvGLDriver& driver, const std::vector<qvTriangleBlock>& blocks, bool with_cloud,
              qvShadingMethodType shading = qvFLAT_SHADING) {
        GLShadingScene scene(driver);
        scene.begin();
        driver.reflection_model(qvREFLECTION_NONE);
        driver.shading_method(shading);
        driver.surf_colour(gsColour(1, 0, 0));
        driver.marker_colour(gsColour(1, 1, 0));
        for (const qvTriangleBlock& block : blocks)
            driver.triangle_block(block);
        if (with_cloud)
            driver.point_cloud(cloud);
        pixels = GLShadingScene::image();
        live = live_buffers();
        scene.end();
    }

    /// A frame of one line and nothing else.
    void draw_a_line(qvGLDriver& driver) {
        GLShadingScene scene(driver);
        scene.begin();
        driver.line_colour(gsColour(0, 1, 0));
        driver.draw_line(qvLine(giPoint3(10.5, 30.5, 0), giPoint3(60.5, 30.5, 0)));
        pixels = GLShadingScene::image();
        live = live_buffers();
        scene.end();
    }

    /// The count of live buffers, seen from a driver made for the purpose.
    int live_buffers_on_window() {
        qvGLDriver probe(window);
        probe.begin();
        const int n = live_buffers();
        probe.end();
        return n;
    }

    /// The red of a pixel of the last frame drawn.
    int red_at(int x, int y) const {
        return pixels[std::size_t(3 * (y * GLShadingScene::width + x))];
    }

    /// Squares of 2 by 2 pixels in a row, each a block of its own.
    static std::vector<qvTriangleBlock> squares(int n) {
        std::vector<qvTriangleBlock> blocks;
        for (int i = 0; i < n; ++i)
            blocks.push_back(block_of(square_mesh(2 + 4 * i, 60, 4 + 4 * i, 62)));
        return blocks;
    }

    OffScreenWindow window{GLShadingScene::width, GLShadingScene::height};
    giBoxArrPoint3 points;
    gsContainerPointCloudAcc* accessor =
        new gsContainerPointCloudAcc(1, &points, nullptr, nullptr, nullptr, {}, {}, 10);
    const qvPointCloud cloud{gsPrf<gsPointCloudAcc>(accessor)};
    std::vector<unsigned char> pixels;
    int live = 0;
};

TEST_F(GLBuffers, DriversMadeOneAfterAnotherOnAWindowLeaveOnlyTheCloudsBuffer) {
    const std::vector<qvTriangleBlock> block = squares(1);
    for (int round = 0; round < 3; ++round) {
        const long before = qvOGLBuffers::uploads();
        {
            qvGLDriver driver(window);
            draw(driver, block, true);
            // The block's vertices and indices, and the cloud's one chunk of positions.
            EXPECT_EQ(live, 3) << round;
            EXPECT_EQ(pixels[3 * (61 * GLShadingScene::width + 3)], 255) << round;
        }
        // The cloud keeps its buffer for the window's next driver, which draws it as it is.
        EXPECT_EQ(qvOGLBuffers::uploads() - before, round == 0 ? 3 : 2) << round;
        EXPECT_EQ(live_buffers_on_window(), 1) << round;
    }
}

TEST_F(GLBuffers, TwoLiveDriversOnAWindowUploadACloudOnce) {
    qvGLDriver first(window);
    qvGLDriver second(window);
    const long before = qvOGLBuffers::uploads();
    const jxVBO* set = nullptr;
    for (int draw_number = 0; draw_number < 6; ++draw_number) {
        draw(draw_number % 2 ? second : first, {}, true);
        if (draw_number == 0)
            set = cloud.vbo();
        EXPECT_EQ(cloud.vbo(), set) << draw_number;
        EXPECT_EQ(pixels[3 * (20 * GLShadingScene::width + 17)], 255) << draw_number;
    }
    EXPECT_EQ(qvOGLBuffers::uploads() - before, 1);
    EXPECT_EQ(live, 1);
}

TEST_F(GLBuffers, ACloudDrawnInTurnOnTwoWindowsIsUploadedOnceForEach) {
    OffScreenWindow other_window{GLShadingScene::width, GLShadingScene::height};
    qvGLDriver here(window);
    qvGLDriver there(other_window);
    const long before = qvOGLBuffers::uploads();
    for (int draw_number = 0; draw_number < 6; ++draw_number) {
        draw(draw_number % 2 ? there : here, {}, true);
        EXPECT_EQ(pixels[3 * (20 * GLShadingScene::width + 17)], 255) << draw_number;
    }
    EXPECT_EQ(qvOGLBuffers::uploads() - before, 2);
    // A changed accessor is uploaded again in each group, and only once.
    accessor->increment_generation_index();
    for (int draw_number = 0; draw_number < 4; ++draw_number)
        draw(draw_number % 2 ? there : here, {}, true);
    EXPECT_EQ(qvOGLBuffers::uploads() - before, 4);
}

TEST_F(GLBuffers, BlocksDrawnInEitherOfTheLastTwoFramesStayUploaded) {
    qvGLDriver driver(window);
    const std::vector<qvTriangleBlock> blocks = squares(20);
    const std::vector<qvTriangleBlock> none;
    const long before = qvOGLBuffers::uploads();
    draw(driver, blocks, false);
    EXPECT_EQ(qvOGLBuffers::uploads() - before, 40);
    EXPECT_EQ(live, 40);
    for (int frame = 0; frame < 3; ++frame)
        draw(driver, blocks, false);
    EXPECT_EQ(qvOGLBuffers::uploads() - before, 40);
    // Two frames that draw another block keep them; the third lets them go as it begins.
    const std::vector<qvTriangleBlock> other = {block_of(square_mesh(2, 50, 4, 52))};
    draw(driver, other, false);
    EXPECT_EQ(live, 42);
    draw(driver, other, false);
    EXPECT_EQ(live, 42);
    draw(driver, other, false);
    EXPECT_EQ(live, 2);
    // Frames that draw nothing at all age nothing.
    for (int frame = 0; frame < 4; ++frame)
        draw(driver, none, false);
    EXPECT_EQ(live, 2);
    // Frames that draw only lines count as any other: the block goes as the third begins.
    for (int frame = 0; frame < 3; ++frame) {
        draw_a_line(driver);
        EXPECT_EQ(pixels[3 * (30 * GLShadingScene::width + 20) + 1], 255) << frame;
        EXPECT_EQ(live, frame < 2 ? 2 : 0) << frame;
    }
    // And so do frames of only a cloud, after a frame of blocks.
    draw(driver, blocks, false);
    EXPECT_EQ(live, 40);
    for (int frame = 0; frame < 3; ++frame)
        draw(driver, none, true);
    EXPECT_EQ(live, 1);
}

TEST_F(GLBuffers, ABlockStaysUploadedWhateverOtherDriversOnTheWindowAndBareBeginsDo) {
    qvGLDriver first(window), second(window), third(window);
    qvGLDriver* drivers[] = {&first, &second, &third};
    // A list of one block for each driver, made once: a copy of a block is a block of its own.
    std::vector<std::vector<qvTriangleBlock>> blocks(3);
    for (int k = 0; k < 3; ++k)
        blocks[std::size_t(k)].push_back(block_of(square_mesh(2 + 4 * k, 60, 4 + 4 * k, 62)));
    const long before = qvOGLBuffers::uploads();
    for (int round = 0; round < 4; ++round)
        for (int k = 0; k < 3; ++k) {
            draw(*drivers[k], blocks[std::size_t(k)], false);
            EXPECT_EQ(pixels[3 * (61 * GLShadingScene::width + 3 + 4 * k)], 255) << round << k;
            // A begin and end of its own, as a query or a dump makes.
            for (int bare = 0; bare < 2; ++bare) {
                drivers[k]->begin();
                drivers[k]->end();
            }
        }
    EXPECT_EQ(qvOGLBuffers::uploads() - before, 6);
    EXPECT_EQ(live, 6);
}

TEST_F(GLBuffers, ABlockIsUploadedOnceForAllItsCallsAndItsBuffersGoWithIt) {
    qvGLDriver driver(window);
    const std::vector<qvTriangleBlock> none;
    // Smooth blocks keep their triangles as they are, flat ones in the order of their strips.
    for (const qvShadingMethodType shading : {qvGOURAUD_SHADING, qvFLAT_SHADING}) {
        auto block = std::make_unique<qvTriangleBlock>(block_of(square_mesh(2, 60, 6, 64)));
        const long before = qvOGLBuffers::uploads();
        for (int frame = 0; frame < 3; ++frame) {
            GLShadingScene scene(driver);
            scene.begin();
            driver.reflection_model(qvREFLECTION_NONE);
            driver.shading_method(shading);
            driver.surf_colour(gsColour(1, 0, 0));
            // The same block called at ten places.
            for (int call = 0; call < 10; ++call) {
                driver.push_modelling_stack();
                driver.set_modelling(giXform3(giXformTranslate, 8.0 * call, 0, 0),
                                     qvXFORM_PRE_CONCATENATE);
                driver.triangle_block(*block);
                driver.pop_modelling_stack();
            }
            pixels = GLShadingScene::image();
            live = live_buffers();
            scene.end();
            EXPECT_EQ(pixels[3 * (62 * GLShadingScene::width + 3 + 8 * 9)], 255) << frame;
            EXPECT_EQ(live, 2) << frame;
        }
        EXPECT_EQ(qvOGLBuffers::uploads() - before, 2) << shading;
        // Gone with the block, before two frames without it would have let them go.
        block.reset();
        draw(driver, none, false);
        EXPECT_EQ(live, 0) << shading;
    }
}

TEST_F(GLBuffers, NodesMovedThroughAKeptReferenceAreDrawnWhereTheyAreNow) {
    qvGLDriver driver(window);
    std::vector<qvTriangleBlock> block = {block_of(square_mesh(2, 60, 6, 64))};
    giBoxArrPoint3& nodes = block[0].get_triangle_block().check_out<giNodeXYZ>();
    draw(driver, block, false, qvGOURAUD_SHADING);
    EXPECT_EQ(red_at(3, 61), 255);
    for (int k = 0; k < nodes.size(); ++k)
        nodes.set(k, giPoint3(nodes[k].x + 40, nodes[k].y, nodes[k].z));
    draw(driver, block, false, qvGOURAUD_SHADING);
    EXPECT_EQ(red_at(43, 61), 255);
    EXPECT_EQ(red_at(3, 61), 0);
}

TEST_F(GLBuffers, ARendererRedrawingANetworkUnchangedUploadsNothing) {
    // Smooth and flat blocks, plain, with colours of nodes or of triangles, one of them called at
    // two places, walked by the renderer as an application draws them.
    giTriBlock coloured_nodes = square_mesh(-0.5, -0.9, -0.1, -0.5);
    coloured_nodes.check_out<gsNodeColour>().assign(4, gsRGBColour(0, 1, 0));
    giTriBlock coloured_triangles = square_mesh(0.1, -0.9, 0.5, -0.5);
    puxTriUtils::check_out_tri_cols(coloured_triangles)->assign(2, giColour(0, 0, 255));
    const qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvReflectionModel(qvREFLECTION_NONE));
    root->add_last(new qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
    root->add_last(new qvSurfColour(1, 0, 0));
    for (const qvShadingMethodType shading : {qvGOURAUD_SHADING, qvFLAT_SHADING}) {
        root->add_last(new qvShadingMethod(shading));
        root->add_last(new qvTriangleBlock(new giTriBlock(coloured_nodes), 1));
        root->add_last(new qvTriangleBlock(new giTriBlock(coloured_triangles), 1));
        auto* shared = new qvClientStructure;
        shared->add_last(new qvTriangleBlock(new giTriBlock(square_mesh(-0.9, 0.1, -0.5, 0.5)), 1));
        for (const double x : {0.0, 0.6}) {
            root->add_last(
                new qvLocalTransform(giXform3(giXformTranslate, x, 0.1 * x, 0), qvXFORM_REPLACE));
            root->add_last(new qvStructureCall(shared));
        }
    }
    const qvHandle<qvRenderer> renderer(new qvRenderer(window, qvGL_DRIVER));
    const long before = qvOGLBuffers::uploads();
    renderer->erase(qvERASE_ZBUFFER);
    renderer->render_network(root.get());
    const long first = qvOGLBuffers::uploads() - before;
    EXPECT_GT(first, 0);
    for (int frame = 0; frame < 3; ++frame) {
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
    }
    EXPECT_EQ(qvOGLBuffers::uploads() - before, first);
}

} // namespace
