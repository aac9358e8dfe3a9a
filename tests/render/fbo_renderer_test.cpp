/*
 * Draws one scene, a lit sphere and a row of points, through a renderer on a window and through a
 * framebuffer-object renderer made from it, and expects the same bytes back from both. The fixture
 * holds the window, its renderer and the point arrays; each test draws, reads the pixels back and
 * compares them. Other tests ask OpenGL itself about the size and lifetime of the framebuffer
 * objects, and check the messages of a failed start. GLEW's header stays first, since it must
 * precede any header that brings in the system's gl.h.
 */
#include <GL/glew.h>

#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/qvs.h>
#include <qvs/render/fbo_renderer.h>
#include <qvs/texture/point_cloud_acc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int width = 80;
constexpr int height = 60;

/// A lit sphere of sixteen by eight facets, seen whole.
giTriBlock* sphere() {
    auto* mesh = new giTriBlock;
    const int columns = 16, rows = 8;
    // Both loops include their upper bound, giving 9 rows of 17 nodes: the last column repeats the
    // first one's positions, so the triangles below never wrap an index.
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j) {
            const double a = M_PI * i / rows, b = 2 * M_PI * j / columns;
            // The radius is one and the centre the origin, so the normal serves as the position
            // too.
            const giVector3 n(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
            mesh->add_node(giPoint3(n.x, n.y, n.z), n);
        }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // With 17 nodes to a row, i = 1 and j = 2 give p = 19 and q = 36, hence triangles 19,
            // 36, 20 and 20, 36, 37. At each pole one of the two collapses, as its row of nodes is
            // a single position.
            const int p = i * (columns + 1) + j, q = p + columns + 1;
            mesh->add_triangle(p, q, p + 1);
            mesh->add_triangle(p + 1, q, q + 1);
        }
    return mesh;
}

/// Draws a lit sphere and, in front of it, a row of coloured points on each renderer.
class FBORenderers : public OpenLibrary {
protected:
    FBORenderers() {
        // Not ASSERT_TRUE, which returns from the function and so can't be used in a constructor.
        EXPECT_TRUE(window.ok());
        screen->size(width, height);
        // x runs from -1.4 to 1.5, inside the box the camera views, and red reaches 232 at most,
        // so it fits its byte.
        for (int i = 0; i < 30; ++i) {
            points.append(giPoint3(-1.4 + 0.1 * i, 1.1, 0));
            colours.append(giColour{static_cast<unsigned char>(8 * i), 255, 40, 255});
        }
    }

    /// Only the left half of the window passes the stencil test from here on in the frame.
    static void stencil_left_half(qvRenderer*, const qvAppCallbackPrimitive*) {
        // Zero everywhere, then one in the left 40 columns. glClear heeds the scissor box only
        // while GL_SCISSOR_TEST is enabled; that isn't enabled here, so it must be on already.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glScissor(0, 0, width / 2, height);
        glClearStencil(1);
        glClear(GL_STENCIL_BUFFER_BIT);
        glScissor(0, 0, width, height);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 1, 0xff);
        // Drawing leaves the mask as it is, so everything later in the frame meets the same one.
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }

    /// The scene, whole or stencilled, on the renderer.
    void draw(qvRenderer& renderer, bool stencilled = false) {
        qvStructureStore store(qvCLIENT, nullptr);
        const qvHandle<qvStructure> root(store.new_structure());
        // Added first, so that the mask is in place before anything is drawn.
        if (stencilled)
            root->add(new qvAppCallbackPrimitive(stencil_left_half, nullptr, nullptr));
        auto* lights = new qvLightSet;
        lights->add(new qvAmbientLight(gsColour(0.3, 0.3, 0.3)));
        lights->add(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(1.0, -1.0, -1.2)));
        renderer.set_lightset(lights, 1);
        renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        root->add(qvLightSetIndex(1));
        const int on[] = {1, 1};
        root->add(qvLightState(2, on));
        root->add(qvShadingMethod(qvGOURAUD_SHADING));
        root->add(qvSurfColour(0.9, 0.4, 0.2));
        root->add(new qvTriangleBlock(sphere(), 1));
        root->add(qvMarkerScale(2.0));
        root->add(qvPointCloud(gsPrf<gsPointCloudAcc>(
            new gsContainerPointCloudAcc(1, &points, nullptr, &colours, nullptr, {}, {}, 8))));
        qvCamera& camera = *renderer.camera(0);
        camera.view_bounding_box(giBox3(-1.6, -1.2, -1.2, 1.6, 1.2, 1.2), qvBOUNDING_VIEW_BOX);
        renderer.erase(qvERASE_ZBUFFER);
        renderer.render_network(root.get());
    }

    /// The renderer's pixels, red, green, blue and alpha.
    static std::vector<unsigned char> pixels(qvRenderer& renderer) {
        std::vector<unsigned char> rgba(4 * width * height);
        renderer.begin_read_image();
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        renderer.end_read_image();
        return rgba;
    }

    // Counts pixels with some red, green or blue. Alpha is ignored, so the count means something
    // only on a black background.
    static int coloured(const std::vector<unsigned char>& rgba) {
        int n = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            n += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
        return n;
    }

    // The window is declared before the renderer that is built on it, and so is destroyed after
    // it.
    OffScreenWindow window{width, height};
    qvHandle<qvRenderer> screen{new qvRenderer(window, qvGL_DRIVER)};
    giBoxArrPoint3 points;
    giColourcoPageArr colours;
};

TEST_F(FBORenderers, DrawTheWindowsPicture) {
    draw(*screen);
    const std::vector<unsigned char> on_screen = pixels(*screen);
    // At least 1200 pixels must be lit, or two empty pictures would compare equal.
    EXPECT_GT(coloured(on_screen), width * height / 4);

    qvFBORenderer offscreen(screen.get(), width, height);
    utString message;
    ASSERT_EQ(offscreen.init(message), 1) << message.c_str();
    ASSERT_NE(offscreen.renderer(), nullptr);
    // The window's own pixels stay as they were while the other renderer draws.
    screen->begin_read_image();
    // Black now, the window can show a picture at the end only if the blit brought it.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    screen->end_read_image();
    draw(*offscreen.renderer());
    EXPECT_EQ(pixels(*offscreen.renderer()), on_screen);
    EXPECT_EQ(coloured(pixels(*screen)), 0);

    // A blit brings the framebuffer's picture to the window.
    qvGLDriver& driver = *screen->get_opengl_driver();
    driver.begin();
    EXPECT_EQ(driver.fbo_blt(offscreen.fbo_id(), 0, qvFBO_BLIT_COLOUR, qvFBO_FILTER_NEAREST), 1);
    driver.end();
    EXPECT_EQ(pixels(*screen), on_screen);
}

TEST_F(FBORenderers, DrawTheWindowsStencilledPicture) {
    const auto stencilled = [&](qvRenderer& renderer) {
        draw(renderer, true);
        return pixels(renderer);
    };
    const std::vector<unsigned char> on_screen = stencilled(*screen);
    int right = 0;
    // Red alone is enough to reveal the sphere, whose colour is mostly red.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            right += on_screen[4 * (y * width + x)] != 0;
    EXPECT_EQ(right, 0);
    EXPECT_GT(coloured(on_screen), width * height / 8);

    // The stencil buffer is essential: without one OpenGL lets every fragment pass the stencil
    // test, and the right half would be drawn too.
    qvFBOTemplate fbo_template;
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGBA, 0);
    fbo_template.add_depth_buffer();
    fbo_template.add_stencil_buffer();
    qvFBORenderer offscreen(screen.get(), width, height, fbo_template);
    utString message;
    ASSERT_EQ(offscreen.init(message), 1) << message.c_str();
    EXPECT_EQ(stencilled(*offscreen.renderer()), on_screen);
}

TEST_F(FBORenderers, TakeTheRenderersSizeAndGoWithTheirObjects) {
    qvGLDriver& driver = *screen->get_opengl_driver();
    // The template carries no size, so the 40 by 30 found below, unlike the window's 80 by 60, can
    // only come from the renderer.
    screen->size(40, 30);
    qvFBOTemplate fbo_template;
    fbo_template.add_colour_buffer(qvFBO_COLOUR_RGB, 0);
    unsigned int id = 0;
    ASSERT_EQ(driver.fbo_add(fbo_template, id), 1);
    driver.begin();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id);
    GLint name = 0, w = 0, h = 0;
    // The attachment's name is used as a renderbuffer's, which holds as long as the colour buffer
    // isn't a texture.
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, GLuint(name));
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &w);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &h);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    driver.end();
    driver.fbo_remove(id);

    // Copied out because the identifier is needed after the renderer's destructor has run.
    unsigned int kept = 0;
    {
        qvFBORenderer offscreen(screen.get(), 16, 16);
        utString message;
        ASSERT_EQ(offscreen.init(message), 1);
        kept = offscreen.fbo_id();
    }
    driver.begin();
    EXPECT_FALSE(glIsFramebufferEXT(kept));
    driver.end();
}

TEST_F(FBORenderers, SayWhyTheyCannotStart) {
    const qvHandle<qvRenderer> image(new qvRenderer(window, qvIMAGE_DRIVER));
    // The cast gives both items of the braced list one type, without which the loop wouldn't
    // compile.
    for (qvRenderer* given : {image.get(), static_cast<qvRenderer*>(nullptr)}) {
        qvFBORenderer offscreen(given, 8, 8);
        utString message;
        EXPECT_EQ(offscreen.init(message), 0);
        EXPECT_STREQ(message.c_str(), "The screen driver isn't OpenGL");
        EXPECT_EQ(offscreen.renderer(), nullptr);
    }
    // The driver is OpenGL here, so init gets past that check and fails on a width of 1048576
    // pixels instead.
    qvFBORenderer too_wide(screen.get(), 1 << 20, 8);
    utString message;
    EXPECT_EQ(too_wide.init(message), 0);
    EXPECT_STREQ(message.c_str(), "fbo_add failed");
    EXPECT_EQ(too_wide.renderer(), nullptr);
}

} // namespace
