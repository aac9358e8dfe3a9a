#pragma once

#include <qvs/base/view_enums.h>

#include <iosfwd>

class giVector3;
class qvDriver;
class qvTriangleBlock;

/// Lines about rendering events, for an application to write where it sees them happen. Tracing is
/// off at first, and the library itself never calls it.
class gsTrace {
public:
    gsTrace() = delete;

    /// Switches tracing on or off.
    static void print(int on) { s_trace_flag = on; }

    static std::ostream* trace_stream();
    /// The stream stays the caller's. Null means standard output.
    static void trace_stream(std::ostream* stream) { s_trace_stream = stream; }

    static void renderer_begin(qvBeginState state);
    static void renderer_end();
    static void view_space_xform(const giVector3& view_translation,
                                 const giVector3& model_translation);
    /// A triangle block drawn by hardware. While an OpenGL driver that is not picking draws a
    /// block of other than two triangles, GL's matrices and the driver's modelling transform are
    /// also dumped to standard output; the driver's window must then be begun.
    static void triangle_block_hard(const qvTriangleBlock& block, qvDriver* driver);

private:
    static int s_trace_flag;
    static std::ostream* s_trace_stream;
};
