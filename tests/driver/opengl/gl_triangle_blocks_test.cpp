// GLEW goes before anything that brings in GL.
#include <GL/glew.h>

#include "driver/opengl/gl_shading_scene.h"
#include "support/captured_output.h"
#include "support/gl_window.h"
#include "support/meshes.h"
#include "support/open_library.h"

#include <qvs/element/polygon_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/window/displist.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/tblock/tri_utils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace {

// Draws small triangle blocks through the OpenGL driver and checks the pixels, the GL state and
// the display lists that come of it. The fixture's own scene draws blocks at once and serves as
// the reference; a SharingWindow draws the blocks that ask for a list, and its pictures have to
// equal the reference byte for byte. A frame runs from begin to end on a scene, with lights and
// materials set after begin and pixels read before end. Tests of environment settings run in child
// processes, since the driver reads those once in a process.
constexpr int width = GLShadingScene::width;
constexpr int height = GLShadingScene::height;

/// A window of an application's canvas in a group of contexts that share display lists, drawn by
/// the OpenGL driver of a renderer that asks for lists.
class SharingWindow {
    // Declared before the renderer, which is built on it. The destructor's body runs before
    // members are destroyed, so the renderer is released while its window still exists.
    SharingOffScreenWindow the_window;

public:
    explicit SharingWindow(int share_id)
        : the_window(width, height, share_id), renderer(new qvRenderer(the_window, qvGL_DRIVER)) {
        renderer->reference();
        renderer->enable_ogl_displist(1);
    }
    SharingWindow(const SharingWindow&) = delete;
    SharingWindow& operator=(const SharingWindow&) = delete;
    ~SharingWindow() { renderer->unreference(); }

    // The cast is to a reference, so a renderer whose driver is not an OpenGL one throws
    // std::bad_cast here instead of giving a null pointer.
    qvGLDriver& driver() const { return dynamic_cast<qvGLDriver&>(*renderer->driver(-1)); }

    qvRenderer* renderer;
};

/// The grid of `grid_mesh`, three pixels to a square, from (3, 20).
giTriBlock pixel_grid(int columns, int rows) {
    // The scale applies before the translation, so grid corner (i, j) lands on (3 + 3i, 20 + 3j).
    // A grid of 30 by 4 squares then has 240 triangles and covers x from 3 to 93 and y from 20 to
    // 32.
    giTriBlock mesh = grid_mesh(columns, rows);
    gsTriUtils::transform(*gsTriUtils::check_out_nodes(mesh),
                          giXform3(giXformTranslate, 3, 20, 0) * giXform3(giXformScale, 3, 3, 1));
    return mesh;
}

/// The same triangles in another order, in which no two that follow one another share an edge.
giTriBlock unstripped(const giTriBlock& mesh) {
    // Works on a copy, so the caller's mesh keeps its order and can still be drawn as strips for
    // comparison.
    giTriBlock shuffled(utCOPY, mesh);
    giTriArr& triangles = *gsTriUtils::check_out_triangles(shuffled);
    giTriArr reordered;
    // Takes the triangles at even places first and then those at odd places: 0, 2, 4, ... 1, 3, 5.
    // Of 60 triangles, number 10 moves to place 5 and number 1 to place 30. A second array is
    // needed because writing in place would overwrite triangles not yet read.
    for (int parity = 0; parity < 2; ++parity)
        for (int i = parity; i < triangles.size(); i += 2)
            reordered.push_back(triangles[i]);
    triangles = reordered;
    return shuffled;
}

/// A lit scene on the driver, with a white material and one light from the viewer.
void light_from_the_viewer(GLShadingScene& scene) {
    // The vector is the way the light travels, so the direction towards the light is (-0.3, -0.2,
    // 1). The expected brightnesses worked out in later tests rest on this vector, on the green of
    // 0.8 and on the diffuse coefficient of 0.8.
    scene.light({new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.3, 0.2, -1))});
    scene.driver.surf_colour(gsColour(0.2, 0.8, 0.5));
    scene.driver.reflection_attributes(
        qvReflectionAttributes(0.2, 0.8, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)));
}

class GLTriangleBlocks : public OpenLibrary {
protected:
    /// The picture of a block drawn lit, once, on a frame of its own.
    std::vector<unsigned char> lit_picture(GLShadingScene& scene, const qvTriangleBlock& block) {
        scene.begin();
        light_from_the_viewer(scene);
        scene.driver.triangle_block(block);
        // The pixels are read while the frame is still open; end comes after.
        std::vector<unsigned char> picture = GLShadingScene::image();
        scene.end();
        return picture;
    }

    /// The picture of a block drawn lit in the shading, with the block's normals and colours.
    std::vector<unsigned char> shaded_picture(const qvTriangleBlock& block,
                                              qvShadingMethodType shading) {
        scene.begin();
        light_from_the_viewer(scene);
        scene.driver.shading_method(shading);
        // Asks for the block's own normals and colours. This matters to the tests that edit those
        // arrays, whose changes would otherwise not have to show.
        scene.driver.triangle_block_shading(
            qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
        scene.driver.triangle_block(block);
        std::vector<unsigned char> picture = GLShadingScene::image();
        scene.end();
        return picture;
    }

    static int lit_pixels(const std::vector<unsigned char>& picture) {
        int lit = 0;
        // Steps over three bytes a pixel. The sum is compared with zero before it is added, so a
        // pixel counts once if one or more of its channels is not black, however bright it is.
        for (std::size_t i = 0; i < picture.size(); i += 3)
            lit += picture[i] + picture[i + 1] + picture[i + 2] > 0;
        return lit;
    }

    // The order of these members matters: the driver is built on the window and the scene on the
    // driver, and they are destroyed in reverse.
    OffScreenWindow window{width, height};
    EdgeDrawingGLDriver driver{window};
    GLShadingScene scene{driver};
};

TEST_F(GLTriangleBlocks, AMeshGivesOneImageAsStripsAsRunsAndFromADisplayList) {
    const giTriBlock grid = pixel_grid(30, 4);
    const std::vector<unsigned char> strips = lit_picture(scene, block_of(grid));
    const std::vector<unsigned char> runs = lit_picture(scene, block_of(unstripped(grid)));
    // Thirty squares of three pixels by four of three: 1080 pixels. The exact count catches both
    // gaps between triangles and pixels outside the grid, which comparing two equally wrong
    // pictures would miss.
    EXPECT_EQ(lit_pixels(strips), 90 * 12);
    EXPECT_TRUE(strips == runs);

    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    qvTriangleBlock block = block_of(grid);
    // Lists take two consents, the renderer's, given in SharingWindow, and the block's own, given
    // here. Blocks drawn for reference leave out this call.
    block.enable_ogl_displist(1);
    const std::vector<unsigned char> compiled = lit_picture(listed, block);
    ASSERT_NE(block.displist(), nullptr);
    // Kept to tell a replay from a new compilation: the pictures would be equal either way, but a
    // replay leaves the block with the same list object.
    const jxDisplist* list = block.displist();
    EXPECT_EQ(list->share_id(), 1);
    EXPECT_EQ(list->content_hint(1), 1); // it holds strips
    const std::vector<unsigned char> replayed = lit_picture(listed, block);
    EXPECT_EQ(block.displist(), list);
    EXPECT_TRUE(compiled == strips);
    EXPECT_TRUE(replayed == strips);
}

TEST_F(GLTriangleBlocks, AListedBlockIsCompiledAgainOnceItsMeshHasChangedHoweverItWasChanged) {
    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    qvTriangleBlock block = block_of(pixel_grid(30, 4));
    block.enable_ogl_displist(1);
    giBoxArrPoint3& nodes = *block.get_triangle_block().get<giNodeXYZ>();
    // The span is taken before the list exists. A later write through it calls no member of the
    // block or of the array, so nothing can announce the change to the driver.
    const std::span<giPoint3> kept = nodes.edit();
    const std::vector<unsigned char> before = lit_picture(listed, block);
    const jxDisplist* list = block.displist();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(lit_picture(listed, block) == before);
    EXPECT_EQ(block.displist(), list) << "replayed while nothing changed";
    // Copies the mesh as it stands at the moment of the call and draws the copy at once in a new
    // block, so the expected picture cannot come from something the driver kept for the listed
    // block.
    const auto fresh = [&] {
        return lit_picture(scene, block_of(giTriBlock(utCOPY, *block.triangle_block())));
    };
    kept[8].y += 2;
    const std::vector<unsigned char> moved = fresh();
    // Makes sure that the edit can be seen at all; without this, a stale list would pass the
    // comparison that follows.
    EXPECT_FALSE(moved == before);
    EXPECT_TRUE(lit_picture(listed, block) == moved) << "a node moved through a kept span";
    nodes.set(0, giPoint3(0, 0, 0));
    const std::vector<unsigned char> set = fresh();
    EXPECT_FALSE(set == moved);
    EXPECT_TRUE(lit_picture(listed, block) == set) << "a node moved through a member";
    // Draws once more with no edit between, so that the list made after the change is checked as
    // well as the frame in which it was made.
    EXPECT_TRUE(lit_picture(listed, block) == set) << "replayed again";
}

TEST_F(GLTriangleBlocks, AFrameShowsEveryEditOfTheArraysMadeSinceTheLastOne) {
    // Each edit changes a block in place between two frames, most of them keeping its sizes.
    const std::pair<const char*, std::function<void(giTriBlock&)>> edits[] = {
        {"a triangle turned to a neighbour's nodes",
         [](giTriBlock& mesh) {
             // Triangle 41 becomes a second copy of triangle 40, the other half of the same
             // square. The number of triangles stays at 240 while half a square goes missing, so
             // comparing sizes would not reveal the edit.
             giTriArr& triangles = *gsTriUtils::check_out_triangles(mesh);
             triangles[41] = triangles[40];
         }},
        {"a triangle turned to a node that is not there",
         [](giTriBlock& mesh) {
             (*gsTriUtils::check_out_triangles(mesh))[5] = giTriangle(0, 1, mesh.num_nodes());
         }},
        {"a triangle masked",
         [](giTriBlock& mesh) {
             // The masks are brought to one entry a triangle before one is set, since the block
             // may have had none. The triangle array itself is not touched.
             pmTriMaskArr& masks = *gsTriUtils::check_out_tri_masks(mesh);
             masks.resize(mesh.num_triangles(), false);
             masks[10] = true;
         }},
        {"triangles dropped",
         [](giTriBlock& mesh) { gsTriUtils::check_out_triangles(mesh)->shrink(100); }},
        {"a node moved",
         [](giTriBlock& mesh) { gsTriUtils::check_out_nodes(mesh)->set(7, giPoint3(40, 40, 0)); }},
        {"a node moved in place",
         [](giTriBlock& mesh) { mesh.get<giNodeXYZ>()->edit()[8].y += 2; }},
        {"the normals turned",
         [](giTriBlock& mesh) {
             for (giVector3& n : *gsTriUtils::check_out_normals(mesh))
                 n = giVector3(0.6, 0, 0.8);
         }},
        {"a normal turned in place",
         [](giTriBlock& mesh) { (*mesh.get<giNodeNorm>())[20] = giVector3(0, 0.6, 0.8); }},
        {"the nodes coloured anew",
         [](giTriBlock& mesh) {
             // Asking to check out the colours gives an array even where the block had none, and
             // the resize fits it to the nodes. The edit thus works on both the plain and the
             // coloured blocks of the loop below.
             gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
             colours.resize(std::size_t(mesh.num_nodes()));
             for (gsRGBColour& c : colours)
                 c = gsRGBColour(0.9, 0.1, 0.3);
         }},
        {"the block taken apart and put together",
         [](giTriBlock& mesh) {
             // Builds the changed block aside and moves it over the old one, so the arrays are
             // exchanged as a whole and not written to where they are.
             giTriBlock rebuilt(utCOPY, mesh);
             gsTriUtils::check_out_nodes(rebuilt)->set(3, giPoint3(50, 10, 0));
             mesh = std::move(rebuilt);
         }},
    };
    // Smooth and flat blocks, with the material's colour and with the nodes' own.
    for (const qvShadingMethodType shading : {qvGOURAUD_SHADING, qvFLAT_SHADING})
        for (const bool coloured : {false, true})
            for (const auto& [edit, change] : edits) {
                const auto picture = [&](const qvTriangleBlock& drawn) {
                    return shaded_picture(drawn, shading);
                };
                // A new mesh for every pass keeps the edits from adding up. Ten edits, two
                // shadings and two colourings make 40 passes.
                giTriBlock mesh = pixel_grid(30, 4);
                if (coloured)
                    mesh.check_out<gsNodeColour>().assign(std::size_t(mesh.num_nodes()),
                                                          gsRGBColour(0.2, 0.4, 1.0));
                qvTriangleBlock block = block_of(mesh);
                const std::vector<unsigned char> before = picture(block);
                // The second, unchanged draw lets the driver settle into whatever it reuses
                // between frames, so that the edit meets a block it already knows.
                EXPECT_TRUE(picture(block) == before) << edit;
                change(block.get_triangle_block());
                // The copy is drawn as a block of its own, which makes the expected picture
                // independent of the frames already drawn from the edited one.
                giTriBlock edited(utCOPY, *block.triangle_block());
                const std::vector<unsigned char> expected = picture(block_of(edited));
                const std::string where = std::string(edit) +
                                          (shading == qvFLAT_SHADING ? ", flat" : ", smooth") +
                                          (coloured ? ", coloured" : "");
                // Guards the table itself: an edit that left the picture as it was would prove
                // nothing about stale data.
                EXPECT_NE(before, expected) << where;
                EXPECT_TRUE(picture(block) == expected) << where;
            }
}

TEST_F(GLTriangleBlocks, AFrameShowsEditsMadeThroughReferencesKeptFromBeforeTheLastOne) {
    // Each case takes its references, and makes what it needs, before the first frame; the edit
    // through them comes between two frames, with the pool left alone.
    using Edit = std::function<void()>;
    // Each entry works in two stages. The outer function runs before the first frame, prepares the
    // arrays and takes the reference; the function it returns makes the edit later and does not go
    // through the block again.
    const std::pair<const char*, std::function<Edit(giTriBlock&)>> cases[] = {
        {"nodes set",
         [](giTriBlock& mesh) -> Edit {
             giBoxArrPoint3& nodes = mesh.check_out<giNodeXYZ>();
             return [&nodes] { nodes.set(7, giPoint3(40, 40, 0)); };
         }},
        {"nodes changed in place",
         [](giTriBlock& mesh) -> Edit {
             giBoxArrPoint3& nodes = mesh.check_out<giNodeXYZ>();
             return [&nodes] { nodes.edit()[8].y += 2; };
         }},
        {"normals",
         [](giTriBlock& mesh) -> Edit {
             giNormArr& normals = mesh.check_out<giNodeNorm>();
             return [&normals] {
                 for (giVector3& n : normals)
                     n = giVector3(0.6, 0, 0.8);
             };
         }},
        {"node colours",
         [](giTriBlock& mesh) -> Edit {
             gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
             // The colours are in place before the first frame, so the later edit changes one
             // entry of an array already drawn and does not add an array.
             colours.assign(std::size_t(mesh.num_nodes()), gsRGBColour(0.2, 0.4, 1.0));
             return [&colours] { colours[12] = gsRGBColour(0.9, 0.1, 0.3); };
         }},
        {"triangle colours",
         [](giTriBlock& mesh) -> Edit {
             giColourcoPageArr& colours = *gsTriUtils::check_out_tri_cols(mesh);
             colours.assign(std::size_t(mesh.num_triangles()), giColour(50, 100, 255));
             return [&colours] { colours[30] = giColour(230, 25, 75); };
         }},
        {"triangles",
         [](giTriBlock& mesh) -> Edit {
             giTriArr& triangles = mesh.check_out<giTriNodes>();
             return [&triangles] { triangles[41] = triangles[40]; };
         }},
        {"triangles dropped",
         [](giTriBlock& mesh) -> Edit {
             giTriArr& triangles = mesh.check_out<giTriNodes>();
             return [&triangles] { triangles.shrink(100); };
         }},
        {"a triangle masked",
         [](giTriBlock& mesh) -> Edit {
             pmTriMaskArr& masks = mesh.check_out<pmTriMasks>();
             masks.assign(std::size_t(mesh.num_triangles()), false);
             return [&masks] { masks[10] = true; };
         }},
        {"a mask lifted",
         [](giTriBlock& mesh) -> Edit {
             pmTriMaskArr& masks = mesh.check_out<pmTriMasks>();
             // Starts with triangle 10 hidden, so lifting the mask has to bring a triangle back.
             // The edit empties the whole array, and a block with no mask entries shows its
             // triangles.
             masks.assign(std::size_t(mesh.num_triangles()), false);
             masks[10] = true;
             return [&masks] { masks.clear(); };
         }},
    };
    for (const qvShadingMethodType shading : {qvGOURAUD_SHADING, qvFLAT_SHADING})
        for (const auto& [edit, take] : cases) {
            const auto picture = [&](const qvTriangleBlock& drawn) {
                return shaded_picture(drawn, shading);
            };
            qvTriangleBlock block = block_of(pixel_grid(30, 4));
            // The function returned refers to arrays inside this block, so the block has to stay
            // alive, with those arrays in place, until the edit has been made.
            const Edit change = take(block.get_triangle_block());
            const std::vector<unsigned char> before = picture(block);
            EXPECT_TRUE(picture(block) == before) << edit;
            change();
            // Checking the edit against a copy taken after it means that the expected picture
            // needs no knowledge of which array was changed.
            const std::vector<unsigned char> expected =
                picture(block_of(giTriBlock(utCOPY, *block.triangle_block())));
            const std::string where =
                std::string(edit) + (shading == qvFLAT_SHADING ? ", flat" : "");
            EXPECT_NE(before, expected) << where;
            EXPECT_TRUE(picture(block) == expected) << where;
            // A driver that noticed the edit once but then fell back on older data would pass the
            // line above and fail here.
            EXPECT_TRUE(picture(block) == expected) << where << ", drawn again";
        }
}

TEST_F(GLTriangleBlocks, LeavesTheArraysAndTheCurrentNormalAsVerticesSentOneByOneWould) {
    // Separate triangles, whose last vertex sent is the last corner of the last triangle, each
    // node with a normal of its own.
    giTriBlock mesh = unstripped(pixel_grid(30, 4));
    giNormArr& normals = *gsTriUtils::check_out_normals(mesh);
    // The x part grows by 0.01 from node to node, so no two nodes share a normal and the one left
    // current at the end tells which vertex was last. Node 10, for instance, gets (0.1, 0.2, 1)
    // brought to unit length.
    for (int k = 0; k < normals.size(); ++k)
        normals[std::size_t(k)] = giVector3(0.01 * k, 0.2, 1.0).unit();
    // Looked up through the mesh's own order after the shuffle, since it is the last triangle as
    // drawn that counts, and of that the corner at index 2.
    const giVector3 last = normals[std::size_t(mesh.triangles()[mesh.num_triangles() - 1][2])];
    const qvTriangleBlock block = block_of(mesh);
    // Two frames cover both the first draw of the block and a repeat of it, which may take another
    // path through the driver.
    for (int frame = 0; frame < 2; ++frame) {
        scene.begin();
        light_from_the_viewer(scene);
        GLuint application_buffer = 0;
        glGenBuffers(1, &application_buffer);
        // A buffer of the test's own is bound, not zero, so a driver that merely unbinds its
        // buffers afterwards is told apart from one that puts the earlier binding back.
        glBindBuffer(GL_ARRAY_BUFFER, application_buffer);
        scene.driver.triangle_block(block);
        GLint bound = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), application_buffer) << frame;
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << frame;
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << frame;
        // GL leaves the current normal undefined after drawing from an enabled normal array. The
        // driver therefore has to set it itself for code that relies on the last normal sent.
        GLfloat current[4] = {};
        glGetFloatv(GL_CURRENT_NORMAL, current);
        EXPECT_FLOAT_EQ(current[0], GLfloat(last.x)) << frame;
        EXPECT_FLOAT_EQ(current[1], GLfloat(last.y)) << frame;
        EXPECT_FLOAT_EQ(current[2], GLfloat(last.z)) << frame;
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(1, &application_buffer);
        scene.end();
    }
}

TEST_F(GLTriangleBlocks, BatchesPrimitivesIntoBoundedListsUnderARoot) {
    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    // 750 separate triangles: runs of 200, 200, 200 and 150, in lists of 600 and 150.
    qvTriangleBlock block = block_of(unstripped(pixel_grid(25, 15)));
    block.enable_ogl_displist(1);
    const std::vector<unsigned char> compiled = lit_picture(listed, block);
    ASSERT_NE(block.displist(), nullptr);
    // Three names: the root and the two lists it calls, one of 600 triangles and one of 150.
    EXPECT_EQ(block.displist()->names().size(), 3u);
    EXPECT_EQ(block.displist()->content_hint(1), 0);
    // The reference is the same grid in its strip order, so this also compares separate triangles
    // from a list with strips drawn at once.
    EXPECT_TRUE(compiled == lit_picture(scene, block_of(pixel_grid(25, 15))));
}

TEST_F(GLTriangleBlocks, AMaskedTriangleIsMissingEvenWhereItWouldLieInAStrip) {
    for (const bool stripped : {true, false}) {
        // One row of 30 squares, 60 triangles. In strip order the sixth square holds triangles 10
        // and 11; after the shuffle, the former number 10 is found at 10 / 2 = 5.
        giTriBlock grid = pixel_grid(30, 1);
        if (!stripped)
            grid = unstripped(grid);
        // The triangle over the upper left half of the sixth square, in either order.
        const int masked = stripped ? 10 : 5;
        pmTriMaskArr& masks = *gsTriUtils::check_out_tri_masks(grid);
        masks.resize(grid.num_triangles(), false);
        masks[masked] = true;
        scene.begin();
        // Unlit flat white, so that a pixel is either covered or black and shading cannot be
        // mistaken for a gap.
        scene.driver.surf_colour(gsColour(1, 1, 1));
        scene.driver.reflection_model(qvREFLECTION_NONE);
        scene.driver.shading_method(qvFLAT_SHADING);
        scene.driver.triangle_block(block_of(grid));
        // The square runs from x = 18 to 21 and y = 20 to 23; its diagonal from top left down.
        EXPECT_EQ(GLShadingScene::pixel(18, 22), (std::array<int, 3>{0, 0, 0})) << stripped;
        // The other half of the same square and the square before it must still be there: hiding
        // one triangle may break the strip but must not take its neighbours along.
        EXPECT_NE(GLShadingScene::pixel(20, 20), (std::array<int, 3>{0, 0, 0})) << stripped;
        EXPECT_NE(GLShadingScene::pixel(15, 22), (std::array<int, 3>{0, 0, 0})) << stripped;
        scene.end();
    }
}

TEST_F(GLTriangleBlocks, CornersUnderNestedTransformsLandOnHandComputedPixels) {
    scene.begin();
    scene.driver.surf_colour(gsColour(1, 1, 1));
    scene.driver.reflection_model(qvREFLECTION_NONE);
    scene.driver.shading_method(qvFLAT_SHADING);
    scene.driver.push_modelling_stack();
    scene.driver.set_modelling(giXform3(giXformTranslate, 20, 10, 0), qvXFORM_REPLACE);
    scene.driver.push_modelling_stack();
    // Joined in front of what is there, so it acts on the mesh before the translation does; the
    // rotation below acts earlier still. Corner (1, 1) turns to (-1, 1), doubles to (-2, 2) and
    // moves to (18, 12); corner (5, 3) goes by (-3, 5) and (-6, 10) to (14, 20).
    scene.driver.set_modelling(giXform3(giXformScale, 2, 2, 2), qvXFORM_PRE_CONCATENATE);
    scene.driver.push_modelling_stack();
    scene.driver.set_modelling(giXform3(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ),
                               qvXFORM_PRE_CONCATENATE);
    // Turned to x from -3 to -1 and y from 1 to 5, doubled, moved by (20, 10): x from 14 to 18,
    // y from 12 to 20, which covers the pixels whose centres lie inside.
    scene.driver.triangle_block(block_of(square_mesh(1, 1, 5, 3)));
    // Three pops match the three pushes. One too few would leave the second square moved or scaled
    // away from the pixels it is checked on.
    scene.driver.pop_modelling_stack();
    scene.driver.pop_modelling_stack();
    scene.driver.pop_modelling_stack();
    // Back at the frame's own level, world and pixels agree.
    scene.driver.triangle_block(block_of(square_mesh(60, 40, 63, 42)));
    // Goes over the whole picture, so stray pixels are found as well as missing ones. The expected
    // areas are 4 by 8 and 3 by 2 pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = (x >= 14 && x <= 17 && y >= 12 && y <= 19) ||
                                (x >= 60 && x <= 62 && y >= 40 && y <= 41);
            ASSERT_EQ(GLShadingScene::pixel(x, y)[0], inside ? 255 : 0) << x << ", " << y;
        }
    scene.end();
}

TEST_F(GLTriangleBlocks, DrawsColoursOfNodesOverThoseOfTrianglesAndNamesTrianglesByColour) {
    giTriBlock quad = square_mesh(10, 10, 30, 30);
    // The quad carries both kinds of colour at once, blue at its four nodes and red and green on
    // its two triangles, so the pixel read shows which kind the driver chose.
    gsArrRGBColour& node_colours = quad.check_out<gsNodeColour>();
    for (int i = 0; i < 4; ++i)
        node_colours.push_back(gsRGBColour(0, 0, 1));
    giColourcoPageArr& triangle_colours = *gsTriUtils::check_out_tri_cols(quad);
    triangle_colours.push_back(giColour(255, 0, 0));
    triangle_colours.push_back(giColour(0, 255, 0));
    scene.begin();
    scene.driver.reflection_model(qvREFLECTION_NONE);
    scene.driver.shading_method(qvGOURAUD_SHADING);
    scene.driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
    scene.driver.triangle_block(block_of(quad));
    EXPECT_EQ(GLShadingScene::pixel(20, 15), (std::array<int, 3>{0, 0, 255}));
    // With colour data declined, the node colours drop out but the triangle colours do not: the
    // two halves turn red and green.
    scene.driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA));
    scene.driver.triangle_block(block_of(quad));
    EXPECT_EQ(GLShadingScene::pixel(25, 15), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(GLShadingScene::pixel(15, 25), (std::array<int, 3>{0, 255, 0}));

    // Index colours: blocks numbered in the order drawn in the frame.
    scene.driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvUseColourData(2)));
    // The two draws earlier in this frame take no number, as they were not made with index
    // colours: this one is block 0 and the next is block 1.
    scene.driver.triangle_block(block_of(quad));
    scene.driver.triangle_block(block_of(square_mesh(50, 10, 70, 30)));
    struct Case {
        int x, y, block, triangle;
    };
    // One pixel inside each of the four triangles, with the block and triangle numbers its colour
    // has to give back.
    for (const Case& c : {Case{25, 15, 0, 0}, {15, 25, 0, 1}, {65, 15, 1, 0}, {55, 25, 1, 1}}) {
        const auto p = GLShadingScene::pixel(c.x, c.y);
        const unsigned char rgb[3] = {static_cast<unsigned char>(p[0]),
                                      static_cast<unsigned char>(p[1]),
                                      static_cast<unsigned char>(p[2])};
        int block = -1, triangle = -1;
        EXPECT_EQ(qvGLDriver::rgb_to_indexes(rgb, block, triangle), 1);
        EXPECT_EQ(block, c.block) << c.x << ", " << c.y;
        EXPECT_EQ(triangle, c.triangle) << c.x << ", " << c.y;
    }
    const auto background = GLShadingScene::pixel(40, 40);
    const unsigned char black[3] = {static_cast<unsigned char>(background[0]), 0, 0};
    int block = -1, triangle = -1;
    // A return of 0 says that the colour names no triangle, which is how black background is told
    // from block 0, triangle 0.
    EXPECT_EQ(qvGLDriver::rgb_to_indexes(black, block, triangle), 0);
    scene.end();

    // Colours for fewer triangles than the block has are not used.
    giTriBlock too_few = square_mesh(10, 10, 30, 30);
    // One colour for two triangles. The whole array is passed over, so even the first triangle,
    // which has an entry, comes out in the blue of the surface.
    gsTriUtils::check_out_tri_cols(too_few)->push_back(giColour(255, 0, 0));
    scene.begin();
    scene.driver.reflection_model(qvREFLECTION_NONE);
    scene.driver.shading_method(qvFLAT_SHADING);
    scene.driver.surf_colour(gsColour(0, 0, 1));
    scene.driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA));
    scene.driver.triangle_block(block_of(too_few));
    for (const auto& [x, y] : {std::pair{25, 15}, {15, 25}})
        EXPECT_EQ(GLShadingScene::pixel(x, y), (std::array<int, 3>{0, 0, 255})) << x << ", " << y;
    scene.end();

    // The checks above would hold for any coding that drawing and decoding agree on, so the exact
    // bytes of one code are fixed here.
    unsigned char code[3] = {};
    qvGLDriver::indexes_to_rgb(3, 0, code);
    EXPECT_EQ(code[0], 0x00);
    EXPECT_EQ(code[1], 0x03);
    EXPECT_EQ(code[2], 0x23);
}

TEST_F(GLTriangleBlocks, DrawsTheEdgesOfABlockAsLines) {
    // Lit, so that the lines show that they are drawn unlit.
    scene.begin();
    light_from_the_viewer(scene);
    scene.driver.line_colour(gsColour(1, 1, 0));
    // Corners at half pixels put the lines through pixel centres: x = 10.5 is the centre of column
    // 10. Rounding then cannot move a line to the next column or row.
    driver.draw_triangle_block(block_of(square_mesh(10.5, 10.5, 40.5, 30.5)));
    // A point on each of the four sides and, last, one on the diagonal that the two triangles
    // share. The point tested next, (20, 15), lies off the lines and must stay black, as the block
    // is not filled.
    for (const auto& [x, y] : {std::pair{10, 20}, {40, 20}, {25, 10}, {25, 30}, {25, 20}})
        EXPECT_EQ(GLShadingScene::pixel(x, y), (std::array<int, 3>{255, 255, 0})) << x << ", " << y;
    EXPECT_EQ(GLShadingScene::pixel(20, 15), (std::array<int, 3>{0, 0, 0}));
    scene.end();
}

/// A block without node normals, which GL draws with the normals of its triangles while lit and
/// with none while not, tilted so that those normals matter.
giTriBlock without_normals(const giTriBlock& mesh) {
    // A copy again, so the grid passed in keeps its normals and its flat nodes.
    giTriBlock bare(utCOPY, mesh);
    gsTriUtils::remove_normals(bare);
    for (giPoint3& node : gsTriUtils::check_out_nodes(bare)->edit())
        node.z = 0.4 * node.x;
    return bare;
}

TEST_F(GLTriangleBlocks, DeletesAListThatNoLongerShowsTheBlock) {
    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    const giTriBlock grid = without_normals(pixel_grid(30, 4));
    qvTriangleBlock block = block_of(grid);
    block.enable_ogl_displist(1);

    // Compiled unlit, then drawn lit: the list, which holds no normals, must not be replayed.
    listed.begin();
    // No light is set and the reflection model is off for this first frame, which decides what
    // goes into the list.
    listed.driver.surf_colour(gsColour(0.2, 0.8, 0.5));
    listed.driver.reflection_model(qvREFLECTION_NONE);
    listed.driver.shading_method(qvGOURAUD_SHADING);
    listed.driver.triangle_block(block);
    listed.end();
    ASSERT_NE(block.displist(), nullptr);
    const std::vector<unsigned char> relit = lit_picture(listed, block);
    const std::vector<unsigned char> immediate = lit_picture(scene, block_of(grid));
    // Rules out that the comparisons below hold because the pictures are black; the grid covers
    // about 1080 pixels.
    EXPECT_GT(lit_pixels(immediate), 1000);
    // Lit by the normal of the plane z = 0.4 x, (-0.4, 0, 1), from (-0.3, -0.2, 1).
    const double cosine = 1.12 / std::sqrt(1.16 * 1.13);
    // The index picks the green byte of pixel (40, 25). The cosine is about 0.978, so the value
    // expected is about 255 * 0.64 * 0.978, or 160, give or take 2.
    EXPECT_NEAR(immediate[3 * (25 * width + 40) + 1], 255 * 0.8 * 0.8 * cosine, 2);
    EXPECT_TRUE(relit == immediate);
    EXPECT_TRUE(lit_picture(listed, block) == immediate);

    // Capping clip planes with lists switched off for them: the block is drawn at once.
    qvHandle<qvClipPlanes> planes(new qvClipPlanes);
    planes->state(0, 1);
    shared.renderer->set_clip_planes_hint(planes.get());
    shared.driver().enable_displists_with_clip_planes(0);
    // The picture is not needed. The frame is drawn for its effect on the block, which must give
    // up the list it had.
    lit_picture(listed, block);
    EXPECT_EQ(block.displist(), nullptr);
    // The handle to the planes is declared after the window and so is released first. The
    // renderer's hint is taken back before that happens.
    shared.renderer->set_clip_planes_hint(nullptr);
}

/// A grid whose nodes are coloured blue and yellow in turn.
giTriBlock node_coloured_grid() {
    giTriBlock grid = pixel_grid(30, 4);
    gsArrRGBColour& node_colours = grid.check_out<gsNodeColour>();
    // Alternating colours make the result depend on every node being given its own entry; one
    // colour throughout would hide a shift by one.
    for (int i = 0; i < grid.num_nodes(); ++i)
        node_colours.push_back(i % 2 ? gsRGBColour(1, 1, 0) : gsRGBColour(0, 0, 1));
    return grid;
}

/// The grid of coloured nodes, with orange triangles.
giTriBlock coloured_grid() {
    giTriBlock grid = node_coloured_grid();
    giColourcoPageArr& triangle_colours = *gsTriUtils::check_out_tri_cols(grid);
    for (int t = 0; t < grid.num_triangles(); ++t)
        triangle_colours.push_back(giColour(255, 128, 0));
    return grid;
}

/// Every pixel with its alpha, bottom row first.
std::vector<unsigned char> rgba_image() {
    // Four bytes a pixel make each row a multiple of four bytes, so GL's default pack alignment
    // adds no padding. Alpha is read too, so pictures that differ in nothing but alpha still count
    // as different.
    std::vector<unsigned char> rgba(4 * width * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

TEST_F(GLTriangleBlocks, AReplayedListShowsEveryEditMadeSinceItWasCompiled) {
    // The driver holds polygon modes by reference.
    const qvHandle<qvPolygonMode> filled(new qvPolygonMode(qvFACE_MODE_FILL, qvFACE_MODE_FILL, 1));
    const qvHandle<qvPolygonMode> outlined(
        new qvPolygonMode(qvFACE_MODE_LINE, qvFACE_MODE_LINE, 1));
    // The two flags at the end are separate because a list can be replayed although the picture
    // changes, as when a colour is set outside it, and can be given up although the picture stays
    // the same.
    struct Case {
        const char* edit;
        giTriBlock mesh;
        /// The frame's settings before and after the edit.
        std::function<void(GLShadingScene& on, bool edited)> settings;
        /// Whether the list compiled first is replayed after the edit.
        bool replays = true;
        /// Whether the edit changes the picture.
        bool shows = true;
    };
    const Case cases[] = {
        {"surface colour", pixel_grid(30, 4),
         [](GLShadingScene& on, bool edited) {
             // The full lighting is set again in each frame, and the edit comes on top of it, so
             // the frames before and after differ in that one setting.
             light_from_the_viewer(on);
             if (edited)
                 on.driver.surf_colour(gsColour(0.9, 0.1, 0.4));
         }},
        {"light", pixel_grid(30, 4),
         [](GLShadingScene& on, bool edited) {
             light_from_the_viewer(on);
             if (edited)
                 on.light({new qvDirectionalLight(gsColour(1, 0.5, 1), giVector3(-0.6, 0, -0.8))});
         }},
        {"polygon mode", pixel_grid(30, 4),
         [&outlined](GLShadingScene& on, bool edited) {
             light_from_the_viewer(on);
             if (edited)
                 on.driver.polygon_mode(*outlined);
         }},
        {"node colours to triangle colours", coloured_grid(),
         [](GLShadingScene& on, bool edited) {
             on.driver.reflection_model(qvREFLECTION_NONE);
             on.driver.shading_method(qvGOURAUD_SHADING);
             on.driver.triangle_block_shading(qvTriangleBlockShading(
                 qvDO_USE_NORMAL_DATA, edited ? qvDO_NOT_USE_COLOUR_DATA : qvDO_USE_COLOUR_DATA));
         },
         false},
        {"lit node colours", node_coloured_grid(),
         [](GLShadingScene& on, bool) {
             // The edited flag is ignored: both frames have the same settings. The case expects
             // the same picture, and yet no list kept from the first frame to the last.
             light_from_the_viewer(on);
             on.driver.triangle_block_shading(
                 qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
         },
         false, false},
        {"transmission of combined triangle colours", coloured_grid(),
         [](GLShadingScene& on, bool edited) {
             light_from_the_viewer(on);
             qvReflectionAttributes combined(0.2, 0.8, 0, 0, 1, gsColour(1, 1, 1),
                                             gsColour(0, 0, 0));
             combined.combine_tri_cols_with_material(1);
             // With triangle colours combined with the material, the transmission goes into the
             // colours themselves. A list made at 0.25 therefore cannot serve a frame at 0.5.
             combined.transmission(edited ? 0.5 : 0.25);
             on.driver.reflection_attributes(combined);
         },
         false},
    };
    for (const Case& c : cases) {
        SharingWindow shared(1);
        GLShadingScene listed(shared.driver());
        qvTriangleBlock block = block_of(c.mesh);
        block.enable_ogl_displist(1);
        // Polygon mode and colour use are set first in each frame, because the reference scene is
        // shared by the cases and must not carry over what an earlier one set.
        const auto picture = [&](GLShadingScene& on, const qvTriangleBlock& drawn, bool edited) {
            on.begin();
            on.driver.polygon_mode(*filled);
            on.driver.triangle_block_shading(
                qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA));
            c.settings(on, edited);
            on.driver.triangle_block(drawn);
            std::vector<unsigned char> image = rgba_image();
            on.end();
            return image;
        };
        const std::vector<unsigned char> before = picture(listed, block, false);
        // The names are copied, since the block's list may be replaced or deleted by the next
        // draw. No list gives an empty set, which the last check treats as no replay.
        const intcoDList compiled = block.displist() ? block.displist()->names() : intcoDList();
        const std::vector<unsigned char> after = picture(scene, block_of(c.mesh), true);
        // Counts bytes and not pixels: 1080 covered pixels have 4320 bytes, so 3000 asks for a
        // well filled picture and still allows for channels that are zero.
        EXPECT_GT(std::count_if(after.begin(), after.end(), [](unsigned char v) { return v > 0; }),
                  3000)
            << c.edit;
        // The first draw after the edit may replay the list or replace it; the second shows that
        // what was left on the block is right too.
        EXPECT_TRUE(picture(listed, block, true) == after) << c.edit;
        EXPECT_TRUE(picture(listed, block, true) == after) << c.edit << ", drawn again";
        EXPECT_EQ(before != after, c.shows) << c.edit;
        // Checked after both edited frames, so a list that was replayed once and then compiled
        // anew also counts as not replayed.
        EXPECT_EQ(block.displist() && block.displist()->names() == compiled, c.replays) << c.edit;
    }
}

TEST_F(GLTriangleBlocks, DrawsIndexColoursAtOnceAndReplaysAListOnlyForTheColoursItHolds) {
    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    giTriBlock grid = pixel_grid(30, 4);
    giColourcoPageArr& colours = *gsTriUtils::check_out_tri_cols(grid);
    for (int t = 0; t < grid.num_triangles(); ++t)
        colours.push_back(t % 2 ? giColour(255, 128, 0) : giColour(0, 128, 255));
    qvTriangleBlock block = block_of(grid);
    block.enable_ogl_displist(1);
    // Shared by the calls of the function below, which changes its diffuse coefficient in place
    // before handing it to the driver.
    qvReflectionAttributes combined(0.2, 0.8, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0));
    combined.combine_tri_cols_with_material(1);

    /// The block, or a copy drawn at once, lit with the triangle colours combined at the diffuse
    /// coefficient given.
    const auto picture = [&](GLShadingScene& on, const qvTriangleBlock& drawn, double diffuse) {
        on.begin();
        light_from_the_viewer(on);
        combined.diffuse(diffuse);
        // Comes after the usual lighting, whose own reflection attributes it replaces; in the
        // other order the triangle colours would not be combined.
        on.driver.reflection_attributes(combined);
        on.driver.triangle_block(drawn);
        std::vector<unsigned char> image = GLShadingScene::image();
        on.end();
        return image;
    };
    const std::vector<unsigned char> brighter = picture(listed, block, 0.8);
    ASSERT_NE(block.displist(), nullptr);
    const intcoDList names = block.displist()->names();

    // A list baked at one brightness does not show another.
    const std::vector<unsigned char> dimmer = picture(scene, block_of(grid), 0.4);
    // Halving the coefficient has to change the picture, or the next comparison could not expose a
    // list made at 0.8.
    EXPECT_FALSE(brighter == dimmer);
    EXPECT_TRUE(picture(listed, block, 0.4) == dimmer);
    ASSERT_NE(block.displist(), nullptr);
    // Other names show that the list was compiled again and not just drawn past for one frame.
    EXPECT_FALSE(block.displist()->names() == names);

    // Index colours name the triangles whatever the list holds, and leave it for the next frame.
    const intcoDList kept = block.displist()->names();
    listed.begin();
    listed.driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvUseColourData(2)));
    listed.driver.triangle_block(block);
    // The first square spans pixels 3 to 5 from (3, 20); its first triangle lies above the
    // diagonal.
    for (const auto& [x, y, wanted] : {std::tuple{3, 22, 0}, {5, 20, 1}}) {
        const auto p = GLShadingScene::pixel(x, y);
        const unsigned char rgb[3] = {static_cast<unsigned char>(p[0]),
                                      static_cast<unsigned char>(p[1]),
                                      static_cast<unsigned char>(p[2])};
        int block_number = -1, triangle = -1;
        EXPECT_EQ(qvGLDriver::rgb_to_indexes(rgb, block_number, triangle), 1);
        // The first block in the frame, so number 0, although the block was drawn in earlier
        // frames as well.
        EXPECT_EQ(block_number, 0);
        EXPECT_EQ(triangle, wanted) << x << ", " << y;
    }
    // The function that takes the pictures does not set how colours are used, so the index colours
    // are switched off here, before the next frame.
    listed.driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA));
    listed.end();
    ASSERT_NE(block.displist(), nullptr);
    // Drawing at once must not cost the block its list: the names are those from before the frame
    // with index colours.
    EXPECT_TRUE(block.displist()->names() == kept);
    EXPECT_TRUE(picture(listed, block, 0.4) == dimmer);
}

TEST_F(GLTriangleBlocks, ABlockWithoutTrianglesOrPositionsDrawsNothing) {
    giTriBlock triangles_only;
    // A triangle that names nodes 0, 1 and 2 in a block without positions, so reading its corners
    // would reach past the end of an empty array.
    triangles_only.check_out<giTriNodes>().push_back(giTriangle(0, 1, 2));
    giTriBlock positions_only = square_mesh(10, 10, 30, 30);
    // The square keeps its positions and loses its two triangles, the opposite half of the pair.
    positions_only.check_out<giTriNodes>().clear();
    const struct {
        const char* name;
        giTriBlock mesh;
    } cases[] = {{"triangles only", triangles_only},
                 {"positions only", positions_only},
                 {"no features", giTriBlock()}};
    for (const auto& c : cases) {
        scene.begin();
        light_from_the_viewer(scene);
        scene.driver.line_colour(gsColour(1, 1, 1));
        scene.driver.triangle_block(block_of(c.mesh));
        // Edges take another way through the driver than filled triangles, so both are tried on
        // every block before the picture is read once for the two.
        driver.draw_triangle_block(block_of(c.mesh));
        EXPECT_EQ(lit_pixels(GLShadingScene::image()), 0) << c.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
        scene.end();
    }
}

TEST_F(GLTriangleBlocks, ClipPlanesCutBlocksAndShowTheirEdges) {
    SharingWindow clipped(0);
    GLShadingScene planes_scene(clipped.driver());
    qvHandle<qvClipPlanes> planes(new qvClipPlanes);
    // Keeps what lies left of x = 40.
    planes->plane(2, giPlane(giPoint3(40, 0, 0), giVector3(-1, 0, 0)));
    planes->state(2, 1);
    clipped.renderer->set_clip_planes_hint(planes.get());
    const qvTriangleBlock quad = block_of(square_mesh(10.5, 10.5, 70.5, 30.5));
    // Has no triangles at all. It is used further down to see that drawing nothing still puts the
    // GL state back.
    const qvTriangleBlock nothing(4, 0, 0);
    const auto draw = [&] {
        planes_scene.begin();
        planes_scene.driver.surf_colour(gsColour(1, 1, 1));
        planes_scene.driver.reflection_model(qvREFLECTION_NONE);
        planes_scene.driver.shading_method(qvFLAT_SHADING);
        planes_scene.driver.triangle_block(quad);
    };
    draw();
    // The quad runs from 10.5 to 70.5, so without the plane at x = 40 both pixels would be white.
    EXPECT_EQ(GLShadingScene::pixel(30, 20), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(GLShadingScene::pixel(50, 20), (std::array<int, 3>{0, 0, 0}));
    planes_scene.end();

    // With the edges of the cut shown, the block is not filled, and lines of its own edges are
    // left out.
    planes->show_edge(1);
    planes->set_edge_colour(gsColour(1, 0, 0));
    planes->set_edge_width(3);
    draw();
    // One point inside, one on the left side and one on the lower side, all left of the plane.
    // Before the edges were shown, the first was white.
    for (const auto& [x, y] : {std::pair{20, 20}, {10, 20}, {25, 10}})
        EXPECT_EQ(GLShadingScene::pixel(x, y), (std::array<int, 3>{0, 0, 0})) << x << ", " << y;
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // The lines that follow have their own width again.
    GLfloat line_width = 0;
    glGetFloatv(GL_LINE_WIDTH, &line_width);
    EXPECT_EQ(line_width, 1.0f);
    EXPECT_EQ(planes_scene.driver.verify_ogl_state(), 1);
    // Edges drawn over everything leave the depth test as they found it, also for a block that
    // turns out to have no triangles.
    planes->zbuffer_edge(0);
    // The depth test is switched on by hand before each draw, since a driver that left it off
    // would otherwise go unnoticed where the frame had it off already.
    for (const qvTriangleBlock* drawn : {&quad, &nothing}) {
        glEnable(GL_DEPTH_TEST);
        planes_scene.driver.triangle_block(*drawn);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << drawn->num_triangles();
    }
    planes_scene.end();

    // The wireframe action draws the edges of the triangles, where the plane leaves them.
    planes->show_edge(0);
    planes->clip_action(qvClipAction(2));
    draw();
    // The left side of the quad is drawn, its inside is not, and its upper side is gone at x = 60,
    // which lies beyond the plane.
    EXPECT_EQ(GLShadingScene::pixel(10, 20), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(GLShadingScene::pixel(20, 20), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(GLShadingScene::pixel(60, 30), (std::array<int, 3>{0, 0, 0}));
    planes_scene.end();
    // The planes are released before the window, so the renderer lets go of the hint here.
    clipped.renderer->set_clip_planes_hint(nullptr);
}

TEST_F(GLTriangleBlocks, AListOfAnotherShareGroupIsReplacedAndItsNamesDeleted) {
    SharingWindow first(1);
    SharingWindow second(2);
    GLShadingScene one(first.driver());
    GLShadingScene two(second.driver());
    qvTriangleBlock block = block_of(pixel_grid(30, 4));
    block.enable_ogl_displist(1);
    lit_picture(one, block);
    // A copy, because drawing in the second group replaces the list on the block and these names
    // are needed afterwards.
    const intcoDList names = block.displist()->names();
    const std::vector<unsigned char> picture = lit_picture(two, block);
    // A list name means something only within its share group, so the block cannot use the first
    // group's list here and gets one with the id of this group.
    EXPECT_EQ(block.displist()->share_id(), 2);
    EXPECT_GT(lit_pixels(picture), 1000);
    // The first group's lists go when one of its contexts is next current.
    one.begin();
    // The names can be deleted only while a context of their own group is current, which is why
    // the check waits for this frame and does not follow the replacement directly.
    for (const int name : names)
        EXPECT_FALSE(glIsList(GLuint(name))) << name;
    one.end();
}

/// How a driver cuts blocks up: the primitives of 240 separate triangles, by the hit records of
/// GL's selection; the names of the lists of 750 separate triangles; and whether a strip of 60
/// went into a list as a strip.
struct Cutting {
    int primitives, lists, strip;
    bool operator==(const Cutting&) const = default;
};

// Measures the cutting from outside, through GL and the finished lists, so that a setting is shown
// to act and not merely to be stored.
Cutting cutting(GLShadingScene& scene) {
    Cutting cut{};
    std::vector<GLuint> hits(1024, 0);
    scene.begin();
    // GL wants the selection buffer before it enters selection mode. With 20 triangles a primitive
    // there are 12 records, far less than 1024 entries can hold.
    glSelectBuffer(GLsizei(hits.size()), hits.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    scene.driver.triangle_block(block_of(unstripped(pixel_grid(30, 4))));
    // Leaving selection mode returns the number of hit records. By default the 240 triangles go
    // out as runs of 200 and 40, which gives 2.
    cut.primitives = glRenderMode(GL_RENDER);
    scene.end();

    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    // 750 triangles lie between the two list bounds tried: at 600 they need two lists and a root,
    // 3 names, and at 1000 they fit in 1.
    qvTriangleBlock separate = block_of(unstripped(pixel_grid(25, 15)));
    qvTriangleBlock strip = block_of(pixel_grid(30, 1));
    separate.enable_ogl_displist(1);
    strip.enable_ogl_displist(1);
    listed.begin();
    listed.driver.triangle_block(separate);
    listed.driver.triangle_block(strip);
    listed.end();
    // A block left without a list reports 0 names, and for the strip -1, values that none of the
    // expected cuttings contain.
    cut.lists = separate.displist() ? int(separate.displist()->names().size()) : 0;
    cut.strip = strip.displist() ? strip.displist()->content_hint(1) : -1;
    return cut;
}

TEST_F(GLTriangleBlocks, BoundsPrimitivesAndListsByTheEnvironment) {
    // In this style the child process starts the test program afresh. A plain fork would inherit
    // settings that an earlier test had already made the driver read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The settings are read once in a process, so each case runs in one of its own.
    struct Case {
        const char* variable;
        const char* value;
        const char* written;
        int prim, displist, strip;
        /// Runs of 200, lists of 600 under a root, and strips of at least 50.
        Cutting cut = {2, 3, 1};
    };
    const Case cases[] = {
        // A strip of 60 is cut at 20, too short to be one.
        {"QV_MAX_TRIS_PER_PRIM", "20", "s_max_tris_per_prim = 20\n", 20, 600, 50, {12, 3, 0}},
        {"QV_MAX_TRIS_PER_DISPLIST",
         "1000",
         "s_max_tris_per_displist = 1000\n",
         200,
         1000,
         50,
         {2, 1, 1}},
        // The last triangle alone is a strip.
        {"QV_MIN_STRIP_LENGTH", "1", "s_min_strip_length = 1\n", 200, 600, 1, {3, 3, 1}},
        {"QV_MIN_STRIP_LENGTH", "100", "s_min_strip_length = 100\n", 200, 600, 100, {2, 3, 0}},
        {"QV_MAX_TRIS_PER_PRIM", "0", "", 200, 600, 50},
        {"QV_MAX_TRIS_PER_DISPLIST", "-5", "", 200, 600, 50},
        {"QV_MAX_TRIS_PER_PRIM", "many", "", 200, 600, 50},
        {"QV_COLOUR_PRIMS", "", "Colouring OpenGL primitives\n", 200, 600, 50},
    };
    // Zero, a negative number and a word that is not a number each leave the default in place and
    // write nothing, so their expected output is empty.
    for (const Case& c : cases) {
        // Everything in the braces happens in the child. Capturing starts before the first block,
        // when the settings are read, and two blocks are drawn to show that a setting is reported
        // once. The output is taken before the cutting is measured, and the exit status alone
        // carries the verdict back.
        EXPECT_EXIT(
            {
                setenv(c.variable, c.value, 1);
                CapturedOutput output;
                scene.begin();
                scene.driver.triangle_block(block_of(pixel_grid(3, 1)));
                scene.driver.triangle_block(block_of(pixel_grid(3, 1)));
                scene.end();
                const bool ok =
                    output.take() == c.written && qvGLDriver::max_tris_per_prim() == c.prim &&
                    qvGLDriver::max_tris_per_displist() == c.displist &&
                    qvGLDriver::min_strip_length() == c.strip && cutting(scene) == c.cut;
                std::_Exit(ok ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.variable << '=' << c.value;
    }
}

TEST_F(GLTriangleBlocks, TheSecondPickPassReadsNoSettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is set during the second pick pass and removed before the ordinary frame. Had
    // the pass read it, the bound would stay at 20 and a message would have been written; 200 and
    // no output show that reading waited for the later block.
    EXPECT_EXIT(
        {
            CapturedOutput output;
            setenv("QV_MAX_TRIS_PER_PRIM", "20", 1);
            driver.pick_on();
            driver.pick_mode(qvPICK_SECOND_TIME);
            scene.begin();
            scene.driver.triangle_block(block_of(pixel_grid(3, 1)));
            scene.end();
            driver.pick_off();
            // Read at the first block drawn after it.
            unsetenv("QV_MAX_TRIS_PER_PRIM");
            scene.begin();
            scene.driver.triangle_block(block_of(pixel_grid(3, 1)));
            scene.end();
            std::_Exit(output.take().empty() && qvGLDriver::max_tris_per_prim() == 200 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(GLTriangleBlocks, NamesTheTrianglesOfEachPrimitiveForSelection) {
    // Four rows of sixty triangles, one strip a row.
    std::vector<GLuint> hits(64, 0);
    // The order is fixed: buffer first, then selection mode, then an empty name stack. Each
    // primitive that names its triangles then leaves one record when it is hit.
    scene.begin();
    glSelectBuffer(GLsizei(hits.size()), hits.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    scene.driver.triangle_block(block_of(pixel_grid(30, 4)));
    const GLint records = glRenderMode(GL_RENDER);
    scene.end();
    // Stops the test unless there are four records, since the loop below would otherwise read
    // entries that were never written.
    ASSERT_EQ(records, 4);
    // Each record: the number of names, the least and greatest depth, then the names.
    for (int row = 0; row < 4; ++row) {
        // A record is three numbers and three names, six entries. The second record starts at 6
        // and names triangles 60 to 119, the first and last of its strip.
        const GLuint* record = &hits[std::size_t(row) * 6];
        EXPECT_EQ(record[0], 3u) << row;
        EXPECT_EQ(record[3], 255u) << row;
        EXPECT_EQ(record[4], GLuint(60 * row)) << row;
        EXPECT_EQ(record[5], GLuint(60 * row + 59)) << row;
    }
}

TEST_F(GLTriangleBlocks, ColoursPrimitivesRedFirstThenDistinctlyTheSameOnEveryDraw) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Whether, drawn twice, the first row of squares, which is one strip, is red, and the other
    // rows have other colours of their own, the same both times.
    const auto coloured_as_wanted = [this] {
        // Takes up the message that the driver writes when primitives are coloured, which is not
        // what is tested here.
        const CapturedOutput output;
        std::vector<std::array<int, 3>> first_draw;
        bool ok = true;
        for (int draw = 0; draw < 2; ++draw) {
            scene.begin();
            scene.driver.reflection_model(qvREFLECTION_NONE);
            scene.driver.shading_method(qvGOURAUD_SHADING);
            // A white surface is none of the colours wanted, so a row left in the material's
            // colour fails the test for red or for difference.
            scene.driver.surf_colour(gsColour(1, 1, 1));
            scene.driver.triangle_block(block_of(pixel_grid(30, 4)));
            std::vector<std::array<int, 3>> colours;
            // Reads the middle pixel of a square in each row, at y = 21, 24, 27 and 30, well away
            // from the borders between rows.
            for (int row = 0; row < 4; ++row)
                colours.push_back(GLShadingScene::pixel(40, 21 + 3 * row));
            scene.end();
            ok = ok && colours[0] == std::array<int, 3>{255, 0, 0};
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j)
                    ok = ok && colours[i] != colours[j];
            // The first draw is the pattern for the second. Colours drawn from a sequence that ran
            // on from frame to frame would differ here, and the first row would no longer be red.
            if (draw == 0)
                first_draw = colours;
            else
                ok = ok && colours == first_draw;
        }
        return ok;
    };
    EXPECT_EXIT(
        {
            setenv("QV_COLOUR_PRIMS", "1", 1);
            std::_Exit(coloured_as_wanted() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(GLTriangleBlocks, TwoPassTransparencyDrawsEachBlockInItsPhase) {
    // The two materials differ in the third number alone, 0.5 against 0, so that number decides
    // the phase a block belongs to.
    const qvReflectionAttributes clear(0.3, 0.7, 0.5, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0));
    const qvReflectionAttributes solid(0.3, 0.7, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0));
    const qvTriangleBlock quad = block_of(square_mesh(10, 10, 30, 30));
    struct Case {
        qvTwoPassTransparencyMode phase;
        const qvReflectionAttributes* material;
        bool drawn;
    };
    const Case cases[] = {
        {qvTPT_MODE_OPAQUE_PHASE, &clear, false},
        {qvTPT_MODE_OPAQUE_PHASE, &solid, true},
        {qvTPT_MODE_TRANSPARENT_PHASE, &clear, true},
        {qvTPT_MODE_TRANSPARENT_PHASE, &solid, false},
    };
    for (const Case& c : cases) {
        driver.two_pass_transparency_mode(c.phase);
        scene.begin();
        scene.driver.reflection_model(qvREFLECTION_NONE);
        scene.driver.shading_method(qvFLAT_SHADING);
        scene.driver.surf_colour(gsColour(1, 1, 1));
        scene.driver.reflection_attributes(*c.material);
        scene.driver.triangle_block(quad);
        EXPECT_EQ(GLShadingScene::pixel(20, 20)[0] > 0, c.drawn) << c.phase;
        // Counted in each frame.
        EXPECT_EQ(driver.num_tpt_skipped_tblocks(), c.drawn ? 0 : 1) << c.phase;
        scene.end();
    }

    // Drawn with back faces off, a block that turns out to have no triangles puts them back.
    driver.two_pass_transparency_mode(qvTPT_MODE_TRANSPARENT_PHASE);
    // In the transparent phase this makes the driver turn back faces off for the block, although
    // the frame asks for them below.
    driver.allow_back_facing_when_transparent(0);
    scene.begin();
    scene.driver.reflection_attributes(clear);
    scene.driver.back_face_flag(1);
    scene.driver.line_width(3);
    scene.driver.triangle_block(qvTriangleBlock(4, 0, 0));
    // An empty block is the hard case: a return as soon as there is nothing to draw would pass by
    // the step that puts back faces on again. The depth test and the line width of 3 are checked
    // for the same reason.
    EXPECT_EQ(driver.shading_context().back_face_on(), 1);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat line_width = 0;
    glGetFloatv(GL_LINE_WIDTH, &line_width);
    EXPECT_EQ(line_width, 3.0f);
    scene.end();
    driver.two_pass_transparency_mode(qvTPT_MODE_OFF);
}

TEST_F(GLTriangleBlocks, PhongShadingHandsBlocksToTheSoftwareShaderUntilItEnds) {
    SharingWindow shared(1);
    GLShadingScene listed(shared.driver());
    qvGLDriver& gl = shared.driver();
    listed.begin();
    light_from_the_viewer(listed);
    // Both methods are used within one frame and on the same square, Phong first, so that a change
    // of method left half undone would spoil the second pass.
    for (const qvShadingMethodType method : {qvPHONG_SHADING, qvGOURAUD_SHADING}) {
        qvTriangleBlock block = block_of(square_mesh(10, 10, 60, 50));
        block.enable_ogl_displist(1);
        gl.shading_method(method);
        gl.triangle_block(block);
        // Lit either way: a white light at 0.3, 0.2, -1 from the normal, and no ambient light.
        const double cosine = 1 / std::sqrt(0.09 + 0.04 + 1);
        const auto p = GLShadingScene::pixel(30, 30);
        // The cosine is about 0.941, so both methods should give a green of about 153. The
        // tolerance of 3 leaves room for the different ways of shading.
        EXPECT_NEAR(p[1], 255 * 0.8 * 0.8 * cosine, 3) << method;
        // Read after each draw: software drawing during a Phong block must not leave the driver's
        // own quality setting changed.
        EXPECT_EQ(gl.draw_quality().triangle_block_rendering(), qvUSE_HARDWARE_TRIANGLE_BLOCK);
        // Only GL's own path compiles a list.
        EXPECT_EQ(block.displist() != nullptr, method != qvPHONG_SHADING) << method;
    }
    listed.end();
}

/// A haptic device that records what the driver tells it.
class RecordingHaptics : public gsHapticContext {
public:
    int haptic_mode() override { return mode; }
    void camera_done() override {}
    // Counts up before it returns, so the first shape gets 41 and the second 42.
    int new_shape_id() override { return ++ids; }
    void begin_shape(int id) override { calls.push_back("begin " + std::to_string(id)); }
    void end_shape() override { calls.push_back("end"); }
    void attach_window(qvWindow*) override {}
    void camera_matrices(const giXform3&, const giXform3&, const giXform3&) override {}
    // Records just whether the value is zero, because the value itself is not predictable: not
    // zero for a block seen for the first time, zero for one already known.
    void shape_data(std::intptr_t data) override {
        calls.push_back(data ? "new block" : "known block");
    }

    // A test may change this between two draws; the driver's calls follow the value it finds.
    int mode = 2;
    int ids = 40;
    std::vector<std::string> calls;
};

TEST_F(GLTriangleBlocks, GivesEachBlockAHapticShape) {
    RecordingHaptics haptics;
    // The window keeps a plain pointer to an object on this test's stack, so it has to be cleared
    // before the test returns.
    window->set_haptic_context(&haptics);
    const qvTriangleBlock first = block_of(square_mesh(10, 10, 30, 30));
    const qvTriangleBlock second = block_of(square_mesh(40, 10, 60, 30));
    scene.begin();
    scene.driver.triangle_block(first);
    scene.driver.triangle_block(second);
    // The same block a second time has to be given its earlier number, 41, and be announced as
    // known.
    scene.driver.triangle_block(first);
    haptics.mode = 3;
    scene.driver.triangle_block(first);
    scene.end();
    // The fourth draw, made in mode 3, adds no shape of its own. No end is recorded between
    // shapes; a single one closes the sequence.
    EXPECT_EQ(haptics.calls,
              (std::vector<std::string>{"begin 41", "new block", "begin 42", "new block",
                                        "begin 41", "known block", "end"}));
    // The numbers are held for the driver class and not for one driver, so they are cleared to
    // keep later tests from meeting them.
    qvGLDriver::clear_shape_ids();
    window->set_haptic_context(nullptr);
}

} // namespace
