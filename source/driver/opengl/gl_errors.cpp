/*
 * Turns GL error codes into log lines, reported errors or failure texts. The two checking methods
 * each take one pending error from glGetError and return 1 when there was none, while
 * report_gl_failure is handed a code and can be told to let the next failure pass.
 */
#include <qvs/driver/opengl/gl_utils.h>

#include <qvs/platform/utility/report.h>

#include <GL/glew.h>

#include <ios>
#include <ostream>
#include <string>

int qvOGL::s_allow_error = 0;

int qvOGLUtils::check_ogl_ok(const char* file, int line) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return 1;
    std::ostream& log = qvOGLLogs::error_log();
    const std::ios_base::fmtflags flags = log.flags();
    log << "OpenGL error: 0x" << std::hex << error << std::dec << ' ' << file << ' ' << line
        << std::endl;
    log.flags(flags);
    return 0;
}

int qvOGLUtils::report_ogl_error(const char*, int) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return 1;
    qkError::error("source/driver/qvOGLUtils", 290, int(error), qkGRAPHICS_ERROR, 0);
    return 0;
}

bool qvOGLUtils::compiling_display_list() {
    GLint list = 0;
    // GL reports list 0 when no display list is being compiled.
    glGetIntegerv(GL_LIST_INDEX, &list);
    return list != 0;
}

const char* qvOGL::error_name(unsigned int error) {
    switch (error) {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return nullptr;
    }
}

void qvOGL::report_gl_failure(const char* call, unsigned int error, const char* file, int line) {
    // The allowance is good for one failure: it is used up here, so the next one is reported.
    if (s_allow_error) {
        s_allow_error = 0;
        return;
    }
    const char* name = error_name(error);
    std::string text = std::string(call) + " failed: ";
    // A code without a name is given in decimal: 0x0506 reads "Unknown GL error: 1286".
    text += name ? std::string(name) : "Unknown GL error: " + std::to_string(error);
    ut_report_assert_failure(file, line, text);
}
