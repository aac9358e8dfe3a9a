/*
 * Checks what the OpenGL driver's frames do to a window, mostly by reading pixels, depths, stencil
 * values and GL settings back. One fixture uses a driver directly; the other takes the driver that
 * a renderer made, for culling, border hints, stencil erasing and clip planes, which are set on
 * the renderer. Two small subclasses record z-buffer switches and buffer swaps. GL is set and read
 * only while a window is current, and settings meant for a frame's start are made before begin().
 * Taking the collected errors empties them, so each check sees those since the last one.
 */
#include "driver/opengl/gl_scene.h"
#include "driver/opengl/gl_shading_scene.h"

#include <qvs/platform/curve/cs_polyline.h>

#include <qvs/render/renderer.h>
#include <qvs/render/view.h>

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0};

class GLFrame : public GLScene {
protected:
    // The image is stored row by row, so pixel (5, 2) is entry 2 * width + 5.
    static Rgb pixel(int x, int y) { return image()[std::size_t(y * width + x)]; }

    // Starts at -1, which no depth can be, so a read that GL refuses does not pass for a value.
    static float depth_at(int x, int y) {
        float depth = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
};

/// The pixels on the edge of a box of pixels from (x0, y0) to (x1, y1).
std::set<Pixel> outline(int x0, int y0, int x1, int y1) {
    // Both loops add the corners and the set keeps them once: a box from (10, 5) to (29, 14) has 2
    // * 20 + 2 * 10 - 4 = 56 pixels.
    std::set<Pixel> pixels;
    for (int x = x0; x <= x1; ++x)
        pixels.insert({{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; ++y)
        pixels.insert({{x0, y}, {x1, y}});
    return pixels;
}

TEST_F(GLFrame, DrawsAViewBorderOnTheOutermostPixelsOfTheBox) {
    begin();
    driver.end();
    // The corners go to the nearest pixel, 10.2 to 10 and 13.6 to 14, and the border runs through
    // those pixels.
    driver.draw_view_border({10.2, 5, 29, 13.6}, gsColour(1, 0, 0), qvSOLID_LINE);
    EXPECT_TRUE(errors.take().empty());
    EXPECT_EQ(qvWindow::current(), nullptr);
    // A new frame only to read the picture, since the border's own frame is over and no window is
    // current.
    driver.begin();
    EXPECT_EQ(lit_in(red), outline(10, 5, 29, 14));
    // Nothing is lit in another colour, so the border left no stray pixels.
    EXPECT_EQ(lit(), lit_in(red));

    driver.end();

    // It makes a frame of its own, so inside one it is refused, and its end closes the frame.
    driver.begin();
    driver.draw_view_border({1, 1, 5, 5}, gsColour(1, 0, 0), qvSOLID_LINE);
    // The border's end has already closed the frame, so this one finds none and gives the second
    // error.
    driver.end();
    EXPECT_EQ(errors.take(),
              (std::vector<int>{qvERR_DRIVER_BEGUN_TWICE, qvERR_DRIVER_END_WITHOUT_BEGIN}));
    EXPECT_EQ(qvWindow::current(), nullptr);
}

// The cases place the tolerance between 0.00001 and 0.0001. A blue of 0.9999 is no longer taken
// for white, yet as a byte it rounds to 255 and reads back as white.
TEST_F(GLFrame, OnAWhiteBackgroundOnlyWhiteWithinATolerancesIsDrawnBlack) {
    driver.white_background(1);
    const std::pair<gsColour, Rgb> cases[] = {
        {gsColour(1, 1, 1), black},
        {gsColour(1, 1, 0.99999), black},
        {gsColour(1, 1, 0.9999), white},
        {gsColour(1, 0, 0), red},
    };
    begin();
    for (const auto& [colour, drawn] : cases) {
        // Clears for each case, so that the colour of the case before cannot be mistaken for the
        // new one.
        driver.erase(device_box, gsColour(0, 0, 1), qvDO_NOT_ERASE_ZBUFFER);
        EXPECT_EQ(pixel(40, 40), white); // clears are white whatever the colour
        driver.erase_quad(centre(0, 0), centre(63, 0), centre(63, 47), centre(0, 47), colour);
        EXPECT_EQ(pixel(20, 20), drawn) << colour;
    }
    driver.end();
}

TEST_F(GLFrame, VerifiesItsColourLightingAndLineWidthAgainstGL) {
    begin();
    driver.line_colour(gsColour(0, 1, 0));
    // Something has to be drawn with the colour first, so that the driver and GL both hold green
    // when they are compared.
    driver.polyline(csPolyline3{centre(1, 1), centre(5, 1)});
    EXPECT_EQ(driver.verify_ogl_state(), 1);
    struct Disagreement {
        const char* what;
        void (*change)();
        void (*undo)();
    };
    // Each change goes straight to GL without the driver's knowledge, and each undo restores the
    // value that the driver still believes in. The lambdas capture nothing, which lets them be
    // plain function pointers.
    const Disagreement disagreements[] = {
        {"colour", [] { glColor3d(0, 0.5, 0); }, [] { glColor3d(0, 1, 0); }},
        {"lighting", [] { glEnable(GL_LIGHTING); }, [] { glDisable(GL_LIGHTING); }},
        {"line width", [] { glLineWidth(3.0f); }, [] { glLineWidth(1.0f); }},
    };
    for (const Disagreement& d : disagreements) {
        d.change();
        EXPECT_EQ(driver.verify_ogl_state(), 0) << d.what;
        d.undo();
        // Agreement after the undo shows that the next disagreement is found by itself and not
        // because of this one.
        EXPECT_EQ(driver.verify_ogl_state(), 1) << d.what;
    }
    // White on a white background is sent black, which the driver does not take for its colour.
    driver.white_background(1);
    driver.line_colour(gsColour(1, 1, 1));
    driver.polyline(csPolyline3{centre(1, 1), centre(5, 1)});
    EXPECT_EQ(driver.verify_ogl_state(), 0);
    driver.end();
}

TEST_F(GLFrame, ErasesDepthsOnlyWhileTheZbufferIsOn) {
    begin();
    // GL clears depths only while their mask is on, and without it the 0.25 might not be written.
    glDepthMask(GL_TRUE);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    driver.erase(device_box, gsColour(1, 0, 0), qvERASE_ZBUFFER);
    EXPECT_EQ(pixel(5, 5), red);
    // The erase asked for depths too, but the mode is not the z-buffer one: the colour changes and
    // the depth stays 0.25.
    EXPECT_FLOAT_EQ(depth_at(5, 5), 0.25f);
    driver.end();

    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.begin();
    driver.erase(device_box, gsColour(0, 0, 0), qvERASE_ZBUFFER);
    EXPECT_FLOAT_EQ(depth_at(5, 5), 1.0f);
    driver.end();
}

TEST_F(GLFrame, DepthSettingsLastUntilTheFramesEnd) {
    // Asks GL itself, as the driver's own getter could differ from what GL uses.
    const auto gl_depth_func = [] {
        GLint function = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &function);
        return function;
    };
    // Set outside a frame, the function waits and holds for the next one.
    driver.set_depth_func(GL_ALWAYS);
    driver.begin();
    EXPECT_EQ(gl_depth_func(), GL_ALWAYS);
    driver.set_depth_func(GL_GREATER);
    driver.set_zclear_depth(0.5);
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.end();
    // The end of the frame puts both settings back to their defaults, whether they were made
    // before the frame or in it.
    EXPECT_EQ(driver.get_depth_func(), GLenum(GL_LEQUAL));
    EXPECT_EQ(driver.get_zclear_depth(), 1.0);
    driver.begin();
    EXPECT_EQ(gl_depth_func(), GL_LEQUAL);
    // A clear depth given to GL directly must not survive: the erase sends its own, so the depth
    // becomes 1 and not 0.25.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    driver.erase(device_box, gsColour(0, 0, 0), qvERASE_ZBUFFER);
    EXPECT_FLOAT_EQ(depth_at(3, 3), 1.0f);
    driver.end();
}

TEST_F(GLFrame, ASecondPickPassKeepsTheStateOfTheFirst) {
    // Begins the window and not the driver, so that this state is in GL without the driver setting
    // it, like what a first pass leaves behind.
    ASSERT_TRUE(window->begin());
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CLIP_PLANE2);
    glPushMatrix();
    window->end();

    driver.pick_on();
    driver.pick_mode(qvPICK_SECOND_TIME);
    driver.begin();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE2));
    GLint shade_model = 0, depth = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade_model);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(shade_model, GL_SMOOTH);
    // GL starts with one modelview matrix and the push above made it two; a frame that reset the
    // stack would show 1.
    EXPECT_EQ(depth, 2);
    EXPECT_TRUE(errors.take().empty());
    // Undoes the push made before the frame, which would otherwise stay in the context.
    glPopMatrix();
    driver.end();
    driver.pick_off();
}

/// The OpenGL driver, counting how often a frame switches its z-buffer.
class ZbufferCounter : public qvGLDriver {
public:
    using qvGLDriver::qvGLDriver;

    // Notes the value before passing it on; being virtual, it also catches the calls that the
    // driver makes from within begin().
    void enable_zbuffer_hard(int on) override {
        switches.push_back(on);
        qvGLDriver::enable_zbuffer_hard(on);
    }

    std::vector<int> switches;
};

TEST_F(GLFrame, SwitchesTheZbufferOnlyWhenGLDisagreesWithTheMode) {
    ZbufferCounter counter(window);
    counter.hlhsr_mode(qvHL_HSR_ZBUFFER);
    counter.switches.clear(); // only the frames' own switches count
    for (int frame = 0; frame < 2; ++frame) {
        counter.begin();
        counter.end();
    }
    EXPECT_EQ(counter.switches, std::vector<int>{1}); // the second frame finds it on
    counter.hlhsr_mode(qvHL_HSR_OFF);
    // Drops what the change of mode itself recorded and keeps a 1 as the start, so that the frame
    // must add exactly one 0.
    counter.switches = {1};
    counter.begin();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    counter.end();
    EXPECT_EQ(counter.switches, (std::vector<int>{1, 0}));
}

TEST_F(GLFrame, ASingleBufferedWindowHasOnlyItsFront) {
    // There is no back buffer to select, so the choice falls back to the front without an error,
    // and the swap is just as quiet.
    driver.select_buffer(qvBUFFER_BACK);
    driver.swap_buffers();
    EXPECT_EQ(driver.draw_buffer(), qvBUFFER_FRONT);
    EXPECT_TRUE(errors.take().empty());
    EXPECT_EQ(qvWindow::current(), nullptr);
}

/// An application's canvas that says it has a back buffer, counting its swaps; it can be told to
/// fail them or to refuse its context. Its surface has one buffer, which GL calls the back one.
class SwappingCanvas : public jxPixelBuffer {
public:
    SwappingCanvas() : jxPixelBuffer(8, 8) {}

    int double_buffered() const override { return 1; }
    // Counts each request, even one that it then reports as failed with 0.
    int swap_buffers() override {
        ++swaps;
        return swap_works;
    }
    int make_current() override { return refuse_context ? 0 : jxPixelBuffer::make_current(); }

    int swaps = 0;
    int swap_works = 1;
    int refuse_context = 0;
};

TEST_F(GLFrame, SwapsADoubleBufferedCanvasAndReportsWhatFails) {
    SwappingCanvas canvas;
    jxWindowQt qt(&canvas);
    auto* widget = new qvWidgetWindow(&qt);
    // The widget is reference counted; this reference keeps it until the driver in the inner block
    // is gone.
    widget->reference();
    {
        qvGLDriver doubled(widget);
        EXPECT_EQ(doubled(qvCAN_DOUBLE_BUFFER), 1);
        doubled.select_buffer(qvBUFFER_BACK);
        EXPECT_EQ(doubled.draw_buffer(), qvBUFFER_BACK);
        doubled.swap_buffers();
        EXPECT_EQ(canvas.swaps, 1);
        EXPECT_TRUE(errors.take().empty());

        canvas.swap_works = 0;
        doubled.swap_buffers();
        EXPECT_EQ(errors.take(), std::vector<int>{qvERR_SWAP_BUFFERS_FAILED});
        // Without its context the swap is still asked for.
        canvas.swap_works = 1;
        canvas.refuse_context = 1;
        doubled.swap_buffers();
        // The third request, after one that worked and one that failed: a refused context gives an
        // error but does not stop the swap.
        EXPECT_EQ(canvas.swaps, 3);
        EXPECT_EQ(errors.take(), std::vector<int>{qvERR_MAKE_CURRENT_FAILED});
        // The context is available again before the driver is destroyed at the end of the block.
        canvas.refuse_context = 0;
        EXPECT_EQ(qvWindow::current(), nullptr);
    }
    widget->unreference();
}

/// A frame of the driver that a renderer made for the window.
class GLRendererFrame : public OpenLibrary {
protected:
    static constexpr int width = 32, height = 24;

    GLRendererFrame() : renderer(new qvRenderer(window, qvGL_DRIVER)) {
        renderer->reference();
        driver().window_size(box);
    }
    // Runs before the members are destroyed, so the renderer lets go while its window still
    // exists.
    ~GLRendererFrame() override { renderer->unreference(); }

    // The cast to a reference throws if the renderer's driver is of another kind, so no null has
    // to be checked.
    qvGLDriver& driver() const { return dynamic_cast<qvGLDriver&>(*renderer->driver(-1)); }

    static Rgb pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    const giBox2 box{0, 0, width - 1, height - 1};
    OffScreenWindow window{width, height};
    qvRenderer* renderer;
};

TEST_F(GLRendererFrame, CullsTheFacesThatTheRendererAsks) {
    // The face numbers stand for front, back, both and none; a 0 in the second place means that
    // culling must be off.
    const std::pair<int, GLint> cases[] = {
        {0, GL_FRONT}, {1, GL_BACK}, {2, GL_FRONT_AND_BACK}, {3, 0}};
    for (const auto& [face, culled] : cases) {
        renderer->cull_face(qvCullFace(face));
        driver().begin();
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), culled != 0) << face;
        GLint mode = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        // With culling off GL still remembers some mode, which says nothing, so it is not
        // compared.
        if (culled) {
            EXPECT_EQ(mode, culled) << face;
        }
        driver().end();
    }
}

TEST_F(GLRendererFrame, ABorderHintKeepsTheBoxsOutermostPixelsFromDrawing) {
    const gsViewBorderHint hint(1, gsColour(1, 1, 1), qvSOLID_LINE);
    driver().begin();
    driver().erase(box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    renderer->set_view_border_hint(&hint);
    // The box spans x 4 to 13 and y 3 to 9. With a border hint its outermost pixels stay black,
    // which leaves 5 to 12 by 4 to 8, or 8 * 5 = 40 red pixels.
    driver().erase({4, 3, 13, 9}, gsColour(1, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    // The hint is a local of this test and the renderer outlives it, so the renderer must not keep
    // its address.
    renderer->set_view_border_hint(nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= 5 && x <= 12 && y >= 4 && y <= 8;
            ASSERT_EQ(pixel(x, y), inside ? red : black) << x << ", " << y;
        }
    driver().end();
}

TEST_F(GLRendererFrame, ErasesTheStencilWhenTheRendererAsks) {
    for (const int erase_stencil : {0, 1}) {
        renderer->set_erase_stencil_buffer(erase_stencil);
        driver().begin();
        // Fills the stencil with 1 first, so that an erase to 0 can be told from a stencil that
        // was left alone.
        glClearStencil(1);
        glClear(GL_STENCIL_BUFFER_BIT);
        driver().erase(box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
        GLint stencil = -1;
        glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
        EXPECT_EQ(stencil, erase_stencil ? 0 : 1);
        driver().end();
    }
}

TEST_F(GLRendererFrame, AnImageBeyondAClipPlaneStillShowsAndThePlaneStaysOn) {
    // The scene needs a window of its own size, so this test has its own window and renderer
    // beside the fixture's.
    OffScreenWindow wide(GLShadingScene::width, GLShadingScene::height);
    auto* own = new qvRenderer(wide, qvGL_DRIVER);
    own->reference();
    GLShadingScene scene(dynamic_cast<qvGLDriver&>(*own->driver(-1)));
    qvHandle<qvClipPlanes> planes(new qvClipPlanes);
    // Keeps what lies left of x = 40.
    planes->plane(2, giPlane(giPoint3(40, 0, 0), giVector3(-1, 0, 0)));
    planes->state(2, 1);
    own->set_clip_planes_hint(planes.get());
    scene.begin();
    const std::vector<qvLong> pixels(20 * 5, qvLong(0xFF0000FF));
    // The image covers x 50 to 69 and y 10 to 14, wholly on the side that the plane cuts away.
    scene.driver.write_pixels_image(50, 10, pixels.data(), 20, 5);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE2));
    const std::vector<unsigned char> rgb = GLShadingScene::image();
    int drawn = 0, left_of_plane = 0;
    for (int i = 0; i < GLShadingScene::width * GLShadingScene::height; ++i)
        if (rgb[3 * i] == 255 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 0) {
            // All 100 pixels must be there; i modulo the width is the pixel's x, which shows that
            // none lies left of 40.
            ++drawn;
            left_of_plane += i % GLShadingScene::width < 40;
        }
    EXPECT_EQ(drawn, 20 * 5);
    EXPECT_EQ(left_of_plane, 0);
    scene.end();
    // Taken away before the handle lets go of the planes, and the renderer is released while its
    // window still exists.
    own->set_clip_planes_hint(nullptr);
    own->unreference();
}

} // namespace
