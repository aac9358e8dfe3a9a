#include "render/recording_driver.h"
#include "support/errors.h"
#include "support/gl_window.h"

#include <qvs/driver/opengl/gl_driver.h>

#include <GL/gl.h>

#include <array>

namespace {

constexpr int width = 64;
constexpr int height = 48;

/// A renderer with the OpenGL driver on an off-screen window.
class RendererOnGL : public OpenLibrary {
protected:
    RendererOnGL() {
        EXPECT_TRUE(window.ok());
        renderer->size(width, height);
    }

    qvGLDriver* gl_driver(int index) const {
        return dynamic_cast<qvGLDriver*>(renderer->driver(index));
    }

    ErrorLog errors;
    OffScreenWindow window{width, height};
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
};

TEST_F(RendererOnGL, MakesAnOpenGLDriverOnAWidgetWindowForEitherName) {
    for (const qvDriverType type : {qvGL_DRIVER, qvNATIVE_DRIVER}) {
        const qvHandle<qvRenderer> made(new qvRenderer(window, type));
        EXPECT_EQ(made->driver_add_ok(), 1) << type;
        EXPECT_EQ(made->driver_type(), qvGL_DRIVER) << type;
        ASSERT_NE(dynamic_cast<qvGLDriver*>(made->driver(0)), nullptr) << type;
        EXPECT_EQ(made->get_opengl_driver(), made->driver(0)) << type;
        EXPECT_EQ(made->driver(0)->renderer(), made.get()) << type;
    }
}

TEST_F(RendererOnGL, EveryOpenGLDriverKeepsTheDepthBufferOnWhenAsked) {
    ASSERT_NE(gl_driver(0), nullptr);
    EXPECT_EQ(gl_driver(0)->always_enable_zbuffer(), 0);
    renderer->always_enable_zbuffer(1);
    EXPECT_EQ(gl_driver(0)->always_enable_zbuffer(), 1);

    // Drivers that come later learn the setting as they enter, made by the table or not.
    OffScreenWindow other(width, height);
    const int made = renderer->add_driver(other, qvGL_DRIVER, nullptr);
    auto* given = new qvGLDriver(other);
    const int entered = renderer->add_driver(given, nullptr);
    EXPECT_EQ(gl_driver(made)->always_enable_zbuffer(), 1);
    EXPECT_EQ(given->always_enable_zbuffer(), 1);

    renderer->always_enable_zbuffer(0);
    for (const int index : {0, made, entered})
        EXPECT_EQ(gl_driver(index)->always_enable_zbuffer(), 0) << index;
    // They go with their windows current, before the window that the test holds.
    renderer->remove_driver(made);
    renderer->remove_driver(entered);
}

TEST_F(RendererOnGL, ReadsTheStateOfGLInsideAFrameOrOneOfItsOwn) {
    EXPECT_EQ(renderer->get_driver_int(qvDP_VIEWPORT, 2), width);
    EXPECT_EQ(renderer->get_driver_int(qvDP_VIEWPORT, 3), height);
    EXPECT_EQ(qvWindow::current(), nullptr);
    renderer->begin();
    EXPECT_EQ(renderer->get_driver_bool(qvDP_SCISSOR_TEST, 0), 1);
    EXPECT_EQ(renderer->get_driver_float(qvDP_LINE_WIDTH, 0), 1.0);
    EXPECT_EQ(renderer->get_driver_int(qvDP_VIEWPORT, 16), -1);
    renderer->end();
    EXPECT_EQ(renderer->vertical_sync(), qvVSYNC_UNAVAILABLE);
    EXPECT_EQ(renderer->vertical_sync(1), 0);
}

TEST_F(RendererOnGL, OtherDriversGiveTheNeutralAnswers) {
    HeldWindow test_window;
    const qvHandle<qvRenderer> plain(new qvRenderer(test_window, qvTEST_DRIVER));
    EXPECT_EQ(plain->get_opengl_driver(), nullptr);
    EXPECT_EQ(plain->get_driver_bool(qvDP_SCISSOR_TEST, 0), 0);
    EXPECT_EQ(plain->get_driver_int(qvDP_VIEWPORT, 0), -1);
    EXPECT_EQ(plain->get_driver_float(qvDP_LINE_WIDTH, 0), -1.0);
    EXPECT_EQ(plain->vertical_sync(1), 0);
    EXPECT_EQ(plain->vertical_sync(), qvVSYNC_UNAVAILABLE);
}

TEST_F(RendererOnGL, ARubberBandPartnerOnTheSameWindowIsTheDefaultDriverInXor) {
    int err = -1;
    renderer->add_driver(qvRB_DRIVER_INDEX, window, qvGL_DRIVER, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(renderer->driver(qvRB_DRIVER_INDEX), renderer->driver(0));
    EXPECT_EQ(renderer->in_xor_mode(), 0);
    EXPECT_EQ(renderer->select_driver(qvRB_DRIVER_INDEX), 1);
    EXPECT_EQ(renderer->in_xor_mode(), 1);
    EXPECT_EQ(renderer->select_driver(0), 1);
    EXPECT_EQ(renderer->in_xor_mode(), 0);
}

TEST_F(RendererOnGL, PreparesForTheWindowsLossLeavingTheLastEntrySelected) {
    renderer->add_driver(qvRB_DRIVER_INDEX, window, qvGL_DRIVER, nullptr);
    HeldWindow test_window;
    const int last = renderer->add_driver(test_window, qvTEST_DRIVER, nullptr);
    renderer->pre_destroy();
    EXPECT_EQ(renderer->current_driver_index(), last);
    EXPECT_EQ(renderer->begun(), 0);
    EXPECT_EQ(qvWindow::current(), nullptr);
    // The driver still draws after it let go of its window's objects.
    renderer->select_driver(0);
    renderer->begin();
    renderer->end();
}

/// The red, green and blue bytes of every pixel, bottom row first.
std::vector<std::array<int, 3>> read_window() {
    std::vector<unsigned char> rgba(width * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::array<int, 3>> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
    return pixels;
}

TEST_F(RendererOnGL, ErasesTheViewportAndBoxesInTheirColours) {
    renderer->background_colour(gsColour(0.0, 0.0, 1.0));
    renderer->erase(qvERASE_ZBUFFER);
    renderer->erase(giBox2(8, 4, 23, 11), gsColour(1.0, 0.0, 0.0), qvERASE_ZBUFFER);
    renderer->begin();
    const std::vector<std::array<int, 3>> pixels = read_window();
    renderer->end();

    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    int reds = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= 8 && x <= 23 && y >= 4 && y <= 11;
            reds += pixels[y * width + x] == red;
            if (!inside) {
                EXPECT_EQ(pixels[y * width + x], blue) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(reds, 16 * 8);
}

} // namespace
