#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/element/shader_program.h>

#include <GL/glew.h>

void qvGLDriver::install_fixed_pipe() {
    if (the_slp_ctx_id == -1)
        return;
    const int no_error = qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (!no_error || current == 0)
        return;
    unsigned int program = 0;
    utStringcoSet missing;
    qvSLPCtxMan::singleton().use_program(the_slp_ctx_id, -1, the_slp->uniforms(), program, missing);
}
