/*
 * Runs the OpenGL program contexts against a real GL on an off-screen window and judges them by
 * names GL reports, pixels read back and log text. Programs are switched on before a driver
 * exists, so that the driver gets a context id; a program source is put into the global source
 * store under an id, and the context turns that id into a GL program when it is used. GL calls
 * stand between the driver's begin and end, which bracket the time its window is current. The
 * source store, the context manager and the log streams are shared by the whole process, so state
 * set by one test can reach the next.
 */
#include "support/gl_window.h"
#include "support/open_library.h"
#include "support/program_folder.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/element/shader_program.h>
#include <qvs/platform/geometry/xform.h>

#include <GL/glew.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::Not;

// Window edge in pixels. It is small because one pixel from the middle, at (8, 8), stands for the
// whole evenly coloured square.
constexpr int size = 16;

// With the identity matrices that square_colour() loads, ftransform() leaves the corners at -1 and
// 1, so the square covers the window.
constexpr const char* flat_vertex = "gl_Position = ftransform();";

/// A program of a vertex shader that only transforms, and a fragment shader of this body.
std::string flat_program(const std::string& fragment) {
    // The order of the sections matters: the first is read as the vertex shader and the second as
    // the fragment shader. The fragment text must bring its own main(), as solid_fragment() does,
    // while the vertex text is wrapped in one here.
    return std::string("shader_start\nvoid main() {\n") + flat_vertex +
           "\n}\nshader_end\nshader_start\n" + fragment + "\nshader_end\n";
}

std::string solid_fragment(const std::string& colour) {
    return "void main() {\ngl_FragColor = " + colour + ";\n}";
}

qvSLPId add_program(const std::string& text) {
    // The handle is dereferenced at once, so the text must hold two readable sections. Text that
    // GL will refuse is fine, since GL sees it only when the program is used.
    return qvSLPSrcStore::singleton().add_program_source(*qvOGLUtils::read_program(text));
}

/// Shader programs switched on before the drivers are made, with the logs collected.
class ProgramsOn : public OpenLibrary {
protected:
    ProgramsOn() {
        // This base constructor runs before the window and driver members of Programs are made. A
        // driver made earlier than this call would keep context id -1 and the fixed pipeline.
        qvSLPCtxMan::singleton().enable_slp();
        qvOGLLogs::set_error_log_stream(&error_log);
        qvOGLLogs::set_info_log_stream(&info_log);
    }
    ~ProgramsOn() override {
        // The global log pointers are cleared before the string streams they point to are
        // destroyed. A driver in a derived fixture is already gone by now, so whatever it logged
        // while closing still had a stream.
        qvOGLLogs::set_error_log_stream(nullptr);
        qvOGLLogs::set_info_log_stream(nullptr);
    }

    std::ostringstream error_log;
    std::ostringstream info_log;
};

/// An OpenGL driver on an off-screen window, which draws a square over the whole window in the
/// program that it selects.
class Programs : public ProgramsOn {
protected:
    Programs() {
        // An ASSERT cannot stand in a constructor because it returns a value, so a window that
        // failed is reported here and the test goes on.
        EXPECT_TRUE(window.ok());
        // The box is given by its corner pixels, both included: 0 to 15 for a size of 16.
        driver.window_size(giBox2(0, 0, size - 1, size - 1));
    }

    // Looked up afresh at each call. The driver must have a context, since the manager answers
    // null for an id without one and the result is dereferenced.
    qvSLPCtx& context() const { return *qvSLPCtxMan::singleton().context(driver.slp_ctx_id()); }

    /// Selects the program, inside a frame; the result of the selection.
    int use(qvSLPId id, const qvSLPUniforms* uniforms = nullptr) {
        // Emptied first, so that the set holds the names missing from this selection and none from
        // an earlier one. The name of the GL program lands in the program member, 0 for the fixed
        // pipeline or a failure.
        missing = {};
        return context().use_program(id, uniforms, program, missing);
    }

    /// The colour of the middle pixel after drawing the square, facing the eye, with a normal
    /// towards it, in the program that is current.
    static std::array<int, 3> square_colour() {
        // Both matrices are saved and replaced by the identity, so the corners are given directly
        // in clip coordinates whatever the driver had loaded.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // Tests draw several squares at the same depth in one frame. GL's default depth test would
        // reject the second one and the old colour would be read.
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        // The normal must come before the vertices, as each vertex takes the normal that is
        // current when it is issued.
        glNormal3f(0, 0, 1);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        // Each pop acts on the stack of the current matrix mode, so the model view is popped
        // before the mode changes to projection. The mode is left at model view.
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        unsigned char rgba[4] = {};
        glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static GLint current_program() {
        // Starting from -1 keeps a query that wrote nothing apart from 0, which means that no
        // program is current.
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        return current;
    }

    // The window is declared before the driver that draws on it, so it is made first and destroyed
    // last.
    OffScreenWindow window{size, size};
    qvGLDriver driver{window};
    unsigned int program = 0;
    utStringcoSet missing;
};

using Colour = std::array<int, 3>;

TEST_F(Programs, BuildsAProgramOnceAndUsesItUntilItsSourceIsReplaced) {
    const qvSLPId id = add_program(flat_program(solid_fragment("vec4(1.0, 0.0, 0.0, 1.0)")));
    ASSERT_NE(driver.slp_ctx_id(), -1);
    driver.begin();
    ASSERT_EQ(use(id), 1);
    // Kept because the next selections overwrite the member, and the name is compared with it
    // twice below.
    const unsigned int first = program;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(current_program(), GLint(first));
    EXPECT_EQ(square_colour(), (Colour{255, 0, 0}));
    EXPECT_EQ(use(id), 1);
    EXPECT_EQ(program, first);

    // The id stays the same while the source behind it changes, so the next use of the id has to
    // notice the change and build again.
    qvSLPSrcStore::singleton().replace_program_source(
        id, *qvOGLUtils::read_program(flat_program(solid_fragment("vec4(0.0, 0.0, 1.0, 1.0)"))));
    EXPECT_EQ(use(id), 1);
    // GL goes on calling a deleted program a program while it is current. False therefore shows
    // both that the old one was deleted and that it had stopped being current.
    EXPECT_FALSE(glIsProgram(first));
    EXPECT_EQ(square_colour(), (Colour{0, 0, 255}));

    // The fixed pipeline again, by id -1 and by the driver's own call.
    EXPECT_EQ(use(-1), 1);
    EXPECT_EQ(program, 0u);
    // Selected once more so that install_fixed_pipe() has a program to switch off. This use must
    // not build anything, which the count below confirms.
    EXPECT_EQ(use(id), 1);
    driver.install_fixed_pipe();
    EXPECT_EQ(current_program(), 0);
    driver.end();

    std::istringstream messages(info_log.str());
    int built = 0;
    // Each matching line adds one. Five selections were made, four of them of this id, but only
    // the first source and its replacement may have been built, hence 2.
    for (std::string line; std::getline(messages, line);)
        built += line.find("Vivified program qvSLPId " + std::to_string(id)) != std::string::npos;
    EXPECT_EQ(built, 2);
    EXPECT_EQ(error_log.str(), "");
}

TEST_F(Programs, WithoutGLsProgramEntryPointsOnlyTheFixedPipelineIsHad) {
    const qvSLPId id = add_program(flat_program(solid_fragment("vec4(1.0, 0.0, 0.0, 1.0)")));
    driver.begin();
    // GLEW keeps GL's entry points in variables, so a null one imitates a driver that lacks the
    // function.
    const PFNGLUSEPROGRAMPROC entry = glUseProgram;
    glUseProgram = nullptr;
    const int fixed = use(-1);
    const int built = use(id);
    // Put back before the frame ends and before anything is checked, because the variable is
    // global and later code would call through null. For the same reason the results are held in
    // locals and no ASSERT stands in between.
    glUseProgram = entry;
    driver.end();
    EXPECT_EQ(fixed, 1);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(program, 0u);
}

TEST_F(Programs, AFailedCompileIsLoggedLeavesNoObjectsAndIsTriedAgain) {
    // The name oops is declared nowhere, so the sections read well and GL's compiler is the first
    // to object.
    const qvSLPId id = add_program(flat_program("void main() {\ngl_FragColor = oops;\n}"));
    driver.begin();
    EXPECT_EQ(use(id), 0);
    EXPECT_EQ(program, 0u);
    EXPECT_EQ(current_program(), 0);
    // GL picks names itself, usually small ones, so a scan of 1 to 15 finds a shader or program
    // that was left behind. Asking about an unused name is no error in GL.
    for (GLuint name = 1; name < 16; ++name) {
        EXPECT_FALSE(glIsShader(name)) << name;
        EXPECT_FALSE(glIsProgram(name)) << name;
    }
    const std::string first = error_log.str();
    EXPECT_THAT(first, HasSubstr("qvOGLError: Error compiling shader:\n"));
    // The source is logged as well, though not letter for letter: the shader has a semicolon after
    // oops and the expected text has none.
    EXPECT_THAT(first, HasSubstr("qvOGLError: void main() {\ngl_FragColor = oops\n"));
    EXPECT_THAT(first, HasSubstr("oops"));
    // The failure is not remembered as a program, so the next use starts a new build.
    EXPECT_FALSE(context().has_program(id));

    // Emptied so that the message checked next can come only from the second attempt.
    error_log.str("");
    EXPECT_EQ(use(id), 0);
    EXPECT_THAT(error_log.str(), HasSubstr("Error compiling shader:"));
    // The points drawn after a failure take the fixed pipeline's colour.
    glColor3f(0, 1, 0);
    EXPECT_EQ(square_colour(), (Colour{0, 255, 0}));
    driver.end();
}

TEST_F(Programs, AShaderWithoutTextFailsTheBuildBeforeGLSeesIt) {
    // Read merely to obtain a good vertex shader; its fragment shader is put aside.
    const qvHandle<qvSLPSrc> pair =
        qvOGLUtils::read_program(flat_program(solid_fragment("vec4(1.0)")));
    // A shader source made without arguments holds no text at all, which differs from an empty
    // text. The vertex half is good, so the failure must come from the fragment half.
    const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
        qvSLPSrc(pair->shader_source(qvSLP_VERTEX_SHADER), new qvSLPShdSrc()));
    driver.begin();
    EXPECT_EQ(use(id), 0);
    EXPECT_EQ(program, 0u);
    EXPECT_THAT(error_log.str(), HasSubstr("Error compiling shader:"));
    EXPECT_FALSE(glIsShader(1));
    // A result of 1 means that GL has no error pending, so the missing text was caught without
    // handing GL a bad call.
    EXPECT_EQ(qvOGLUtils::check_ogl_ok("test", 0), 1);
    driver.end();
}

TEST_F(Programs, AnUnlinkableProgramLogsGLsMessage) {
    // The vertex shader writes a varying that the fragment shader reads with another type.
    const qvSLPId id = add_program(
        "shader_start\nvarying vec3 v;\nvoid main() { v = vec3(1.0); gl_Position = ftransform(); "
        "}\nshader_end\nshader_start\nvarying vec4 v;\nvoid main() { gl_FragColor = v; "
        "}\nshader_end\n");
    driver.begin();
    EXPECT_EQ(use(id), 0);
    EXPECT_EQ(current_program(), 0);
    // Each shader compiles by itself, since a varying's type is compared only when both are
    // linked. The failure is therefore the link's, and its log text differs from that of a failed
    // compile.
    EXPECT_THAT(error_log.str(), HasSubstr("qvOGLError: Link failure. status: 0\n"));
    EXPECT_THAT(error_log.str(), HasSubstr("qvOGLError: Program InfoLog: \n"));
    // Here both shaders and the program object existed before the failure, so all three have to be
    // cleaned up.
    for (GLuint name = 1; name < 16; ++name)
        EXPECT_FALSE(glIsShader(name) || glIsProgram(name)) << name;
    driver.end();
}

TEST_F(Programs, SetsUniformsByNameAndListsTheMissingOnes) {
    const qvSLPId id = add_program(
        flat_program("uniform vec3 tint;\nuniform int on;\nuniform mat4 m;\nvoid main() {\n"
                     "gl_FragColor = on > 0 ? (m * vec4(tint, 1.0)) : vec4(0.0);\n}"));
    qvSLPUniforms uniforms;
    // This first value would draw (0, 51, 0), so the colour read later tells which of the two
    // values arrived.
    uniforms.add(new qvSLPUniform("tint", qvSLP_UNIFORM_DOUBLE, 0.0, 0.2, 0.0));
    uniforms.add(new qvSLPUniform("tint", qvSLP_UNIFORM_DOUBLE, 0.2, 0.6, 1.0));
    uniforms.add(new qvSLPUniform("on", qvSLP_UNIFORM_INT, 1));
    // A transform made without arguments is the identity, so m leaves the tint unchanged in the
    // shader's product.
    uniforms.add(new qvSLPUniform("m", qvSLP_UNIFORM_MATRIX, giXform3()));
    // The shader declares neither this name nor the next. Such names are reported in the missing
    // set, and the selection still succeeds.
    uniforms.add(new qvSLPUniform("absent", qvSLP_UNIFORM_INT, 3));
    uniforms.add(new qvSLPUniform("gone", qvSLP_UNIFORM_DOUBLE, 1.0));
    driver.begin();
    EXPECT_EQ(use(id, &uniforms), 1);
    EXPECT_EQ(missing, (utStringcoSet{"absent", "gone"}));
    GLfloat m[16] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "m"), m);
    // In a 4 by 4 matrix the diagonal sits at 0, 5, 10 and 15, the indices divisible by 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    // The later of two values of one name stays.
    EXPECT_EQ(square_colour(), (Colour{51, 153, 255}));

    // A translation row by row reaches GL as its own matrix.
    qvSLPUniforms moved;
    moved.add(new qvSLPUniform("m", qvSLP_UNIFORM_MATRIX, giXform3(giXformTranslate, 1, 2, 3)));
    // Only m is given this time; uniforms of a program keep their earlier values in GL until they
    // are set again.
    EXPECT_EQ(use(id, &moved), 1);
    glGetUniformfv(program, glGetUniformLocation(program, "m"), m);
    // GL stores matrices column by column, so the fourth column with the translation begins at
    // index 12. A transposed matrix would have 1, 2 and 3 at 3, 7 and 11.
    EXPECT_EQ((std::array<float, 3>{m[12], m[13], m[14]}), (std::array<float, 3>{1, 2, 3}));

    // An integer for a float variable is GL's error, and the selection's failure.
    qvSLPUniforms wrong;
    wrong.add(new qvSLPUniform("tint", qvSLP_UNIFORM_INT, 1, 2, 3));
    EXPECT_EQ(use(id, &wrong), 0);
    driver.end();
}

TEST_F(Programs, FindsItsUniformsAgainInANewGenerationOfTheProgram) {
    const qvSLPId id = add_program(
        flat_program("uniform vec3 tint;\nvoid main() {\ngl_FragColor = vec4(tint, 1.0);\n}"));
    // The same list serves both generations of the program, so a location remembered from the
    // first build would be put to the test by the second.
    qvSLPUniforms uniforms;
    uniforms.add(new qvSLPUniform("tint", qvSLP_UNIFORM_DOUBLE, 0.2, 0.6, 1.0));
    driver.begin();
    EXPECT_EQ(use(id, &uniforms), 1);
    EXPECT_EQ(square_colour(), (Colour{51, 153, 255}));
    // The new source declares more uniforms first, so the tint may sit elsewhere, and the
    // name that was missing is there now.
    qvSLPSrcStore::singleton().replace_program_source(
        id, *qvOGLUtils::read_program(
                flat_program("uniform vec3 a;\nuniform vec3 b;\nuniform vec3 tint;\nvoid main() {\n"
                             "gl_FragColor = vec4(a + b + tint, 1.0);\n}")));
    uniforms.add(new qvSLPUniform("a", qvSLP_UNIFORM_DOUBLE, 0.2, 0.0, 0.0));
    EXPECT_EQ(use(id, &uniforms), 1);
    EXPECT_EQ(missing, utStringcoSet{});
    // Red is 0.2 from a plus 0.2 from the tint, 0.4 times 255 being 102. Nothing sets b, and GL
    // starts uniforms at zero, so it adds nothing.
    EXPECT_EQ(square_colour(), (Colour{102, 153, 255}));
    driver.end();
}

/// Light 1 of GL, placed in eye coordinates, and the scene's ambient light.
struct LightOne {
    // Callers fill this by position in a braced list, so reordering the members would silently
    // swap the colours.
    std::array<float, 4> position, diffuse, ambient, specular, scene_ambient;
};

void set_light_one(const LightOne& light) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL multiplies a light's position by the model view matrix of the moment it is set. The
    // identity makes the given numbers eye coordinates.
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_POSITION, light.position.data());
    glPopMatrix();
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light.diffuse.data());
    glLightfv(GL_LIGHT1, GL_AMBIENT, light.ambient.data());
    glLightfv(GL_LIGHT1, GL_SPECULAR, light.specular.data());
    // Neither lighting nor light 1 is enabled, because a shader reads the light's values from GL's
    // state whether they are on or not.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light.scene_ambient.data());
}

TEST_F(Programs, BuiltInSurfaceProgramLightsByLightOneAsItsFormulaSays) {
    // The last component 0 makes it a direction rather than a place. Its length is 1, as 0.36 +
    // 0.64 = 1, so the formula below needs no division by it.
    const std::array<float, 4> light_position{0.0f, 0.6f, 0.8f, 0.0f};
    const std::array<float, 4> light_diffuse{0.6f, 0.4f, 0.2f, 1.0f};
    const std::array<float, 4> light_ambient{0.1f, 0.15f, 0.2f, 1.0f};
    const std::array<float, 4> light_specular{0.5f, 0.5f, 0.5f, 1.0f};
    const std::array<float, 4> diffuse{0.5f, 0.7f, 0.9f, 1.0f};
    const std::array<float, 4> ambient{0.2f, 0.3f, 0.4f, 1.0f};
    const std::array<float, 4> specular{0.4f, 0.3f, 0.2f, 1.0f};
    const std::array<float, 4> scene_ambient{0.1f, 0.1f, 0.1f, 1.0f};
    const float shininess = 4.0f;

    driver.begin();
    set_light_one({light_position, light_diffuse, light_ambient, light_specular, scene_ambient});
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse.data());
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
    // No uniforms are passed, and the expected colour is made of the material's colours alone.
    ASSERT_EQ(use(qvSLP_TEX_COL_BUMP), 1);
    const Colour drawn = square_colour();
    driver.end();

    // The normal faces the eye; the half vector of a directional light lies between it and the
    // eye's direction.
    const double nl = light_position[2];
    // The half vector is the light plus (0, 0, 1), which is (0, 0.6, 1.8). Its z over its length
    // is about 0.949, and the fourth power of that is 0.81.
    const double nh =
        (light_position[2] + 1) / std::hypot(light_position[1], 1 + light_position[2]);
    for (int c = 0; c < 3; ++c) {
        const double scene = ambient[c] * scene_ambient[c];
        // For red this is 0.02 + 0.5 * 0.6 * 0.8 + 0.4 * 0.5 * 0.81 + 0.02 = 0.442, about 113 of
        // 255.
        const double value = scene + diffuse[c] * light_diffuse[c] * nl +
                             specular[c] * light_specular[c] * std::pow(nh, shininess) +
                             ambient[c] * light_ambient[c];
        // The frame buffer clamps at 1, so the expected value does too. The margin of 1.5 steps
        // leaves room for rounding and for the shader's lower precision.
        EXPECT_NEAR(drawn[c], std::min(1.0, value) * 255, 1.5) << c;
    }
}

/// A texture of one row of texels on the texture unit.
GLuint texel_row(GLenum unit, const std::vector<std::array<unsigned char, 4>>& row) {
    // The caller owns the texture and deletes it. A context must be current.
    GLuint name = 0;
    glActiveTexture(unit);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default filter for shrinking wants mipmaps, and a texture with just level 0 would count
    // as incomplete. Nearest also keeps neighbouring texels from being mixed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(row.size()), 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 row.data());
    // The active unit is global state, so unit 0 is restored for code that binds without choosing
    // a unit.
    glActiveTexture(GL_TEXTURE0);
    return name;
}

TEST_F(Programs, BuiltInSurfaceProgramTakesItsColourFromTheTextureAndItsNormalFromTheBumps) {
    // Light 1 from above and in front; no specular light, which the bumps would only scatter.
    const std::array<float, 4> light_position{0.48f, 0.36f, 0.8f, 0.0f};
    const std::array<float, 4> light_diffuse{0.9f, 0.8f, 0.7f, 1.0f};
    const std::array<float, 4> light_ambient{0.1f, 0.1f, 0.1f, 1.0f};
    // Passed both as the specular and as the scene's ambient light, so those two terms drop out of
    // the expected colour.
    const std::array<float, 4> black{0.0f, 0.0f, 0.0f, 1.0f};
    const std::array<float, 4> ambient{0.2f, 0.3f, 0.4f, 1.0f};
    // Coordinate set 0 falls on the left texel, set 1 on the right one.
    const std::vector<std::array<unsigned char, 4>> colours{{200, 100, 50, 255},
                                                            {40, 180, 90, 255}};
    const std::array<unsigned char, 4> bump{230, 90, 200, 255};

    // In the frame of t = (0, 1, 0), b = n x t = (-1, 0, 0) and n = (0, 0, 1).
    const double light[3] = {light_position[1], -light_position[0], light_position[2]};
    double normal[3];
    // The first two components are spread from 0..255 to -1..1 and the third stays in 0..1. The
    // texel (230, 90, 200) gives about (0.804, -0.294, 0.784).
    for (int k = 0; k < 3; ++k)
        normal[k] = k < 2 ? 2 * (bump[k] / 255.0 - 0.5) : bump[k] / 255.0;
    // The decoded normal is about 1.161 long, so the product is divided by it: 1.058 / 1.161 is
    // about 0.911.
    const double length = std::hypot(normal[0], normal[1], normal[2]);
    const double nl = std::max(
        0.0, (normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2]) / length);

    for (const int coordinates : {0, 1}) {
        driver.begin();
        set_light_one({light_position, light_diffuse, light_ambient, black, black});
        glMaterialfv(GL_FRONT, GL_AMBIENT, ambient.data());
        // Made after begin(), as textures need a current context. The units 0 and 1 must agree
        // with the two sampler values below.
        const GLuint textures[2] = {texel_row(GL_TEXTURE0, colours),
                                    texel_row(GL_TEXTURE1, {bump})};
        qvSLPUniforms uniforms;
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, int>>{{"qvUniColourTextureEnabled", 1},
                                                      {"qvUniBumpTextureEnabled", 1},
                                                      {"qvUniEnvTextureEnabled", 0},
                                                      {"qvUniTextureCoordIdx", coordinates},
                                                      {"qvUniColourTexturePTUSampler", 0},
                                                      {"qvUniBumpTexturePTUSampler", 1}})
            uniforms.add(new qvSLPUniform(name, qvSLP_UNIFORM_INT, value));
        ASSERT_EQ(use(qvSLP_TEX_COL_BUMP, &uniforms), 1);
        // With two texels in the row, 0.25 and 0.75 are their centres. The square gives no
        // coordinates of its own, so these current values hold at all four corners.
        glMultiTexCoord2f(GL_TEXTURE0, 0.25f, 0.5f);
        glMultiTexCoord2f(GL_TEXTURE1, 0.75f, 0.5f);
        // The square's bitangent runs up the window.
        glVertexAttrib3f(GLuint(glGetAttribLocation(program, "qvBiTangent")), 0, 1, 0);
        const Colour drawn = square_colour();
        // Deleted while the window is still current, before end().
        glDeleteTextures(2, textures);
        driver.end();

        const auto& colour = colours[std::size_t(coordinates)];
        for (int c = 0; c < 3; ++c) {
            // The texel takes the place of the material's diffuse colour, while the ambient part
            // still comes from the material. Red of the left texel is 0.784 * 0.9 * 0.911 + 0.02,
            // about 0.663 or 169.
            const double value =
                colour[c] / 255.0 * light_diffuse[c] * nl + ambient[c] * light_ambient[c];
            EXPECT_NEAR(drawn[c], std::min(1.0, value) * 255, 1.5) << coordinates << " " << c;
        }
    }
}

TEST_F(ProgramsOn, DriversShareAContextOnlyWithinAShareGroup) {
    // The first two buffers name group 7 and must share. The other two name 0, which joins them to
    // nobody, not even to each other.
    jxPixelBuffer a(4, 4, 7), b(4, 4, 7), c(4, 4, 0), d(4, 4, 0);
    jxWindowWX wa(&a, 7), wb(&b, 7), wc(&c, 0), wd(&d, 0);
    const auto make = [](jxWindow& jx) {
        auto* window = new qvWidgetWindow(&jx);
        // This reference keeps the window alive beyond its drivers; it is given back at the end of
        // the test.
        window->reference();
        return window;
    };
    qvWidgetWindow* windows[4] = {make(wa), make(wb), make(wc), make(wd)};
    {
        // The first two are held by pointers so that the test can end them one at a time.
        auto first = std::make_unique<qvGLDriver>(windows[0]);
        auto second = std::make_unique<qvGLDriver>(windows[1]);
        qvGLDriver third(windows[2]), fourth(windows[3]);
        const int group = first->slp_ctx_id();
        EXPECT_NE(group, -1);
        EXPECT_EQ(second->slp_ctx_id(), group);
        EXPECT_NE(third.slp_ctx_id(), group);
        EXPECT_NE(fourth.slp_ctx_id(), third.slp_ctx_id());

        // One build serves the group.
        const qvSLPId id = add_program(flat_program(solid_fragment("vec4(1.0)")));
        // Valid only until the second driver is gone, since the context is destroyed with the last
        // driver of its group.
        qvSLPCtx& shared = *qvSLPCtxMan::singleton().context(group);
        unsigned int made = 0, reused = 0;
        utStringcoSet missing;
        first->begin();
        // Built with the first window current, then selected with the second. The same name must
        // come back, and GL must know it there.
        EXPECT_EQ(shared.use_program(id, nullptr, made, missing), 1);
        first->end();
        second->begin();
        EXPECT_EQ(shared.use_program(id, nullptr, reused, missing), 1);
        EXPECT_TRUE(glIsProgram(made));
        second->end();
        EXPECT_EQ(made, reused);

        // The context lasts while one of its drivers does, and takes its programs with it.
        first.reset();
        EXPECT_NE(qvSLPCtxMan::singleton().context(group), nullptr);
        second.reset();
        EXPECT_EQ(qvSLPCtxMan::singleton().context(group), nullptr);
        // Still current in the last context that used it, GL only marks it for deletion.
        ASSERT_TRUE(b.make_current());
        GLint deleted = GL_FALSE;
        glGetProgramiv(made, GL_DELETE_STATUS, &deleted);
        EXPECT_EQ(deleted, GL_TRUE);
        b.done_current();
    }
    // The inner block has ended, so the remaining drivers are destroyed before their windows are
    // released.
    for (qvWidgetWindow* window : windows)
        window->unreference();
}

TEST_F(OpenLibrary, DriversMadeBeforeProgramsAreOnKeepTheFixedPipeline) {
    // Programs once switched on stay on for the process, so this runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations in the child would not reach the parent, so the checks are gathered in
    // one flag and told by the exit code.
    EXPECT_EXIT(
        {
            bool ok = !qvSLPCtxMan::singleton().enabled();
            {
                OffScreenWindow window(4, 4);
                qvGLDriver driver(window);
                ok &= driver.slp_ctx_id() == -1;
                driver.begin();
                driver.install_fixed_pipe();
                ok &= qvOGLUtils::check_ogl_ok("test", 0) == 1;
                driver.end();
            }
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Programs, AShaderFileDrawsTheColourOfItsIncludeAndAgainWhenReloaded) {
    // Files are written with the last arguments -10, 0 and 10 in turn, which orders their times
    // without any waiting.
    const ProgramFolder folder;
    const auto colour_include = [](const std::string& colour) {
        return "shader_start\nconst vec4 file_colour = " + colour + ";\nshader_end\n";
    };
    // CR LF line ends, as an editor may leave them.
    std::string main_file = flat_program("#include \"colour.glsl\"\r\nvoid main() {\r\n"
                                         "gl_FragColor = file_colour;\r\n}");
    folder.write("colour.glsl", colour_include("vec4(1.0, 0.0, 1.0, 1.0)"), -10);
    folder.write("shaded.slp", main_file, -10);
    ::setenv("QV_SHADER_RELOAD_SECONDS", "0", 1);
    // The store takes the reload interval while it is constructed, so the variable is needed for
    // this line alone. With 0 seconds, each call of reload_shader_files() compares the times.
    qvShaderStore store(folder.finder());
    ::unsetenv("QV_SHADER_RELOAD_SECONDS");
    int id = -1;
    ASSERT_EQ(store.load_shader_file("shaded.slp", id), 1);

    driver.begin();
    ASSERT_EQ(use(id), 1);
    EXPECT_EQ(square_colour(), (Colour{255, 0, 255}));

    // A newer include alone is not looked at; a newer main file is.
    folder.write("colour.glsl", colour_include("vec4(0.0, 1.0, 1.0, 1.0)"), 0);
    // The result counts the files taken up again, here none, so the program keeps its old magenta.
    EXPECT_EQ(store.reload_shader_files(), 0);
    ASSERT_EQ(use(id), 1);
    EXPECT_EQ(square_colour(), (Colour{255, 0, 255}));
    folder.write("shaded.slp", main_file, 10);
    // Reading the main file again also reads its include again, so the cyan written earlier
    // appears only now. The id stays valid throughout.
    EXPECT_EQ(store.reload_shader_files(), 1);
    ASSERT_EQ(use(id), 1);
    EXPECT_EQ(square_colour(), (Colour{0, 255, 255}));
    driver.end();
    EXPECT_EQ(error_log.str(), "");
}

} // namespace
