/*
 * Asks GL for its render mode when a primitive begins, then either passes vertices straight on or
 * draws the gathered ones with a single glDrawArrays at the end.
 */
#include "driver/opengl/gl_vertex_run.h"

#include "driver/opengl/gl_buffers.h"

#include <GL/glew.h>

void qvOGLVertexRun::begin(unsigned int mode, bool picking) {
    GLint render_mode = GL_RENDER;
    if (picking)
        glGetIntegerv(GL_RENDER_MODE, &render_mode);
    the_gathering = render_mode == GL_SELECT;
    if (!the_gathering)
        return glBegin(mode);
    the_mode = mode;
    the_points.clear();
}

void qvOGLVertexRun::send(double x, double y, double z) {
    glVertex3d(x, y, z);
}

void qvOGLVertexRun::end() {
    if (!the_gathering)
        return glEnd();
    the_gathering = false;
    if (the_points.empty())
        return;
    // With a buffer bound, glVertexPointer would take the pointer as an offset into it.
    const ScopedBufferBindings unbound(0, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, the_points.data());
    glDrawArrays(the_mode, 0, GLsizei(the_points.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
}
