/*
 * Windows over a canvas or an off-screen buffer, which report their pixel size. Beginning and
 * ending a jxWindowWX also tells the display-list code which share group is current.
 */
#include <qvs/platform/window/gl_window.h>

#include <qvs/platform/window/displist.h>

namespace {

/// The pixel size that the arguments give, or a quarter of a millimetre, a usual screen's.
double pixel_size(const std::optional<jxWinArgs>& args) {
    const double size = args ? args->pixel_size_mm() : 0.0;
    // Zero and negative sizes also get the fallback.
    return size > 0.0 ? size : 0.25;
}

} // namespace

jxCanvasWindow::jxCanvasWindow(jxGLCanvas* canvas, const jxWinArgs* args) : the_canvas(canvas) {
    if (args)
        the_args = *args;
}

int jxCanvasWindow::equal(const jxWindow& other) const {
    // A window of another type gives null here and compares unequal; two windows on the same
    // canvas are equal.
    const auto* window = dynamic_cast<const jxCanvasWindow*>(&other);
    return window && window->the_canvas == the_canvas;
}

double jxCanvasWindow::pixel_size_in_mm() const {
    return pixel_size(the_args);
}

int jxWindowWX::begin() {
    if (!jxCanvasWindow::begin())
        return 0;
    // Has to follow the successful begin, because it may delete waiting display lists, which needs
    // a current context.
    jx_gl_share_group_current(the_share_id);
    return 1;
}

void jxWindowWX::end() {
    jxCanvasWindow::end();
    jx_gl_share_group_current(0);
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
