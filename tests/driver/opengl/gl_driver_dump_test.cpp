/*
 * Checks the text that the OpenGL driver writes about itself and about GL's state, by splitting
 * each dump into lines and looking for exact lines, their order and their neighbours. The fixture
 * owns one off-screen window and a driver on it. A test either lets the dump open a frame by
 * itself, or opens one, changes GL directly behind the driver and compares the text with the
 * values it set. Direct GL calls stand between begin() and end(), because GL needs a current
 * context. A line that is not found has position -1, which the order checks and the guards before
 * indexing count on.
 */
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>

#include <GL/gl.h>

#include <GL/glu.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// An OpenGL driver on an off-screen window, and its dumps split into lines.
class GLDump : public OpenLibrary {
protected:
    // The box names its corner pixels, so 31 is the last column and the last row of the 32 by 32
    // window.
    GLDump() {
        // The ASSERT macros return from the function they stand in, which a constructor does not
        // allow, so a window that failed is only recorded here and the test still runs.
        EXPECT_TRUE(window.ok());
        driver.window_size({0, 0, 31, 31});
    }

    // The newline that ends a text adds no empty line after it, and an empty text gives no lines
    // at all, which is how a test sees that nothing was written.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::vector<std::string> dump() const {
        std::ostringstream out;
        driver.print(out, 1);
        return lines_of(out.str());
    }

    // Asks for the state directly, without print() around it; the tests that call it hold a frame
    // open themselves.
    std::vector<std::string> state(qvGLState part) const {
        std::ostringstream out;
        driver.print_gl_state(out, part);
        return lines_of(out.str());
    }

    /// GL's own text, read in a frame.
    std::string gl_text(GLenum which) {
        // Begins a frame of its own, so call it only outside one. The text is copied before the
        // frame ends, while the context that owns it is still current.
        driver.begin();
        const std::string text = reinterpret_cast<const char*>(glGetString(which));
        driver.end();
        return text;
    }

    /// Where the line is, or -1.
    static long position(const std::vector<std::string>& lines, const std::string& line) {
        // Compares whole lines and gives the first match, so a line that occurs twice is found at
        // its earlier place.
        const auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : found - lines.begin();
    }

    /// Where the first line that starts with the text is, or -1.
    static long starting(const std::vector<std::string>& lines, const std::string& text) {
        // For lines whose end varies from run to run, such as an address or a limit of the GL in
        // use.
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(text);
        });
        return found == lines.end() ? -1 : found - lines.begin();
    }

    static long count(const std::vector<std::string>& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    // Declared before the driver, so it is made first and destroyed last, and the driver has its
    // window for its whole life.
    OffScreenWindow window{32, 32};
    qvGLDriver driver{window};
};

TEST_F(GLDump, OutsideAFrameBeginsAndEndsAFrameOfItsOwn) {
    const std::string vendor = gl_text(GL_VENDOR);
    const std::string version = gl_text(GL_VERSION);
    // The frames of gl_text() are over, so a current window during the dump can only be the dump's
    // own doing.
    ASSERT_EQ(qvWindow::current(), nullptr);
    const auto lines = dump();
    EXPECT_EQ(qvWindow::current(), nullptr);
    EXPECT_FALSE(driver.begun());

    // Guards the indexing below, and back(), against a dump that is too short.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "qvGLDriver {");
    EXPECT_EQ(lines[1], "OpenGL driver");
    EXPECT_EQ(lines.back(), "}");
    // The driver's members, its qvDriver part, GL's strings, GL's state, in that order; GL's
    // strings are there, so the window was current while the dump asked.
    const long order[] = {
        starting(lines, "jxWindow is "),
        position(lines, "has_context() is 1"),
        position(lines, "white_pixel is -1"),
        position(lines, "the_gl_matrix_stack.size() is 1"),
        starting(lines, "the_max_texture_units is "),
        position(lines, "qvDriver {"),
        position(lines, "Result of gl_vendor() is qvGL_NT_VENDOR"),
        position(lines, "gl_major_version() is " + std::to_string(driver.gl_major_version())),
        position(lines, "GL_VENDOR is " + vendor),
        position(lines, "GL_VERSION is " + version),
        position(lines, "OpenGL state is {"),
        position(lines, "GL Shade State {"),
        position(lines, "Rest of GL State {"),
    };
    // With the first position at least 0, the sorted order also proves that every line was found:
    // a missing one is -1 and would stand below its predecessor, as in 0, 5, -1.
    EXPECT_GE(order[0], 0);
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    // Entries 6 and 7 are the vendor and the major version, which have to be neighbours and not
    // just in order.
    EXPECT_EQ(order[7], order[6] + 1);
    EXPECT_EQ(count(lines, "line_style_display_list is "), 1);
    // Six numbered lines follow the heading. rfind() from position 0 can only match at the very
    // start, so a result of 0 means that the line begins with the text.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[position(lines, "line_style_display_list is ") + 1 + i].rfind(
                      "line_style_display_list[" + std::to_string(i) + "] is ", 0),
                  0u);
}

TEST_F(GLDump, EndsWithGLUsNurbsPropertiesAndTheTextureCaches) {
    const auto lines = dump();
    const long state_end = position(lines, "Rest of GL State {");
    // A position of -1 would put the start of the tail before the beginning of the lines.
    ASSERT_GE(state_end, 0);
    // The search starts at the last part of GL's state, so an equal line further up cannot be
    // taken for one of these.
    const std::vector<std::string> tail(lines.begin() + state_end, lines.end());
    const long order[] = {
        starting(tail, "the_gl_nurbs_renderer is 0x"),
        starting(tail, "GLU_CULLING is GL_"),
        starting(tail, "GLU_SAMPLING_TOLERANCE is "),
        position(tail, "GLU_DISPLAY_MODE is GLU_FILL"),
        starting(tail, "GLU_AUTO_LOAD_MATRIX is GL_"),
        position(tail, "qvOGLTexObjectCache {"),
        position(tail, "qvOGLTexImageCache {"),
    };
    EXPECT_GE(order[0], 0);
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    // Five different lines in sorted order whose ends lie 4 apart have nothing between them; the
    // closing brace then follows at once.
    EXPECT_EQ(order[4], order[0] + 4);
    EXPECT_EQ(tail[std::size_t(order[4]) + 1], "}");
    EXPECT_EQ(count(lines, "surf_approx_set is 0"), 1);
}

TEST_F(GLDump, InsideAFrameLeavesTheFrameAsItIs) {
    driver.begin();
    driver.push_modelling_stack();
    // The push leaves two matrices on the stack, and the translation replaces the upper one, so
    // entry 1 is no longer the identity while entry 0 is untouched.
    driver.set_modelling(giXform3(giXformTranslate, 1, 2, 3), qvXFORM_REPLACE);
    const auto lines = dump();
    EXPECT_EQ(qvWindow::current(), window);
    // The dump must not end a frame that it did not begin; the pop and the end below still need
    // it.
    EXPECT_TRUE(driver.begun());
    EXPECT_NE(position(lines, "the_gl_matrix_stack.size() is 2"), -1);
    EXPECT_NE(position(lines, "the_gl_matrix_stack[1].is_identity is 0"), -1);
    driver.pop_modelling_stack();
    driver.end();
}

TEST_F(GLDump, TakesEveryPendingErrorBeforeGLsState) {
    driver.begin();
    // GL refuses a negative width and records GL_INVALID_VALUE, which stays pending until someone
    // asks for it.
    glLineWidth(-1.0f);
    const auto lines = dump();
    const long error = position(lines, "glGetError() error was GL_INVALID_VALUE");
    const long gl_state = position(lines, "OpenGL state is {");
    // Checked before the order, since a missing line at -1 would also be less than the position of
    // GL's state.
    EXPECT_NE(error, -1);
    EXPECT_LT(error, gl_state);
    // The state's own error line finds none left.
    EXPECT_EQ(lines[gl_state + 1], "GL_NO_ERROR");
    // glGetError() clears what it returns, so nothing left here means that the dump itself took
    // the error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    driver.end();
}

// Gives GL values that differ from its initial ones, so that the dump can only know them by asking
// GL. Light 3 gets a colour but is not switched on, and only the back material gets a shininess,
// which shows that the lines belong to the right light and face.
TEST_F(GLDump, WritesWhatGLHolds) {
    driver.begin();
    glDepthFunc(GL_GREATER);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(3.0f);
    // The dump writes the pattern in decimal, so 0x00ff comes out as 255.
    glLineStipple(2, 0x00ff);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glCullFace(GL_FRONT_AND_BACK);
    const GLfloat ambient[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glLightfv(GL_LIGHT3, GL_AMBIENT, ambient);
    glMaterialf(GL_BACK, GL_SHININESS, 12.0f);
    // The arguments are in the order stencil fail, depth fail, depth pass, and three different
    // operations show up any mix-up between them.
    glStencilOp(GL_KEEP, GL_INVERT, GL_INCR);
    glScissor(1, 2, 3, 4);

    const auto shade = state(qvGL_SHADE_STATE);
    EXPECT_EQ(shade.front(), "GL Shade State {");
    EXPECT_EQ(shade.back(), "}");
    const long light3 = position(shade, "Light 3 is {");
    // Without this a missing title at -1 would make the next checks read from the first line on.
    ASSERT_NE(light3, -1);
    EXPECT_EQ(shade[light3 + 1], "Light is disabled");
    EXPECT_EQ(shade[light3 + 2], "Ambient values of light are (0.25, 0.5, 0.75, 1)");
    const long back = position(shade, "Back facing material is {");
    ASSERT_NE(back, -1);
    EXPECT_EQ(shade[back + 5], "Shininess of material is 12");
    // A count of 1 also fails when a line is written twice.
    for (const char* line :
         {"Depth testing (zbuffering) is enabled", "Depth function is GL_GREATER",
          "Lighting is disabled", "Two sided lighting is disabled", "Fog is enabled",
          "Fog mode is GL_EXP2", "Cull face made is GL_FRONT_AND_BACK", "Viewer is infinite"})
        EXPECT_EQ(count(shade, line), 1) << line;

    const auto lines = state(qvGL_LINE_STATE);
    for (const char* line :
         {"GL Line State {", "Line stippling is disabled", "Line stipple pattern is 255",
          "Line stipple repeat is 2", "Line width is 3"})
        EXPECT_EQ(count(lines, line), 1) << line;

    const auto rest = state(qvGL_REST_OF_STATE);
    for (const char* line :
         {"Rest of GL State {", "Colour mode is RGBA", "Render mode is GL_RENDER",
          "Stencil fail operation is GL_KEEP", "Stencil pass, depth fail operation is GL_INVERT",
          "Stencil pass, depth pass operation is GL_INCR", "GL_SCISSOR_BOX is (1, 2, 3, 4)"})
        EXPECT_EQ(count(rest, line), 1) << line;
    driver.end();
}

TEST_F(GLDump, EachPartOpensWithItsTitleAndAnotherValueWritesNothing) {
    driver.begin();
    const char* titles[] = {"GL Shade State {",  "GL Line State {",    "GL Viewing State {",
                            "GL Pixel State {",  "GL Surface State {", "GL Texture State {",
                            "Rest of GL State {"};
    const auto all = state(qvGL_ALL_STATE);
    // The comparison below is strict, so the first title must come after the opening line of the
    // whole state, and a title that is missing, at -1, fails as well.
    long previous = 0;
    for (int part = 1; part <= 7; ++part) {
        const auto lines = state(qvGLState(part));
        EXPECT_EQ(lines.front(), titles[part - 1]);
        EXPECT_EQ(lines.back(), "}");
        // The whole state holds each part, in order.
        const long at = position(all, titles[part - 1]);
        EXPECT_GT(at, previous) << part;
        // Compares as many lines of the whole as the part has, closing brace included. This works
        // because nothing changes GL between the two dumps.
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), all.begin() + at)) << part;
        previous = at;
    }
    // The parts are numbered 1 to 7; the values on either side of them must give no text, not even
    // a title.
    EXPECT_TRUE(state(qvGLState(8)).empty());
    EXPECT_TRUE(state(qvGLState(-1)).empty());
    // Asking for so many values must not leave an error behind, as it would for a name that GL
    // does not know.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    driver.end();
}

TEST_F(GLDump, WritesAMatrixRowByRow) {
    driver.begin();
    glMatrixMode(GL_TEXTURE);
    // GL takes a matrix column by column, so 1, 2, 3, 4 is the first column and the first row
    // written is 1, 5, 9, 13.
    const GLdouble columns[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    glLoadMatrixd(columns);
    // The texture matrix is written although the matrix mode is another one by then: it is asked
    // for by name.
    glMatrixMode(GL_MODELVIEW);
    std::ostringstream out;
    driver.print_gl_matrix(out, GL_TEXTURE_MATRIX, "label");
    EXPECT_EQ(out.str(), "label\nGL_TEXTURE_MATRIX\n"
                         "1, 5, 9, 13, \n2, 6, 10, 14, \n3, 7, 11, 15, \n4, 8, 12, 16, \n");
    // The matrix lives in the context and not in the frame, so it is put back before the frame
    // ends.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    std::ostringstream unknown;
    driver.print_gl_matrix(unknown, GL_TEXTURE_MATRIX + 1000, "x");
    // The 22 characters are the label, the message and their two newlines; what comes after them
    // is left open.
    EXPECT_EQ(unknown.str().substr(0, 22), "x\nunknown matrix type\n");
    // Takes an error that the unknown name may have left, so that it does not outlast this test.
    glGetError();
    driver.end();
}

TEST_F(GLDump, WritesTheRasterPositionInWindowCoordinates) {
    driver.begin();
    // With no camera both matrices are the identity over a viewport of 32 by 32 pixels.
    glColor4d(0.5, 0.25, 1, 1);
    // The viewport maps -1 to 1 onto 0 to 32, so x is (0.5 + 1) * 16 = 24 and y is (-0.5 + 1) * 16
    // = 8. Depth 0 lies halfway between 0 and 1, at 0.5.
    glRasterPos3d(0.5, -0.5, 0);
    std::ostringstream out;
    driver.print_gl_raster_pos(out);
    const auto lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Raster position is valid");
    EXPECT_EQ(lines[1], "Raster position in window coordinates, and its w, is (24, 8, 0.5, 1)");
    EXPECT_EQ(lines[2], "Current colour is (0.5, 0.25, 1, 1)");
    EXPECT_EQ(lines[3], "Raster distance from the eye is 0.707107"); // the square root of 0.5
    // With identity matrices only z from -1 to 1 is visible, so a point at 2 is clipped and GL
    // marks the raster position as invalid.
    glRasterPos3d(0, 0, 2);
    std::ostringstream clipped;
    driver.print_gl_raster_pos(clipped);
    EXPECT_EQ(lines_of(clipped.str())[0], "Raster position is not valid");
    driver.end();
}

TEST_F(GLDump, NamesGLValuesAndCallsOthersUnknown) {
    using Writer = std::function<void(std::ostream&, unsigned int)>;
    // Wraps a member function as a plain callable, so that the driver's writers and the free
    // function print_glu_display_mode fit in one table.
    const auto member = [this](void (qvGLDriver::*writer)(std::ostream&, unsigned int) const) {
        return Writer(
            [this, writer](std::ostream& out, unsigned int v) { (driver.*writer)(out, v); });
    };
    // A row expects either the name of a value or "unknown". The unknown ones are a number just
    // past a run, such as GL_ALWAYS + 1, or a real GL name that the writer does not cover, such as
    // GL_LEFT for a face.
    const struct {
        Writer writer;
        unsigned int value;
        const char* name;
    } cases[] = {
        {member(&qvGLDriver::print_gl_blend_function), GL_ONE_MINUS_DST_ALPHA,
         "GL_ONE_MINUS_DST_ALPHA"},
        {member(&qvGLDriver::print_gl_blend_function), GL_SRC_ALPHA_SATURATE, "unknown"},
        {member(&qvGLDriver::print_gl_depth_func), GL_NEVER, "GL_NEVER"},
        {member(&qvGLDriver::print_gl_depth_func), GL_ALWAYS, "GL_ALWAYS"},
        {member(&qvGLDriver::print_gl_depth_func), GL_ALWAYS + 1, "unknown"},
        {member(&qvGLDriver::print_gl_draw_buffer), GL_AUX3, "GL_AUX3"},
        {member(&qvGLDriver::print_gl_draw_buffer), GL_NONE, "GL_NONE"},
        {member(&qvGLDriver::print_gl_draw_buffer), GL_AUX3 + 1, "unknown"},
        {member(&qvGLDriver::print_gl_face), GL_BACK, "GL_BACK"},
        {member(&qvGLDriver::print_gl_face), GL_LEFT, "unknown"},
        {member(&qvGLDriver::print_gl_fog_mode), GL_EXP, "GL_EXP"},
        {member(&qvGLDriver::print_gl_fog_mode), GL_LINE, "unknown"},
        {member(&qvGLDriver::print_gl_hint), GL_NICEST, "GL_NICEST"},
        {member(&qvGLDriver::print_gl_hint), 0, "unknown"},
        {member(&qvGLDriver::print_gl_logic_op), GL_CLEAR, "GL_CLEAR"},
        {member(&qvGLDriver::print_gl_logic_op), GL_SET, "GL_SET"},
        {member(&qvGLDriver::print_gl_logic_op), GL_SET + 1, "unknown"},
        {member(&qvGLDriver::print_gl_material_mode), GL_AMBIENT_AND_DIFFUSE,
         "GL_AMBIENT_AND_DIFFUSE"},
        {member(&qvGLDriver::print_gl_material_mode), GL_SHININESS, "unknown"},
        {member(&qvGLDriver::print_gl_stencil_op), GL_INVERT, "GL_INVERT"},
        {member(&qvGLDriver::print_gl_stencil_op), GL_INCR_WRAP, "unknown"},
        {print_glu_display_mode, GLU_OUTLINE_PATCH, "GLU_OUTLINE_PATCH"},
        {print_glu_display_mode, GLU_FILL, "GLU_FILL"},
        {print_glu_display_mode, GLU_SILHOUETTE, "unknown"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        c.writer(out, c.value);
        // The whole text is compared, so a writer adds neither a newline nor a space to the name.
        EXPECT_EQ(out.str(), c.name) << c.value;
    }
}

} // namespace
