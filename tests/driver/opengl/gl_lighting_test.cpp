#include "driver/opengl/gl_shading_scene.h"
#include "driver/probe_driver.h"
#include "driver/soft_scene.h"
#include "support/open_library.h"

#include <qvs/driver/image_driver.h>
#include <qvs/tblock/tri_utils.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

class GLLighting : public OpenLibrary {
protected:
    OffScreenWindow window{GLShadingScene::width, GLShadingScene::height};
    EdgeDrawingGLDriver driver{window};
    GLShadingScene scene{driver};
};

/// The fixed pipeline's colour of a surface facing +z, unlit by specular light: the material's
/// ambient share of the ambient light and its diffuse share of each directional light by the
/// cosine of its angle, each channel clamped to 1.
int expected_byte(double surface, double ka, double kd, double ambient, double cosine) {
    const double c = std::min(1.0, surface * (ka * ambient + kd * std::max(0.0, cosine)));
    return int(std::lround(c * 255));
}

/// A quad lit by an ambient light of 0.2 and a white directional light at cos 0.8 from its normal,
/// in a material of ambient 0.3 and diffuse 0.7.
class GLLitQuad : public GLLighting {
protected:
    void set_up() {
        scene.begin();
        scene.light({new qvAmbientLight(gsColour(0.2, 0.2, 0.2)),
                     new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, -0.6, -0.8))});
        scene.driver.surf_colour(surface);
        scene.driver.reflection_attributes(dull);
    }

    /// The quad drawn again, and its colour against the equation with the directional light at
    /// the cosine given (0 when it is off).
    void expect_lit(double cosine, const char* when, const qvTriangleBlock* drawn = nullptr) {
        scene.driver.triangle_block(drawn ? *drawn : quad);
        const auto p = GLShadingScene::pixel(30, 30);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], expected_byte(channels[k], 0.3, 0.7, 0.2, cosine), 2)
                << when << ", channel " << k;
    }

    static GLint colour_control() {
        GLint control = 0;
        glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
        return control;
    }
    /// Installs a front and a back material, and gives GL's colour control after them.
    GLint control_after(const qvReflectionAttributes& front, const qvReflectionAttributes& back) {
        scene.driver.reflection_attributes(front);
        scene.driver.back_face_reflection_attributes(back);
        scene.driver.sync_attributes(qvSYNC_MATERIALS);
        return colour_control();
    }

    const gsColour surface{1, 0.5, 0.25};
    const double channels[3] = {1, 0.5, 0.25};
    const qvTriangleBlock quad = block_of(square_mesh(10, 10, 60, 50));
    const qvReflectionAttributes shiny{
        0.5, 0.8, 0.25, 0.5, 20, gsColour(1, 1, 1), gsColour(0, 0, 0)};
    const qvReflectionAttributes dull{0.3, 0.7, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)};
};

TEST_F(GLLitQuad, FollowsTheLightingEquation) {
    set_up();
    expect_lit(0.8, "first drawn");

    const int off = 1;
    scene.driver.light_state(qvLightState(0, nullptr, 1, &off));
    expect_lit(0, "directional light off");
    scene.driver.light_state(qvLightState(1, &off, 0, nullptr));
    expect_lit(0.8, "directional light on again");
    scene.end();
}

TEST_F(GLLitQuad, IsLitAgainAfterALineBetweenTwoBlocks) {
    set_up();
    expect_lit(0.8, "first block");
    // The edges of a block are lines, which GL draws unlit.
    scene.driver.line_colour(gsColour(0, 1, 0));
    driver.draw_triangle_block(block_of(square_mesh(70.5, 10.5, 90.5, 30.5)));
    EXPECT_EQ(GLShadingScene::pixel(70, 20), (std::array<int, 3>{0, 255, 0}));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    expect_lit(0.8, "second block");
    // A light set given while lighting is off for the line still reaches GL.
    driver.draw_triangle_block(block_of(square_mesh(70.5, 10.5, 90.5, 30.5)));
    scene.lights.set(1, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    scene.driver.lightset(&scene.lights);
    expect_lit(1.0, "after a new light set");
    // An observer light given then is placed by the next block, though a line has lighting off.
    driver.draw_triangle_block(block_of(square_mesh(70.5, 10.5, 90.5, 30.5)));
    scene.lights.set(1, new qvObserverLight(gsColour(1, 1, 1), giVector3(0, -0.6, -0.8)));
    scene.driver.lightset(&scene.lights);
    expect_lit(0.8, "after an observer light");
    EXPECT_TRUE(scene.driver.verify_ogl_state());
    scene.end();
}

TEST_F(GLLitQuad, IsLitByASkyLightGivenWhileLightingIsOn) {
    set_up();
    expect_lit(0.8, "first drawn");
    // A sky light shines down on the viewer's scene: on normals tilted up by cos 0.6.
    giTriBlock tilted = square_mesh(10, 10, 60, 50);
    for (giVector3& n : *gsTriUtils::check_out_normals(tilted))
        n = giVector3(0, 0.6, 0.8);
    const qvTriangleBlock tilted_quad = block_of(tilted);
    scene.lights.set(1, new qvSkyLight(giVector3(0, 0, -1), gsColour(1, 1, 1)));
    scene.driver.lightset(&scene.lights);
    expect_lit(0.6, "sky light", &tilted_quad);
    scene.end();
}

/// A driver that can be told that GL has no rescaling of normals.
class RescalingProbe : public EdgeDrawingGLDriver {
public:
    using EdgeDrawingGLDriver::EdgeDrawingGLDriver;
    using qvGLDriver::the_has_rescale_normal;
};

TEST_F(GLLitQuad, IsLitAsUnscaledUnderAScalingModellingTransform) {
    OffScreenWindow own_window{GLShadingScene::width, GLShadingScene::height};
    RescalingProbe probe{own_window};
    GLShadingScene own{probe};
    const struct {
        int rescale;
        giXform3 scale;
    } cases[] = {
        {1, giXform3(giXformScale, 2, 2, 2)},
        {0, giXform3(giXformScale, 2, 2, 2)},
        {1, giXform3(giXformScale, 1, 1, 4)},
        {0, giXform3(giXformScale, 1, 1, 4)},
    };
    for (const auto& c : cases) {
        probe.the_has_rescale_normal = c.rescale;
        own.begin();
        own.light({new qvAmbientLight(gsColour(0.2, 0.2, 0.2)),
                   new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, -0.6, -0.8))});
        probe.surf_colour(surface);
        probe.reflection_attributes(
            qvReflectionAttributes(0.3, 0.7, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)));
        probe.push_modelling_stack();
        probe.set_modelling(c.scale, qvXFORM_REPLACE);
        probe.triangle_block(quad);
        const auto p = GLShadingScene::pixel(30, 30);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], expected_byte(channels[k], 0.3, 0.7, 0.2, 0.8), 2)
                << "rescale " << c.rescale << ", scale " << c.scale(2, 2) << ", channel " << k;
        probe.pop_modelling_stack();
        own.end();
    }
}

TEST_F(GLLitQuad, AddsTheSpecularColourApartOnlyWhileAFaceHasOne) {
    set_up();
    scene.driver.triangle_block(quad);
    EXPECT_EQ(colour_control(), GL_SINGLE_COLOR);
    // Without specular light a separate specular colour is black, and the pixels are the same.
    const auto single = GLShadingScene::pixel(30, 30);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    scene.driver.triangle_block(quad);
    EXPECT_EQ(GLShadingScene::pixel(30, 30), single);

    EXPECT_EQ(control_after(shiny, dull), GL_SEPARATE_SPECULAR_COLOR);
    EXPECT_EQ(control_after(dull, shiny), GL_SINGLE_COLOR);
    // A shiny back face, once back faces have a material of their own, keeps it apart too.
    scene.driver.back_face_flag(1);
    EXPECT_EQ(control_after(dull, shiny), GL_SEPARATE_SPECULAR_COLOR);
    EXPECT_EQ(control_after(dull, dull), GL_SINGLE_COLOR);

    // Dull faces compiled into a list are not GL's: the shiny back face before them still is,
    // when the front alone is installed again.
    control_after(shiny, shiny);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    control_after(dull, dull);
    scene.driver.end_compiled_list();
    scene.driver.reflection_attributes(dull);
    scene.driver.sync_attributes(qvSYNC_MATERIALS);
    EXPECT_EQ(colour_control(), GL_SEPARATE_SPECULAR_COLOR);
    glDeleteLists(list, 1);
    scene.end();
}

// A list that gives the front face a material of its own leans on the back material that GL holds
// when the list is replayed, which may have turned shiny since: the colour control that the list
// records keeps the specular colour apart.
TEST_F(GLLitQuad, AListOfTheFrontMaterialKeepsTheSpecularColourApartForAShinyBackFace) {
    set_up();
    const qvReflectionAttributes other_dull(0.4, 0.6, 0, 0, 1, gsColour(1, 1, 1),
                                            gsColour(0, 0, 0));
    scene.driver.back_face_flag(1);
    ASSERT_EQ(control_after(dull, dull), GL_SINGLE_COLOR);

    // Compiled as a structure's list is: only the front material changes within it.
    intcoDList names;
    const GLuint list = glGenLists(1);
    names.push_front(int(list));
    glNewList(list, GL_COMPILE);
    scene.driver.compiling_into(&names);
    scene.driver.reflection_attributes(other_dull);
    scene.driver.sync_attributes(qvSYNC_MATERIALS);
    scene.driver.end_compiled_list();
    scene.driver.compiling_into(nullptr);

    // Before it is replayed, the back face takes a shiny material.
    ASSERT_EQ(control_after(dull, shiny), GL_SEPARATE_SPECULAR_COLOR);
    qvGLDriver::gl_call_list(list);
    GLfloat back_specular[4] = {};
    glGetMaterialfv(GL_BACK, GL_SPECULAR, back_specular);
    ASSERT_GT(back_specular[0], 0);
    EXPECT_EQ(colour_control(), GL_SEPARATE_SPECULAR_COLOR);
    glDeleteLists(list, 1);
    scene.end();
}

std::array<float, 4> light_value(int light, GLenum name) {
    std::array<float, 4> v{};
    glGetLightfv(GL_LIGHT0 + GLenum(light), name, v.data());
    return v;
}

std::array<float, 4> material_value(GLenum face, GLenum name) {
    std::array<float, 4> v{};
    glGetMaterialfv(face, name, v.data());
    return v;
}

void expect_near(const std::array<float, 4>& actual, const std::array<float, 4>& expected,
                 const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << ' ' << i;
}

TEST_F(GLLighting, TurnsShadingSettingsIntoGLState) {
    scene.begin();
    GLint model = 0;
    scene.driver.reflection_model(qvREFLECTION_NONE);
    scene.driver.shading_method(qvFLAT_SHADING);
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_FLAT);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    scene.driver.shading_method(qvGOURAUD_SHADING);
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_SMOOTH);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    scene.lights.set(
        0, new qvSpotLight(gsColour(1, 1, 1), giPoint3(1, 2, 3), giVector3(0, 0, -1), M_PI / 2, 4));
    scene.lights.set(1, new qvSkyLight(giVector3(0, 0, -1), gsColour(0.9, 0.5, 0.1)));
    scene.lights.set(2, new qvAmbientLight(gsColour(0.1, 0.2, 0.3)));
    scene.driver.lightset(&scene.lights);
    const int on[] = {0, 1, 9};
    scene.driver.light_state(qvLightState(3, on, 0, nullptr));
    EXPECT_EQ(errors.take(), (std::vector<int>{720, 720}));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    scene.driver.reflection_model(qvREFLECTION_SPECULAR);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_EQ(errors.take(), (std::vector<int>{720, 720}));
    GLfloat cutoff = 0;
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
    EXPECT_FLOAT_EQ(cutoff, 90);
    expect_near(light_value(1, GL_DIFFUSE), {1.0f, 0.665f, 0.133f, 1}, "sky diffuse");
    expect_near(light_value(1, GL_SPECULAR), {1.0f, 0.665f, 0.133f, 1}, "sky specular");
    // Defined while lighting is on, whether or not it is switched on.
    expect_near(light_value(2, GL_AMBIENT), {0, 0, 0, 1}, "ambient light, off");
    scene.driver.lightset(&scene.lights);
    expect_near(light_value(2, GL_AMBIENT), {0.1f, 0.2f, 0.3f, 1}, "ambient light");

    GLint local = 1;
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    EXPECT_EQ(local, 0);
    scene.driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
    EXPECT_EQ(local, 1);

    scene.driver.surf_colour(gsColour(1, 0.5, 0));
    scene.driver.reflection_attributes(
        qvReflectionAttributes(0.5, 0.8, 0.25, 0.5, 200, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    scene.driver.sync_attributes(qvSYNC_MATERIALS);
    expect_near(material_value(GL_FRONT, GL_AMBIENT), {0.5f, 0.25f, 0, 0.75f}, "ambient");
    expect_near(material_value(GL_BACK, GL_DIFFUSE), {0.8f, 0.4f, 0, 0.75f}, "diffuse");
    expect_near(material_value(GL_FRONT, GL_SPECULAR), {0.5f, 0.5f, 0.5f, 1}, "specular");
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 128);
    // With back faces on, each face has a material of its own.
    scene.driver.back_face_flag(1);
    scene.driver.back_face_surf_colour(gsColour(0, 1, 0));
    scene.driver.back_face_reflection_attributes(
        qvReflectionAttributes(0.5, 0.5, 0, 0.5, 10, gsColour(1, 1, 1), gsColour(0.1, 0.2, 0.3)));
    scene.driver.sync_attributes(qvSYNC_MATERIALS);
    expect_near(material_value(GL_FRONT, GL_DIFFUSE), {0.8f, 0.4f, 0, 0.75f}, "front diffuse");
    expect_near(material_value(GL_BACK, GL_DIFFUSE), {0, 0.5f, 0, 1}, "back diffuse");
    expect_near(material_value(GL_BACK, GL_EMISSION), {0.1f, 0.2f, 0.3f, 1}, "back emission");

    scene.driver.shading_method(qvShadingMethodType(3));
    EXPECT_EQ(errors.take(), (std::vector<int>{470}));
    glGetIntegerv(GL_SHADE_MODEL, &model);
    EXPECT_EQ(model, GL_FLAT);
    scene.end();
}

/// Every part of the front and back materials that GL holds.
std::vector<float> gl_materials() {
    std::vector<float> values;
    for (const GLenum face : {GL_FRONT, GL_BACK}) {
        for (const GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
            const std::array<float, 4> v = material_value(face, name);
            values.insert(values.end(), v.begin(), v.end());
        }
        GLfloat shininess = 0;
        glGetMaterialfv(face, GL_SHININESS, &shininess);
        values.push_back(shininess);
    }
    return values;
}

/// A material unlike any the driver sends below, given to GL behind its back.
void other_material() {
    const GLfloat green[4] = {0, 1, 0, 1};
    for (const GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
        glMaterialfv(GL_FRONT_AND_BACK, name, green);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 3);
}

// The driver sends only what GL does not hold already of a material: whatever may have changed
// GL's material behind it, the material it is given again is the one that GL holds.
TEST_F(GLLighting, HoldsTheMaterialGivenAgainAfterGLStateChangedBehindTheDriver) {
    const qvReflectionAttributes shiny(0.5, 0.8, 0.25, 0.5, 20, gsColour(1, 1, 1),
                                       gsColour(0.1, 0.2, 0.3));
    const auto install = [&] {
        driver.surf_colour(gsColour(1, 0.5, 0));
        driver.reflection_attributes(shiny);
        driver.sync_attributes(qvSYNC_MATERIALS);
    };
    struct Case {
        const char* behind;
        std::function<void()> change;
        /// Whether the material is given again after the change, rather than left to it.
        bool given_again = true;
    };
    GLuint list = 0;
    const Case cases[] = {
        {"a list replayed",
         [&] {
             list = glGenLists(1);
             glNewList(list, GL_COMPILE);
             other_material();
             glEndList();
             qvGLDriver::gl_call_list(list);
         }},
        {"attributes popped",
         [&] {
             other_material();
             qvGLDriver::gl_push_attrib(GL_LIGHTING_BIT);
             install();
             qvGLDriver::gl_pop_attrib();
         }},
        {"a new frame",
         [&] {
             other_material();
             scene.end();
             scene.begin();
         }},
        // Another driver of the same window, whose list of lines may have sent its own.
        {"another driver's list of lines",
         [&] {
             qvGLDriver other(window);
             other_material();
             other.display_list_line_draw_end(0, gsColour(1, 1, 1), 1, 1);
         }},
        // What a list being compiled records is all of the material, for GL to hold when the
        // list is replayed.
        {"a list compiled and replayed",
         [&] {
             intcoDList names;
             list = glGenLists(1);
             glNewList(list, GL_COMPILE);
             driver.compiling_into(&names);
             install();
             driver.compiling_into(nullptr);
             glEndList();
             other_material();
             glCallList(list);
         },
         false},
        {"a list compiled through the driver and replayed",
         [&] {
             list = glGenLists(1);
             qvGLDriver::gl_new_list(list, GL_COMPILE);
             install();
             qvGLDriver::gl_end_list();
             other_material();
             glCallList(list);
         },
         false},
    };
    for (const Case& c : cases) {
        scene.begin();
        scene.light({new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1))});
        install();
        const std::vector<float> given = gl_materials();
        c.change();
        if (c.given_again)
            install();
        EXPECT_EQ(gl_materials(), given) << c.behind;
        if (list)
            glDeleteLists(std::exchange(list, 0), 1);
        scene.end();
    }
}

TEST_F(GLLighting, LeavesOutLightsBeyondThoseOfGL) {
    scene.begin();
    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    ASSERT_EQ(lights, 8);
    scene.lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    scene.lights.set(9, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    scene.driver.lightset(&scene.lights);
    const int on[] = {0, 9};
    scene.driver.light_state(qvLightState(2, on, 0, nullptr));
    scene.driver.reflection_model(qvREFLECTION_SPECULAR);
    scene.driver.shading_method(qvGOURAUD_SHADING);
    scene.driver.lightset(&scene.lights);
    // Reported by number, and no GL light is named that GL lacks.
    EXPECT_EQ(errors.take(), (std::vector<int>{720, 720}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    scene.end();
}

TEST_F(GLLighting, FogsByTheDepthCueControl) {
    const double values[] = {0.3, 0.6};
    qvDepthCueControl control(qvDEPTH_CUE_EXP, gsColour(0, 0, 1), 0.5);
    scene.driver.enable_depth_cueing(1);
    scene.driver.depth_cueing(control);
    scene.begin();
    GLint mode = 0;
    GLfloat density = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(mode, GL_EXP);
    EXPECT_FLOAT_EQ(density, 0.5);
    scene.end();

    // Two values do not make an exponential fog: it is on, with the settings it had.
    control.equation(qvDEPTH_CUE_EXP2_TYPE, 2, values);
    scene.driver.depth_cueing(control);
    scene.begin();
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(mode, GL_EXP);
    scene.end();

    // Linear fogs run in distances from the front plane at 50, whose back plane is at -50.
    struct Linear {
        qvDepthCueControl control;
        float start, end;
    };
    const Linear linear[] = {
        {qvDepthCueControl(qvDEPTH_CUE_LINEAR_FRONT_BACK, gsColour(0, 0, 1)), 0, 100},
        {qvDepthCueControl(qvDEPTH_CUE_LINEAR, gsColour(0, 0, 1), 20, -10), 30, 60},
    };
    for (const Linear& c : linear) {
        scene.driver.depth_cueing(c.control);
        scene.begin();
        GLfloat start = -1, end = -1;
        glGetIntegerv(GL_FOG_MODE, &mode);
        glGetFloatv(GL_FOG_START, &start);
        glGetFloatv(GL_FOG_END, &end);
        EXPECT_EQ(mode, GL_LINEAR);
        EXPECT_FLOAT_EQ(start, c.start);
        EXPECT_FLOAT_EQ(end, c.end);
        scene.end();
    }

    scene.driver.enable_depth_cueing(0);
    scene.begin();
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    scene.end();
}

/// Draws a lit sphere the same way through any driver: an ambient light and a directional one, a
/// grey-blue material, with the z-buffer.
void draw_lit_sphere(qvDriver& driver, qvLightSet& lights) {
    lights.set(0, new qvAmbientLight(gsColour(0.3, 0.3, 0.3)));
    lights.set(1, new qvDirectionalLight(gsColour(1, 0.9, 0.8), giVector3(1, -1, -1.5)));
    driver.lightset(&lights);
    const int on[] = {1, 1};
    driver.light_state(qvLightState(2, on));
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.reflection_model(qvREFLECTION_SPECULAR);
    driver.shading_method(qvGOURAUD_SHADING);
    driver.surf_colour(gsColour(0.6, 0.7, 1.0));
    driver.reflection_attributes(
        qvReflectionAttributes(0.5, 0.8, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    // The poles turned to y, so that the seam of repeated nodes runs along the outline.
    giTriBlock mesh = sphere_mesh(30, 48, 24);
    const giXform3 turn(giXformRotate, giAngle(giAngleDegrees, 90), giAxisX);
    gsTriUtils::transform(*gsTriUtils::check_out_normals(mesh), turn);
    gsTriUtils::transform(*gsTriUtils::check_out_nodes(mesh),
                          giXform3(giXformTranslate, 48, 40, 0) * turn);
    driver.triangle_block(block_of(mesh));
}

TEST_F(GLLighting, ShadesAsTheImageDriverDoes) {
    scene.begin();
    draw_lit_sphere(scene.driver, scene.lights);
    const std::vector<unsigned char> gl = GLShadingScene::image();
    scene.end();

    HeldWindow soft_window;
    qvImageDriver soft(soft_window);
    qvCamera camera(0);
    camera.window_size(scene.box);
    camera.view_port_dc(scene.box);
    camera.view_window({0, 0, double(GLShadingScene::width), double(GLShadingScene::height)});
    camera.front_plane(50);
    camera.back_plane(-50);
    camera.centre_proj_ref_point();
    soft.window_size(scene.box);
    soft.begin();
    soft.camera(&camera);
    soft.erase(scene.box, gsColour(0, 0, 0), qvERASE_ZBUFFER);
    qvLightSet soft_lights;
    draw_lit_sphere(soft, soft_lights);
    constexpr int w = GLShadingScene::width, h = GLShadingScene::height;
    std::vector<qvLong> words(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        soft.read_pixels_row(0, y, &words[std::size_t(y) * w], w);
    const auto gl_lit = [&](int x, int y) {
        const unsigned char* g = &gl[3 * (std::size_t(y) * w + x)];
        return g[0] + g[1] + g[2] > 0;
    };
    const auto soft_lit = [&](int x, int y) { return words[std::size_t(y) * w + x] != 0; };
    int worst = 0;
    int compared = 0;
    double total = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            if (std::hypot(x + 0.5 - 48, y + 0.5 - 40) < 27) {
                for (int k = 0; k < 3; ++k) {
                    const int difference = std::abs(gl[3 * (std::size_t(y) * w + x) + k] -
                                                    SoftScene::channel(words[y * w + x], k));
                    worst = std::max(worst, difference);
                    total += difference;
                }
                ++compared;
            }
            // Where the outlines differ, the other driver's outline passes within a pixel.
            if (gl_lit(x, y) != soft_lit(x, y)) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || soft_lit(x + dx, y + dy) == gl_lit(x, y);
                EXPECT_TRUE(near) << x << ", " << y;
            }
        }
    soft.end();
    EXPECT_GT(compared, 2000);
    // The software maps NPC onto one pixel less than GL's viewport, which shifts the gradients
    // by up to half a pixel.
    EXPECT_LE(worst, 12);
    EXPECT_LE(total / (3 * compared), 2.0);
}

} // namespace
