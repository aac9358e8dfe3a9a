// The gallery's six balls in a window of the application's own, drawn by OpenGL. Drag to orbit,
// turn the wheel to zoom, click to pick a part through GL's selection and highlight it.
//
// The library links to no toolkit: the window's GL context reaches it through a canvas that the
// application implements, here with GLFW.
//
//     viewer [--frames N] [--screenshot picture.png]
//
// With --frames the viewer draws N frames while orbiting, picks the middle ball of the lower row,
// draws it highlighted, saves the screenshot when asked and exits: 0 when a part was picked.

#include "ball_parts.h"
#include "picture.h"

#include <qvs/qvs.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

/// The GLFW window's context and buffers, as the library asks for them.
class GlfwCanvas : public jxGLCanvas {
public:
    explicit GlfwCanvas(GLFWwindow* window) : the_window(window) {}

    int make_current() override {
        glfwMakeContextCurrent(the_window);
        return 1;
    }
    void done_current() override { glfwMakeContextCurrent(nullptr); }
    int swap_buffers() override {
        glfwSwapBuffers(the_window);
        return 1;
    }
    int double_buffered() const override { return 1; }

private:
    GLFWwindow* the_window;
};

class Viewer {
public:
    Viewer(GLFWwindow* window, int width, int height)
        : the_window(window), the_canvas(window), the_jx_window(&the_canvas),
          the_widget(new qvWidgetWindow(&the_jx_window)),
          the_renderer(new qvRenderer(the_widget.get(), qvGL_DRIVER)),
          the_root(the_store.new_structure()) {
        add_ball_parts(the_store, *the_root);
        the_renderer->size(width, height);
        set_up_for_ball_parts(*the_renderer);
        // Selecting a buffer to draw into selects it for reading too.
        the_renderer->select_read_buffer(1);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer() { unhighlight(); }

    /// Into the back buffer, which then shows. A screenshot is read from the back buffer before
    /// it shows; false when it cannot be saved.
    bool draw(const char* screenshot = nullptr) {
        the_renderer->select_buffer(qvBUFFER_BACK);
        the_renderer->erase(qvERASE_ZBUFFER);
        the_renderer->render_network(the_root.get());
        const bool saved = !screenshot || save(screenshot);
        the_renderer->swap_buffers(qvDO_NOT_ERASE_BACK_BUFFER);
        the_renderer->select_buffer(qvBUFFER_FRONT);
        return saved;
    }

    /// Turns the view about the centre of the parts, by radians across and up the picture.
    void orbit(double across, double up) {
        qvCamera& camera = *the_renderer->camera(0);
        camera.rotate_view(giAxisY, -across);
        camera.rotate_view(giAxisX, up);
    }

    void zoom(double steps) { the_renderer->camera(0)->zoom(std::pow(0.9, steps)); }

    void resize(int width, int height) {
        if (width > 0 && height > 0)
            the_renderer->size(width, height);
    }

    /// Highlights the nearest part seen at the device point, in pixels up from the bottom; false
    /// when there is none.
    bool pick(double x, double y) {
        unhighlight();
        int count = 0;
        qvPickStatus status = qvNO_PICK;
        qvPickMoreStatus more = qvNO_MORE_HITS;
        std::unique_ptr<qvPickPathList> hits(the_renderer->pick_all(
            the_root.get(), qvPICK_ALL, gsDCPickAperture(giPoint2(x, y), 5.0), 50, &count, &status,
            &more));
        if (!hits || count < 1)
            return false;
        hits->sort_by_z_nearest();
        the_picked =
            qvHandle<qvPickPath>(new qvPickPath(*static_cast<const qvPickPath*>(hits->element(0))));
        the_highlight = std::make_unique<qvHighlightPickPath>(&the_store, the_renderer.get(),
                                                              the_picked.get(), 1, 1);
        the_highlight->edit(qvHIGHLIGHT_STRUCTURE);
        return true;
    }

    /// Where a world point is seen, in device coordinates.
    giPoint3 seen(const giPoint3& point) {
        return the_renderer->camera(0)->transform(point, qvWORLD, qvDC);
    }

    bool save(const char* path) {
        the_renderer->begin_read_image();
        const bool saved = save_picture(*the_renderer, path);
        the_renderer->end_read_image();
        return saved;
    }

    void mouse_button(int button, int action) {
        if (button != GLFW_MOUSE_BUTTON_LEFT)
            return;
        double x = 0, y = 0;
        glfwGetCursorPos(the_window, &x, &y);
        if (action == GLFW_PRESS) {
            the_dragging = true;
            the_dragged = false;
            the_last_x = x;
            the_last_y = y;
        } else if (action == GLFW_RELEASE) {
            the_dragging = false;
            if (!the_dragged)
                pick_at_cursor(x, y);
        }
    }

    void cursor(double x, double y) {
        if (!the_dragging)
            return;
        const double dx = x - the_last_x, dy = y - the_last_y;
        if (std::abs(dx) + std::abs(dy) < 2 && !the_dragged)
            return;
        the_dragged = true;
        orbit(dx * 0.01, dy * 0.01);
        the_last_x = x;
        the_last_y = y;
    }

private:
    void pick_at_cursor(double x, double y) {
        // The cursor is in screen units from the top; the picture in pixels from the bottom.
        int window_width = 1, window_height = 1, width = 1, height = 1;
        glfwGetWindowSize(the_window, &window_width, &window_height);
        glfwGetFramebufferSize(the_window, &width, &height);
        const double sx = double(width) / window_width, sy = double(height) / window_height;
        pick(x * sx, height - 1 - y * sy);
    }

    void unhighlight() {
        if (the_highlight)
            the_highlight->unedit();
        the_highlight.reset();
        the_picked = qvHandle<qvPickPath>();
    }

    GLFWwindow* the_window;
    GlfwCanvas the_canvas;
    jxWindowQt the_jx_window;
    qvStructureStore the_store{qvCLIENT, nullptr};
    qvHandle<qvWidgetWindow> the_widget;
    qvHandle<qvRenderer> the_renderer;
    qvHandle<qvStructure> the_root;
    qvHandle<qvPickPath> the_picked;
    std::unique_ptr<qvHighlightPickPath> the_highlight;
    bool the_dragging = false;
    bool the_dragged = false;
    double the_last_x = 0, the_last_y = 0;
};

Viewer* of(GLFWwindow* window) {
    return static_cast<Viewer*>(glfwGetWindowUserPointer(window));
}

int run(GLFWwindow* window, int frames, const char* screenshot) {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    Viewer viewer(window, width, height);
    glfwSetWindowUserPointer(window, &viewer);
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        of(w)->mouse_button(button, action);
    });
    glfwSetCursorPosCallback(window,
                             [](GLFWwindow* w, double x, double y) { of(w)->cursor(x, y); });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double y) { of(w)->zoom(y); });
    glfwSetFramebufferSizeCallback(window,
                                   [](GLFWwindow* w, int x, int y) { of(w)->resize(x, y); });

    if (frames < 0) {
        while (!glfwWindowShouldClose(window)) {
            viewer.draw();
            glfwWaitEvents();
        }
        glfwSetWindowUserPointer(window, nullptr);
        return 0;
    }
    for (int i = 0; i < frames; ++i) {
        viewer.orbit(0.02, 0);
        viewer.draw();
        glfwPollEvents();
    }
    const giPoint3 at = viewer.seen(giPoint3(0.3, -1.0, 1.0));
    const bool picked = viewer.pick(at.x, at.y);
    const bool saved = viewer.draw(screenshot);
    glfwSetWindowUserPointer(window, nullptr);
    return picked && saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    int frames = -1;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else
            return 2;
    }
    if (!glfwInit())
        return 1;
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWwindow* window = glfwCreateWindow(800, 600, "qvs viewer", nullptr, nullptr);
    int result = 1;
    if (window) {
        qvSopen();
        result = run(window, frames, screenshot);
        qvSclose();
        glfwDestroyWindow(window);
    }
    glfwTerminate();
    return result;
}
