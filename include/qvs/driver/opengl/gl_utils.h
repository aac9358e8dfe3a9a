#pragma once

#include <qvs/driver/opengl/shader_source.h>

/// Helpers of the OpenGL driver that need no GL context: reading programs.
class qvOGLUtils {
public:
    qvOGLUtils() = delete;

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
