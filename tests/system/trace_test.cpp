#include <qvs/system/trace.h>

#include <qvs/platform/geometry/vector.h>

#include "support/captured_output.h"

#include <gtest/gtest.h>

namespace {

TEST(Trace, WritesToItsStreamOnlyWhileItIsOn) {
    const giVector3 view(1, 2, 3);
    const giVector3 model(4, 5, 6);
    std::ostringstream out;
    gsTrace::trace_stream(&out);
    for (const int on : {0, 5}) {
        gsTrace::print(on);
        gsTrace::renderer_begin(qvBEGIN_DEFAULT);
        gsTrace::view_space_xform(view, model);
        gsTrace::renderer_end();
    }
    std::ostringstream expected;
    expected << "qvRenderer::begin(qvBEGIN_DEFAULT)\nqvRenderer::local_transform(\n"
             << "  view space translation " << view << "\n  model space translation " << model
             << "\n)\nqvRenderer::end()\n";
    EXPECT_EQ(out.str(), expected.str());

    out.str({});
    gsTrace::print(1);
    gsTrace::renderer_begin(static_cast<qvBeginState>(7));
    EXPECT_EQ(out.str(), "qvRenderer::begin(unknown qvBeginState type)\n");

    CapturedOutput standard_output;
    gsTrace::trace_stream(nullptr);
    gsTrace::renderer_end();
    gsTrace::print(0);
    EXPECT_EQ(standard_output.take(), "qvRenderer::end()\n");
}

} // namespace
