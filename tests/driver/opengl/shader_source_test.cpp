/*
 * Checks how shader text gets from streams, strings and files into shader and program sources, all
 * without GL. Lines between a start and an end marker form a section, two sections form a program,
 * and include lines are replaced by sections found through a file finder. Failures come back as a
 * zero or an empty handle, with the reason in a global error log that the tests collect for as
 * long as a local object lives. Files are written to temporary folders that vanish with their
 * objects.
 */
#include <qvs/driver/opengl/gl_utils.h>

#include "support/temporary_file.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using testing::HasSubstr;

/// Collects what the shader machinery logs as errors while it lives.
class ErrorMessages {
public:
    // The log pointer is global, so two of these must not live at once: the later would take the
    // messages, and the end of either would switch logging off.
    ErrorMessages() { qvOGLLogs::set_error_log_stream(&the_log); }
    // The address of the member stream is registered, so a copy would own a stream that receives
    // nothing.
    ErrorMessages(const ErrorMessages&) = delete;
    ErrorMessages& operator=(const ErrorMessages&) = delete;
    ~ErrorMessages() { qvOGLLogs::set_error_log_stream(nullptr); }

    std::string text() const { return the_log.str(); }

private:
    std::ostringstream the_log;
};

/// A folder of its own under the temporary folder, removed with everything in it.
class ShaderFolder {
public:
    // The process id keeps test runs at the same time apart, and the name keeps the tests of one
    // process apart.
    explicit ShaderFolder(const std::string& name)
        : the_path(std::filesystem::temp_directory_path() /
                   ("qvs-shaders-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::create_directories(the_path);
    }
    ShaderFolder(const ShaderFolder&) = delete;
    ShaderFolder& operator=(const ShaderFolder&) = delete;
    // The whole folder goes, so no second object may use the same name in the meantime.
    ~ShaderFolder() { std::filesystem::remove_all(the_path); }

    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps line ends exactly as given, which the CR LF test relies on. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is read.
        std::ofstream(the_path / name, std::ios::binary) << text;
    }
    utString path() const { return utString(the_path.string()); }
    utString path(const std::string& name) const { return utString((the_path / name).string()); }

private:
    std::filesystem::path the_path;
};

std::string text_of(const qvHandle<qvSLPShdSrc>& shader) {
    // Covers both an empty handle and a shader that holds no text.
    return shader && shader->source() ? shader->source() : "<none>";
}

TEST(ShaderSource, ReadsTheTrimmedLinesOfASection) {
    std::istringstream in("header, not a shader\n  shader_start  \n  void main() {}  \n\n"
                          "\tkept tab\nshader_start\nshader_end\nafter\n");
    utStringcoDList lines;
    int count = 0;
    EXPECT_EQ(qvOGLUtils::read_shader_lines(in, lines, count), 1);
    // All lines read are counted, including the header before the section and both markers. The
    // line after the end marker is left in the stream.
    EXPECT_EQ(count, 7);
    // Spaces are trimmed from both ends but a tab stays, a blank line becomes a single space, and
    // a start marker within a section is ordinary text.
    EXPECT_THAT(lines, testing::ElementsAre(utString("void main() {}"), utString(" "),
                                            utString("\tkept tab"), utString("shader_start")));
}

TEST(ShaderSource, DoesNotOpenASectionOnATabbedMarker) {
    // The tab is not trimmed, so the line is not the bare marker; the stream ends without a
    // section and the result is 0.
    std::istringstream in("\tshader_start\nx\nshader_end\n");
    utStringcoDList lines;
    int count = 0;
    EXPECT_EQ(qvOGLUtils::read_shader_lines(in, lines, count), 0);
    EXPECT_TRUE(lines.empty());
}

TEST(ShaderSource, TakesLinesOfUpTo1023Characters) {
    for (const std::size_t length : {1023u, 1024u}) {
        std::istringstream in("shader_start\n" + std::string(length, 'x') + "\nshader_end\n");
        utStringcoDList lines;
        int count = 0;
        // The result is 1 or 0, so it can be compared with the truth of the right side: 1023
        // characters pass and 1024 fail.
        EXPECT_EQ(qvOGLUtils::read_shader_lines(in, lines, count), length == 1023) << length;
    }
}

TEST(ShaderSource, ReadsAProgramOfTwoSections) {
    ErrorMessages errors;
    const qvHandle<qvSLPSrc> program = qvOGLUtils::read_program(
        "shader_start\nvertex\nshader_end\nbetween\nshader_start\n\nshader_end\n");
    ASSERT_TRUE(program);
    EXPECT_EQ(text_of(program->shader_source(qvSLP_VERTEX_SHADER)), "vertex\n");
    // The number 7 is no shader type. Whatever is not the vertex type is answered with the
    // fragment shader, here one blank line.
    EXPECT_EQ(text_of(program->shader_source(static_cast<qvSLPShdType>(7))), " \n");
    EXPECT_EQ(errors.text(), "");
}

TEST(ShaderSource, ReadsFilesWithCRLFLineEnds) {
    ErrorMessages errors;
    // The second start marker has a space before its carriage return, so the return has to go
    // first for the space to be trimmed.
    const qvHandle<qvSLPSrc> program = qvOGLUtils::read_program(
        "header\r\nshader_start\r\nvertex;\r\nshader_end\r\nshader_start \r\n\r\n"
        "fragment;\r\nshader_end\r\n");
    ASSERT_TRUE(program) << errors.text();
    EXPECT_EQ(text_of(program->shader_source(qvSLP_VERTEX_SHADER)), "vertex;\n");
    EXPECT_EQ(text_of(program->shader_source(qvSLP_FRAGMENT_SHADER)), " \nfragment;\n");

    const ShaderFolder folder("crlf");
    folder.write("flat.vert", "void main() {\r\n}\r\n");
    // A file of a single shader has no markers; all its lines are taken.
    EXPECT_EQ(text_of(qvOGLUtils::load_shader(folder.path("flat.vert"))), "void main() {\n}\n");
    // The carriage return is not one of a line's 1023 characters.
    std::istringstream in("shader_start\r\n" + std::string(1023, 'x') + "\r\nshader_end\r\n");
    utStringcoDList lines;
    int count = 0;
    EXPECT_EQ(qvOGLUtils::read_shader_lines(in, lines, count), 1);
}

TEST(ShaderSource, NeedsBothSectionsOfAProgram) {
    ErrorMessages errors;
    // The vertex section is good, so the message names the fragment shader as the one not found.
    EXPECT_FALSE(qvOGLUtils::read_program("shader_start\nvertex\nshader_end\n"));
    EXPECT_THAT(errors.text(), HasSubstr("qvOGLError: Failed to read fragment shader from input "
                                         "stream\n"));
    // A section without lines is an error of its own, unlike one with a blank line, which counts
    // as text.
    EXPECT_FALSE(qvOGLUtils::read_program("shader_start\nshader_end\n"));
    EXPECT_THAT(errors.text(), HasSubstr("qvOGLError: Empty shader fragment.\n"));
}

TEST(ShaderSource, ReplacesIncludesByTheSectionsTheyName) {
    ErrorMessages errors;
    const ShaderFolder folder("includes");
    folder.write("light.glsl", "shader_start\n#include \"colour.glsl\"\nlight\nshader_end\n");
    folder.write("colour.glsl", "shader_start\ncolour\nshader_end\n");
    // The file names itself, so expansion would not end if the loader did not refuse the inner
    // include.
    folder.write("self.glsl", "shader_start\n#include \"self.glsl\"\nself\nshader_end\n");
    qvFileFinderPath finder(folder.path());
    std::istringstream in("shader_start\n#include \"light.glsl\"\n#include \"a\\b.glsl\"\n"
                          "#include \"missing.glsl\"\n#include \"self.glsl\"\nmain\nshader_end\n");
    // Includes nest, which puts colour before light. An include that fails is logged and its line
    // dropped, and the rest is still read, so self and main remain.
    EXPECT_EQ(text_of(qvSLPSrcLoader::load_shader(in, &finder)), "colour\nlight\nself\nmain\n");
    EXPECT_THAT(errors.text(), HasSubstr("Back slashes not allowed in: #include \"a\\b.glsl\"\n"));
    EXPECT_THAT(errors.text(), HasSubstr("Subpath not found: #include \"missing.glsl\"\n"));
    EXPECT_THAT(errors.text(), HasSubstr("Invalid partial shader in: #include \"self.glsl\"\n"));

    std::istringstream unresolved("shader_start\n#include \"light.glsl\"\nshader_end\n");
    // Without a finder, include lines stay in the text as they are.
    EXPECT_EQ(text_of(qvSLPSrcLoader::load_shader(unresolved, nullptr)),
              "#include \"light.glsl\"\n");
}

TEST(ShaderSource, FindsIncludesOnlyInsideTheFinderFolder) {
    ErrorMessages errors;
    const ShaderFolder folder("inside");
    // This file exists, so a refusal below is due to its place and not to its absence.
    folder.write("outside.glsl", "shader_start\noutside\nshader_end\n");
    std::filesystem::create_directory(folder.path("inner").str());
    folder.write("inner/light.glsl", "shader_start\nlight\nshader_end\n");
    const std::string inner = folder.path("inner").str();
    qvFileFinderPath finder{utString(inner)};
    // The result is the folder and the name joined as they stand, so the dot in the next case is
    // kept in the path.
    EXPECT_EQ(finder.find(utString("light.glsl")).str(), inner + "/light.glsl");
    EXPECT_EQ(finder.find(utString("./light.glsl")).str(), inner + "/./light.glsl");
    // The second name leads back into the folder and is refused all the same. A refusal gives an
    // empty path.
    for (const char* name : {"../outside.glsl", "../inner/light.glsl", "..", ".//../outside.glsl"})
        EXPECT_EQ(finder.find(utString(name)).str(), "") << name;
    EXPECT_THAT(errors.text(), HasSubstr("Invalid file: " + inner + "/../outside.glsl\n"));
}

TEST(ShaderSource, LoadsFilePairsOnlyWhenExactlyTheNeededShadersAreThere) {
    const ShaderFolder folder("pairs");
    folder.write("lit.vert", "void main() {}\n");
    folder.write("lit.frag", "void main() { }\n");
    folder.write("flat.vert", "void main() {}\n");
    EXPECT_TRUE(qvOGLUtils::load_program(1, 1, folder.path(), "lit"));
    // A fragment file that is present but not asked for also fails the load, so lit cannot pass as
    // a program of a vertex shader alone.
    EXPECT_FALSE(qvOGLUtils::load_program(1, 0, folder.path(), "lit"));
    const qvHandle<qvSLPSrc> flat = qvOGLUtils::load_program(1, 0, folder.path(), "flat");
    ASSERT_TRUE(flat);
    // The shader that was not asked for is left as an empty handle.
    EXPECT_TRUE(flat->shader_source(qvSLP_FRAGMENT_SHADER).invalid());
    EXPECT_EQ(text_of(flat->shader_source(qvSLP_VERTEX_SHADER)), "void main() {}\n");
}

TEST(ShaderSource, ReportsFilesThatDoNotOpen) {
    ErrorMessages errors;
    EXPECT_FALSE(qvOGLUtils::load_program(utString("/nonexistent/program.slp")));
    // The whole log is compared, so a file that does not open gives one message and no further
    // complaint about missing sections.
    EXPECT_EQ(errors.text(), "qvOGLError: Fail to open file for read: /nonexistent/program.slp\n");
}

TEST(ShaderSource, ComparesTextsAndCopiesEmptyOnesAsInvalid) {
    const qvSLPShdSrc none;
    const qvSLPShdSrc empty(utString(""));
    // Each line of a list gets a line end, so two empty lines make two of them, while an empty
    // list below makes no text.
    const qvSLPShdSrc two_lines(utStringcoDList{utString(""), utString("")});
    EXPECT_TRUE(none.invalid());
    EXPECT_FALSE(empty.invalid());
    EXPECT_STREQ(two_lines.source(), "\n\n");
    EXPECT_TRUE(qvSLPShdSrc(utStringcoDList{}).invalid());
    // An empty text is valid in itself, but its copy has no text and is invalid.
    EXPECT_TRUE(qvSLPShdSrc(utCopy{}, empty).invalid());
    EXPECT_EQ(none.equal(qvSLPShdSrc()), 1);
    EXPECT_EQ(none.equal(empty), 0);
    // The texts are compared, not the way they were built, so a list and a string can be equal.
    EXPECT_EQ(two_lines.equal(qvSLPShdSrc(utString("\n\n"))), 1);
    EXPECT_EQ(two_lines.equal(qvSLPShdSrc(utString("\n"))), 0);

    const qvHandle<qvSLPShdSrc> vertex = new qvSLPShdSrc(utString("v"));
    const qvSLPSrc program(vertex, {});
    const qvSLPSrc copy(program);
    EXPECT_EQ(copy.shader_source(qvSLP_VERTEX_SHADER).get(), vertex.get());
    // The three are the local handle, the program and its copy, for a copied program shares its
    // shaders. The count is taken before the temporary further down adds another.
    EXPECT_EQ(vertex->reference_count(), 3);
    EXPECT_TRUE(copy == program);
    // The same shader in the fragment place makes a different program.
    EXPECT_FALSE(copy == qvSLPSrc({}, vertex));
    EXPECT_TRUE(qvSLPSrc().invalid());
}

TEST(ShaderSource, DropsMessagesUntilALogIsSet) {
    // This fails and has something to report while no log is set, so the message must be dropped
    // without harm.
    EXPECT_FALSE(qvOGLUtils::read_program(""));
    std::ostringstream info;
    qvOGLLogs::set_info_log_stream(&info);
    qvOGLLogs::info_log() << "ready" << std::endl;
    qvOGLLogs::set_info_log_stream(nullptr);
    // The prefix is put in front by the log itself, as the test wrote just the word.
    EXPECT_EQ(info.str(), "qvOGLInfo: ready\n");
    // Setting the information log does not touch the error log, which is null here because each
    // test that set it has cleared it.
    EXPECT_EQ(qvOGLLogs::get_error_log(), nullptr);
}

} // namespace
