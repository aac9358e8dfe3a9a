/*
 * Installs a shader program through the driver and reads its uniforms back from GL, to check which
 * texture units the program is told to sample. The fixture enables shader programs first, then
 * makes window, driver and scene, each from the one before. GLEW's header has to precede any that
 * includes gl.h.
 */
#include <GL/glew.h>

#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/driver/opengl/program_store.h>
#include <qvs/element/shader_program.h>

#include <gmock/gmock.h>

#include <optional>

namespace {

/// Shader programs on, before the driver is made.
class GLTexturePrograms : public OpenLibrary {
protected:
    GLTexturePrograms() { qvSLPCtxMan::singleton().enable_slp(); }

    // The members are optional so that they are built here, after the constructor's body has
    // enabled shader programs; plain members would be built before it.
    void SetUp() override {
        window.emplace(GLShadingScene::width, GLShadingScene::height);
        driver.emplace(*window);
        scene.emplace(*driver);
    }
    void TearDown() override {
        scene.reset();
        driver.reset();
        window.reset();
    }

    /// The value of an integer uniform of the program, or -100 when the program lacks it.
    static int uniform(unsigned int program, const char* name) {
        // GL gives location -1 for a name that the linked program does not use.
        const GLint at = glGetUniformLocation(program, name);
        GLint value = -100;
        if (at >= 0)
            glGetUniformiv(program, at, &value);
        return value;
    }

    std::optional<OffScreenWindow> window;
    std::optional<qvGLDriver> driver;
    std::optional<GLShadingScene> scene;
};

TEST_F(GLTexturePrograms, TellTheProgramWhichUnitsHoldTheColourAndBumpLayers) {
    const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
        qvSLPPreDefs::program_source(qvSLP_TEX_COL_BUMP));
    driver->slp(*new qvSLP(id, nullptr));
    scene->begin();
    unsigned int program = 0;
    // The three numbers are the units of the colour, bump and environment layers, with -1 for a
    // layer that is absent.
    driver->install_the_slp(0, 1, -1, program);
    ASSERT_NE(program, 0u);
    EXPECT_EQ(uniform(program, "qvUniColourTexturePTUSampler"), 0);
    EXPECT_EQ(uniform(program, "qvUniBumpTexturePTUSampler"), 1);
    EXPECT_EQ(uniform(program, "qvUniColourTextureEnabled"), 1);
    EXPECT_EQ(uniform(program, "qvUniBumpTextureEnabled"), 1);
    EXPECT_EQ(uniform(program, "qvUniTextureCoordIdx"), 0);
    // A GL compiler may drop a uniform that has no effect, so a missing one is accepted as well as
    // 0.
    const int environment = uniform(program, "qvUniEnvTextureEnabled");
    EXPECT_TRUE(environment == 0 || environment == -100) << environment;

    // Only the bump layer, on unit 2.
    driver->install_the_slp(-1, 2, -1, program);
    EXPECT_EQ(uniform(program, "qvUniColourTextureEnabled"), 0);
    EXPECT_EQ(uniform(program, "qvUniBumpTexturePTUSampler"), 2);
    EXPECT_EQ(uniform(program, "qvUniTextureCoordIdx"), 2);

    // The fixed pipeline has no program.
    driver->slp(*new qvSLP(-1, nullptr));
    driver->install_the_slp(0, 1, -1, program);
    EXPECT_EQ(program, 0u);
    // Starting from -1 shows that the 0 came from GL.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    scene->end();
}

} // namespace
