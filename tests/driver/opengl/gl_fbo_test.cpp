/*
 * Follows framebuffer objects from their description to their pixels. A qvFBOTemplate collects
 * buffers by attach point, static functions of qvFBO turn the library's numbers into GL's, and
 * qvGLDriver builds a framebuffer from a template. The driver tests depend on an order of calls:
 * fbo_add() gives an id, fbo_select() chooses it, and the next frame binds it; selecting 0 returns
 * to the window before fbo_remove(). GL state and pixels are read inside a frame. The GLEW header
 * comes first because it must precede any other GL header.
 */
#include <GL/glew.h>

#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/fbo.h>
#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <gmock/gmock.h>

#include <array>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(FBOTemplate, KeepsOneBufferAtEachAttachPoint) {
    qvFBOTemplate fbo_template;
    EXPECT_TRUE(fbo_template.empty());
    qvFBOBuffer out;
    // A lookup that finds nothing returns false and leaves `out` as it was, here still invalid.
    EXPECT_FALSE(fbo_template.got_depth_and_stencil_buffer(out));
    EXPECT_TRUE(out.invalid());

    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGB, 2);
    // A second buffer at the same index replaces the first, so the float format is the one found
    // below.
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA_FLOAT, 2);
    ASSERT_TRUE(fbo_template.got_colour_buffer(2, out));
    EXPECT_EQ(out.attach_point(), qvFBO_ATTACH_COLOUR2);
    EXPECT_EQ(out.buffer_format(), qvFBO_RENDER_BUFFER_RGBA_FLOAT);
    // Indices are kept as given: a buffer at 2 does not fill the empty place 0.
    EXPECT_FALSE(fbo_template.got_colour_buffer(0, out));

    fbo_template.add_depth_buffer();
    ASSERT_TRUE(fbo_template.got_depth_and_stencil_buffer(out));
    EXPECT_EQ(out.buffer_format(), qvFBO_RENDER_BUFFER_DEPTH);
    // Both together become one packed buffer in the depth buffer's place.
    fbo_template.add_stencil_buffer();
    ASSERT_TRUE(fbo_template.got_depth_and_stencil_buffer(out));
    EXPECT_EQ(out.attach_point(), qvFBO_ATTACH_DEPTH);
    EXPECT_EQ(out.buffer_format(), qvFBO_RENDER_BUFFER_DEPTH_STENCIL);
}

TEST(FBOTemplate, ATextureArrayFillsColourBuffersFromConsecutiveLayers) {
    auto* texture = new qvRenderTexture("layers", 8, 8, 8, 1, qvTEXTURE_IMAGE_RGBA,
                                        qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP, 0);
    // The test's own reference keeps the texture alive after the template and `out` have let go of
    // it.
    texture->reference();
    {
        qvFBOTemplate fbo_template;
        // Starts at colour buffer 1 and layer 4 and takes 3 of each, so buffers 1, 2 and 3 get
        // layers 4, 5 and 6.
        fbo_template.add_colour_texture_array(1, texture, 4, 3);
        qvFBOBuffer out;
        EXPECT_FALSE(fbo_template.got_colour_buffer(0, out));
        for (unsigned int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(fbo_template.got_colour_buffer(i, out)) << i;
            EXPECT_EQ(out.texture(), texture);
            EXPECT_EQ(out.texture_layer(), int(i) + 3);
            // The pixels live in the texture, so there is no render buffer and no format for one.
            EXPECT_EQ(out.buffer_format(), qvFBO_RENDER_BUFFER_NONE);
        }
        // The template's three buffers and `out` hold the texture.
        EXPECT_EQ(texture->reference_count(), 5);
    }
    // The end of the scope has destroyed the template and `out`, which gave back four references.
    EXPECT_EQ(texture->reference_count(), 1);
    texture->unreference();
}

TEST(FBOConversions, FollowGLsNumbers) {
    EXPECT_EQ(qvFBO::buffer_type_to_format(qvFBO_RENDER_BUFFER_DEPTH_STENCIL), 0x88F0u);
    EXPECT_EQ(qvFBO::buffer_type_to_format(qvFBO_RENDER_BUFFER_STENCIL), 0x1901u);
    EXPECT_EQ(qvFBO::buffer_type_to_format(qvFBO_RENDER_BUFFER_RGBA_FLOAT), 0x8814u);
    // A number that is not a known buffer type comes back unchanged, as does an unknown attach
    // point below.
    EXPECT_EQ(qvFBO::buffer_type_to_format(99), 99u);
    EXPECT_EQ(qvFBO::qv_to_ogl_attach_point(qvFBO_ATTACH_STENCIL), 0x8D20u);
    EXPECT_EQ(qvFBO::qv_to_ogl_attach_point(qvFBO_ATTACH_COLOUR3), 0x8CE3u);
    EXPECT_EQ(qvFBO::qv_to_ogl_attach_point(9), 9u);
    // Flags are translated one by one and combined, so a blit can name several buffers at once.
    EXPECT_EQ(qvFBO::qv_to_ogl_mask(qvFBO_BLIT_COLOUR | qvFBO_BLIT_STENCIL),
              unsigned(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    EXPECT_EQ(qvFBO::qv_to_ogl_filter_type(qvFBO_FILTER_LINEAR), unsigned(GL_LINEAR));
    unsigned int format = 0, type = 0;
    qvFBO::qv_to_ogl_colour_format(qvFBO_COLOUR_RGB_FLOAT, format, type);
    EXPECT_EQ(format, unsigned(GL_RGB));
    EXPECT_EQ(type, unsigned(GL_FLOAT));
    // An unknown colour format still gives a usable type, unsigned bytes.
    qvFBO::qv_to_ogl_colour_format(7, format, type);
    EXPECT_EQ(type, unsigned(GL_UNSIGNED_BYTE));
}

class GLFramebuffers : public OpenLibrary {
protected:
    GLFramebuffers() { EXPECT_TRUE(window.ok()); }

    /// The name of the GL object attached at the attachment of the framebuffer bound now.
    static GLint attached(GLenum attachment) {
        // No GL object has this name, and a query that fails leaves the variable alone, so a
        // failure can't pass for an attachment.
        GLint name = -1;
        glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, attachment,
                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
        return name;
    }

    // The order of these three members matters: the driver is built on the window and the scene on
    // the driver, and they are destroyed in reverse.
    OffScreenWindow window{GLShadingScene::width, GLShadingScene::height};
    qvGLDriver driver{window};
    GLShadingScene scene{driver};
};

TEST_F(GLFramebuffers, DrawsIntoTheColourBuffersOfTheTemplateInIndexOrder) {
    qvFBOTemplate fbo_template;
    // Index 2 is added ahead of 0 on purpose, so that the order of adding and the order of the
    // indices differ.
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA, 2);
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA, 0);
    unsigned int id = 0;
    ASSERT_EQ(driver.fbo_add(fbo_template, id, 20, 10), 1);
    // Building a framebuffer does not select it; drawing still goes to the window until
    // fbo_select().
    EXPECT_EQ(driver.selected_fbo(), 0u);
    driver.fbo_select(id);
    scene.begin();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(unsigned(bound), id);
    std::array<GLint, 3> buffers{};
    for (GLenum k = 0; k < 3; ++k)
        glGetIntegerv(GL_DRAW_BUFFER0 + k, &buffers[k]);
    // The draw buffers are filled without a gap: slot 0 has attachment 0, slot 1 has attachment 2,
    // since there is no attachment 1, and slot 2 has none.
    EXPECT_THAT(buffers, ElementsAre(GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT2_EXT, GL_NONE));

    // Writing one buffer leaves both drawn into afterwards.
    const unsigned char red[4] = {255, 0, 0, 255};
    driver.fbo_write_pixels(3, 4, 1, 1, red, qvFBO_COLOUR_RGBA, 2);
    for (GLenum k = 0; k < 3; ++k)
        glGetIntegerv(GL_DRAW_BUFFER0 + k, &buffers[k]);
    EXPECT_THAT(buffers, ElementsAre(GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT2_EXT, GL_NONE));
    unsigned char read[4] = {};
    driver.fbo_read_pixels(3, 4, 1, 1, read, qvFBO_COLOUR_RGBA, 2);
    EXPECT_THAT(read, ElementsAre(255, 0, 0, 255));
    // The same pixel of the other buffer is still black, so the write reached buffer 2 alone. Its
    // alpha is left open.
    driver.fbo_read_pixels(3, 4, 1, 1, read, qvFBO_COLOUR_RGBA, 0);
    EXPECT_THAT(read, ElementsAre(0, 0, 0, testing::_));
    scene.end();

    driver.fbo_select(0);
    scene.begin();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
    scene.end();
    driver.fbo_remove(id);
}

TEST_F(GLFramebuffers, ADepthAndAStencilBufferArePackedIntoOneAtBothAttachments) {
    qvFBOTemplate fbo_template;
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA, 0);
    fbo_template.add_depth_buffer();
    fbo_template.add_stencil_buffer();
    unsigned int id = 0;
    ASSERT_EQ(driver.fbo_add(fbo_template, id, 16, 16), 1);
    driver.fbo_select(id);
    scene.begin();
    const GLint depth = attached(GL_DEPTH_ATTACHMENT_EXT);
    EXPECT_GT(depth, 0);
    // The same name at both attachments means one packed render buffer and not two separate ones.
    EXPECT_EQ(attached(GL_STENCIL_ATTACHMENT_EXT), depth);
    GLint stencil_bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    EXPECT_EQ(stencil_bits, 8);
    scene.end();

    // Removing it outside a frame still reaches its GL objects.
    driver.fbo_select(0);
    driver.fbo_remove(id);
    scene.begin();
    // The driver's id is the GL name itself, so it can be asked about directly. The name of the
    // render buffer was noted before the removal, as nothing could be queried from the framebuffer
    // afterwards.
    EXPECT_FALSE(glIsFramebufferEXT(id));
    EXPECT_FALSE(glIsRenderbufferEXT(GLuint(depth)));
    scene.end();
}

TEST_F(GLFramebuffers, AFailedBuildLeavesNoBufferBehind) {
    qvFBOTemplate fbo_template;
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA, 0);
    fbo_template.add_depth_buffer();
    // A framebuffer of no pixels is incomplete; one wider than GL allows has no storage.
    for (const int size : {0, 1 << 20}) {
        // A value that no build here would give, to show that a failed fbo_add() returns 0 without
        // writing the id.
        unsigned int id = 77;
        EXPECT_EQ(driver.fbo_add(fbo_template, id, size, size), 0) << size;
        EXPECT_EQ(id, 77u);
        scene.begin();
        // The context is new, so the failed builds' buffers had the first names.
        for (GLuint name = 1; name < 5; ++name) {
            EXPECT_FALSE(glIsRenderbufferEXT(name)) << size << " " << name;
            EXPECT_FALSE(glIsFramebufferEXT(name)) << size << " " << name;
        }
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        // A failed build must not leave its half-made framebuffer bound, or the window's frames
        // would be drawn into it.
        EXPECT_EQ(bound, 0);
        scene.end();
    }
}

TEST_F(GLFramebuffers, ARenderTextureOfTwoFramebuffersKeepsItsPixelsForDrawingThroughEviction) {
    auto* texture =
        new qvRenderTexture("target", 16, 16, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_NEAREST,
                            qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_MODULATE, 0, 1.0);
    texture->reference();
    {
        qvFBOTemplate fbo_template;
        fbo_template.add_colour_texture(0, texture, 0);
        unsigned int first = 0, second = 0;
        // Both framebuffers come from one template and so draw into the same texture.
        ASSERT_EQ(driver.fbo_add(fbo_template, first, 16, 16), 1);
        ASSERT_EQ(driver.fbo_add(fbo_template, second, 16, 16), 1);
        EXPECT_NE(first, second);
        // The texture is made once, and stays marked as a framebuffer's.
        ASSERT_EQ(driver.tex_object_cache()->num_objects(), 1);

        driver.fbo_select(first);
        scene.begin();
        // The box includes its far edges, so 0 to 15 covers all 16 pixels each way. In 8 bits a
        // green of 0.5 is 127.5, which is read back as 128.
        driver.erase(giBox2(0, 0, 15, 15), gsColour(1, 0.5, 0), qvDO_NOT_ERASE_ZBUFFER);
        scene.end();
        // Frames that use no texture evict what they do not use, but not a framebuffer's.
        driver.fbo_select(0);
        for (int frame = 0; frame < 80; ++frame) {
            scene.begin();
            scene.end();
        }
        EXPECT_EQ(driver.tex_object_cache()->num_objects(), 1);
        // A frame of the scene would clear it: the driver's own frame does not.
        driver.fbo_select(second);
        driver.begin();
        unsigned char read[4] = {};
        // Nothing was drawn through the second framebuffer: it shows the colour only because it
        // shares the texture with the first.
        driver.fbo_read_pixels(8, 8, 1, 1, read, qvFBO_COLOUR_RGBA, 0);
        EXPECT_THAT(read, ElementsAre(255, 128, 0, testing::_));
        driver.end();
        // Back to the window before painting, since GL does not define the result of sampling a
        // texture that is also being drawn into.
        driver.fbo_select(0);

        // Painted onto a square in the window, the texture shows what the framebuffer drew.
        scene.begin();
        // Without reflection, and on a white surface, modulating leaves the texture's colour
        // unchanged, so the pixel can be compared exactly.
        driver.shading_method(qvFLAT_SHADING);
        driver.reflection_model(qvREFLECTION_NONE);
        driver.surf_colour(gsColour(1, 1, 1));
        driver.texture_flag(qvTextureFlag(1, 0));
        // The origin is the middle of the square drawn below: (16 + 80) / 2 = 48 and (8 + 72) / 2
        // = 40, the pixel that is checked.
        const giWorkplane3 centred({48, 40, 0}, {0, 0, 1}, {0, 1, 0});
        driver.texture_coord_gen(qvTextureCoordGenPlane(centred, 32, 32, nullptr, 0));
        driver.texture(*texture);
        driver.triangle_block(block_of(square_mesh(16, 8, 80, 72)));
        EXPECT_EQ(GLShadingScene::pixel(48, 40), (std::array<int, 3>{255, 128, 0}));
        scene.end();
        EXPECT_EQ(driver.tex_object_cache()->num_objects(), 1);
        // Both framebuffers go while the test still holds its reference to the texture they draw
        // into.
        driver.fbo_remove(first);
        driver.fbo_remove(second);
    }
    texture->unreference();
}

} // namespace
