#pragma once

#include <qvs/driver/opengl/shader_source.h>

/// Helpers of the OpenGL driver: reading programs, which needs no GL context, and checking GL for
/// errors, which needs the driver's.
class qvOGLUtils {
public:
    qvOGLUtils() = delete;

    /// 1 when GL has no error pending. Otherwise writes the error's code and the caller's place to
    /// the error log and returns 0; the error is taken from GL either way.
    static int check_ogl_ok(const char* file, int line);
    /// 1 when GL has no error pending. Otherwise hands the error's code to the platform's error
    /// response and returns 0. The arguments are not used.
    static int report_ogl_error(const char* file, int line);

    /// Reads one section of a shader file, counting the lines read; 1 when its end was found.
    static int read_shader_lines(std::istream& in, utStringcoDList& lines, int& lines_read);
    /// A program from the stream or file, without resolving includes.
    static qvHandle<qvSLPSrc> load_program(std::istream& in);
    static qvHandle<qvSLPSrc> load_program(const utString& path);
    /// A program from a text in memory.
    static qvHandle<qvSLPSrc> read_program(const utString& text);
    /// The whole file as one shader, without sections; null when it cannot be read.
    static qvHandle<qvSLPShdSrc> load_shader(const utString& path);
    /// The program of the files `name`.vert and `name`.frag in `directory`, when exactly the
    /// shaders that are needed are there.
    static qvHandle<qvSLPSrc> load_program(int need_vertex, int need_fragment,
                                           const utString& directory, const utString& name);
};

/// The response to a failed GL call: an assertion report, unless one failure was allowed.
class qvOGL {
public:
    qvOGL() = delete;

    /// Reports "`call` failed: " and the error's name at the place given, unless a failure was
    /// allowed, which this one then uses up.
    static void report_gl_failure(const char* call, unsigned int error, const char* file, int line);
    /// A non-zero value lets the next failure pass silently.
    static void allow_error(int allow) { s_allow_error = allow; }
    static void gl_trace() { s_allow_error = s_allow_error != 0; }

    /// "GL_INVALID_ENUM" and the like; null for a code that GL 1.1 does not name.
    static const char* error_name(unsigned int error);

private:
    static int s_allow_error;
};
