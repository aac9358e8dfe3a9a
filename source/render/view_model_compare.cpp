/*
 * Draws one pass of a model comparison, on OpenGL renderers only. The pass number picks stencil,
 * depth and blending state, and the structure is rendered under it between begin and end. Passes
 * build on each other through the stencil and depth left in the buffers, so they must run in
 * ascending order with no erase between them.
 */
#include <qvs/render/view.h>

#include <qvs/base/error.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/render/renderer.h>

#include <GL/glew.h>

namespace {

/// The stencil, depth and blending state of one pass of a model comparison, and the state that
/// every pass leaves behind.
void set_pass_state(int pass) {
    if (pass < 2 || pass > 5)
        return;
    qvGLDriver::gl_enable(GL_STENCIL_TEST);
    // Pass 2 writes 1 wherever a fragment passes the depth test. Passes 3 to 5 draw only where the
    // bit is still 0, so they leave those pixels alone.
    if (pass == 2) {
        qvGLDriver::gl_stencil_func(GL_ALWAYS, 1, 1);
        qvGLDriver::gl_stencil_op(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        qvGLDriver::gl_stencil_func(GL_EQUAL, 0, 1);
        qvGLDriver::gl_stencil_op(GL_KEEP, GL_KEEP, GL_KEEP);
        // GL_GREATER lets pass 3 overwrite pixels whose stored depth is smaller than its own.
        qvGLDriver::gl_depth_func(pass == 3 ? GL_GREATER : GL_LEQUAL);
    }
    if (pass == 2 || pass == 5) {
        qvGLDriver::gl_enable(GL_BLEND);
        qvGLDriver::gl_blend_func(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void restore_pass_state() {
    qvGLDriver::gl_depth_func(GL_LEQUAL);
    qvGLDriver::gl_disable(GL_STENCIL_TEST);
    qvGLDriver::gl_disable(GL_BLEND);
    qvGLDriver::gl_blend_func(GL_ONE, GL_ZERO);
}

} // namespace

void qvView::render_network_model_compare(qvStructure& structure, int mode) {
    if (!has_renderer())
        return;
    const qvHandle<qvRenderer> renderer = the_renderer;
    const qvDriver* driver = renderer->driver(-1);
    if (!driver || driver->type() != qvGL_DRIVER)
        return qvSerr(qvERR_DRIVER_NOT_IMPLEMENTED);
    renderer->in_immediate_mode(0);
    begin();
    // Set and undone inside begin and end, while the renderer is begun.
    set_pass_state(mode);
    renderer->render_structure(structure);
    restore_pass_state();
    end();
    renderer->in_immediate_mode(1);
}
