#pragma once

#include <qvs/driver/opengl/gl_pick_hit.h>
#include <qvs/driver/opengl/shader_source.h>
#include <qvs/platform/geometry/point_array.h>
#include <qvs/platform/geometry/tri_block.h>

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
    /// Whether GL is compiling a display list: it then only records what it is sent, and its
    /// queries still tell the state from before.
    static bool compiling_display_list();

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

    /// Looks for a triangle strip among the triangles from `start` on, in the order they are
    /// stored: each next triangle must share the strip's open edge, in the opposite direction,
    /// and have the strip's colour when colours are given. It ends at `max_prim` triangles. 1 when
    /// it holds at least `min_strip` triangles, with its last triangle in `strip_last` and its
    /// vertices in GL strip order in `vertices`, which has room for max_prim + 2. `position` says
    /// how far the search reached either way.
    static int next_strip(const giTriArr& tris, const giColourcoPageArr* colours, int max_prim,
                          int min_strip, int start, int& strip_last, int& position, int* vertices);
    /// The next batch of at most n triangles from `first` of `count`; 0 when none is left.
    static int next_n_tris(int count, int first, int& last, int n);
    /// Puts the hits nearest first, by the magnitude of their near depth unless `gsIndexDouble`
    /// compares signed values; hits at one depth keep their order.
    static void sort_by_z_near(gsOGLPickHitcoPageArr& hits);
    /// GL's name of a texture unit: GL_TEXTURE0 plus the unit.
    static unsigned int ptu_name(int physical_unit) { return 33984u + unsigned(physical_unit); }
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
