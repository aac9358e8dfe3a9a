/*
 * Reports GL errors, compares the driver's idea of GL state with GL itself, and wraps plain GL
 * calls. Some of the wrappers also raise a count shared by the whole process, from which a caller
 * can tell that state may have changed behind its back. Display lists are handled in two separate
 * ways: gl_new_list and gl_end_list keep an open flag, while outside_display_list and
 * end_compiled_list work on the driver's list of compiled names, cutting a list into pieces and
 * joining them again.
 */
#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/opengl/gl_utils.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iostream>

// Reading an error clears it in GL, so the code fetched here is handed on to print_gl_error, which
// fetches any others itself.
void qvGLDriver::check_gl_error() const {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    std::cout << "OpenGL error from qvGLDriver::check_gl_error is \"";
    print_gl_error(std::cout, error);
    std::cout << '"' << std::endl;
}

void qvGLDriver::print_gl_error(std::ostream& out, unsigned int error) const {
    if (error == GL_NO_ERROR) {
        out << "GL_NO_ERROR";
        return;
    }
    // A bound on the loop, because glGetError may go on returning errors, for instance when no
    // context is current.
    constexpr int most_names = 12;
    for (int written = 1;; ++written) {
        const char* name = qvOGL::error_name(error);
        out << (name ? name : "glGetError returned unknown value");
        error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        out << ", ";
        if (written == most_names) {
            out << "More than 10 errors and exiting print_gl_error" << std::endl;
            return;
        }
    }
}

// Returns 1 if colour, lighting and line width all agree with GL. While picking, nothing is
// compared and the answer is 1. The reads make GL answer at once, which can stall drawing.
int qvGLDriver::verify_ogl_state() const {
    if (picking)
        return 1;
    bool consistent = true;
    if (current_colour) {
        GLdouble rgba[4] = {};
        glGetDoublev(GL_CURRENT_COLOR, rgba);
        double rgb[3] = {};
        current_colour->rgb(rgb);
        consistent =
            gsColour(rgba[0], rgba[1], rgba[2]).equal(gsColour(rgb[0], rgb[1], rgb[2]), 1e-5);
    }
    const bool lighting = glIsEnabled(GL_LIGHTING);
    consistent = consistent && lighting == (the_gl_lights_on != 0);
    GLdouble width = 0;
    glGetDoublev(GL_LINE_WIDTH, &width);
    // The floor of 0.01 applies to the product: a scaling of 0.001 with a width of 1 is expected
    // to show as 0.01, not 0.001.
    const double expected = std::max(0.01, the_line_width_scaling * the_line_width);
    return consistent && std::abs(width - expected) < 1e-5;
}

// depths must have room for width * height floats. GL counts y from the bottom of the window and
// writes the lowest row first.
void qvGLDriver::read_zbuffer(int x, int y, int width, int height, float* depths) const {
    glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
}

void qvGLDriver::gl_blend_func(unsigned int source, unsigned int destination) {
    glBlendFunc(source, destination);
}

namespace {

long& touches() {
    static long count = 0;
    return count;
}

/// Whether a list begun through `gl_new_list` is open.
bool& list_open() {
    static bool open = false;
    return open;
}

} // namespace

// Only a difference between two readings means anything. Equal readings do not rule out a
// gl_enable, gl_depth_func or matrix call, since those wrappers leave the count alone.
long qvGLDriver::gl_state_touched() {
    return touches();
}

void qvGLDriver::gl_touch_state() {
    ++touches();
}

// Knows only of lists begun with gl_new_list; the pieces opened by outside_display_list do not set
// it.
bool qvGLDriver::gl_list_open() {
    return list_open();
}

void qvGLDriver::gl_call_list(unsigned int list) {
    glCallList(list);
    // A called list can change almost any state, so it counts as a touch.
    ++touches();
}

void qvGLDriver::gl_delete_lists(unsigned int list, int range) {
    glDeleteLists(list, range);
}

void qvGLDriver::gl_depth_func(unsigned int function) {
    glDepthFunc(function);
}

void qvGLDriver::gl_disable(unsigned int capability) {
    glDisable(capability);
}

void qvGLDriver::gl_enable(unsigned int capability) {
    glEnable(capability);
}

// Runs work so that GL executes it now instead of recording it. GL cannot suspend a list, so the
// open one is ended and a new one begun afterwards, its name going to the front. If list 5 was
// open, the names become 6, 5.
void qvGLDriver::outside_display_list(const std::function<void()>& work) {
    if (!the_compiled_names || the_compiled_names->empty()) {
        work();
        return;
    }
    glEndList();
    work();
    const GLuint next = glGenLists(1);
    the_compiled_names->push_front(int(next));
    glNewList(next, GL_COMPILE);
}

void qvGLDriver::end_compiled_list() {
    glEndList();
    // A material compiled into the list was never installed, so the specular colours that the
    // driver knows of are not GL's: keep the specular colour apart until both faces are known.
    the_specular_faces = 3;
    // A single piece can be called as it is. Several get a root list that calls them in the order
    // of recording: names 7, 6, 5 are called as 5, 6, 7, and root 8 goes to the front. Either way
    // the front name is the one that replays everything.
    if (!the_compiled_names || the_compiled_names->size() < 2)
        return;
    const GLuint root = glGenLists(1);
    glNewList(root, GL_COMPILE);
    // The names run from the last piece to the first.
    for (auto piece = the_compiled_names->rbegin(); piece != the_compiled_names->rend(); ++piece)
        glCallList(static_cast<GLuint>(*piece));
    glEndList();
    the_compiled_names->push_front(int(root));
}

void qvGLDriver::gl_end_list() {
    glEndList();
    list_open() = false;
    ++touches();
}

unsigned int qvGLDriver::gl_gen_lists(int range) {
    return glGenLists(range);
}

int qvGLDriver::gl_is_enabled(unsigned int capability) {
    return glIsEnabled(capability) ? 1 : 0;
}

void qvGLDriver::gl_new_list(unsigned int list, unsigned int mode) {
    glNewList(list, mode);
    list_open() = true;
    ++touches();
}

void qvGLDriver::gl_pop_attrib() {
    glPopAttrib();
    // Popping brings back older attribute values, so it counts as a touch; pushing only saves the
    // current ones and does not.
    ++touches();
}

void qvGLDriver::gl_pop_matrix() {
    glPopMatrix();
}

void qvGLDriver::gl_push_attrib(unsigned int mask) {
    glPushAttrib(mask);
}

void qvGLDriver::gl_push_matrix() {
    glPushMatrix();
}

void qvGLDriver::gl_stencil_func(unsigned int function, int reference, unsigned int mask) {
    glStencilFunc(function, reference, mask);
}

void qvGLDriver::gl_stencil_op(unsigned int fail, unsigned int depth_fail, unsigned int pass) {
    glStencilOp(fail, depth_fail, pass);
}
