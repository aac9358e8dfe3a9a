/*
 * Writes a line or a small block of text for certain renderer and driver calls while the trace
 * flag is not 0. Each function tests the flag first, so a call that is not traced costs little
 * more than that test.
 */
#include <qvs/system/trace.h>

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/triangle_block.h>

#include <GL/gl.h>

#include <iostream>

// Both variables are set before any code runs, so a trace call from a static initialiser already
// finds valid values.
constinit int gsTrace::s_trace_flag = 0;
constinit std::ostream* gsTrace::s_trace_stream = nullptr;

std::ostream* gsTrace::trace_stream() {
    // Null means standard output. The choice is made at each call, so a stream set later takes
    // effect at once.
    return s_trace_stream ? s_trace_stream : &std::cout;
}

void gsTrace::renderer_begin(qvBeginState state) {
    // `std::endl` flushes the stream, so the lines written so far are not lost in a buffer if the
    // program ends abruptly.
    if (s_trace_flag)
        *trace_stream() << "qvRenderer::begin(" << state << ')' << std::endl;
}

void gsTrace::renderer_end() {
    if (s_trace_flag)
        *trace_stream() << "qvRenderer::end()" << std::endl;
}

void gsTrace::view_space_xform(const giVector3& view_translation,
                               const giVector3& model_translation) {
    if (!s_trace_flag)
        return;
    // Fetched once, so the lines of this block all go to the same stream.
    std::ostream& out = *trace_stream();
    out << "qvRenderer::local_transform(" << std::endl;
    out << "  view space translation " << view_translation << std::endl;
    out << "  model space translation " << model_translation << std::endl;
    out << ')' << std::endl;
}

void gsTrace::triangle_block_hard(const qvTriangleBlock& block, qvDriver* driver) {
    if (!s_trace_flag)
        return;
    *trace_stream() << "qvGLDriver::triangle_block_hard()" << std::endl;
    // The pair of triangles of a quadrilateral is too common to be worth the dump.
    if (!driver || driver->type() != qvGL_DRIVER || driver->pick_mode() != qvPICK_OFF ||
        block.num_triangles() == 2)
        return;
    // The driver's type was tested above, which is what allows this cast without a run-time check.
    const auto& gl = static_cast<const qvGLDriver&>(*driver);
    std::ostream& out = std::cout;
    out << "qvGLDriver::triangle_block_hard() {" << std::endl;
    // The cast to a void pointer makes the stream write the address.
    out << "qvTriangleBlock* is " << static_cast<const void*>(&block) << std::endl;
    out << "stack depth is " << gl.modelling_stack_depth() << std::endl;
    gl.print_gl_matrix(out, GL_MODELVIEW_MATRIX, "GL_MODELVIEW_MATRIX");
    gl.print_gl_matrix(out, GL_PROJECTION_MATRIX, "GL_PROJECTION_MATRIX");
    out << "modelling xform is " << gl.get_modelling() << std::endl;
    out << '}' << std::endl;
}
