// What one frame, driver or list leaves of GL's state, or of the GL objects it made, must not
// change what the next draws: each case is held against the same frame drawn by a fresh window,
// renderer and driver.

#include "driver/opengl/gl_canvas.h"
#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"
#include "support/texels.h"

#include <qvs/driver/opengl/gl_display_list_compiler.h>
#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/depth_cue_control.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/texture/image.h>
#include <qvs/texture/point_cloud_acc.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pictures from a canvas of this size are what at() can index. The square from (8, 8) to (40, 32)
// that most cases draw leaves a black border of 8 pixels, and its centre is the pixel (24, 20)
// that the checks read.
constexpr int width = 48, height = 40;

// Elements take effect in the order given, so attributes must come before the geometry they apply
// to. The bare pointer is for the caller to put in a handle.
qvClientStructure* structure(std::initializer_list<qvGraphicalElement*> elements) {
    auto* made = new qvClientStructure;
    for (qvGraphicalElement* element : elements)
        made->add(element);
    return made;
}

/// Unit `unit` textured with the image, spread across the square from (8, 8) to (40, 32) by a
/// plane generator.
std::vector<qvGraphicalElement*> texturing(const qvVellImage* image, int unit = 0) {
    // The plane is centred on the square, and 16 and 12 are its half sizes: 24 - 16 = 8 and 24 +
    // 16 = 40 across, 20 - 12 = 8 and 20 + 12 = 32 up. A 4 by 4 image therefore shows texels of 8
    // by 6 pixels, large enough for one changed texel to alter the picture.
    const giWorkplane3 centred({24, 20, 0}, {0, 0, 1}, {0, 1, 0});
    return {new qvTextureFlag(1, unit), new qvTextureCoordGenPlane(centred, 16, 12, nullptr, unit),
            new qvTexture(image, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP,
                          qvTEXTURE_COMPOSITION_MODULATE, unit, 0.25)};
}

/// A white, unlit square from (8, 8) to (40, 32), after the attributes given.
qvClientStructure* white_square(const std::vector<qvGraphicalElement*>& attributes,
                                giTriBlock mesh = square_mesh(8, 8, 40, 32), bool listed = false) {
    // With no lighting and a white surface, a modulating texture shows its own colours, as white
    // times a texel is that texel. These two elements are numbers 0 and 1, so without attributes
    // the block is element 2, which the test that edits the mesh relies on.
    qvClientStructure* made =
        structure({new qvReflectionModel(qvREFLECTION_NONE), new qvSurfColour(gsColour(1, 1, 1))});
    for (qvGraphicalElement* attribute : attributes)
        made->add(attribute);
    auto* block = new qvTriangleBlock(new giTriBlock(std::move(mesh)), 1);
    block->enable_ogl_displist(listed ? 1 : 0);
    made->add(block);
    return made;
}

// A new image object at each call, with the same pixels. A twin made from a second call therefore
// looks the same but shares no image with the first, which makes it fit for an expected picture.
qvHandle<qvVellImage> distinct_texels() {
    qvHandle<qvVellImage> image(new qvVellImage("texels", 4, 4));
    fill_distinct_texels(*image, 4);
    return image;
}

// Three bytes a pixel, row after row: (24, 20) starts at 3 * (20 * 48 + 24) = 2952. Nothing checks
// the range, so x must stay below width and y below height.
std::array<int, 3> at(const CanvasPicture& picture, int x, int y) {
    const std::size_t i = 3 * (std::size_t(y) * width + std::size_t(x));
    return {picture[i], picture[i + 1], picture[i + 2]};
}

/// The same frame on a fresh window, renderer and driver, which share nothing.
CanvasPicture fresh(std::initializer_list<qvStructure*> drawn, bool multitexture = true) {
    // The last argument is the share group. Cases that want two canvases to share GL objects give
    // both the same number other than 0. The multitexture setting has to be made before the draw
    // to count for it.
    GLCanvas canvas(width, height, 0);
    canvas.renderer->allow_opengl_multitexture(multitexture ? 1 : 0);
    return canvas.draw(drawn);
}

class GLStateLifetime : public OpenLibrary {};

TEST_F(GLStateLifetime, ColoursThatTakeThePlaceOfCoordinatesTakeTheTextureWithThem) {
    // The second frame names a black image, so a texture still applied there would turn the square
    // black, while its colours alone leave it white.
    qvHandle<qvVellImage> black(new qvVellImage("black", 4, 4));
    black->set_all(gsColour(0, 0, 0));
    // The handle that distinct_texels() returns is gone at the end of this statement, so from here
    // the image lives through the texture element in the structure.
    const qvHandle<qvStructure> textured = white_square(texturing(distinct_texels().get()));
    for (const bool of_nodes : {true, false}) {
        giTriBlock mesh = square_mesh(8, 8, 40, 32);
        colour_white(mesh, of_nodes);
        std::vector<qvGraphicalElement*> attributes = texturing(black.get());
        attributes.push_back(
            new qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
        const qvHandle<qvStructure> coloured = white_square(attributes, mesh);

        GLCanvas canvas(width, height, 0);
        canvas.draw({textured.get()});
        const CanvasPicture after_texture = canvas.draw({coloured.get()});
        const CanvasPicture alone = fresh({coloured.get()});
        // Equality with a fresh canvas would also hold if both pictures were wrong in the same
        // way, so the centre of both is held against white as well.
        EXPECT_EQ(GLCanvas::differing(after_texture, alone), 0) << of_nodes;
        EXPECT_EQ(at(after_texture, 24, 20), (std::array<int, 3>{255, 255, 255})) << of_nodes;
        EXPECT_EQ(at(alone, 24, 20), (std::array<int, 3>{255, 255, 255})) << of_nodes;
    }
}

TEST_F(GLStateLifetime, ATextureThatAListBindsLivesAsLongAsTheList) {
    // The twin and its image are released when the lambda returns. Just the picture is kept, so
    // nothing made for it can keep the tested image or its texture alive.
    const auto expected = [] {
        const qvHandle<qvStructure> twin = white_square(texturing(distinct_texels().get()));
        return fresh({twin.get()});
    }();
    // What lets the caches go of the texture while the list goes on being replayed.
    struct Case {
        const char* name;
        // The handles come by reference so that a case can empty the test's own handles and not
        // copies of them.
        std::function<void(GLCanvas& compiling, qvHandle<qvStructure>& compiled,
                           qvHandle<qvVellImage>& image)>
            release;
        // True where the compiling renderer is prepared for destruction and so is not asked to
        // draw again. The list is then replayed by the other canvas of the share group.
        bool replayed_elsewhere;
    };
    const Case cases[] = {
        {"the image released",
         [](GLCanvas&, qvHandle<qvStructure>& compiled, qvHandle<qvVellImage>& image) {
             // Both have to go, as the structure's texture element keeps the image too. What is
             // left to draw is the compiled list alone.
             compiled = nullptr;
             image = nullptr;
         },
         false},
        {"another renderer destroyed",
         [](GLCanvas&, qvHandle<qvStructure>&, qvHandle<qvVellImage>&) {
             // This renderer is in no group with the compiling one and draws an empty frame. It is
             // destroyed as the lambda returns, while the compiled list is still in use.
             GLCanvas other(width, height, 0);
             other.draw({});
         },
         false},
        {"the compiling renderer prepared for destruction",
         [](GLCanvas& compiling, qvHandle<qvStructure>&, qvHandle<qvVellImage>&) {
             compiling.renderer->pre_destroy();
         },
         true},
    };
    for (const Case& c : cases) {
        GLCanvas canvas(width, height, 31);
        canvas.renderer->enable_ogl_displist(1);
        // Made before the release, so that group 31 keeps a living context whatever happens to the
        // compiling renderer, and the list with it.
        GLCanvas replaying(width, height, 31);
        qvHandle<qvVellImage> image = distinct_texels();
        qvHandle<qvStructure> compiled = white_square(texturing(image.get()));
        const qvHandle<qvStructure> listed(new qvClientStructure);
        // The compiled result goes into a structure of its own, so the source can be released
        // later. One element means that the whole square, texture included, became a single list;
        // with more, the replay could be drawing ordinary elements and would prove nothing.
        gsStructureToDispList(compiled.get())
            .create(*canvas.view, listed.get(), qvEXPAND_APP_ELEMENTS);
        ASSERT_EQ(listed->nelements(), 1) << c.name;
        EXPECT_EQ(GLCanvas::differing(canvas.draw({listed.get()}), expected), 0) << c.name;
        c.release(canvas, compiled, image);
        GLCanvas& drawing = c.replayed_elsewhere ? replaying : canvas;
        // Twenty frames give the caches time to age out a texture that they no longer see in use.
        // The loop stops at the first frame that differs, and -1 means that none did.
        int first_wrong = -1;
        for (int frame = 0; frame < 20 && first_wrong < 0; ++frame)
            if (GLCanvas::differing(drawing.draw({listed.get()}), expected) != 0)
                first_wrong = frame;
        EXPECT_EQ(first_wrong, -1) << c.name;
    }
}

// The block outlives the first canvas, whose end closes group 41. The second canvas opens a group
// of the same number with no lists in it, so a list name remembered from the first would draw
// nothing or something else. The block has to notice that its list is gone and make another.
TEST_F(GLStateLifetime, ABlocksListGoesWithTheLastContextOfItsShareGroup) {
    const qvHandle<qvStructure> square = white_square({}, square_mesh(8, 8, 40, 32), true);
    {
        GLCanvas first(width, height, 41);
        first.renderer->enable_ogl_displist(1);
        first.draw({square.get()});
        // One draw is enough to leave the block with a list, as the next test asserts, so this
        // second one finds the list already made.
        first.draw({square.get()});
    }
    GLCanvas second(width, height, 41);
    second.renderer->enable_ogl_displist(1);
    const CanvasPicture expected = fresh({square.get()});
    EXPECT_EQ(at(expected, 24, 20), (std::array<int, 3>{255, 255, 255}));
    // The first frame must do without the old list, and the second must draw rightly from whatever
    // the first one left on the block.
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(GLCanvas::differing(second.draw({square.get()}), expected), 0) << frame;
}

TEST_F(GLStateLifetime, ABlocksListShowsTheEditsOfItsMesh) {
    const qvHandle<qvStructure> square = white_square({}, square_mesh(8, 8, 40, 32), true);
    // Element 2 is the block, after the reflection model and the surface colour. The edit has to
    // reach the very mesh that the structure draws, hence the reference into it.
    auto& block =
        static_cast<qvTriangleBlock&>(*static_cast<qvClientStructure&>(*square).element(2));
    GLCanvas canvas(width, height, 43);
    canvas.renderer->enable_ogl_displist(1);
    canvas.draw({square.get()});
    // Without a list at this point the edit below would be drawn from the mesh directly, and the
    // comparison would pass without testing anything.
    ASSERT_NE(block.displist(), nullptr);
    // Node 2 is the corner (40, 32). Moved to (20, 20), it folds the square in to a dart, and the
    // pixel (36, 28), which was inside before, is left uncovered. A list of the old mesh would
    // still paint it white.
    block.get_triangle_block().check_out<giNodeXYZ>().set(2, giPoint3(20, 20, 0));
    const CanvasPicture edited = canvas.draw({square.get()});
    EXPECT_EQ(GLCanvas::differing(edited, fresh({square.get()})), 0);
    EXPECT_EQ(at(edited, 36, 28), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(GLStateLifetime, ACloudsBuffersGoWithTheLastContextOfItsShareGroup) {
    // Twenty points at pixel centres, x from 20.5 to 39.5 in the row y = 30.5. They lie above the
    // block, which ends at y = 20, so neither can hide the other.
    giBoxArrPoint3 points;
    for (int i = 0; i < 20; ++i)
        points.append(giPoint3(20.5 + i, 30.5, 0));
    const qvPointCloud cloud(gsPrf<gsPointCloudAcc>(
        new gsContainerPointCloudAcc(1, &points, nullptr, nullptr, nullptr, {}, {}, 7)));
    const qvTriangleBlock block = block_of(square_mesh(10, 10, 40, 20));
    // The picture is read before the frame ends, as GLShadingScene expects. The block goes before
    // the cloud, so whatever GL names it takes in a new group are taken first, and they may be
    // ones that the cloud held in the old group.
    const auto frame = [&](qvGLDriver& driver, bool with_block) {
        GLShadingScene scene(driver);
        scene.begin();
        driver.marker_scale(qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
        driver.marker_colour(gsColour(1, 1, 0));
        if (with_block)
            driver.triangle_block(block);
        driver.point_cloud(cloud);
        std::vector<unsigned char> picture = GLShadingScene::image();
        scene.end();
        return picture;
    };
    std::vector<unsigned char> expected;
    {
        OffScreenWindow alone(GLShadingScene::width, GLShadingScene::height);
        qvGLDriver driver(alone);
        expected = frame(driver, true);
    }
    {
        // The driver is declared after the window and so is destroyed before it. The end of this
        // scope then closes group 42, while the cloud, declared outside, goes on to the second
        // window.
        SharingOffScreenWindow first(GLShadingScene::width, GLShadingScene::height, 42);
        qvGLDriver driver(first);
        frame(driver, false);
    }
    SharingOffScreenWindow second(GLShadingScene::width, GLShadingScene::height, 42);
    qvGLDriver driver(second);
    EXPECT_TRUE(frame(driver, true) == expected);
}

TEST_F(GLStateLifetime, ATextureOfARendererThatAllowsNoMultitextureIsOnTheUnitOfItsCoordinates) {
    const qvHandle<qvVellImage> image = distinct_texels();
    qvHandle<qvVellImage> grey(new qvVellImage("grey", 4, 4));
    grey->set_all(gsColour(0.5, 0.5, 0.5));
    // Grey is on unit 0 and the distinct texels on unit 1, so the first frame leaves both units in
    // use. The next frame uses a single unit, and anything still set for unit 1 would put the
    // texture or its coordinates in the wrong place.
    std::vector<qvGraphicalElement*> two_units = texturing(grey.get(), 0);
    for (qvGraphicalElement* element : texturing(image.get(), 1))
        two_units.push_back(element);
    const qvHandle<qvStructure> both = white_square(two_units);
    const qvHandle<qvStructure> one = white_square(texturing(image.get(), 0));

    GLCanvas canvas(width, height, 0);
    canvas.draw({both.get()});
    canvas.renderer->allow_opengl_multitexture(0);
    const CanvasPicture after_two = canvas.draw({one.get()});
    // The fresh canvas has multitexture off as well, so the two pictures differ in their history
    // and not in their settings.
    const CanvasPicture alone = fresh({one.get()}, false);
    EXPECT_EQ(GLCanvas::differing(after_two, alone), 0);
}

TEST_F(GLStateLifetime, TheLightsInForceAreThoseTheFramesLightStateNames) {
    const qvTriangleBlock square = block_of(square_mesh(20, 20, 60, 60));
    qvLightSet lights;
    // The set does hold a light at 0. The frames below are dark because their light state names
    // none, not for want of a light.
    lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    // A frame whose light state names no light, given before the shading.
    const auto unlit_frame = [&](qvGLDriver& driver, GLShadingScene& scene) {
        scene.begin();
        driver.lightset(&lights);
        driver.light_state(qvLightState(0, nullptr));
        driver.reflection_model(qvREFLECTION_SPECULAR);
        driver.shading_method(qvGOURAUD_SHADING);
        driver.triangle_block(square);
        const std::vector<unsigned char> picture = GLShadingScene::image();
        scene.end();
        return picture;
    };
    OffScreenWindow window(GLShadingScene::width, GLShadingScene::height);
    qvGLDriver driver(window);
    GLShadingScene scene(driver);
    scene.begin();
    scene.light({new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1))});
    driver.triangle_block(square);
    // Shows that the light was on in the first frame, so that there is something for the second to
    // inherit.
    EXPECT_GT(GLShadingScene::pixel(40, 40)[0], 100);
    scene.end();
    const std::vector<unsigned char> after_lit = unlit_frame(driver, scene);

    OffScreenWindow other(GLShadingScene::width, GLShadingScene::height);
    qvGLDriver fresh_driver(other);
    GLShadingScene fresh_scene(fresh_driver);
    const std::vector<unsigned char> alone = unlit_frame(fresh_driver, fresh_scene);
    EXPECT_TRUE(after_lit == alone);
    // The pixel (40, 40), the middle of the square from 20 to 60: 3 * (40 * 96 + 40) = 11640.
    const std::size_t centre = 3 * (40 * std::size_t(GLShadingScene::width) + 40);
    EXPECT_EQ(after_lit[centre], 0);
}

TEST_F(GLStateLifetime, AListReplayedFirstIsLitByTheLightsThatTheFramesLightStateNames) {
    qvLightSet lights;
    lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    lights.set(1, new qvDirectionalLight(gsColour(0.2, 0.2, 0.2), giVector3(0, 0, -1)));
    // The numbers in on are switches by light index, so {0, 1} leaves the bright light 0 off and
    // the dim light 1 on.
    const auto lit_by = [&](GLCanvas& canvas, std::vector<int> on) {
        canvas.view->light_set(lights);
        canvas.view->light_state(qvLightState(int(on.size()), on.data()));
    };
    const qvHandle<qvStructure> lit = structure(
        {new qvReflectionModel(qvREFLECTION_SPECULAR), new qvShadingMethod(qvGOURAUD_SHADING),
         new qvTriangleBlock(new giTriBlock(square_mesh(8, 8, 40, 32)), 1)});
    GLCanvas canvas(width, height, 61);
    canvas.renderer->enable_ogl_displist(1);
    lit_by(canvas, {1, 1});
    const qvHandle<qvStructure> listed(new qvClientStructure);
    gsStructureToDispList(lit.get()).create(*canvas.view, listed.get(), qvEXPAND_APP_ELEMENTS);
    ASSERT_EQ(listed->nelements(), 1);
    const CanvasPicture both = canvas.draw({listed.get()});
    // Only the dim light, in this frame and in a fresh renderer of the share group.
    lit_by(canvas, {0, 1});
    const CanvasPicture after_both = canvas.draw({listed.get()});
    // A fresh renderer of group 61 can call the same list, and the list is the first thing it
    // draws. The lights must therefore be set by the frame itself and not by some earlier drawing.
    GLCanvas other(width, height, 61);
    lit_by(other, {0, 1});
    const CanvasPicture alone = other.draw({listed.get()});
    EXPECT_EQ(GLCanvas::differing(after_both, alone), 0);
    // Had the list kept the lights it was compiled under, these two would be equal. The check
    // after it rules out a square that is simply black.
    EXPECT_GT(at(both, 24, 20)[0], at(after_both, 24, 20)[0]);
    EXPECT_GT(at(after_both, 24, 20)[0], 0);
}

// A list that holds light states of its own switches lights on and off, and is lit by what the
// lights are in the frame that calls it, as the structure drawn directly is.
TEST_F(GLStateLifetime, AListWithItsOwnLightStateIsLitByTheLightsOfTheFrameThatCallsIt) {
    // Both lights sit at index 0 with the same direction, so exchanging the sets changes the
    // brightness and nothing else.
    qvLightSet bright, dim;
    bright.set(0, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    dim.set(0, new qvDirectionalLight(gsColour(0.2, 0.2, 0.2), giVector3(0, 0, -1)));
    struct Case {
        const char* name;
        std::vector<qvGraphicalElement*> states;
    };
    // Two integers are a light's index and its switch, while an integer and a pointer are a count
    // and its switches. In qvLightState(0, 0) the second 0 is an int by exact match and is not
    // taken for a null pointer. The second case ends switched on, so both should look the same.
    const Case cases[] = {
        {"switched on", {new qvLightState(0, 1)}},
        {"switched off and on again", {new qvLightState(0, 0), new qvLightState(0, 1)}},
    };
    for (const Case& c : cases) {
        qvClientStructure* lit = structure({});
        for (qvGraphicalElement* state : c.states)
            lit->add(state);
        // A range-for over a braced list needs one type for all its items, so the different
        // element pointers are cast to their common base.
        for (qvGraphicalElement* element :
             {static_cast<qvGraphicalElement*>(new qvSurfColour(gsColour(1, 1, 1))),
              static_cast<qvGraphicalElement*>(new qvReflectionAttributes(
                  0.0, 1.0, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0))),
              static_cast<qvGraphicalElement*>(new qvReflectionModel(qvREFLECTION_SPECULAR)),
              static_cast<qvGraphicalElement*>(new qvShadingMethod(qvGOURAUD_SHADING)),
              static_cast<qvGraphicalElement*>(
                  new qvTriangleBlock(new giTriBlock(square_mesh(8, 8, 40, 32)), 1))})
            lit->add(element);
        const qvHandle<qvStructure> held(lit);
        GLCanvas canvas(width, height, 71);
        canvas.renderer->enable_ogl_displist(1);
        canvas.view->light_set(bright);
        // The frame itself switches no light on, so any light on the square comes from the states
        // inside the list.
        canvas.view->light_state(qvLightState(0, nullptr));
        const qvHandle<qvStructure> listed(new qvClientStructure);
        gsStructureToDispList(lit).create(*canvas.view, listed.get(), qvEXPAND_APP_ELEMENTS);
        ASSERT_EQ(listed->nelements(), 1) << c.name;
        const CanvasPicture under_bright = canvas.draw({listed.get()});
        // The lights change but the list is not compiled again, so its light states have to find
        // the dim light when it is called.
        canvas.view->light_set(dim);
        const CanvasPicture under_dim = canvas.draw({listed.get()});

        GLCanvas other(width, height, 0);
        other.view->light_set(dim);
        other.view->light_state(qvLightState(0, nullptr));
        const CanvasPicture direct = other.draw({lit});
        EXPECT_EQ(GLCanvas::differing(under_dim, direct), 0) << c.name;
        EXPECT_GT(at(under_bright, 24, 20)[0], at(under_dim, 24, 20)[0]) << c.name;
        EXPECT_GT(at(direct, 24, 20)[0], 0) << c.name;
    }
}

/// A frame drawn after one that draws the block under the settings, on one driver, against the
/// frame alone on a fresh driver.
void expect_as_fresh(const std::function<void(qvGLDriver&)>& first,
                     const std::function<void(qvGLDriver&)>& second) {
    // The scene is built anew for each frame and sets up window and camera alike each time. The
    // first frame's picture is dropped; it is drawn for the state that it leaves in the driver and
    // in GL.
    const auto drawn = [](qvGLDriver& driver, const std::function<void(qvGLDriver&)>& frame) {
        GLShadingScene scene(driver);
        scene.begin();
        frame(driver);
        std::vector<unsigned char> picture = GLShadingScene::image();
        scene.end();
        return picture;
    };
    OffScreenWindow window(GLShadingScene::width, GLShadingScene::height);
    qvGLDriver driver(window);
    drawn(driver, first);
    const std::vector<unsigned char> after = drawn(driver, second);
    OffScreenWindow other(GLShadingScene::width, GLShadingScene::height);
    qvGLDriver fresh_driver(other);
    const std::vector<unsigned char> alone = drawn(fresh_driver, second);
    EXPECT_TRUE(after == alone);
    // At least one byte must not be 0, or two black pictures would pass as equal.
    EXPECT_NE(std::count(alone.begin(), alone.end(), 0), std::ptrdiff_t(alone.size()));
}

TEST_F(GLStateLifetime, PolygonsAfterABlockInOutlineAreFilled) {
    const qvTriangleBlock square = block_of(square_mesh(20, 20, 60, 60));
    // If GL were left drawing polygons as lines, the quad of the second frame, which sets no
    // polygon mode, would show as a green outline around black.
    const qvHandle<qvPolygonMode> outlined(
        new qvPolygonMode(qvFACE_MODE_LINE, qvFACE_MODE_LINE, 1));
    expect_as_fresh(
        [&](qvGLDriver& driver) {
            driver.polygon_mode(*outlined);
            driver.triangle_block(square);
        },
        [](qvGLDriver& driver) {
            driver.erase_quad({10, 10, 0}, {70, 10, 0}, {70, 70, 0}, {10, 70, 0},
                              gsColour(0, 1, 0));
        });
}

TEST_F(GLStateLifetime, ADriverThatWantsNoDepthCueingDrawsWithoutTheFogOfAnother) {
    SharingOffScreenWindow window(GLShadingScene::width, GLShadingScene::height, 0);
    // At z = -40, between a front plane at 50 and a back plane at -50, the square lies 90 / 100 =
    // 0.9 of the way back, where linear fog changes its colour strongly.
    const qvTriangleBlock square = block_of(square_mesh(20, 20, 60, 60, -40));
    const auto frame = [&](qvGLDriver& driver) {
        GLShadingScene scene(driver);
        scene.begin();
        driver.triangle_block(square);
        std::vector<unsigned char> picture = GLShadingScene::image();
        scene.end();
        return picture;
    };
    // Exponential fog is set when a frame begins, linear fog again with every camera.
    const qvDepthCueControl fogs[] = {
        qvDepthCueControl(qvDEPTH_CUE_EXP, gsColour(0, 0, 1), 0.5),
        qvDepthCueControl(qvDEPTH_CUE_LINEAR_FRONT_BACK, gsColour(0, 0, 1))};
    for (const qvDepthCueControl& fog : fogs) {
        // Both drivers draw in one window and so in one GL context. Fog switched on by the first
        // is still on for the second unless that driver switches it off itself.
        qvGLDriver fogging(window);
        qvGLDriver clear(window);
        fogging.depth_cueing(fog);
        fogging.enable_depth_cueing(1);
        const std::vector<unsigned char> fogged = frame(fogging);
        clear.depth_cueing(fog);
        // The driver is given the same fog and has it enabled, so this one setting is what must
        // keep its frame clear.
        clear.gl_want_depth_cueing(0);
        clear.enable_depth_cueing(1);
        const std::vector<unsigned char> after_fog = frame(clear);
        OffScreenWindow other(GLShadingScene::width, GLShadingScene::height);
        qvGLDriver fresh_driver(other);
        fresh_driver.depth_cueing(fog);
        fresh_driver.gl_want_depth_cueing(0);
        fresh_driver.enable_depth_cueing(1);
        const std::vector<unsigned char> alone = frame(fresh_driver);
        // Shows that the fog is visible at all; otherwise the next check would hold even with fog
        // left on.
        EXPECT_FALSE(fogged == alone) << fog.type();
        EXPECT_TRUE(after_fog == alone) << fog.type();
    }
}

/// A textured square drawn from a copy of the image, on a fresh window, renderer and driver: the
/// copy is an image that no cache has seen.
CanvasPicture fresh_with_copy(const qvVellImage& image, bool listed) {
    const qvHandle<qvVellImage> copy(new qvVellImage(utCOPY, image));
    const qvHandle<qvStructure> twin =
        white_square(texturing(copy.get()), square_mesh(8, 8, 40, 32), listed);
    return fresh({twin.get()});
}

TEST_F(GLStateLifetime, ATextureShowsThePixelsOfItsImageAsTheyAreNow) {
    // Each edit is made after a first frame, through a member or through a row kept from before
    // it, on the textured image or on an image that shares its pixels.
    struct Case {
        const char* name;
        bool texture_the_window;
        /// The row kept from before the first frame: none, row 1 of the image or of the window.
        enum { none, image_row, window_row } kept;
        // The row is null in the cases that keep none, and their edits do not touch it.
        std::function<void(qvVellImage& image, qvVellImage& window, qvPixelWord* kept_row)> edit;
    };
    const qvPixelWord green = qvPixelWord(gsVellImageCoder::encode(20, 230, 40, 255));
    const Case cases[] = {
        {"set_pixel", false, Case::none,
         [](qvVellImage& image, qvVellImage&, qvPixelWord*) {
             image.set_pixel(1, 2, gsColour(0.1, 0.9, 0.2));
         }},
        {"set_pixel of a word", false, Case::none,
         [&](qvVellImage& image, qvVellImage&, qvPixelWord*) { image.set_pixel(3, 0, green); }},
        {"set_all", false, Case::none,
         [](qvVellImage& image, qvVellImage&, qvPixelWord*) {
             image.set_all(gsColour(0.3, 0.2, 0.8));
         }},
        {"become", false, Case::none,
         [](qvVellImage& image, qvVellImage&, qvPixelWord*) {
             // The source is a local that ends with the lambda, so the textured image must show
             // the new pixels after the source has gone.
             qvVellImage other("other", 4, 4);
             other.set_all(gsColour(0.9, 0.8, 0.1));
             image.become(utCOPY, other);
         }},
        {"a row kept from before the first frame", false, Case::image_row,
         [&](qvVellImage&, qvVellImage&, qvPixelWord* kept_row) { kept_row[2] = green; }},
        {"a window onto the textured image", false, Case::none,
         [](qvVellImage&, qvVellImage& window, qvPixelWord*) {
             // The window is 2 by 2 pixels from (1, 1) of the image, so its pixel (0, 1) is the
             // image's (1, 2).
             window.set_pixel(0, 1, gsColour(0.9, 0.1, 0.9));
         }},
        {"the image that a textured window shows", true, Case::none,
         [](qvVellImage& image, qvVellImage&, qvPixelWord*) {
             // Pixel (2, 2) of the image is (1, 1) of the window, inside the part that is textured
             // here. Image pixel (0, 0), say, would change nothing in the picture.
             image.set_pixel(2, 2, gsColour(0.1, 0.1, 0.9));
         }},
        {"a row of a textured window kept from before the first frame", true, Case::window_row,
         [&](qvVellImage&, qvVellImage&, qvPixelWord* kept_row) { kept_row[1] = green; }},
    };
    for (const bool listed : {false, true}) {
        for (const Case& c : cases) {
            const qvHandle<qvVellImage> image = distinct_texels();
            const qvHandle<qvVellImage> window(
                new qvVellSubImage("window", image.get(), 2, 2, 1, 1));
            qvVellImage& textured = c.texture_the_window ? *window : *image;
            // Taken before the first frame and written after it. Such a write goes straight to
            // memory with no call on the image at that moment, so a texture kept from the first
            // frame has to be found stale in some other way.
            qvPixelWord* const kept_row = c.kept == Case::image_row    ? image->row(1)
                                          : c.kept == Case::window_row ? window->row(1)
                                                                       : nullptr;
            const qvHandle<qvStructure> square =
                white_square(texturing(&textured), square_mesh(8, 8, 40, 32), listed);

            GLCanvas canvas(width, height, 0);
            const CanvasPicture before = canvas.draw({square.get()});
            c.edit(*image, *window, kept_row);
            const CanvasPicture after = canvas.draw({square.get()});
            // Copied after the edit, so it holds the pixels as they now are.
            const CanvasPicture expected = fresh_with_copy(textured, listed);
            // The edit must show in the picture, or a texture that was never renewed would pass
            // the check below.
            EXPECT_NE(GLCanvas::differing(before, expected), 0) << c.name << ' ' << listed;
            EXPECT_EQ(GLCanvas::differing(after, expected), 0) << c.name << ' ' << listed;
        }
    }
}

TEST_F(GLStateLifetime, RandomPixelEditsBetweenFramesAreDrawnAsAFreshRendererDrawsThem) {
    // The seed is fixed, and the engine's plain output is reduced with %, so the same sequence of
    // numbers comes in each run and a failing step can be repeated.
    std::mt19937 random(31);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto byte = [&] { return std::uint8_t(random() % 256u); };
    const qvHandle<qvVellImage> texels = distinct_texels();
    const qvHandle<qvVellImage> grey(new qvVellImage("grey", 2, 2));
    grey->set_all(gsColour(0.6, 0.6, 0.6));
    // Three by two pixels from (1, 2) of texels, sharing its pixels, so an edit of either can
    // change the picture of the other.
    const qvHandle<qvVellImage> window(new qvVellSubImage("window", texels.get(), 3, 2, 1, 2));
    const std::vector<qvVellImage*> images = {texels.get(), grey.get(), window.get()};
    // Rows kept from the start, as an application that writes its pixels itself keeps them.
    const std::vector<std::pair<qvPixelWord*, int>> rows = {
        {texels->row(3), 4}, {grey->row(0), 2}, {window->row(1), 3}};
    // Two squares for each image, unlisted and then listed, so square s shows image s / 2 and is
    // listed when s is odd. Square 5, for example, is the window, listed. The expected picture
    // below is worked out from this order.
    std::vector<qvHandle<qvStructure>> squares;
    for (qvVellImage* image : images)
        for (const bool listed : {false, true})
            squares.emplace_back(white_square(texturing(image), square_mesh(8, 8, 40, 32), listed));

    GLCanvas canvas(width, height, 0);
    for (int step = 0; step < 40; ++step) {
        const int shown = pick(int(squares.size()));
        // A frame before the edits, so that the caches hold what the edits change.
        canvas.draw({squares[std::size_t(shown)].get()});
        // One to three edits, each on an image chosen at random, which need not be the one shown.
        for (int edits = 1 + pick(3); edits > 0; --edits) {
            qvVellImage& image = *images[std::size_t(pick(int(images.size())))];
            const int x = pick(image.width()), y = pick(image.height());
            const qvPixelWord word =
                qvPixelWord(gsVellImageCoder::encode(byte(), byte(), byte(), 255));
            switch (pick(5)) {
            case 0:
                image.set_pixel(x, y, gsColour(byte() / 255.0, byte() / 255.0, byte() / 255.0));
                break;
            case 1:
                image.set_pixel(x, y, word);
                break;
            case 2:
                image.set_all(gsColour(byte() / 255.0, byte() / 255.0, byte() / 255.0));
                break;
            case 3:
                // The source may turn out to be the image itself, or one that shares pixels with
                // it, as texels and window do.
                image.become(utCOPY, *images[std::size_t(pick(int(images.size())))]);
                break;
            default: {
                const auto& [row, length] = rows[std::size_t(pick(int(rows.size())))];
                row[pick(length)] = word;
                break;
            }
            }
        }
        const CanvasPicture kept = canvas.draw({squares[std::size_t(shown)].get()});
        const CanvasPicture expected =
            fresh_with_copy(*images[std::size_t(shown / 2)], shown % 2 == 1);
        // Later steps build on the pixels and caches of earlier ones, so the first difference ends
        // the test and names its step.
        ASSERT_EQ(GLCanvas::differing(kept, expected), 0) << "step " << step;
    }
}

TEST_F(GLStateLifetime, TexturesOfPixelsEditedEveryFrameLeaveNoTextureNamesBehind) {
    const qvHandle<qvVellImage> image = distinct_texels();
    qvPixelWord* const row = image->row(0);
    const qvHandle<qvStructure> square = white_square(texturing(image.get()));
    GLCanvas canvas(width, height, 0);
    int most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The texel written moves along the row of four, and the red byte grows from 0 to 4 * 59 =
        // 236 without passing 255. No frame therefore repeats the pixels of an earlier one, and
        // none can reuse an earlier texture.
        row[frame % 4] =
            qvPixelWord(gsVellImageCoder::encode(std::uint8_t(4 * frame), 90, 200, 255));
        canvas.draw({square.get()});
        most = std::max(most, canvas.driver().tex_object_cache()->num_objects());
    }
    // Each frame makes a texture of its own, and the ageing lets go of those that the last few
    // frames have not used.
    EXPECT_LE(most, 12);
    // The count above is the cache's own. This one asks GL, which also knows of names that the
    // cache has forgotten without deleting, and it needs the window's context, hence begin and
    // end.
    ASSERT_TRUE((*canvas.window)->begin());
    int names = 0;
    for (GLuint name = 1; name <= 1000; ++name)
        names += glIsTexture(name) == GL_TRUE;
    (*canvas.window)->end();
    EXPECT_LE(names, 12);
}

TEST_F(GLStateLifetime, ARendererReleasedWithoutPreparingLeavesNoTextureNames) {
    // The window outlives the twenty renderers, so its context is still there at the end, with any
    // names they left behind.
    SharingOffScreenWindow window(width, height, 0);
    const qvHandle<qvVellImage> image = distinct_texels();
    const qvHandle<qvStructure> textured = white_square(texturing(image.get()));
    for (int i = 0; i < 20; ++i) {
        // No call to pre_destroy() is made here: the renderer just goes when its handle does,
        // after the view, which is declared later and so is released first.
        const qvHandle<qvRenderer> renderer(new qvRenderer(window, qvGL_DRIVER));
        renderer->size(width, height);
        const qvHandle<qvView> view(new qvView(renderer.get(), nullptr));
        view->view_window({0, 0, double(width), double(height)});
        view->begin();
        view->execute_structure(textured.get());
        view->end();
    }
    ASSERT_TRUE(window->begin());
    int names = 0;
    for (GLuint name = 1; name <= 1000; ++name)
        names += glIsTexture(name) == GL_TRUE;
    window->end();
    // The image and its structure are still alive here, so the textures must have gone with the
    // renderers and not with the image.
    EXPECT_EQ(names, 0);
}

} // namespace
