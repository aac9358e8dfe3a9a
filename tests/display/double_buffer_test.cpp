// The OpenGL driver on a double-buffered window of an application's toolkit, which needs a display:
// these tests skip where there is none, and CI runs them on a virtual one.

#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/window.h>
#include <qvs/platform/window/gl_window.h>
#include <qvs/render/renderer.h>

#include <GLFW/glfw3.h>

#include <GL/gl.h>

#include <array>
#include <vector>

namespace {

constexpr int width = 64, height = 48;

/// A GLFW window's context and buffers, as an application hands them to the library.
class GlfwCanvas : public jxGLCanvas {
public:
    explicit GlfwCanvas(GLFWwindow* window) : the_window(window) {}

    int make_current() override {
        glfwMakeContextCurrent(the_window);
        return glfwGetCurrentContext() == the_window;
    }
    void done_current() override { glfwMakeContextCurrent(nullptr); }
    int swap_buffers() override {
        glfwSwapBuffers(the_window);
        ++swaps;
        return 1;
    }
    int double_buffered() const override { return 1; }

    int swaps = 0;

private:
    GLFWwindow* the_window;
};

class DoubleBuffer : public OpenLibrary {
protected:
    void SetUp() override {
        // GLFW stays up for the process: closing it unloads GL's window-system libraries.
        static const bool display = glfwInit() == GLFW_TRUE;
        ASSERT_TRUE(display) << "these tests need a display";
        glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        the_glfw_window = glfwCreateWindow(width, height, "double buffer", nullptr, nullptr);
        ASSERT_NE(the_glfw_window, nullptr) << "no double-buffered window on this display";
        canvas = std::make_unique<GlfwCanvas>(the_glfw_window);
        jx_window = std::make_unique<jxWindowQt>(canvas.get());
        window = qvHandle<qvWidgetWindow>(new qvWidgetWindow(jx_window.get()));
        renderer = qvHandle<qvRenderer>(new qvRenderer(window.get(), qvGL_DRIVER));
        renderer->size(width, height);
        renderer->select_read_buffer(1);
    }

    void TearDown() override {
        renderer = qvHandle<qvRenderer>();
        window = qvHandle<qvWidgetWindow>();
        jx_window.reset();
        canvas.reset();
        if (the_glfw_window)
            glfwDestroyWindow(the_glfw_window);
    }

    /// The colour of the middle pixel of the buffer that reading selects.
    std::array<int, 3> middle() {
        renderer->begin();
        unsigned char rgba[4] = {};
        glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        renderer->end();
        return {rgba[0], rgba[1], rgba[2]};
    }

    GLFWwindow* the_glfw_window = nullptr;
    std::unique_ptr<GlfwCanvas> canvas;
    std::unique_ptr<jxWindowQt> jx_window;
    qvHandle<qvWidgetWindow> window;
    qvHandle<qvRenderer> renderer;
};

TEST_F(DoubleBuffer, DrawsIntoTheBufferSelectedAndReadsFromItWhenAsked) {
    qvGLDriver* driver = renderer->get_opengl_driver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ((*driver)(qvCAN_DOUBLE_BUFFER), 1);
    // A double-buffered window starts on its front buffer.
    EXPECT_EQ(renderer->draw_buffer(), qvBUFFER_FRONT);

    renderer->select_buffer(qvBUFFER_BACK);
    EXPECT_EQ(renderer->draw_buffer(), qvBUFFER_BACK);
    renderer->background_colour(gsColour(1, 0, 0));
    renderer->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(middle(), (std::array<int, 3>{255, 0, 0}));

    // The front buffer was not drawn into.
    renderer->select_buffer(qvBUFFER_FRONT);
    EXPECT_EQ(renderer->draw_buffer(), qvBUFFER_FRONT);
    EXPECT_NE(middle(), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(DoubleBuffer, ASwapThatErasesLeavesTheBackBufferInTheBackground) {
    renderer->select_buffer(qvBUFFER_BACK);
    renderer->background_colour(gsColour(1, 0, 0));
    renderer->erase(qvERASE_ZBUFFER);
    renderer->background_colour(gsColour(0, 0, 1));
    renderer->swap_buffers(qvERASE_BACK_BUFFER);
    EXPECT_EQ(canvas->swaps, 1);
    EXPECT_EQ(renderer->draw_buffer(), qvBUFFER_BACK);
    EXPECT_EQ(middle(), (std::array<int, 3>{0, 0, 255}));

    renderer->swap_buffers(qvDO_NOT_ERASE_BACK_BUFFER);
    EXPECT_EQ(canvas->swaps, 2);
}

} // namespace
