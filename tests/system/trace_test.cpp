/*
 * Checks the trace text that gsTrace writes for renderer calls and for the drawing of hardware
 * triangle blocks. The switch and the stream are static state of gsTrace: print turns tracing on
 * or off and trace_stream picks the target, with null meaning standard output. For a triangle
 * block the one-line note goes to that stream, while the dump of matrices goes to standard output,
 * so the fixture captures the two apart. A test has to leave the trace off and its stream
 * detached.
 */
#include <qvs/system/trace.h>

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/test_driver.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/triangle_block.h>

#include "support/captured_output.h"
#include "support/gl_window.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Trace, WritesToItsStreamOnlyWhileItIsOn) {
    const giVector3 view(1, 2, 3);
    const giVector3 model(4, 5, 6);
    std::ostringstream out;
    gsTrace::trace_stream(&out);
    // The pass with 0 must write nothing and the pass with 5 must write, so the stream ends up
    // with one copy of the text. Any output from the first pass would double it.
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
    // A value with no name in qvBeginState still gives a complete line.
    gsTrace::renderer_begin(static_cast<qvBeginState>(7));
    EXPECT_EQ(out.str(), "qvRenderer::begin(unknown qvBeginState type)\n");

    CapturedOutput standard_output;
    // Detaches the local stream before it goes out of scope; the line that follows lands on
    // standard output.
    gsTrace::trace_stream(nullptr);
    gsTrace::renderer_end();
    gsTrace::print(0);
    EXPECT_EQ(standard_output.take(), "qvRenderer::end()\n");
}

class TraceOfAHardwareTriangleBlock : public OpenLibrary {
protected:
    TraceOfAHardwareTriangleBlock() {
        EXPECT_TRUE(window.ok());
        gl.window_size({0, 0, 31, 31});
        gsTrace::trace_stream(&traced);
        gsTrace::print(1);
    }
    // The body runs before the members are destroyed, so gsTrace lets go of the stream while it
    // still exists.
    ~TraceOfAHardwareTriangleBlock() override {
        gsTrace::print(0);
        gsTrace::trace_stream(nullptr);
    }

    // The driver draws on the window, so the window is declared first and destroyed last of the
    // two.
    OffScreenWindow window{32, 32};
    qvGLDriver gl{window};
    std::ostringstream traced;
    CapturedOutput standard_output;
};

/// The lines of a text.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(TraceOfAHardwareTriangleBlock, DumpsTheMatricesOfAnOpenGLDriverThatDraws) {
    const qvTriangleBlock block(3, 1, 0);
    const giXform3 shift(giXformTranslate, 1, 2, 3);
    gl.begin();
    // The first dump is taken with the identity and serves as the baseline for the shifted one.
    gl.set_modelling(giXform3(), qvXFORM_REPLACE);
    gsTrace::triangle_block_hard(block, &gl);
    const std::vector<std::string> unmoved = lines_of(standard_output.take());
    gl.set_modelling(shift, qvXFORM_REPLACE);
    gsTrace::triangle_block_hard(block, &gl);
    const std::vector<std::string> moved = lines_of(standard_output.take());
    gl.end();
    EXPECT_EQ(traced.str(),
              "qvGLDriver::triangle_block_hard()\nqvGLDriver::triangle_block_hard()\n");

    // The 20 lines are five of heading (0 to 4), four model-view rows (5 to 8), two projection
    // headings (9 and 10), four projection rows (11 to 14), four lines of the modelling transform
    // (15 to 18) and the closing brace (19).
    ASSERT_EQ(moved.size(), 20u);
    const std::vector<std::string> head(moved.begin(), moved.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"qvGLDriver::triangle_block_hard() {",
                                              "qvTriangleBlock* is " + printed(&block),
                                              "stack depth is 1", "GL_MODELVIEW_MATRIX",
                                              "GL_MODELVIEW_MATRIX"}));
    EXPECT_EQ(moved[9], "GL_PROJECTION_MATRIX");
    EXPECT_EQ(moved[10], "GL_PROJECTION_MATRIX");
    // The modelling transform comes last, as the geometry library writes it.
    std::string modelling;
    for (std::size_t i = 15; i < 19; ++i)
        modelling += moved[i] + '\n';
    EXPECT_EQ(modelling, "modelling xform is " + printed(shift) + "\n");
    EXPECT_EQ(moved.back(), "}");

    // GL's model-view matrix follows the modelling transform: the default camera's part is a
    // pure translation, so the shift adds to the last column of each row. Nothing else changes.
    ASSERT_EQ(unmoved.size(), moved.size());
    // The shift of 1, 2, 3 in rows 0 to 2; the fourth row stays as it was.
    const double added[] = {1, 2, 3, 0};
    for (int row = 0; row < 4; ++row) {
        double a[4], b[4];
        char comma;
        std::istringstream before(unmoved[5 + row]), after(moved[5 + row]);
        // Reads a number and the character after it. If nothing follows the last number, that
        // number has already been stored.
        for (int column = 0; column < 4; ++column)
            before >> a[column] >> comma, after >> b[column] >> comma;
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(b[column], a[column] + (column == 3 ? added[row] : 0)) << row << column;
    }
    for (std::size_t i = 9; i < 15; ++i)
        EXPECT_EQ(moved[i], unmoved[i]) << "the projection is the camera's alone";
}

TEST_F(TraceOfAHardwareTriangleBlock, WritesOneLineForAPairOfTrianglesAPickOrAnotherDriver) {
    const qvTriangleBlock pair(4, 2, 0), single(3, 1, 0);
    qvTestDriver other(new qvTestWindow);
    gl.begin();
    // The driver is drawing here, so the pair of triangles alone is what holds back the matrices.
    gsTrace::triangle_block_hard(pair, &gl);
    gl.pick_on();
    gsTrace::triangle_block_hard(single, &gl);
    gl.pick_off();
    gl.end();
    gsTrace::triangle_block_hard(single, &other);
    gsTrace::triangle_block_hard(single, nullptr);
    std::string lines;
    // The line is the same for the four calls, even with another driver or none.
    for (int i = 0; i < 4; ++i)
        lines += "qvGLDriver::triangle_block_hard()\n";
    EXPECT_EQ(traced.str(), lines);
    EXPECT_EQ(standard_output.take(), "");

    // With the trace off, a call that would otherwise dump its matrices leaves both outputs alone.
    gsTrace::print(0);
    gsTrace::triangle_block_hard(single, &gl);
    EXPECT_EQ(traced.str(), lines);
}

} // namespace
