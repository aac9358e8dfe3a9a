/*
 * Carries out the driver's depth-buffer requests in GL: switching the test, clearing, and reading
 * or writing single rows of depths. Callers deal in whole numbers between the_z_buffer_min and
 * the_z_buffer_max while GL takes floats from 0 to 1, so both row methods convert through one
 * shared scratch row. The buffer is cleared lazily, the first time testing is wanted while
 * zbuffer_cleared is 0.
 */
#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/base/close_functions.h>
#include <qvs/base/error.h>
#include <qvs/element/shading_attributes.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// One row of depths, shared by reads and writes; it only grows, and the library's close frees it.
std::vector<float>& depth_row() {
    static std::vector<float> row;
    return row;
}

void free_depth_row() {
    std::vector<float>().swap(depth_row());
}

/// Room for n depths, and never less than a wide window's row.
float* depth_row(int n) {
    std::vector<float>& row = depth_row();
    const std::size_t wanted = std::max<std::size_t>(std::size_t(std::max(n, 0)), 1280);
    if (row.size() < wanted) {
        // An empty row means that no close function is pending, so it is registered once per fill;
        // later growth must not add it again.
        if (row.empty())
            qv_add_close_function(free_depth_row);
        row.resize(wanted);
    }
    return row.data();
}

/// Keeps a GL depth-buffer setting for the life of the guard.
class ScopedDepthFunc {
public:
    explicit ScopedDepthFunc(GLenum function) {
        glGetIntegerv(GL_DEPTH_FUNC, &the_old);
        glDepthFunc(function);
    }
    ScopedDepthFunc(const ScopedDepthFunc&) = delete;
    ScopedDepthFunc& operator=(const ScopedDepthFunc&) = delete;
    ~ScopedDepthFunc() { glDepthFunc(GLenum(the_old)); }

private:
    GLint the_old = GL_LEQUAL;
};

} // namespace

void qvGLDriver::enable_zbuffer_hard(int on) {
    bool testing = false;
    if (on) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(the_two_pass_trans_mode == qvTPT_MODE_TRANSPARENT_PHASE ? GL_FALSE : GL_TRUE);
        testing = true;
    } else {
        // Testing against the depths drawn so far goes on, without adding to them.
        testing = the_always_enable_zbuffer_flag && !picking && !in_xor_mode;
        if (testing)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    the_zbuffer_enabled_flag = on;
    // The flag is set before the clear, so later calls while it stands do not wipe depths already
    // drawn.
    if (testing && !zbuffer_cleared) {
        zbuffer_cleared = 1;
        clear_zbuffer_hard(dc_window);
    }
}

void qvGLDriver::clear_zbuffer_hard(const giBox2& box) {
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    // glClear is bounded by the scissor box, not by the viewport, so this is what confines the
    // clear to box.
    set_view_port_and_scissor_box(box);
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    if (!writes)
        glDepthMask(GL_TRUE);
    glClearDepth(the_zclear_depth);
    glClear(GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
    glFlush();
}

void qvGLDriver::min_max_zbuffer_values_hard(qvLong& min, qvLong& max, int& bit_planes) const {
    min = the_z_buffer_min;
    max = the_z_buffer_max;
    bit_planes = the_zbuffer_bit_planes;
}

void qvGLDriver::read_zbuffer_row_hard(int x0, int x1, int y, qvLong* values) const {
    // Both ends count: x0 = 10 and x1 = 12 make 3 pixels, and values must have room for as many.
    const int n = x1 - x0 + 1;
    if (n < 1)
        return;
    float* row = depth_row(n);
    glReadPixels(x0, y, n, 1, GL_DEPTH_COMPONENT, GL_FLOAT, row);
    // Depth 0 becomes the_z_buffer_min and 1 the maximum; with a minimum of 0 and a span of 1000,
    // 0.2505 gives 250.5 and is cut to 250.
    for (int i = 0; i < n; ++i)
        values[i] = qvLong(
            std::trunc(double(row[i]) * the_z_buffer_max_minus_min + double(the_z_buffer_min)));
}

void qvGLDriver::write_zbuffer_row_hard(int x0, int x1, int y, qvLong* values) {
    const int n = x1 - x0 + 1;
    if (n < 1)
        return;
    float* row = depth_row(n);
    for (int i = 0; i < n; ++i)
        row[i] =
            float((double(values[i]) - the_z_buffer_min) * the_one_over_z_buffer_max_minus_min);
    raster_position_at_device(x0, y);
    GLint draw_buffer = GL_FRONT;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    // Depth pixels also make fragments with the current raster colour; with no draw buffer they
    // leave the picture alone.
    glDrawBuffer(GL_NONE);
    // GL stores no depths while the test is off, so it is switched on for the write and put back
    // after.
    const bool was_testing = glIsEnabled(GL_DEPTH_TEST);
    if (!was_testing)
        glEnable(GL_DEPTH_TEST);
    {
        // A row is written whatever depths lie there; the write mask stays as the phase wants.
        const ScopedDepthFunc always(GL_ALWAYS);
        glDrawPixels(n, 1, GL_DEPTH_COMPONENT, GL_FLOAT, row);
    }
    if (!was_testing)
        glDisable(GL_DEPTH_TEST);
    glDrawBuffer(GLenum(draw_buffer));
}

void qvGLDriver::zbuffer_flag(const qvZbufferFlag& flag) {
    qvDriver::zbuffer_flag(flag);
    // Switching on takes effect here only in z-buffer mode; in other modes the GL test stays as it
    // was.
    if (!flag.on())
        glDisable(GL_DEPTH_TEST);
    else if (the_hlhsr_mode == qvHL_HSR_ZBUFFER)
        glEnable(GL_DEPTH_TEST);
}

void qvGLDriver::hlhsr_mode(qvHLHSRMode mode) {
    qvDriver::hlhsr_mode(mode);
    if (the_hlhsr_mode != qvHL_HSR_OFF && the_hlhsr_mode != qvHL_HSR_ZBUFFER)
        qvSerr(qvERR_GL_HLHSR_MODE_UNSUPPORTED);
}
