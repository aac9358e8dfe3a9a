/*
 * Draws a textured square with the OpenGL driver and compares the pixels read back with colours
 * computed from GL's own texturing rules. A test sets up a frame, gives the driver textures and
 * coordinate generators for logical units, draws, reads pixels, and ends the frame. The square
 * keeps state between frames, namely cached texture coordinates per unit and, where enabled, a
 * display list, and several tests check when these are reused and when they are remade. Expected
 * values come from the source image, the surface colour and the plane mapping, or from a second
 * block drawn without a list.
 */
#include "driver/opengl/gl_shading_scene.h"
#include "driver/opengl/gl_texture_units.h"
#include "driver/opengl/gl_triangle_submission.h"
#include "support/open_library.h"
#include "support/texels.h"

#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/window/displist.h>
#include <qvs/render/renderer.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/tex_coords.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <GL/gl.h>

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

// Four is a power of two, so the image needs no rescaling and its texels reach GL unblended.
constexpr int size = 4;

/// A square from (16, 8) to (80, 72) in pixels, lit by nothing, on the OpenGL driver. A plane
/// generator puts s = -0.5 at its left side and 1.5 at its right, t likewise, so that every wrap
/// shows: the 4 by 4 texels fall 8 pixels apart.
class GLTexturing : public OpenLibrary {
protected:
    static constexpr double low = 16, high = 80, bottom = 8, top = 72;

    GLTexturing() { fill_distinct_texels(*texels, size); }

    // Leaves the frame open: the caller still has to give a texture, draw and call scene.end().
    // Without reflection the surface colour reaches the texture stage as it is, which the expected
    // colours rely on.
    void set_up_frame(int unit = 0) {
        scene.begin();
        driver.shading_method(qvFLAT_SHADING);
        driver.reflection_model(qvREFLECTION_NONE);
        driver.surf_colour(gsColour(surface[0], surface[1], surface[2]));
        driver.texture_flag(qvTextureFlag(1, unit));
        driver.texture_coord_gen(plane(unit));
    }

    // The plane is centred on the square at (48, 40), where s = 0.5, and s grows by 1 over the 32
    // pixels passed as width. At x = 16 that makes 0.5 - 32 / 32 = -0.5.
    static qvTextureCoordGenPlane plane(int unit) {
        const giWorkplane3 centred({(low + high) / 2, (bottom + top) / 2, 0}, {0, 0, 1}, {0, 1, 0});
        return qvTextureCoordGenPlane(centred, (high - low) / 2, (top - bottom) / 2, nullptr, unit);
    }

    // Needs a current context, so call it inside a frame; glGetString gives null without one,
    // which counts as not having the extension.
    static bool has_extension(const char* name) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return text && std::strstr(text, name);
    }

    /// The column or row of a coordinate by GL's nearest-texel rules; -1 for the border.
    static int texel_index(double coordinate, qvTextureWrapType wrap) {
        // Rounding down matters for negative coordinates: -0.3 gives -1.2 and so column -2, where
        // a cast alone would give -1.
        const int i = int(std::floor(size * coordinate));
        switch (wrap) {
        case qvTEXTURE_REPEAT:
            // The remainder of a negative number is negative in C++, so size is added before the
            // second remainder: -2 becomes 2.
            return ((i % size) + size) % size;
        case qvTEXTURE_NO_WRAP:
            return i < 0 || i >= size ? -1 : i;
        // Both clamping wraps come here, because they differ only when a filter blends texels, and
        // the nearest filter does not.
        default:
            return std::clamp(i, 0, size - 1);
        }
    }

    /// The colour of pixel (x, y) by GL's texture environment, or false where its centre lies too
    /// near a texel edge to tell.
    bool expected(int x, int y, const qvTexture& texture, bool combine, double colour[3]) const {
        const double s = (x + 0.5 - low) / (high - low) * 2 - 0.5;
        const double t = (y + 0.5 - bottom) / (top - bottom) * 2 - 0.5;
        // Rasterisers may round either way close to a texel edge, so such pixels are left out. On
        // this square a pixel spans an eighth of a texel and its centre is at least 0.0625 from an
        // edge, so the bound of 0.05 drops none.
        for (const double c : {s, t}) {
            if (std::abs(size * c - std::round(size * c)) < 0.05)
                return false;
        }
        // Outside the image the border is transparent black.
        double texel[4] = {0, 0, 0, 0};
        const int i = texel_index(s, texture.wrap()), j = texel_index(t, texture.wrap());
        if (i >= 0 && j >= 0) {
            gsRGB rgb;
            unsigned char alpha = 0;
            texels->get_pixel(i, j, rgb, alpha);
            texel[0] = rgb.red() / 255.0;
            texel[1] = rgb.green() / 255.0;
            texel[2] = rgb.blue() / 255.0;
            // Without an alpha channel in the texture, GL takes a texel's alpha as 1, whatever the
            // image holds.
            texel[3] = texture.texture_image_format() == qvTEXTURE_IMAGE_RGBA ? alpha / 255.0 : 1;
        }
        for (int k = 0; k < 3; ++k) {
            const double f = surface[k];
            switch (texture.composition()) {
            case qvTEXTURE_COMPOSITION_DECAL:
                // Alpha 0 leaves the surface colour, so under decal the area outside an unwrapped
                // image looks untextured, while under modulate it is black.
                colour[k] = f * (1 - texel[3]) + texel[k] * texel[3];
                break;
            case qvTEXTURE_COMPOSITION_COMBINE:
                // Without the combine extension the texture is expected to modulate. With it, a
                // weight of 0.25 turns a texel of 1 on a surface of 0.8 into 0.25 + 0.75 * 0.8 =
                // 0.85.
                if (combine) {
                    const double weight = texture.combine_factor();
                    colour[k] = weight * texel[k] + (1 - weight) * f;
                    break;
                }
                [[fallthrough]];
            default:
                colour[k] = f * texel[k];
                break;
            }
        }
        return true;
    }

    void draw_square() { scene.driver.triangle_block(square); }

    // The channels differ so that a swap would show, and each is a whole byte value: 204, 153 and
    // 102.
    const double surface[3] = {0.8, 0.6, 0.4};
    qvHandle<qvVellImage> texels{new qvVellImage("texels", size, size)};
    // In a share group whose lists are deleted when released, as a toolkit's canvas.
    SharingOffScreenWindow window{GLShadingScene::width, GLShadingScene::height, 1};
    // A renderer's driver, so that blocks may be kept in display lists.
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
    // The cast to a reference throws when the renderer has made another kind of driver, so no test
    // runs on the wrong one. Window, renderer, driver and scene depend on one another in this
    // order and must stay declared so.
    qvGLDriver& driver = dynamic_cast<qvGLDriver&>(*renderer->driver(-1));
    GLShadingScene scene{driver};
    // One block serves every frame of a test, which is what lets its cached coordinates and
    // display list carry over.
    qvTriangleBlock square = block_of(square_mesh(low, bottom, high, top));
};

// Rounds to the nearest byte, as 0.6 to 153; a plain cast would cut off the fraction.
int byte(double value) {
    return int(std::lround(value * 255));
}

TEST_F(GLTexturing, PaintsTheTexelsOfEachWrapAndCompositionOntoASquare) {
    const qvTextureWrapType wraps[] = {qvTEXTURE_CLAMP, qvTEXTURE_REPEAT, qvTEXTURE_NO_WRAP,
                                       qvTEXTURE_CLAMP_TO_EDGE};
    const qvTextureCompositionType compositions[] = {
        qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_COMPOSITION_COMBINE};
    for (const qvTextureImageFormat format : {qvTEXTURE_IMAGE_RGB, qvTEXTURE_IMAGE_RGBA}) {
        for (const qvTextureWrapType wrap : wraps) {
            for (const qvTextureCompositionType composition : compositions) {
                const qvTexture texture(texels.get(), format, qvTEXTURE_FILTER_NEAREST, wrap,
                                        composition, 0, 0.25);
                set_up_frame();
                // Asked after set_up_frame, since extensions can be queried only while the context
                // is current.
                const bool combine = has_extension("GL_EXT_texture_env_combine");
                driver.texture(texture);
                draw_square();
                int checked = 0;
                for (int y = int(bottom); y < int(top); ++y) {
                    for (int x = int(low); x < int(high); ++x) {
                        double colour[3];
                        if (!expected(x, y, texture, combine, colour))
                            continue;
                        const std::array<int, 3> p = GLShadingScene::pixel(x, y);
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(p[std::size_t(k)], byte(colour[k]), 2)
                                << "format " << format << ", wrap " << int(wrap) << ", composition "
                                << int(composition) << " at " << x << ", " << y << " channel " << k;
                        ++checked;
                    }
                }
                scene.end();
                // Guards against a loop that passes because it compared nothing; all 64 x 64 =
                // 4096 pixels of the square should count.
                EXPECT_GT(checked, 3000);
            }
        }
    }
}

/// The s or t of a pixel centre's coordinate on the square.
double coordinate(int pixel, double from, double to) {
    // Adding 0.5 takes the pixel's centre, where GL samples: pixel 48 between 16 and 80 gives 32.5
    // / 64 * 2 - 0.5 = 0.515625.
    return (pixel + 0.5 - from) / (to - from) * 2 - 0.5;
}

// The second image varies red by row and green by column, so a unit that showed the wrong image or
// swapped s and t would give other products.
TEST_F(GLTexturing, TwoUnitsOnOneMeshMultiplyTheirTexels) {
    qvHandle<qvVellImage> second(new qvVellImage("second", size, size));
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            second->set_pixel(i, j, static_cast<unsigned char>(255 - 50 * j),
                              static_cast<unsigned char>(100 + 40 * i), 200, 255);
    set_up_frame(0);
    driver.texture_flag(qvTextureFlag(1, 1));
    driver.texture_coord_gen(plane(1));
    for (int unit = 0; unit < 2; ++unit)
        driver.texture(qvTexture(unit ? second.get() : texels.get(), qvTEXTURE_IMAGE_RGB,
                                 qvTEXTURE_FILTER_NEAREST, qvTEXTURE_REPEAT,
                                 qvTEXTURE_COMPOSITION_MODULATE, unit, 1.0));
    draw_square();
    int checked = 0;
    for (int y = int(bottom); y < int(top); y += 3) {
        for (int x = int(low); x < int(high); x += 3) {
            const double s = coordinate(x, low, high), t = coordinate(y, bottom, top);
            if (std::abs(size * s - std::round(size * s)) < 0.05 ||
                std::abs(size * t - std::round(size * t)) < 0.05)
                continue;
            const int i = texel_index(s, qvTEXTURE_REPEAT), j = texel_index(t, qvTEXTURE_REPEAT);
            const gsRGB a = texels->get_pixel_rgb(i, j), b = second->get_pixel_rgb(i, j);
            // Each product holds two byte values, so dividing by 65025, which is 255 * 255, brings
            // it back to the range 0 to 1.
            const double expected[3] = {surface[0] * a.red() * b.red() / 65025.0,
                                        surface[1] * a.green() * b.green() / 65025.0,
                                        surface[2] * a.blue() * b.blue() / 65025.0};
            const std::array<int, 3> p = GLShadingScene::pixel(x, y);
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(p[std::size_t(k)], byte(expected[k]), 2) << x << ", " << y;
            ++checked;
        }
    }
    scene.end();
    // Every third pixel in both directions makes 22 x 22 = 484 samples.
    EXPECT_GT(checked, 300);
}

// Logical units 1 and 4 are in use and 0, 2 and 3 are not, so GL units cannot simply copy the
// logical numbers. The two layers of unit 1 take GL units 0 and 1, and the one layer of unit 4
// follows on 2.
TEST_F(GLTexturing, LayersTakeGLUnitsInTurnFromTheLowestLogicalUnit) {
    set_up_frame(1);
    driver.texture_flag(qvTextureFlag(1, 4));
    driver.texture_coord_gen(plane(4));
    qvTexture::Layers layers;
    layers.append(texels.get());
    layers.append(texels.get());
    qvTexture::LayerTypes roles;
    roles.append(qvTX_LAYER_COLOUR);
    roles.append(qvTX_LAYER_BUMP);
    driver.texture(qvTexture(layers, roles, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 1, 1.0));
    driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 4, 1.0));
    {
        const qvOGLTextureUnits units(driver, square, qvNORMALS_OF_NODES,
                                      square.triangle_block()->generation());
        EXPECT_THAT(units.physical_units(1), testing::ElementsAre(0, 1));
        EXPECT_THAT(units.physical_units(4), testing::ElementsAre(2));
        // Two colour layers are present, on GL units 0 and 2, and the later one is reported.
        // Without an environment layer its unit is -1.
        EXPECT_EQ(units.colour_unit(), 2);
        EXPECT_EQ(units.bump_unit(), 1);
        EXPECT_EQ(units.environment_unit(), -1);
    }
    // With a bump layer, the coordinates of nodes with normals carry bitangents.
    const gsTexCoordsCache* cache = square.feature_pool().get<gsNodeTexCoordsCache>();
    // The cache hangs on the block and is indexed by logical unit, so the coordinates are looked
    // up under 1, not under a GL unit.
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->coords(1), nullptr);
    EXPECT_NE(cache->coords(1)->bi_tangents(), nullptr);

    // Coordinates of one component, for an image of one row, have no t to derive them from.
    qvHandle<qvVellImage> row(new qvVellImage("row", size, 1));
    qvTexture::Layers rows;
    rows.append(row.get());
    rows.append(row.get());
    driver.texture(qvTexture(rows, roles, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 1, 1.0));
    draw_square();
    // Drawing replaces the coordinates inside the same cache object, so the cache pointer taken
    // earlier still serves, but coords(1) has to be asked for again.
    ASSERT_EQ(cache->coords(1)->num_dimensions(), 1);
    EXPECT_EQ(cache->coords(1)->bi_tangents(), nullptr);
    scene.end();
}

// Compares the address of the cached coordinates from draw to draw: the same address means that
// they were reused. The number of components follows the image, 3 for the square one and 1 for a
// single row, so changing the texture alone can force new coordinates.
TEST_F(GLTexturing, KeepsCoordinatesOnTheBlockUntilTheGeneratorOrTheirShapeChanges) {
    const qvTexture flat(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                         qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    const auto coords = [&] {
        const gsTexCoordsCache* cache = square.feature_pool().get<gsNodeTexCoordsCache>();
        // A block that has not been drawn with texture may lack the cache altogether, so that case
        // gives null too.
        return cache ? cache->coords(0) : nullptr;
    };
    set_up_frame();
    driver.texture(flat);
    draw_square();
    const gsTexCoords* made = coords();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->num_dimensions(), 3);
    draw_square();
    EXPECT_EQ(coords(), made);
    scene.end();

    // A one-row image wants one component: the coordinates are made again, and the row is
    // drawn by s alone.
    qvHandle<qvVellImage> row(new qvVellImage("row", size, 1));
    for (int i = 0; i < size; ++i)
        row->set_pixel(i, 0, static_cast<unsigned char>(40 + 60 * i), 90, 10, 255);
    set_up_frame();
    driver.texture(qvTexture(row.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0));
    draw_square();
    ASSERT_NE(coords(), nullptr);
    EXPECT_EQ(coords()->num_dimensions(), 1);
    // The samples lie 12 pixels apart, one and a half texels, and visit both wrapped and unwrapped
    // columns. At x = 18 the scaled s is -1.6875, hence column -2, which wraps to 2 and gives red
    // 160.
    for (const int x : {18, 30, 42, 54, 66, 78}) {
        const int i = texel_index(coordinate(x, low, high), qvTEXTURE_REPEAT);
        EXPECT_EQ(GLShadingScene::pixel(x, 40)[0], 40 + 60 * i) << x;
    }
    scene.end();

    // Another generator gives new coordinates.
    set_up_frame();
    driver.texture(flat);
    draw_square();
    // The pointer serves only for comparison after the next draw, which may have released what it
    // points to.
    const gsTexCoords* again = coords();
    driver.texture_coord_gen(
        qvTextureCoordGenPlane(giWorkplane3({0, 0, 0}, {0, 0, 1}, {0, 1, 0}), 10, 10, nullptr, 0));
    draw_square();
    EXPECT_NE(coords(), again);
    scene.end();
}

// Nodes can change through a span obtained long before, with no call on the array at the time of
// the change. The cache must still notice, so each moved picture is compared with one of a new
// block built from a copy of the same triangles.
TEST_F(GLTexturing, CachedCoordinatesFollowTheNodesHoweverTheyAreMoved) {
    const qvTexture flat(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                         qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    const auto picture = [&](const qvTriangleBlock& block) {
        set_up_frame();
        driver.texture(flat);
        scene.driver.triangle_block(block);
        std::vector<unsigned char> seen = GLShadingScene::image();
        scene.end();
        return seen;
    };
    // The span is taken before the first frame, as an animation takes it.
    giBoxArrPoint3& nodes = *square.get_triangle_block().get<giNodeXYZ>();
    const std::span<giPoint3> kept = nodes.edit();
    const std::vector<unsigned char> before = picture(square);
    // With nothing moved, drawing from the cached coordinates must give the very same image as the
    // draw that made them.
    EXPECT_TRUE(picture(square) == before);
    // The plane's coordinates stay where they are in the world while the square moves under them.
    for (giPoint3& node : kept)
        node.x += 6;
    const auto fresh = [&] {
        return picture(block_of(giTriBlock(utCOPY, *square.triangle_block())));
    };
    const std::vector<unsigned char> moved = fresh();
    // Shows that the move is visible at all. Six pixels are three quarters of a texel, so
    // coordinates left from before would shift the pattern, and the comparison below would catch
    // it.
    EXPECT_FALSE(moved == before);
    EXPECT_TRUE(picture(square) == moved) << "moved through a kept span";
    // This change goes through the array's own member, the other way to move a node. Node 0 goes
    // to (16, 3), still inside the window.
    nodes.set(0, giPoint3(low, bottom - 5, 0));
    const std::vector<unsigned char> corner = fresh();
    EXPECT_FALSE(corner == moved);
    EXPECT_TRUE(picture(square) == corner) << "moved through a member";
}

// The texture coordinates are baked into a display list when it is compiled, so a list is valid
// only while they are. The first two frames must share one list, and a new mapping must produce a
// new picture.
TEST_F(GLTexturing, AListKeptWithCachedCoordinatesIsReplayedAndOneWithStaleCoordinatesIsNot) {
    // Lists are switched on twice, for the renderer and for the block; the tests that leave this
    // out draw without asking for a list.
    renderer->enable_ogl_displist(1);
    ASSERT_EQ(driver.displist_share_id(), 1);
    square.enable_ogl_displist(1);
    const qvTexture flat(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                         qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    const auto picture = [&](const qvTextureCoordGen& generator) {
        set_up_frame();
        driver.texture(flat);
        driver.texture_coord_gen(generator);
        draw_square();
        std::vector<unsigned char> drawn = GLShadingScene::image();
        scene.end();
        return drawn;
    };
    const std::vector<unsigned char> compiled = picture(plane(0));
    ASSERT_NE(square.displist(), nullptr);
    const jxDisplist* list = square.displist();
    // Each call to plane(0) passes a new but equal generator, and the list must survive that.
    EXPECT_TRUE(picture(plane(0)) == compiled);
    EXPECT_EQ(square.displist(), list);

    // Texels twice as large: a replayed list would still show the old ones.
    const qvTextureCoordGenPlane larger(
        giWorkplane3({(low + high) / 2, (bottom + top) / 2, 0}, {0, 0, 1}, {0, 1, 0}), high - low,
        top - bottom, nullptr, 0);
    const std::vector<unsigned char> recompiled = picture(larger);
    EXPECT_FALSE(recompiled == compiled);
    ASSERT_NE(square.displist(), nullptr);
    // Pixel (20, 12) lies at s = t = 0.0703 of the larger mapping, in texel (0, 0).
    const gsRGB corner = texels->get_pixel_rgb(0, 0);
    // The image has three bytes a pixel and rows as wide as the scene, so pixel (20, 12) starts 12
    // full rows and 20 pixels in.
    const std::size_t at = 3 * (std::size_t(12) * GLShadingScene::width + 20);
    EXPECT_NEAR(recompiled[at], corner.red(), 1);
    EXPECT_NEAR(recompiled[at + 1], corner.green(), 1);
}

// Only unit 0 gets a new generator here, while unit 1, handled after it, finds its coordinates
// unchanged. A check that kept only the last unit's answer would replay the old list and show the
// old texels.
TEST_F(GLTexturing, AListIsNotReplayedWhenAnyUnitsCoordinatesAreRemade) {
    renderer->enable_ogl_displist(1);
    square.enable_ogl_displist(1);
    qvHandle<qvVellImage> white(new qvVellImage("white", size, size));
    // Multiplying by white changes nothing, so the pixels show unit 0's texels alone and can be
    // compared with the image directly.
    white->set_all(gsColour(1, 1, 1));
    // Unit 0 shows the texels; unit 1, the last, keeps its cached coordinates of a white image.
    const auto picture = [&](const qvTextureCoordGen& generator) {
        set_up_frame();
        driver.texture_coord_gen(generator);
        driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0));
        driver.texture_flag(qvTextureFlag(1, 1));
        driver.texture_coord_gen(plane(1));
        driver.texture(qvTexture(white.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 1, 1.0));
        draw_square();
        std::vector<unsigned char> drawn = GLShadingScene::image();
        scene.end();
        return drawn;
    };
    const std::vector<unsigned char> compiled = picture(plane(0));
    ASSERT_NE(square.displist(), nullptr);
    const qvTextureCoordGenPlane larger(
        giWorkplane3({(low + high) / 2, (bottom + top) / 2, 0}, {0, 0, 1}, {0, 1, 0}), high - low,
        top - bottom, nullptr, 0);
    const std::vector<unsigned char> recompiled = picture(larger);
    // Pixel (20, 12) lies at s = t = 0.0703 of the larger mapping, in texel (0, 0).
    const gsRGB corner = texels->get_pixel_rgb(0, 0);
    const std::size_t at = 3 * (std::size_t(12) * GLShadingScene::width + 20);
    EXPECT_NEAR(recompiled[at], corner.red(), 1);
    EXPECT_NEAR(recompiled[at + 1], corner.green(), 1);
    EXPECT_FALSE(recompiled == compiled);
}

// Draws a series of frames with one block that keeps its list and one that draws directly, and
// requires equal pictures. The listed block carries its list from frame to frame, so a change of
// units, layers, image shape or mapping that failed to renew the list would show as a difference.
TEST_F(GLTexturing, AKeptListShowsWhatDrawingAtOnceShowsWhateverTheUnitsInUse) {
    renderer->enable_ogl_displist(1);
    square.enable_ogl_displist(1);
    const qvTriangleBlock at_once = block_of(square_mesh(low, bottom, high, top));
    qvHandle<qvVellImage> second(new qvVellImage("second", size, size));
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            second->set_pixel(i, j, static_cast<unsigned char>(255 - 60 * i),
                              static_cast<unsigned char>(90 + 50 * j), 30, 255);
    qvHandle<qvVellImage> row(new qvVellImage("row", size, 1));
    for (int i = 0; i < size; ++i)
        row->set_pixel(i, 0, 250, static_cast<unsigned char>(60 * i), 120, 255);
    // One setup of logical units 0 and 3: whether unit 0 is on, how many layers unit 3 has,
    // whether these use the image of one row, whether multitexturing is allowed, and whether unit
    // 3 is sphere-mapped.
    struct Frame {
        bool unit_0;
        int layers_3;
        bool row_3;
        bool multitexture;
        bool sphere_3 = false;
    };
    // Units 0 and 3, then 3 alone on GL's first unit, with layers sphere-mapped and then
    // plane-mapped, of one row, sphere-mapped beside unit 0, and without multitexturing.
    const Frame frames[] = {
        {true, 1, false, true},  {false, 1, false, true},  {false, 2, false, true, true},
        {false, 2, false, true}, {false, 1, true, true},   {true, 1, false, true, true},
        {true, 1, false, false}, {false, 1, false, false}, {true, 1, false, true}};
    const auto picture = [&](const qvTriangleBlock& block, const Frame& frame) {
        // Set before the frame begins, so that the whole frame runs under one choice.
        renderer->allow_opengl_multitexture(frame.multitexture);
        set_up_frame(0);
        // Unit 0's texels twice as large as unit 3's, so that the two units' coordinates differ.
        driver.texture_coord_gen(qvTextureCoordGenPlane(
            giWorkplane3({(low + high) / 2, (bottom + top) / 2, 0}, {0, 0, 1}, {0, 1, 0}),
            high - low, top - bottom, nullptr, 0));
        // Unit 0 gets its generator and texture in every frame, but the flag decides whether it
        // takes part. With it off, unit 3 moves to GL's first unit.
        driver.texture_flag(qvTextureFlag(frame.unit_0, 0));
        driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 0, 1.0));
        driver.texture_flag(qvTextureFlag(1, 3));
        if (frame.sphere_3)
            driver.texture_coord_gen(qvTextureCoordGenSphere(3));
        else
            driver.texture_coord_gen(plane(3));
        qvTexture::Layers layers;
        qvTexture::LayerTypes roles;
        for (int k = 0; k < frame.layers_3; ++k) {
            layers.append(frame.row_3 ? row.get() : second.get());
            roles.append(qvTX_LAYER_COLOUR);
        }
        driver.texture(qvTexture(layers, roles, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 3, 1.0));
        driver.triangle_block(block);
        std::vector<unsigned char> drawn = GLShadingScene::image();
        scene.end();
        return drawn;
    };
    for (int f = 0; f < int(std::size(frames)); ++f) {
        // The listed block goes first, while its list is still the one from the frame before. The
        // other block never has lists enabled and so serves as the reference.
        const std::vector<unsigned char> listed = picture(square, frames[f]);
        ASSERT_NE(square.displist(), nullptr) << f;
        const std::vector<unsigned char> drawn = picture(at_once, frames[f]);
        int differing = 0;
        // Compares whole pixels of three bytes without tolerance, since both pictures come from
        // the same driver and settings. Counting them makes a failure tell how far the pictures
        // differ.
        for (std::size_t i = 0; i < drawn.size(); i += 3)
            differing += !std::equal(&drawn[i], &drawn[i] + 3, &listed[i]);
        EXPECT_EQ(differing, 0) << "frame " << f;
    }
    renderer->allow_opengl_multitexture(1);
}

// With colours from the block in use, neither the surface colour nor the texels may show: either
// would tint the white, as the surface has no channel at 1.
TEST_F(GLTexturing, ColoursOfNodesOrTrianglesTakeThePlaceOfTheTexture) {
    for (const bool of_nodes : {true, false}) {
        giTriBlock mesh = square_mesh(low, bottom, high, top);
        colour_white(mesh, of_nodes);
        set_up_frame();
        driver.triangle_block_shading(
            qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
        driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 0, 1.0));
        scene.driver.triangle_block(block_of(mesh));
        // Without coordinates of their own, the vertices show their colours untextured.
        std::set<std::array<int, 3>> shown;
        // The outermost pixels are left out so that the square's edges cannot add a background
        // colour. The set then has to hold exactly one colour.
        for (int y = int(bottom) + 1; y < int(top) - 1; ++y)
            for (int x = int(low) + 1; x < int(high) - 1; ++x)
                shown.insert(GLShadingScene::pixel(x, y));
        EXPECT_EQ(shown, (std::set<std::array<int, 3>>{{255, 255, 255}})) << of_nodes;
        scene.end();
    }
}

// GL generates sphere coordinates itself, so nothing should be cached on the block for that unit.
// An image of one colour makes the expected pixel independent of where those coordinates fall.
TEST_F(GLTexturing, ASphereMappedUnitLeavesItsCoordinatesToGL) {
    qvHandle<qvVellImage> red(new qvVellImage("red", size, size));
    red->set_all(gsColour(1, 0, 0));
    set_up_frame();
    driver.texture_coord_gen(qvTextureCoordGenSphere(0));
    driver.texture(qvTexture(red.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 0, 1.0));
    draw_square();
    // Wherever GL's coordinates fall, the texel is red.
    EXPECT_THAT(GLShadingScene::pixel(48, 40), testing::ElementsAre(byte(surface[0]), 0, 0));
    // The draw must turn coordinate generation and texturing off again, or they would affect
    // whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    const gsTexCoordsCache* cache = square.feature_pool().get<gsNodeTexCoordsCache>();
    // Either no cache was made or its slot for unit 0 is empty; both mean that no coordinates were
    // computed.
    EXPECT_TRUE(!cache || !cache->coords(0));
    scene.end();
}

// Both rounds use the same image, and the count of texture objects stays at 1. The filter
// therefore has to be set again on the existing object, or the second round would still show the
// nearest texel.
TEST_F(GLTexturing, AFilterChangeReachesATextureObjectThatIsShared) {
    for (const qvTextureFilterType filter : {qvTEXTURE_FILTER_NEAREST, qvTEXTURE_FILTER_LINEAR}) {
        set_up_frame();
        driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, filter, qvTEXTURE_REPEAT,
                                 qvTEXTURE_COMPOSITION_DECAL, 0, 1.0));
        draw_square();
        EXPECT_EQ(driver.tex_object_cache()->num_objects(), 1);
        // Pixel (33, 25) lies at s = t = 0.0703: between texel centres -1 and 0 (wrapped to 3).
        const double s = coordinate(33, low, high) * size - 0.5;
        // Subtracting 0.5 measures from texel centres, where linear blending starts. The scaled
        // coordinate of 0.1875 becomes -0.3125, so the weight of the upper texel is 0.6875. One
        // value serves for s and t because the pixel lies 17 pixels from both the left and the
        // bottom side.
        const double a = s - std::floor(s);
        const auto blend = [&](int k) {
            double c = 0;
            for (int dj = 0; dj < 2; ++dj)
                for (int di = 0; di < 2; ++di) {
                    double rgb[3];
                    // The lower neighbour is column or row -1, which repeats as 3; adding 1 and
                    // taking the remainder gives 0 for the upper one.
                    texels->get_pixel((3 + di) % size, (3 + dj) % size, rgb);
                    c += (di ? a : 1 - a) * (dj ? a : 1 - a) * rgb[k];
                }
            return c;
        };
        double nearest[3];
        texels->get_pixel(0, 0, nearest);
        const std::array<int, 3> p = GLShadingScene::pixel(33, 25);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[std::size_t(k)],
                        byte(filter == qvTEXTURE_FILTER_LINEAR ? blend(k) : nearest[k]), 2)
                << filter << " channel " << k;
        scene.end();
    }
}

TEST_F(GLTexturing, ClampingToTheEdgeKeepsTheEdgeTexelUnderLinearFiltering) {
    // Pixel (78, 36) lies at s = 1.45, beyond the image, and between the centres of rows 1 and 2.
    // The plain clamp would blend the last column half and half with the transparent black
    // border.
    set_up_frame();
    driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR,
                             qvTEXTURE_CLAMP_TO_EDGE, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0));
    draw_square();
    // The scaled t is 1.5625 and the centre of row 1 lies at 1.5, so row 2 gets a weight of 0.0625
    // and row 1 the rest. Nothing is blended along s, as only the last column counts.
    const double a = coordinate(36, bottom, top) * size - 1.5;
    double row1[3], row2[3];
    texels->get_pixel(size - 1, 1, row1);
    texels->get_pixel(size - 1, 2, row2);
    const std::array<int, 3> p = GLShadingScene::pixel(78, 36);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(p[std::size_t(k)], byte((1 - a) * row1[k] + a * row2[k]), 2) << k;
    scene.end();
}

TEST_F(GLTexturing, SkipsLayersBeyondTheUnitsThatGLHas) {
    set_up_frame();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    ASSERT_GT(units, 1);
    qvTexture::Layers layers;
    qvTexture::LayerTypes roles;
    // Two layers more than GL has units, so that the surplus really occurs on any implementation.
    for (int k = 0; k < units + 2; ++k) {
        layers.append(texels.get());
        roles.append(qvTX_LAYER_COLOUR);
    }
    driver.texture(qvTexture(layers, roles, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 0, 1.0));
    {
        const qvOGLTextureUnits taken(driver, square, qvNORMALS_OF_NODES,
                                      square.triangle_block()->generation());
        EXPECT_EQ(taken.physical_units(0).size(), std::size_t(units));
        // The last layer that found a unit is the one reported; the two that were skipped leave no
        // trace in the numbering.
        EXPECT_EQ(taken.colour_unit(), units - 1);
    }
    draw_square();
    // Selecting a unit past the limit would raise GL_INVALID_ENUM, so a clean error state shows
    // that the surplus layers were not sent to GL.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    scene.end();
}

TEST_F(GLTexturing, TrianglesAcrossACylindersSeamTakeTheFirstTexel) {
    // About an axis through (60, 40), the lower right triangle's s runs from 0.16 through the seam
    // to 0.84; the other triangle's stays within 0.16 to 0.6.
    set_up_frame();
    driver.texture_coord_gen(qvTextureCoordGenCylinder(
        giWorkplane3({60, 40, 0}, {0, 0, 1}, {1, 0, 0}), 1.0, nullptr, 0));
    driver.texture(qvTexture(texels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0));
    draw_square();
    // Plain interpolation from 0.84 down to 0.16 would run backwards through most of the image
    // inside one triangle. The triangle is expected to show texel (0, 0) all over instead, and the
    // five pixels, all below the diagonal from (16, 8) to (80, 72), check that.
    const gsRGB first = texels->get_pixel_rgb(0, 0);
    for (const auto& [x, y] : {std::pair{70, 20}, {60, 14}, {76, 50}, {40, 12}, {77, 66}})
        EXPECT_THAT(GLShadingScene::pixel(x, y),
                    testing::ElementsAre(first.red(), first.green(), first.blue()))
            << x << ", " << y;
    scene.end();
}

// GL by default expects each row to start at a multiple of four bytes. Rows of three one-byte
// texels would then be read one byte off from the second row on, unless the upload sets the
// alignment to suit.
TEST_F(GLTexturing, OneByteFormatsUploadRowsOfAnyWidth) {
    // Three texels a row: rows of one-byte texels are not four-byte aligned.
    constexpr int odd = 3;
    qvHandle<qvVellImage> grey(new qvVellImage("grey", odd, odd));
    for (int j = 0; j < odd; ++j)
        for (int i = 0; i < odd; ++i) {
            // Equal red, green and blue give the same luminance whatever weights are used. Each
            // texel has a value of its own, from 30 to 210, so a shifted row shows.
            const auto v = static_cast<unsigned char>(30 + 70 * i + 20 * j);
            grey->set_pixel(i, j, v, v, v, 255);
        }
    set_up_frame();
    driver.texture(qvTexture(grey.get(), qvTEXTURE_IMAGE_LUMINANCE, qvTEXTURE_FILTER_NEAREST,
                             qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, 0, 1.0));
    draw_square();
    for (const auto& [x, y] : {std::pair{34, 26}, {44, 36}, {54, 46}, {40, 50}, {58, 28}}) {
        const double s = coordinate(x, low, high), t = coordinate(y, bottom, top);
        // The chosen pixels all have s and t between 0 and 1, so no wrapping is needed. Pixel (44,
        // 36) falls in texel (1, 1), whose value of 120 times 0.8 gives 96.
        const int i = int(std::floor(odd * s)), j = int(std::floor(odd * t));
        EXPECT_NEAR(GLShadingScene::pixel(x, y)[0],
                    byte(surface[0] * (30 + 70 * i + 20 * j) / 255.0), 2)
            << x << ", " << y;
    }
    scene.end();
}

} // namespace
