/*
 * Checks the two stores behind shader programs without any GL: one keeps sources by id with a
 * generation number for each, the other loads program files into it and reads them again when they
 * change. A file passes from the finder through the shader store into the source store, where the
 * tests read its vertex text by id. The source store is a singleton that outlives a test, so tests
 * that need its initial state delete it first. Log streams are global too and are set back to null
 * before their local targets end.
 */
#include <qvs/driver/opengl/program_store.h>

#include "support/program_folder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using testing::HasSubstr;

std::string program(const std::string& vertex) {
    // These texts are stored and compared but not compiled, so plain words can stand for shader
    // code.
    return "shader_start\n" + vertex + "\nshader_end\nshader_start\nfragment\nshader_end\n";
}

std::string vertex_text(qvSLPId id) {
    const qvHandle<qvSLPShdSrc>& vertex =
        qvSLPSrcStore::singleton().get_program_source(id).shader_source(qvSLP_VERTEX_SHADER);
    // A program without a vertex shader gives a marker text instead of a null pointer, so a failed
    // comparison stays readable.
    return vertex ? vertex->source() : "<none>";
}

/// A shader store that compares file times at every call.
struct EagerStore : qvShaderStore {
    using qvShaderStore::qvShaderStore;
    // An interval of zero seconds lets each check look at the files at once, with no waiting in
    // the tests.
    void reload_always() { enable_reloading(0.0); }
};

TEST(ProgramStore, NumbersNewProgramsFrom5000AndCountTheirGenerations) {
    qvSLPSrcStore& store = qvSLPSrcStore::singleton();
    const qvSLPId first = store.add_program_source(qvSLPSrc());
    // Only a lower bound, because ids go on counting through the process and earlier tests may
    // have used some.
    EXPECT_GE(first, 5000);
    EXPECT_EQ(store.add_program_source(qvSLPSrc()), first + 1);
    // Adding a source counts as its first generation and each replacement adds one, which is how a
    // user of the id can tell that its source changed.
    EXPECT_EQ(store.get_program_generation_number(first), 1u);
    store.replace_program_source(first, qvSLPSrc());
    EXPECT_EQ(store.get_program_generation_number(first), 2u);

    // The reference above must not be used after this. The id counter outlives the store, so the
    // next id is first + 2 and not 5000 again.
    qvSLPSrcStore::delete_singleton();
    EXPECT_EQ(qvSLPSrcStore::singleton().add_program_source(qvSLPSrc()), first + 2)
        << "a new store must not give an id twice";
}

TEST(ProgramStore, HoldsTheSurfaceProgramFromTheStart) {
    // A new store is needed for the generation checked below, as another test could have replaced
    // the surface program.
    qvSLPSrcStore::delete_singleton();
    qvSLPSrcStore& store = qvSLPSrcStore::singleton();
    EXPECT_FALSE(store.get_program_source(qvSLP_TEX_COL_BUMP).invalid());
    // A built-in program starts at 0, unlike an added one, which starts at 1. Its first
    // replacement brings it to 1.
    EXPECT_EQ(store.get_program_generation_number(qvSLP_TEX_COL_BUMP), 0u);
    EXPECT_TRUE(store.get_program_source(qvSLP_POINT_SHADER).invalid())
        << "the point program is the application's to enter";
    store.replace_program_source(qvSLP_TEX_COL_BUMP,
                                 qvSLPPreDefs::program_source(qvSLP_TEX_COL_BUMP));
    EXPECT_EQ(store.get_program_generation_number(qvSLP_TEX_COL_BUMP), 1u);
    // An unknown id answers with an invalid source rather than an error.
    EXPECT_TRUE(store.get_program_source(4711).invalid());
}

TEST(ProgramStore, BringsTwoProgramsWithTheirInterfaces) {
    const qvSLPSrc surface = qvSLPPreDefs::program_source(qvSLP_TEX_COL_BUMP);
    const qvSLPSrc points = qvSLPPreDefs::program_source(qvSLP_POINT_SHADER);
    ASSERT_TRUE(surface.shader_source(qvSLP_VERTEX_SHADER));
    ASSERT_TRUE(surface.shader_source(qvSLP_FRAGMENT_SHADER));
    ASSERT_TRUE(points.shader_source(qvSLP_VERTEX_SHADER));
    ASSERT_TRUE(points.shader_source(qvSLP_FRAGMENT_SHADER));
    const std::string surface_vertex = surface.shader_source(qvSLP_VERTEX_SHADER)->source();
    const std::string surface_fragment = surface.shader_source(qvSLP_FRAGMENT_SHADER)->source();
    // These names are the interface to the application, which sets them by exactly these strings.
    // Renaming one in the shader text would break its callers without a compile error.
    for (const char* name : {"qvBiTangent", "qvUniTextureCoordIdx", "qv_light_dir", "qv_eye_dir"})
        EXPECT_THAT(surface_vertex, HasSubstr(name));
    for (const char* name : {"qvUniColourTexturePTUSampler", "qvUniBumpTexturePTUSampler",
                             "qvUniEnvTexturePTUSampler", "gl_LightSource[1]"})
        EXPECT_THAT(surface_fragment, HasSubstr(name));
    EXPECT_THAT(points.shader_source(qvSLP_VERTEX_SHADER)->source(), HasSubstr("qvHighlightFlag"));
    EXPECT_THAT(points.shader_source(qvSLP_FRAGMENT_SHADER)->source(),
                HasSubstr("gl_LightSource[7]"));
    // The number 5 is neither of the two built-in programs, and the answer is an invalid source.
    EXPECT_TRUE(qvSLPPreDefs::program_source(static_cast<qvSLPPreDef>(5)).invalid());
}

TEST(ShaderStore, LoadsAFileOnceAndReloadsItWhenItChanges) {
    std::ostringstream info;
    qvOGLLogs::set_info_log_stream(&info);
    const ProgramFolder folder;
    folder.write("common.glsl", "shader_start\ncommon\nshader_end\n");
    folder.write("lit.slp", program("#include \"common.glsl\"\nfirst"));
    EagerStore store(folder.finder());
    store.reload_always();

    int id = 0;
    ASSERT_EQ(store.load_shader_file("lit.slp", id), 1);
    // The include line is replaced by the lines of the named file's section, ahead of the file's
    // own text.
    EXPECT_EQ(vertex_text(id), "common\nfirst\n");
    EXPECT_THAT(info.str(), HasSubstr("Loaded shader lit.slp from "));
    EXPECT_THAT(info.str(), HasSubstr(" into qvSLPId " + std::to_string(id) + ".\n"));

    // The larger last argument makes the file count as newer than the one that was loaded.
    folder.write("lit.slp", program("second"), 5);
    int again = 0;
    EXPECT_EQ(store.load_shader_file("lit.slp", again), 1);
    // The name is already known, so the same id comes back and the changed file waits for a
    // reload.
    EXPECT_EQ(again, id);
    EXPECT_EQ(vertex_text(id), "common\nfirst\n") << "loading again must not read the file";

    EXPECT_EQ(store.reload_shader_files(), 1);
    EXPECT_EQ(vertex_text(id), "second\n");
    EXPECT_EQ(qvSLPSrcStore::singleton().get_program_generation_number(id), 2u);
    // The new time was remembered with the reload, so an unchanged file is not read twice.
    EXPECT_EQ(store.reload_shader_files(), 0);

    folder.write("common.glsl", "shader_start\nchanged\nshader_end\n", 10);
    EXPECT_EQ(store.reload_shader_files(), 0) << "only the loaded file's own time counts";
    // The stream is a local, so the global pointer to it must be cleared before the test returns.
    qvOGLLogs::set_info_log_stream(nullptr);
}

TEST(ShaderStore, KeepsAFileThatNoLongerReadsForTheNextCheck) {
    std::ostringstream errors;
    qvOGLLogs::set_error_log_stream(&errors);
    const ProgramFolder folder;
    folder.write("lit.slp", program("first"));
    EagerStore store(folder.finder());
    store.reload_always();
    int id = 0;
    ASSERT_EQ(store.load_shader_file("lit.slp", id), 1);
    // Without section markers this cannot be read as a program.
    folder.write("lit.slp", "no sections", 5);
    // A file that changed is counted even if reading it fails. The program keeps its last good
    // text.
    EXPECT_EQ(store.reload_shader_files(), 1);
    EXPECT_THAT(errors.str(), HasSubstr("Failed to reload shader lit.slp from "));
    EXPECT_EQ(vertex_text(id), "first\n");
    // Written with the same offset as the broken file. Had the store taken over the broken file's
    // time, this one could pass for unchanged.
    folder.write("lit.slp", program("fixed"), 5);
    EXPECT_EQ(store.reload_shader_files(), 1) << "the old time must be kept for another try";
    EXPECT_EQ(vertex_text(id), "fixed\n");

    int missing = 0;
    EXPECT_EQ(store.load_shader_file("missing.slp", missing), 0);
    // A failed load overwrites the caller's id with -1, the id that means the fixed pipeline.
    EXPECT_EQ(missing, -1);
    EXPECT_THAT(errors.str(), HasSubstr("Failed to find file for shader missing.slp\n"));
    qvOGLLogs::set_error_log_stream(nullptr);
}

TEST(ShaderStore, TakesItsReloadIntervalFromTheEnvironment) {
    std::ostringstream log;
    qvOGLLogs::set_error_log_stream(&log);
    qvOGLLogs::set_info_log_stream(&log);
    const ProgramFolder folder;
    folder.write("lit.slp", program("first"));
    ::setenv("QV_SHADER_RELOAD_SECONDS", "soon", 1);
    {
        // The variable is read during construction, so each setting needs a store of its own.
        qvShaderStore store(folder.finder());
        int id = 0;
        store.load_shader_file("lit.slp", id);
        folder.write("lit.slp", program("second"), 5);
        // A value that is no number is logged and leaves reloading off, so even a clearly newer
        // file is not noticed.
        EXPECT_EQ(store.reload_shader_files(), 0) << "reloading must stay off";
    }
    EXPECT_THAT(log.str(), HasSubstr("qvOGLError: Failed to parse seconds from soon\n"));
    ::setenv("QV_SHADER_RELOAD_SECONDS", "0", 1);
    {
        qvShaderStore store(folder.finder());
        int id = 0;
        store.load_shader_file("lit.slp", id);
        folder.write("lit.slp", program("third"), 10);
        // Zero is a valid interval and means a check at every call, not that reloading is off.
        EXPECT_EQ(store.reload_shader_files(), 1);
    }
    EXPECT_THAT(log.str(), HasSubstr("qvOGLInfo: Shader reload interval is 0 seconds.\n"));
    ::unsetenv("QV_SHADER_RELOAD_SECONDS");
    qvOGLLogs::set_error_log_stream(nullptr);
    qvOGLLogs::set_info_log_stream(nullptr);
}

} // namespace
