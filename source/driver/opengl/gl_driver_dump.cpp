/*
 * Writes a driver's own fields and the OpenGL state behind it as labelled text on a stream.
 * print() is the widest entry: it sees that a frame is open, then writes the fields, the base
 * class's print, pending errors, GL's strings and the GL state. The state goes through
 * print_gl_state(), which hands a part to its helper; the helper queries GL by a StateWriter, and
 * the tables at the top turn enum values into names. Outside print(), the methods that query GL
 * begin no frame, so their caller must have the context current.
 */
#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/window.h>
#include <qvs/platform/utility/stream_format.h>
#include <qvs/platform/window/window.h>
#include <qvs/render/camera.h>

#include <GL/glew.h>

#include <GL/glu.h>

#include <array>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

namespace {

// A value is unique only within its own table, so a lookup needs the right one: GL_ZERO and
// GL_NONE are both 0, and GL_FRONT is a face as well as a draw buffer.
struct GLName {
    GLenum value;
    const char* name;
};

// The # operator takes the argument before macro expansion, so QV_GL_NAME(GL_ONE) gives { 1,
// "GL_ONE" }. Passing the token through a second macro on the way here would expand it first and
// make the text "1".
#define QV_GL_NAME(value)                                                                          \
    { value, #value }

constexpr GLName blend_functions[] = {
    QV_GL_NAME(GL_ZERO),      QV_GL_NAME(GL_ONE),
    QV_GL_NAME(GL_SRC_COLOR), QV_GL_NAME(GL_ONE_MINUS_SRC_COLOR),
    QV_GL_NAME(GL_SRC_ALPHA), QV_GL_NAME(GL_ONE_MINUS_SRC_ALPHA),
    QV_GL_NAME(GL_DST_ALPHA), QV_GL_NAME(GL_ONE_MINUS_DST_ALPHA),
};

// Shared by the depth function and the stencil function, which take the same eight tokens.
constexpr GLName comparisons[] = {
    QV_GL_NAME(GL_NEVER),   QV_GL_NAME(GL_LESS),     QV_GL_NAME(GL_EQUAL),  QV_GL_NAME(GL_LEQUAL),
    QV_GL_NAME(GL_GREATER), QV_GL_NAME(GL_NOTEQUAL), QV_GL_NAME(GL_GEQUAL), QV_GL_NAME(GL_ALWAYS),
};

// Names the read buffer of the pixel state as well as the draw buffer.
constexpr GLName draw_buffers[] = {
    QV_GL_NAME(GL_NONE),           QV_GL_NAME(GL_FRONT_LEFT), QV_GL_NAME(GL_FRONT_RIGHT),
    QV_GL_NAME(GL_BACK_LEFT),      QV_GL_NAME(GL_BACK_RIGHT), QV_GL_NAME(GL_FRONT),
    QV_GL_NAME(GL_BACK),           QV_GL_NAME(GL_LEFT),       QV_GL_NAME(GL_RIGHT),
    QV_GL_NAME(GL_FRONT_AND_BACK), QV_GL_NAME(GL_AUX0),       QV_GL_NAME(GL_AUX1),
    QV_GL_NAME(GL_AUX2),           QV_GL_NAME(GL_AUX3),
};

// Serves both the colour material face and the culled face.
constexpr GLName faces[] = {
    QV_GL_NAME(GL_FRONT),
    QV_GL_NAME(GL_BACK),
    QV_GL_NAME(GL_FRONT_AND_BACK),
};

constexpr GLName fog_modes[] = {QV_GL_NAME(GL_LINEAR), QV_GL_NAME(GL_EXP), QV_GL_NAME(GL_EXP2)};

constexpr GLName hints[] = {QV_GL_NAME(GL_DONT_CARE), QV_GL_NAME(GL_FASTEST),
                            QV_GL_NAME(GL_NICEST)};

constexpr GLName logic_ops[] = {
    QV_GL_NAME(GL_CLEAR),         QV_GL_NAME(GL_AND),          QV_GL_NAME(GL_AND_REVERSE),
    QV_GL_NAME(GL_COPY),          QV_GL_NAME(GL_AND_INVERTED), QV_GL_NAME(GL_NOOP),
    QV_GL_NAME(GL_XOR),           QV_GL_NAME(GL_OR),           QV_GL_NAME(GL_NOR),
    QV_GL_NAME(GL_EQUIV),         QV_GL_NAME(GL_INVERT),       QV_GL_NAME(GL_OR_REVERSE),
    QV_GL_NAME(GL_COPY_INVERTED), QV_GL_NAME(GL_OR_INVERTED),  QV_GL_NAME(GL_NAND),
    QV_GL_NAME(GL_SET),
};

constexpr GLName material_modes[] = {
    QV_GL_NAME(GL_EMISSION),
    QV_GL_NAME(GL_AMBIENT),
    QV_GL_NAME(GL_DIFFUSE),
    QV_GL_NAME(GL_SPECULAR),
    QV_GL_NAME(GL_AMBIENT_AND_DIFFUSE),
};

constexpr GLName stencil_ops[] = {
    QV_GL_NAME(GL_KEEP), QV_GL_NAME(GL_ZERO), QV_GL_NAME(GL_REPLACE),
    QV_GL_NAME(GL_INCR), QV_GL_NAME(GL_DECR), QV_GL_NAME(GL_INVERT),
};

// These are GLU's tokens, not GL's; they name the display mode of a NURBS renderer.
constexpr GLName display_modes[] = {
    QV_GL_NAME(GLU_FILL),
    QV_GL_NAME(GLU_OUTLINE_POLYGON),
    QV_GL_NAME(GLU_OUTLINE_PATCH),
};

constexpr GLName matrix_modes[] = {QV_GL_NAME(GL_MODELVIEW), QV_GL_NAME(GL_PROJECTION),
                                   QV_GL_NAME(GL_TEXTURE)};

constexpr GLName render_modes[] = {QV_GL_NAME(GL_RENDER), QV_GL_NAME(GL_FEEDBACK),
                                   QV_GL_NAME(GL_SELECT)};

constexpr GLName list_modes[] = {QV_GL_NAME(GL_COMPILE), QV_GL_NAME(GL_COMPILE_AND_EXECUTE)};

constexpr GLName windings[] = {QV_GL_NAME(GL_CW), QV_GL_NAME(GL_CCW)};

// This table and polygon_modes give plain words instead of tokens, so their entries are written
// out without the macro.
constexpr GLName shade_models[] = {{GL_FLAT, "flat"}, {GL_SMOOTH, "smooth"}};

constexpr GLName polygon_modes[] = {{GL_POINT, "point"}, {GL_LINE, "line"}, {GL_FILL, "fill"}};

// These are the tokens that glGet takes to read a matrix. They differ from those of matrix_modes,
// which glMatrixMode takes: GL_MODELVIEW_MATRIX here, GL_MODELVIEW there.
constexpr GLName matrices[] = {QV_GL_NAME(GL_MODELVIEW_MATRIX), QV_GL_NAME(GL_PROJECTION_MATRIX),
                               QV_GL_NAME(GL_TEXTURE_MATRIX)};

#undef QV_GL_NAME

// Searches from the front and gives null for a value that the table lacks, so that the caller can
// choose its own fallback. The text found is a string literal and is not to be freed.
const char* name_of(std::span<const GLName> names, GLenum value) {
    for (const GLName& name : names) {
        if (name.value == value)
            return name.name;
    }
    return nullptr;
}

// Writes the name alone, with no label and no newline, so it can stand in the middle of a line;
// the caller ends the line.
void write_name(std::ostream& out, std::span<const GLName> names, GLenum value) {
    const char* name = name_of(names, value);
    // Streaming a null const char* is undefined behaviour, so a value that is not in the table
    // must be replaced by a word here.
    out << (name ? name : "unknown");
}

/// Writes labelled GL state, one value or one vector a line.
class StateWriter {
public:
    // Keeps a reference to the stream, which must outlive the writer. Nothing is buffered here, so
    // text written directly to the same stream keeps its place between the writer's lines.
    explicit StateWriter(std::ostream& out) : the_out(out) {}

    // The fold streams the values from left to right and then ends the line. With no values it
    // leaves only the newline, which is how print_nurbs_renderer() closes a line that it wrote in
    // pieces.
    template <class... Values>
    void line(const Values&... values) const {
        (the_out << ... << values) << '\n';
    }

    /// "what is enabled" or "what is disabled", from a GL flag.
    void enabled(std::string_view what, GLenum flag) const {
        // An empty what continues text that is already on the stream: "Clip plane 0" followed by
        // enabled("", flag) reads "Clip plane 0 is enabled".
        either(what, flag, "enabled", "disabled");
    }

    /// "what is " and one of two words, from a GL flag.
    void either(std::string_view what, GLenum flag, std::string_view yes,
                std::string_view no) const {
        // There is room for one value, and GL writes as many as the state has, so the flag must
        // name single-valued state. GL_COLOR_WRITEMASK, with its four values, has to be read apart
        // from this.
        GLboolean value = GL_FALSE;
        // glGetBooleanv answers for capabilities such as GL_DEPTH_TEST and also for plain state
        // such as GL_DEPTH_WRITEMASK, which glIsEnabled does not accept.
        glGetBooleanv(flag, &value);
        line(what, " is ", value ? yes : no);
    }

    /// GL_TRUE or GL_FALSE behind the label.
    void boolean(std::string_view label, GLenum state) const {
        GLboolean value = GL_FALSE;
        glGetBooleanv(state, &value);
        line(label, value ? "GL_TRUE" : "GL_FALSE");
    }

    /// One integer, or n in parentheses.
    void ints(std::string_view label, GLenum state, int n = 1) const {
        // GL is not told n: it writes as many values as the state has. The array must therefore
        // fit the state, not n, and sixteen is enough for a whole matrix. The zeros are what gets
        // printed if GL rejects the query, since it then leaves the array alone.
        std::array<GLint, 16> values = {};
        glGetIntegerv(state, values.data());
        // Here n only limits what is printed, so it has to match the state's count and stay within
        // the sixteen values of the array.
        vector(label, std::span<const GLint>(values.data(), n));
    }

    /// One floating value, or n in parentheses.
    void floats(std::string_view label, GLenum state, int n = 1) const {
        // Colours, normals and depth values belong here and not in ints(): glGetIntegerv scales
        // them to the integer range, so a component of 1.0 would come out as 2147483647.
        std::array<GLdouble, 16> values = {};
        glGetDoublev(state, values.data());
        vector(label, std::span<const GLdouble>(values.data(), n));
    }

    /// The GL name of the state's value, from the names given.
    void named(std::string_view label, GLenum state, std::span<const GLName> names) const {
        // Holds one value, so state that gives two, such as GL_POLYGON_MODE, must not be read
        // through this method.
        GLint value = 0;
        glGetIntegerv(state, &value);
        the_out << label;
        write_name(the_out, names, GLenum(value));
        the_out << '\n';
    }

    // Value is deduced from the span's type, and an array or std::array does not convert during
    // deduction. That is why the callers wrap their values in a std::span<const ...> first.
    template <class Value>
    void vector(std::string_view label, std::span<const Value> values) const {
        the_out << label;
        // A single value stands bare and several go in parentheses: a depth range of 0 and 1
        // prints as "(0, 1)", a line width of 1 as "1".
        if (values.size() == 1) {
            the_out << values[0] << '\n';
            return;
        }
        the_out << '(';
        for (std::size_t i = 0; i < values.size(); ++i)
            the_out << (i ? ", " : "") << values[i];
        the_out << ")\n";
    }

    // Lets a helper write part of a line, or pass the same stream to a driver method, without
    // ending the line.
    std::ostream& out() const { return the_out; }

private:
    std::ostream& the_out;
};

// Needs the driver as well as the writer, because lights and materials are printed by the driver's
// public methods.
void print_shade_state(const qvGLDriver& driver, const StateWriter& w) {
    w.line("GL Shade State {");
    w.ints("Number of bitplanes in the depth buffer (zbuffer) is ", GL_DEPTH_BITS);
    w.enabled("Depth testing (zbuffering)", GL_DEPTH_TEST);
    w.enabled("Depth writing", GL_DEPTH_WRITEMASK);
    w.named("Depth function is ", GL_DEPTH_FUNC, comparisons);
    w.floats("Depth near and far values are ", GL_DEPTH_RANGE, 2);
    w.enabled("Lighting", GL_LIGHTING);
    GLint shade_model = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade_model);
    const char* model = name_of(shade_models, GLenum(shade_model));
    w.line("Shade model is ", model ? model : "unknown");
    w.ints("Maximum number of lights is ", GL_MAX_LIGHTS);
    // GL promises at least eight lights, and their tokens are consecutive, so GL_LIGHT0 + i names
    // light i. The loop's count does not depend on the GL_MAX_LIGHTS value printed above.
    for (int i = 0; i < 8; ++i) {
        w.line("Light ", i, " is {");
        driver.print_gl_light(w.out(), GL_LIGHT0 + i);
        w.line("}");
    }
    w.line("Front facing material is {");
    driver.print_gl_material(w.out(), GL_FRONT);
    w.line("}");
    w.line("Back facing material is {");
    driver.print_gl_material(w.out(), GL_BACK);
    w.line("}");
    w.floats("Light model ambient colour is ", GL_LIGHT_MODEL_AMBIENT, 4);
    w.either("Viewer", GL_LIGHT_MODEL_LOCAL_VIEWER, "local", "infinite");
    w.enabled("Two sided lighting", GL_LIGHT_MODEL_TWO_SIDE);
    w.floats("Current normal is ", GL_CURRENT_NORMAL, 3);
    w.enabled("Dithering", GL_DITHER);
    w.enabled("Fog", GL_FOG);
    w.named("Fog mode is ", GL_FOG_MODE, fog_modes);
    w.floats("Fog colour is ", GL_FOG_COLOR, 4);
    w.floats("Fog density is ", GL_FOG_DENSITY);
    w.floats("Fog end is ", GL_FOG_END);
    w.floats("Fog start is ", GL_FOG_START);
    w.named("Fog hint is ", GL_FOG_HINT, hints);
    w.floats("Fog index is ", GL_FOG_INDEX);
    w.enabled("Alpha testing", GL_ALPHA_TEST);
    w.enabled("Blending", GL_BLEND);
    w.named("Blend source function is ", GL_BLEND_SRC, blend_functions);
    w.named("Blend destination function is ", GL_BLEND_DST, blend_functions);
    // GL gives two values for this state, the front mode first and the back mode second, so it
    // needs an array of two and cannot go through named().
    GLint polygon_mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygon_mode);
    w.out() << "Front facing polygons are drawn as ";
    write_name(w.out(), polygon_modes, GLenum(polygon_mode[0]));
    // The newline at the start of this label ends the line of the front faces, because
    // write_name() does not.
    w.out() << "\nBack facing polygons are drawn as ";
    write_name(w.out(), polygon_modes, GLenum(polygon_mode[1]));
    w.out() << '\n';
    w.enabled("Polygon smoothing", GL_POLYGON_SMOOTH);
    w.named("Polygon smoothing hint is ", GL_POLYGON_SMOOTH_HINT, hints);
    w.enabled("Polygon stippling", GL_POLYGON_STIPPLE);
    w.enabled("Colour material tracking", GL_COLOR_MATERIAL);
    w.named("Colour material face is ", GL_COLOR_MATERIAL_FACE, faces);
    w.named("Colour material parameter is ", GL_COLOR_MATERIAL_PARAMETER, material_modes);
    w.named("Front face winding is ", GL_FRONT_FACE, windings);
    w.enabled("Face culling", GL_CULL_FACE);
    w.named("Cull face made is ", GL_CULL_FACE_MODE, faces);
    w.boolean("Current edge flag is ", GL_EDGE_FLAG);
    w.enabled("Automatic normalisation", GL_NORMALIZE);
    w.line("}");
}

void print_line_state(const StateWriter& w) {
    w.line("GL Line State {");
    w.enabled("Line smoothing", GL_LINE_SMOOTH);
    w.named("Line smoothing hint is ", GL_LINE_SMOOTH_HINT, hints);
    w.enabled("Line stippling", GL_LINE_STIPPLE);
    // The pattern is a sixteen-bit mask printed as a number: on a decimal stream an unbroken line,
    // 0xFFFF, reads 65535.
    w.ints("Line stipple pattern is ", GL_LINE_STIPPLE_PATTERN);
    w.ints("Line stipple repeat is ", GL_LINE_STIPPLE_REPEAT);
    w.floats("Line width is ", GL_LINE_WIDTH);
    w.floats("Line width granularity is ", GL_LINE_WIDTH_GRANULARITY);
    w.floats("Smallest and largest widths of smoothed lines are ", GL_LINE_WIDTH_RANGE, 2);
    w.line("}");
}

void print_viewing_state(const qvGLDriver& driver, const StateWriter& w) {
    w.line("GL Viewing State {");
    w.named("Matrix mode is ", GL_MATRIX_MODE, matrix_modes);
    w.ints("GL_VIEWPORT is ", GL_VIEWPORT, 4);
    w.ints("Depth of the model-view matrix stack is ", GL_MODELVIEW_STACK_DEPTH);
    w.ints("Maximum depth of the model-view matrix stack is ", GL_MAX_MODELVIEW_STACK_DEPTH);
    w.ints("Depth of the projection matrix stack is ", GL_PROJECTION_STACK_DEPTH);
    w.ints("Maximum depth of the projection matrix stack is ", GL_MAX_PROJECTION_STACK_DEPTH);
    w.ints("Depth of the texture matrix stack is ", GL_TEXTURE_STACK_DEPTH);
    w.ints("Maximum depth of the texture matrix stack is ", GL_MAX_TEXTURE_STACK_DEPTH);
    w.ints("Maximum texture size is ", GL_MAX_TEXTURE_SIZE);
    // The number is kept, not just printed, because it bounds the loop below. GL_CLIP_PLANE0 + i
    // is valid only for i below it.
    GLint planes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    w.line("Maximum number of user clip planes is ", planes);
    for (GLint i = 0; i < planes; ++i) {
        w.out() << "Clip plane " << i;
        // The same token serves as the capability to test here and as the plane to read below.
        w.enabled("", GL_CLIP_PLANE0 + i);
        GLdouble equation[4] = {};
        // GL returns the four coefficients in eye coordinates, as transformed when the plane was
        // set, so they can differ from those that were passed to glClipPlane.
        glGetClipPlane(GL_CLIP_PLANE0 + i, equation);
        w.out() << "Clip plane " << i;
        w.vector(" equation is ", std::span<const GLdouble>(equation));
    }
    w.ints("Maximum viewport size is ", GL_MAX_VIEWPORT_DIMS, 2);
    // Each of these reads the top matrix of its stack, whatever the current matrix mode is, so the
    // mode does not have to be changed for the dump.
    driver.print_gl_matrix(w.out(), GL_MODELVIEW_MATRIX, "Model-view matrix is");
    driver.print_gl_matrix(w.out(), GL_PROJECTION_MATRIX, "Projection matrix is");
    driver.print_gl_matrix(w.out(), GL_TEXTURE_MATRIX, "Texture matrix is");
    w.named("GL_PERSPECTIVE_CORRECTION_HINT is ", GL_PERSPECTIVE_CORRECTION_HINT, hints);
    w.line("}");
}

void print_pixel_state(const StateWriter& w) {
    w.line("GL Pixel State {");
    // The mask has four values, in the order red, green, blue, alpha; the channel names below must
    // keep that order.
    GLboolean masks[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, masks);
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i)
        w.line(channels[i], " writing is ", masks[i] ? "enabled" : "disabled");
    w.floats("Depth bias is ", GL_DEPTH_BIAS);
    w.floats("Depth scale is ", GL_DEPTH_SCALE);
    w.floats("Depth clear value is ", GL_DEPTH_CLEAR_VALUE);
    w.floats("Red bias is ", GL_RED_BIAS);
    w.floats("Red scale is ", GL_RED_SCALE);
    w.floats("Green bias is ", GL_GREEN_BIAS);
    w.floats("Green scale is ", GL_GREEN_SCALE);
    w.floats("Blue bias is ", GL_BLUE_BIAS);
    w.floats("Blue scale is ", GL_BLUE_SCALE);
    w.floats("Alpha bias is ", GL_ALPHA_BIAS);
    w.floats("Alpha scale is ", GL_ALPHA_SCALE);
    w.ints("GL_INDEX_OFFSET is ", GL_INDEX_OFFSET);
    w.ints("GL_INDEX_SHIFT is ", GL_INDEX_SHIFT);
    w.ints("GL_INDEX_WRITEMASK is ", GL_INDEX_WRITEMASK);
    w.enabled("Logic operation", GL_COLOR_LOGIC_OP);
    w.named("GL_LOGIC_OP_MODE is ", GL_LOGIC_OP_MODE, logic_ops);
    w.boolean("GL_MAP_COLOR is ", GL_MAP_COLOR);
    w.boolean("GL_MAP_STENCIL is ", GL_MAP_STENCIL);
    w.ints("Maximum pixel map table size is ", GL_MAX_PIXEL_MAP_TABLE);
    w.ints("GL_PACK_ALIGNMENT is ", GL_PACK_ALIGNMENT);
    w.ints("GL_UNPACK_ALIGNMENT is ", GL_UNPACK_ALIGNMENT);
    w.boolean("GL_PACK_LSB_FIRST is ", GL_PACK_LSB_FIRST);
    w.boolean("GL_UNPACK_LSB_FIRST is ", GL_UNPACK_LSB_FIRST);
    w.ints("GL_PACK_ROW_LENGTH is ", GL_PACK_ROW_LENGTH);
    w.ints("GL_UNPACK_ROW_LENGTH is ", GL_UNPACK_ROW_LENGTH);
    w.ints("GL_PACK_SKIP_PIXELS is ", GL_PACK_SKIP_PIXELS);
    w.ints("GL_UNPACK_SKIP_PIXELS is ", GL_UNPACK_SKIP_PIXELS);
    w.ints("GL_PACK_SKIP_ROWS is ", GL_PACK_SKIP_ROWS);
    w.ints("GL_UNPACK_SKIP_ROWS is ", GL_UNPACK_SKIP_ROWS);
    w.boolean("GL_PACK_SWAP_BYTES is ", GL_PACK_SWAP_BYTES);
    w.boolean("GL_UNPACK_SWAP_BYTES is ", GL_UNPACK_SWAP_BYTES);
    // Only the sizes of the pixel maps are written from here on, not their entries.
    w.ints("GL_PIXEL_MAP_A_TO_A_SIZE is ", GL_PIXEL_MAP_A_TO_A_SIZE);
    w.ints("GL_PIXEL_MAP_B_TO_B_SIZE is ", GL_PIXEL_MAP_B_TO_B_SIZE);
    w.ints("GL_PIXEL_MAP_G_TO_G_SIZE is ", GL_PIXEL_MAP_G_TO_G_SIZE);
    w.ints("GL_PIXEL_MAP_I_TO_A_SIZE is ", GL_PIXEL_MAP_I_TO_A_SIZE);
    w.ints("GL_PIXEL_MAP_I_TO_B_SIZE is ", GL_PIXEL_MAP_I_TO_B_SIZE);
    w.ints("GL_PIXEL_MAP_I_TO_G_SIZE is ", GL_PIXEL_MAP_I_TO_G_SIZE);
    w.ints("GL_PIXEL_MAP_I_TO_I_SIZE is ", GL_PIXEL_MAP_I_TO_I_SIZE);
    w.ints("GL_PIXEL_MAP_I_TO_R_SIZE is ", GL_PIXEL_MAP_I_TO_R_SIZE);
    w.ints("GL_PIXEL_MAP_R_TO_R_SIZE is ", GL_PIXEL_MAP_R_TO_R_SIZE);
    w.ints("GL_PIXEL_MAP_S_TO_S_SIZE is ", GL_PIXEL_MAP_S_TO_S_SIZE);
    w.named("GL_READ_BUFFER is ", GL_READ_BUFFER, draw_buffers);
    w.floats("GL_ZOOM_X is ", GL_ZOOM_X);
    w.floats("GL_ZOOM_Y is ", GL_ZOOM_Y);
    w.line("}");
}

/// The maps of one dimension that an evaluator can generate, and their grid.
struct EvaluatorMaps {
    // Begins a sentence that print_surface_state() completes, as in "One dimensional evaluation of
    // normals is disabled".
    const char* prefix;
    // The value of an entry is the evaluator's enable flag, and its name is the plural noun for
    // the sentence, not a GL token.
    std::array<GLName, 9> maps;
    GLenum domain;
    // The domain has a lower and an upper bound for each parameter: two values for a curve in u,
    // four for a surface in u and v.
    int domain_size;
    GLenum segments;
    // One partition count for each parameter, so 1 for curves and 2 for surfaces.
    int segments_size;
};

// The sizes must agree with what GL returns for the tokens beside them. Too small a size would
// drop values from the dump, and too large a one would print the zeros left in the array.
constexpr EvaluatorMaps evaluator_maps[] = {
    {"One",
     {{{GL_MAP1_COLOR_4, "colours"},
       {GL_MAP1_INDEX, "colour indices"},
       {GL_MAP1_NORMAL, "normals"},
       {GL_MAP1_TEXTURE_COORD_1, "1D texture coordinates"},
       {GL_MAP1_TEXTURE_COORD_2, "2D texture coordinates"},
       {GL_MAP1_TEXTURE_COORD_3, "3D texture coordinates"},
       {GL_MAP1_TEXTURE_COORD_4, "4D texture coordinates"},
       {GL_MAP1_VERTEX_3, "3D vertices"},
       {GL_MAP1_VERTEX_4, "4D vertices"}}},
     GL_MAP1_GRID_DOMAIN,
     2,
     GL_MAP1_GRID_SEGMENTS,
     1},
    {"Two",
     {{{GL_MAP2_COLOR_4, "colours"},
       {GL_MAP2_INDEX, "colour indices"},
       {GL_MAP2_NORMAL, "normals"},
       {GL_MAP2_TEXTURE_COORD_1, "1D texture coordinates"},
       {GL_MAP2_TEXTURE_COORD_2, "2D texture coordinates"},
       {GL_MAP2_TEXTURE_COORD_3, "3D texture coordinates"},
       {GL_MAP2_TEXTURE_COORD_4, "4D texture coordinates"},
       {GL_MAP2_VERTEX_3, "3D vertices"},
       {GL_MAP2_VERTEX_4, "4D vertices"}}},
     GL_MAP2_GRID_DOMAIN,
     4,
     GL_MAP2_GRID_SEGMENTS,
     2},
};

void print_surface_state(const StateWriter& w) {
    w.line("GL Surface State {");
    w.ints("Maximum evaluator order is ", GL_MAX_EVAL_ORDER);
    w.enabled("Automatic normal generation", GL_AUTO_NORMAL);
    for (const EvaluatorMaps& dimension : evaluator_maps) {
        for (const GLName& map : dimension.maps) {
            // The sentence is left open here, and the empty label below adds " is enabled" or " is
            // disabled" with the newline.
            w.out() << dimension.prefix << " dimensional evaluation of " << map.name;
            w.enabled("", map.value);
        }
        w.out() << dimension.prefix << " dimensional";
        // The label starts with a space because it continues the words just written to the same
        // line.
        w.floats(" grid domain is ", dimension.domain, dimension.domain_size);
        w.out() << dimension.prefix << " dimensional";
        w.ints(" grid partitions are ", dimension.segments, dimension.segments_size);
    }
    w.line("}");
}

// Where GL has several texture units, the enables, the coordinates and the coordinate generation
// are those of the active unit only, so the output depends on which unit was left active.
void print_texture_state(const StateWriter& w) {
    w.line("GL Texture State {");
    w.enabled("1D texturing", GL_TEXTURE_1D);
    w.enabled("2D texturing", GL_TEXTURE_2D);
    w.floats("Current texture coordinates are ", GL_CURRENT_TEXTURE_COORDS, 4);
    w.ints("Maximum texture size is ", GL_MAX_TEXTURE_SIZE);
    w.enabled("Automatic generation of S texture coordinates", GL_TEXTURE_GEN_S);
    w.enabled("Automatic generation of T texture coordinates", GL_TEXTURE_GEN_T);
    w.enabled("Automatic generation of R texture coordinates", GL_TEXTURE_GEN_R);
    w.enabled("Automatic generation of Q texture coordinates", GL_TEXTURE_GEN_Q);
    w.line("}");
}

void print_rest_of_state(const qvGLDriver& driver, const StateWriter& w) {
    w.line("Rest of GL State {");
    w.either("Colour mode", GL_RGBA_MODE, "RGBA", "colour index");
    w.either("Stereo", GL_STEREO, "supported", "not supported");
    w.named("Render mode is ", GL_RENDER_MODE, render_modes);
    w.ints("Red bit planes in the colour buffer are ", GL_RED_BITS);
    w.ints("Green bit planes in the colour buffer are ", GL_GREEN_BITS);
    w.ints("Blue bit planes in the colour buffer are ", GL_BLUE_BITS);
    w.ints("Alpha bit planes in the colour buffer are ", GL_ALPHA_BITS);
    w.ints("Red bit planes in the accumulation buffer are ", GL_ACCUM_RED_BITS);
    w.ints("Green bit planes in the accumulation buffer are ", GL_ACCUM_GREEN_BITS);
    w.ints("Blue bit planes in the accumulation buffer are ", GL_ACCUM_BLUE_BITS);
    w.ints("Alpha bit planes in the accumulation buffer are ", GL_ACCUM_ALPHA_BITS);
    w.ints("Index bit planes are ", GL_INDEX_BITS);
    w.ints("Stencil bit planes are ", GL_STENCIL_BITS);
    w.floats("Clear colour is ", GL_COLOR_CLEAR_VALUE, 4);
    w.floats("Clear index is ", GL_INDEX_CLEAR_VALUE);
    w.floats("Current colour is ", GL_CURRENT_COLOR, 4);
    w.floats("Current index is ", GL_CURRENT_INDEX);
    w.either("Double buffering", GL_DOUBLEBUFFER, "supported", "not supported");
    // Read here because the name is written by the driver's public method, which takes a value and
    // not the state to query. That method writes no newline, so one follows it.
    GLint draw_buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    w.out() << "Draw buffer is ";
    driver.print_gl_draw_buffer(w.out(), GLenum(draw_buffer));
    w.out() << '\n';
    w.enabled("Point smoothing", GL_POINT_SMOOTH);
    w.ints("GL_LIST_BASE is ", GL_LIST_BASE);
    w.ints("GL_LIST_INDEX is ", GL_LIST_INDEX);
    // Outside glNewList and glEndList GL reports the mode as 0, which is not in list_modes, so the
    // line then ends in "unknown". The list index above is 0 in that case too.
    w.named("GL_LIST_MODE is ", GL_LIST_MODE, list_modes);
    w.ints("GL_MAX_ATTRIB_STACK_DEPTH is ", GL_MAX_ATTRIB_STACK_DEPTH);
    w.ints(
        "Maximum recursion depth allowed during display-list traversal (GL_MAX_LIST_NESTING) is ",
        GL_MAX_LIST_NESTING);
    w.ints("Depth of the name stack is ", GL_NAME_STACK_DEPTH);
    w.ints("Maximum depth of the name stack is ", GL_MAX_NAME_STACK_DEPTH);
    w.floats("Point size is ", GL_POINT_SIZE);
    w.floats("Point size granularity is ", GL_POINT_SIZE_GRANULARITY);
    w.floats("Smallest and largest sizes of smoothed points are ", GL_POINT_SIZE_RANGE, 2);
    w.named("GL_POINT_SMOOTH_HINT is ", GL_POINT_SMOOTH_HINT, hints);
    w.ints("GL_SCISSOR_BOX is ", GL_SCISSOR_BOX, 4);
    w.enabled("Scissoring", GL_SCISSOR_TEST);
    w.ints("Stencil clear value is ", GL_STENCIL_CLEAR_VALUE);
    w.named("Stencil fail operation is ", GL_STENCIL_FAIL, stencil_ops);
    w.named("Stencil pass, depth fail operation is ", GL_STENCIL_PASS_DEPTH_FAIL, stencil_ops);
    w.named("Stencil pass, depth pass operation is ", GL_STENCIL_PASS_DEPTH_PASS, stencil_ops);
    w.named("Stencil function is ", GL_STENCIL_FUNC, comparisons);
    w.ints("Stencil reference value is ", GL_STENCIL_REF);
    w.enabled("Stencil testing", GL_STENCIL_TEST);
    w.ints("Stencil value mask is ", GL_STENCIL_VALUE_MASK);
    w.ints("Stencil write mask is ", GL_STENCIL_WRITEMASK);
    w.ints("GL_SUBPIXEL_BITS is ", GL_SUBPIXEL_BITS);
    w.line("}");
}

/// A parameter of a light or a material, with the number of its values.
struct Parameter {
    const char* label;
    GLenum name;
    // Must be the number of values that GL gives for the name, from 1 to 4, as write_parameters()
    // reads into an array of four.
    int size;
};

/// Each parameter as `get(name, values)` reads it.
template <class Get>
void write_parameters(const StateWriter& w, std::span<const Parameter> parameters, const Get& get) {
    for (const Parameter& parameter : parameters) {
        // Cleared for each parameter, so a query that GL rejects prints zeros and not the values
        // of the parameter before it.
        GLfloat values[4] = {};
        get(parameter.name, values);
        // Only the first size values are shown. A spot direction has 3, so the unused fourth zero
        // stays out of the output.
        w.vector(parameter.label, std::span<const GLfloat>(values, parameter.size));
    }
}

/// Begins a frame on a driver that is not begun, and ends it when it goes.
class FrameOfItsOwn {
public:
    // Whether the driver was begun is recorded before begin() is called, since asking afterwards
    // would no longer tell whose frame it is. If the caller has already begun one, neither begin()
    // nor end() is called here.
    explicit FrameOfItsOwn(qvDriver& driver) : the_driver(driver), began_here(!driver.begun()) {
        if (began_here)
            the_driver.begin();
    }
    // A copy would carry began_here with it and end the same frame a second time.
    FrameOfItsOwn(const FrameOfItsOwn&) = delete;
    FrameOfItsOwn& operator=(const FrameOfItsOwn&) = delete;
    // Runs on every way out of the scope, including an exception, so a frame begun here is not
    // left open.
    ~FrameOfItsOwn() {
        if (began_here)
            the_driver.end();
    }

private:
    qvDriver& the_driver;
    bool began_here;
};

/// A string of GL's, with what the dump says of it and of its absence.
struct GLString {
    GLenum name;
    const char* label;
    const char* absent;
};

constexpr GLString gl_strings[] = {
    {GL_VENDOR, "GL_VENDOR is ", "glGetString(GL_VENDOR) returned 0"},
    {GL_RENDERER, "GL_RENDERER is ", "glGetString(GL_RENDERER) returned 0"},
    {GL_VERSION, "GL_VERSION is ", "glGetString(GL_VERSION) returned 0"},
    {GL_EXTENSIONS, "GL_EXTENSIONS is ", "glGetString(GL_EXTENSIONS) returned 0"},
};

/// Writes and takes every error that GL has pending.
void pending_errors(const StateWriter& w) {
    // One glGetError() call returns and clears a single flag, and several can be set, so the loop
    // asks until GL_NO_ERROR comes back. Errors written here are gone for any later caller.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        // A null name means that the error is not a known one, and its number is written in its
        // place.
        if (const char* name = qvOGL::error_name(error))
            w.line("glGetError() error was ", name);
        else
            w.line("glGetError() error was unknown and of value ", error);
    }
}

/// Writes the label and the object's own print, or the label and 0 for none.
template <class Object>
void held(const StateWriter& w, const char* label, const Object* object) {
    // The cast makes the stream print the address whatever the type of the object. The object
    // stays owned by the caller, which passes the bare pointer.
    w.line(label, static_cast<const void*>(object));
    if (object)
        object->print(w.out());
}

} // namespace

// Lies outside the unnamed namespace, so it can be called from other source files. It queries
// nothing and needs no GL context.
void print_glu_display_mode(std::ostream& out, unsigned int mode) {
    write_name(out, display_modes, mode);
}

// Defines a const member of qvGLDriver that looks its value up in the given table. Like
// write_name(), the method writes neither label nor newline, and gives "unknown" for a value not
// in the table.
#define QV_GL_NAME_WRITER(function, names)                                                         \
    void qvGLDriver::function(std::ostream& out, unsigned int value) const {                       \
        write_name(out, names, value);                                                             \
    }

// A new writer needs a line here, a table above and a matching declaration in the class.
QV_GL_NAME_WRITER(print_gl_blend_function, blend_functions)
QV_GL_NAME_WRITER(print_gl_depth_func, comparisons)
QV_GL_NAME_WRITER(print_gl_draw_buffer, draw_buffers)
QV_GL_NAME_WRITER(print_gl_face, faces)
QV_GL_NAME_WRITER(print_gl_fog_mode, fog_modes)
QV_GL_NAME_WRITER(print_gl_hint, hints)
QV_GL_NAME_WRITER(print_gl_logic_op, logic_ops)
QV_GL_NAME_WRITER(print_gl_material_mode, material_modes)
QV_GL_NAME_WRITER(print_gl_stencil_op, stencil_ops)

#undef QV_GL_NAME_WRITER

void qvGLDriver::print_gl_matrix(std::ostream& out, unsigned int which, const char* label) const {
    GLdouble m[16] = {};
    glGetDoublev(which, m);
    const char* name = name_of(matrices, which);
    out << label << '\n' << (name ? name : "unknown matrix type") << '\n';
    // GL stores matrices by column, so the element at a row and column is m[row + 4 * column]. The
    // rows come out as in mathematical notation: the x translation, row 0 and column 3, is m[12]
    // and ends the first line.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out << m[row + 4 * column] << ", ";
        out << '\n';
    }
}

void qvGLDriver::print_gl_light(std::ostream& out, unsigned int light) const {
    const StateWriter w(out);
    // GL_LIGHT0 and its successors are capabilities as well as light names, so the one argument
    // serves this test and the queries below.
    w.enabled("Light", light);
    // GL returns the position and spot direction in eye coordinates, already transformed by the
    // model-view matrix that was current when they were set.
    static constexpr Parameter parameters[] = {
        {"Ambient values of light are ", GL_AMBIENT, 4},
        {"Diffuse values of light are ", GL_DIFFUSE, 4},
        {"Specular values of light are ", GL_SPECULAR, 4},
        {"Position of light is ", GL_POSITION, 4},
        {"Spot direction of light is ", GL_SPOT_DIRECTION, 3},
        {"Spot exponent of light is ", GL_SPOT_EXPONENT, 1},
        {"Spot cutoff of light is ", GL_SPOT_CUTOFF, 1},
        {"Constant attenuation of light is ", GL_CONSTANT_ATTENUATION, 1},
        {"Linear attenuation of light is ", GL_LINEAR_ATTENUATION, 1},
        {"Quadratic attenuation of light is ", GL_QUADRATIC_ATTENUATION, 1},
    };
    // glGetLightfv and glGetMaterialfv take a first argument of their own, the light or the face.
    // The lambda binds it, so write_parameters() can treat both alike.
    write_parameters(w, parameters,
                     [light](GLenum name, GLfloat* values) { glGetLightfv(light, name, values); });
}

// The face must be GL_FRONT or GL_BACK. glGetMaterialfv rejects GL_FRONT_AND_BACK, which would
// print zeros and leave an error pending.
void qvGLDriver::print_gl_material(std::ostream& out, unsigned int face) const {
    static constexpr Parameter parameters[] = {
        {"Ambient values of material are ", GL_AMBIENT, 4},
        {"Diffuse values of material are ", GL_DIFFUSE, 4},
        {"Specular values of material are ", GL_SPECULAR, 4},
        {"Emission values of material are ", GL_EMISSION, 4},
        {"Shininess of material is ", GL_SHININESS, 1},
        {"Colour indices of material are ", GL_COLOR_INDEXES, 3},
    };
    write_parameters(StateWriter(out), parameters,
                     [face](GLenum name, GLfloat* values) { glGetMaterialfv(face, name, values); });
}

void qvGLDriver::print_gl_raster_pos(std::ostream& out) const {
    const StateWriter w(out);
    // Comes first because it qualifies the rest: when the position was clipped it is not valid,
    // and GL leaves the values that go with it undefined.
    w.either("Raster position", GL_CURRENT_RASTER_POSITION_VALID, "valid", "not valid");
    w.floats("Raster position in window coordinates, and its w, is ", GL_CURRENT_RASTER_POSITION,
             4);
    // With lighting on, the raster colour is the lit result from when the position was set; with
    // it off, the current colour is shown instead. The label says which of the two was written.
    if (glIsEnabled(GL_LIGHTING))
        w.floats("Raster colour is ", GL_CURRENT_RASTER_COLOR, 4);
    else
        w.floats("Current colour is ", GL_CURRENT_COLOR, 4);
    w.floats("Raster distance from the eye is ", GL_CURRENT_RASTER_DISTANCE);
    w.floats("Raster colour index is ", GL_CURRENT_RASTER_INDEX);
    w.floats("Raster texture coordinates are ", GL_CURRENT_RASTER_TEXTURE_COORDS, 4);
}

// Calls itself once for each part when asked for the whole state. A value that matches no case
// writes nothing.
void qvGLDriver::print_gl_state(std::ostream& out, qvGLState part) const {
    const utScopedFormat format(out);
    const StateWriter w(out);
    switch (part) {
    case qvGL_ALL_STATE:
        // Asked before the parts make their queries, so an error shown here was raised earlier and
        // not by them. The call also clears the flag it returns.
        print_gl_error(out, glGetError());
        out << '\n';
        // Relies on the parts having consecutive values from qvGL_SHADE_STATE to
        // qvGL_REST_OF_STATE, with qvGL_ALL_STATE outside that range; inside it, the recursion
        // would not end. A new part needs a place in the range and a case below.
        for (int each = qvGL_SHADE_STATE; each <= qvGL_REST_OF_STATE; ++each)
            print_gl_state(out, qvGLState(each));
        break;
    case qvGL_SHADE_STATE:
        print_shade_state(*this, w);
        break;
    case qvGL_LINE_STATE:
        print_line_state(w);
        break;
    case qvGL_VIEWING_STATE:
        print_viewing_state(*this, w);
        break;
    case qvGL_PIXEL_STATE:
        print_pixel_state(w);
        break;
    case qvGL_SURFACE_STATE:
        print_surface_state(w);
        break;
    case qvGL_TEXTURE_STATE:
        print_texture_state(w);
        break;
    case qvGL_REST_OF_STATE:
        print_rest_of_state(*this, w);
        break;
    }
}

namespace {

/// The NURBS renderer and the properties that GLU gives for it.
void print_nurbs_renderer(const StateWriter& w, std::ostream& out, GLUnurbs* nurbs) {
    w.line("the_gl_nurbs_renderer is ", static_cast<const void*>(nurbs));
    // Without a renderer only the null address is written, as there is nothing to ask GLU about.
    if (nurbs) {
        // GLU returns every property as a GLfloat, flags and tokens included, so the callers turn
        // the number back into what it means.
        const auto property = [nurbs](GLenum name) {
            GLfloat value = 0;
            gluGetNurbsProperty(nurbs, name, &value);
            return value;
        };
        const auto truth = [](GLfloat value) { return value != 0 ? "GL_TRUE" : "GL_FALSE"; };
        w.line("GLU_CULLING is ", truth(property(GLU_CULLING)));
        w.line("GLU_SAMPLING_TOLERANCE is ", property(GLU_SAMPLING_TOLERANCE));
        out << "GLU_DISPLAY_MODE is ";
        // The token survives the trip through GLfloat because a float holds integers exactly up to
        // 16777216, far above GLU's six-digit tokens. The cast therefore gives back the value that
        // display_modes lists.
        print_glu_display_mode(out, unsigned(property(GLU_DISPLAY_MODE)));
        w.line();
        w.line("GLU_AUTO_LOAD_MATRIX is ", truth(property(GLU_AUTO_LOAD_MATRIX)));
    }
    w.line("}");
}

} // namespace

// Although const, this may begin and end a frame on the driver, which is why the const is cast
// away below. The frame is a named local declared first, so it outlasts the other locals and
// covers every query down to the end of the method.
void qvGLDriver::print(std::ostream& out, int depth) const {
    // The dump asks GL, so it needs the window current.
    const FrameOfItsOwn frame(const_cast<qvGLDriver&>(*this));

    const utScopedFormat format(out);
    const StateWriter w(out);
    // Gives null when there is no window or when it is of another kind. Both cases then print a
    // null jxWindow, while the window's own address is still written below.
    const auto* widget = dynamic_cast<const qvWidgetWindow*>(the_widget_window);
    w.line("qvGLDriver {");
    w.line("OpenGL driver");
    w.line("widget window is ", static_cast<const void*>(the_widget_window));
    const jxWindow* jx = widget ? widget->jx_window() : nullptr;
    w.line("jxWindow is ", static_cast<const void*>(jx));
    if (jx)
        jx->print(out);
    w.line("white_pixel is ", white_pixel);
    // Both pairs must have the same type for the braced list to be deduced, so the two cameras
    // have to be pointers of one type.
    for (const auto& [name, camera] :
         {std::pair{"pick_camera is ", pick_camera}, std::pair{"copy_camera is ", copy_camera}}) {
        w.line(name, static_cast<const void*>(camera));
        if (camera)
            camera->print(out);
    }
    // Holds a colour or nothing, so it is tested before it is dereferenced for its address and its
    // print.
    if (current_colour) {
        w.line("current_colour is ", static_cast<const void*>(&*current_colour));
        current_colour->print(out);
    } else {
        // The cast sends the null through the same pointer output as a real address; a bare
        // nullptr may be printed as different text.
        w.line("current_colour is ", static_cast<const void*>(nullptr));
    }
    w.line("material_changed is ", material_changed);
    w.line("back_face_material_changed is ", back_face_material_changed);
    w.line("surf_approx_set is ", surf_approx_set);
    w.line("zbuffer_cleared is ", zbuffer_cleared);
    w.line("the_z_buffer_min is ", the_z_buffer_min);
    w.line("the_z_buffer_max is ", the_z_buffer_max);
    w.line("the_z_buffer_max_minus_min is ", the_z_buffer_max_minus_min);
    w.line("the_one_over_z_buffer_max_minus_min is ", the_one_over_z_buffer_max_minus_min);
    w.line("can_read_write_zbuffer is ", can_read_write_zbuffer);
    w.line("zbuffer_was_enabled_before_begin_write_image is ",
           zbuffer_was_enabled_before_begin_write_image);
    w.line("the_always_enable_zbuffer_flag is ", the_always_enable_zbuffer_flag);
    w.line("double_buffered is ", double_buffered);
    w.line("gl_has_depth_cueing_flag is ", gl_has_depth_cueing_flag);
    w.line("gl_has_line_antialiasing is ", gl_has_line_antialiasing);
    w.line("the_gl_lights_on is ", the_gl_lights_on);
    w.line("the_gl_max_lights is ", the_gl_max_lights);

    w.line("the_gl_matrix_stack {");
    w.line("the_gl_matrix_stack.size() is ", the_gl_matrix_stack.size());
    for (std::size_t i = 0; i < the_gl_matrix_stack.size(); ++i) {
        w.line("the_gl_matrix_stack[", i, "].is_identity is ", the_gl_matrix_stack[i].is_identity);
        w.line("the_gl_matrix_stack[", i, "].id is ", the_gl_matrix_stack[i].id);
    }
    w.line("}");
    w.line("the_gl_matrix_id is ", the_gl_matrix_id);
    w.line("the_modelling_xform is ", the_modelling_xform);
    w.line("the_dc2model is ", the_dc2model);
    w.line("the_dc2model_valid is ", the_dc2model_valid);
    // Writes the address of the buffer only; its contents are not dumped. The cast keeps the
    // stream from treating the elements as text if they are characters.
    w.line("the_pick_buffer is ", static_cast<const void*>(the_pick_buffer.data()));
    w.line("the_pick_buffer_size is ", the_pick_buffer_size);
    held(w, "the_text_font_defs is ", the_text_font_defs.get());
    held(w, "the_marker_font_defs is ", the_marker_font_defs.get());
    // Only the address is written, unlike the two font definitions above, which held() also asks
    // to print themselves.
    w.line("the_marker_scale_list is ", static_cast<const void*>(the_marker_scale_list.get()));
    w.line("the_hm_font_index is ", the_hm_font_index);
    w.line("the_hm_scale_changed is ", the_hm_scale_changed);
    w.line("the_gl_nurbs_renderer is ", static_cast<const void*>(the_gl_nurbs_renderer));
    w.line("line_style_display_list is ");
    for (int i = 0; i < 6; ++i)
        w.line("line_style_display_list[", i, "] is ", line_style_display_list[i]);
    w.line("the_max_texture_units is ", the_max_texture_units);

    // The depth has no effect on the lines written here; it is only passed on to the base class.
    qvDriver::print(out, depth);

    // Taken before the strings and the state are queried, so that errors which were already
    // pending are not mixed with any that those queries raise.
    pending_errors(w);
    // The vendor's name ends its own line.
    out << "Result of gl_vendor() is " << the_gl_vendor;
    w.line("gl_major_version() is ", the_gl_major_version);
    w.line("gl_minor_version() is ", the_gl_minor_version);
    w.line("in_xor_mode is ", in_xor_mode);
    w.line("the_has_xor_mode_flag is ", the_has_xor_mode_flag);
    for (const GLString& string : gl_strings) {
        // glGetString returns null when it fails, and a null text must not be streamed, so the
        // line for the absent string is written instead.
        if (const auto* text = reinterpret_cast<const char*>(glGetString(string.name)))
            w.line(string.label, text);
        else
            w.line(string.absent);
    }
    w.line("OpenGL state is {");
    // Starts with one more glGetError(). The pending errors were taken above, so an error shown
    // there comes from the calls since then, such as a rejected glGetString.
    print_gl_state(out, qvGL_ALL_STATE);
    w.line("}");
    print_nurbs_renderer(w, out, the_gl_nurbs_renderer);
    // The caches print themselves, and one that does not exist leaves no line at all, unlike the
    // fields above, which show a null address.
    if (the_tex_object_cache)
        the_tex_object_cache->print(out);
    if (the_tex_image_cache)
        the_tex_image_cache->print(out);
    w.line("}");
}
