#include <qvs/platform/window/gl_window.h>

namespace {

double pixel_size(const std::optional<jxWinArgs>& args) {
    return args ? args->pixel_size_mm() : jxWinArgs().pixel_size_mm();
}

} // namespace

jxCanvasWindow::jxCanvasWindow(jxGLCanvas* canvas, const jxWinArgs* args) : the_canvas(canvas) {
    if (args)
        the_args = *args;
}

int jxCanvasWindow::equal(const jxWindow& other) const {
    const auto* window = dynamic_cast<const jxCanvasWindow*>(&other);
    return window && window->the_canvas == the_canvas;
}

double jxCanvasWindow::pixel_size_in_mm() const {
    return pixel_size(the_args);
}

jxWindowDIB::jxWindowDIB(int width, int height, jxDIB_DEPTH, jxDIBStatus& status,
                         const jxWinArgs* args)
    : the_buffer(width, height) {
    if (args)
        the_args = *args;
    status = the_buffer.ok() ? jxDIB_OK : jxDIB_FAILED;
}

double jxWindowDIB::pixel_size_in_mm() const {
    return pixel_size(the_args);
}
