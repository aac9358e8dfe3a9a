/*
 * Switches between the fixed pipe and the driver's shader program through the one qvSLPCtxMan,
 * under this driver's context id. A context id of -1 means that the driver takes no part in
 * programs, and a program id of -1 selects the fixed pipe. Both methods treat a display list being
 * compiled as a special case, since the program current then need not be the one current when the
 * list runs.
 */
#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/element/shader_program.h>

#include <GL/glew.h>

void qvGLDriver::install_fixed_pipe() {
    the_frame_drew = true;
    if (the_slp_ctx_id == -1)
        return;
    const int no_error = qvOGLUtils::check_ogl_ok(__FILE_NAME__, __LINE__);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (!no_error || (current == 0 && !qvOGLUtils::compiling_display_list()))
        return;
    unsigned int program = 0;
    utStringcoSet missing;
    qvSLPCtxMan::singleton().use_program(the_slp_ctx_id, -1, the_slp->uniforms(), program, missing);
}

void qvGLDriver::install_the_slp(int colour_unit, int bump_unit, int environment_unit,
                                 unsigned int& program) {
    program = 0;
    if (the_slp_ctx_id == -1)
        return;
    qvSLPCtxMan& manager = qvSLPCtxMan::singleton();
    const int id = the_slp->program_id();
    utStringcoSet missing;
    // The program's own uniforms go in first and the texture settings in a second call below, so
    // these have the last word.
    manager.use_program(the_slp_ctx_id, id, the_slp->uniforms(), program, missing);
    if (id == -1) {
        // Without GLEW the entry point is null.
        GLint current = 0;
        if (glUseProgram)
            glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (current != 0 || (glUseProgram && qvOGLUtils::compiling_display_list()))
            glUseProgram(0);
        return;
    }
    const qvHandle<qvSLPUniforms> samplers(new qvSLPUniforms);
    const auto add = [&](const char* name, int value) {
        samplers->add(new qvSLPUniform(name, qvSLP_UNIFORM_INT, value));
    };
    if (colour_unit != -1)
        add("qvUniColourTexturePTUSampler", colour_unit);
    if (bump_unit != -1)
        add("qvUniBumpTexturePTUSampler", bump_unit);
    if (environment_unit != -1)
        add("qvUniEnvTexturePTUSampler", environment_unit);
    add("qvUniColourTextureEnabled", colour_unit != -1);
    add("qvUniBumpTextureEnabled", bump_unit != -1);
    add("qvUniEnvTextureEnabled", environment_unit != -1);
    // Lowest unit in use: units 2, 1 and -1 give 1, and no units at all give -1.
    int first = -1;
    for (const int unit : {colour_unit, bump_unit, environment_unit})
        if (unit != -1 && (first == -1 || unit < first))
            first = unit;
    add("qvUniTextureCoordIdx", first);
    manager.use_program(the_slp_ctx_id, id, samplers.get(), program, missing);
}
