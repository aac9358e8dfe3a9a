#include <qvs/system/trace.h>

#include <qvs/platform/geometry/vector.h>

#include <iostream>

constinit int gsTrace::s_trace_flag = 0;
constinit std::ostream* gsTrace::s_trace_stream = nullptr;

std::ostream* gsTrace::trace_stream() {
    return s_trace_stream ? s_trace_stream : &std::cout;
}

void gsTrace::renderer_begin(qvBeginState state) {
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
    std::ostream& out = *trace_stream();
    out << "qvRenderer::local_transform(" << std::endl;
    out << "  view space translation " << view_translation << std::endl;
    out << "  model space translation " << model_translation << std::endl;
    out << ')' << std::endl;
}
