/*
 * Tells the VBO code when a window goes away, and prints a window's state.
 */
#include <qvs/platform/window/window.h>

#include <qvs/platform/window/vbo.h>

#include <ostream>

jxWindow::~jxWindow() {
    // The derived part is already destroyed here, so the callee can use this only as a plain
    // jxWindow.
    jx_gl_vbo_window_closed(this);
}

void jxWindow::print(std::ostream& out) const {
    out << "jxWindow {\n"
        << "has_context() is " << has_context() << '\n'
        << "actual_buffer_mode() is " << actual_buffer_mode() << '\n'
        << "pixel_size_in_mm() is " << pixel_size_in_mm() << '\n'
        << "display_buffer_depth() is " << display_buffer_depth() << '\n'
        << "has_swap_control() is " << has_swap_control() << '\n'
        << "}\n";
}
