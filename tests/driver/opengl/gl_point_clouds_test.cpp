/*
 * Draws point clouds through the OpenGL driver into off-screen windows and checks the result from
 * outside: pixels read back, bytes of GL buffers, GL state, and the buffer set a cloud reports
 * through vbo(). One fixture covers drawing, lighting, index colours and picking; a second turns
 * shader programs on first and covers highlighting. Points mostly sit at pixel centres, so
 * expected images follow from the coordinates. A test sets its attributes, opens a frame, draws,
 * and reads pixels before it ends that frame. Buffers are built by drawing, so vbo() is inspected
 * only after a draw.
 */
#include <GL/glew.h>

#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"

#include <qvs/base/bit_array.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/driver/point_selection.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/point_cloud_attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/structure.h>
#include <qvs/element/structure_store.h>
#include <qvs/platform/window/vbo.h>
#include <qvs/render/renderer.h>
#include <qvs/system/system.h>
#include <qvs/texture/point_cloud_acc.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Pixel = std::pair<int, int>;

/// The driver's protected state, read through member pointers.
struct Peek : qvGLDriver {
    // Naming the member through Peek satisfies the protected access check, while the resulting
    // pointer has the type of the class that declares the member. It therefore applies to a plain
    // qvGLDriver, and no object is ever cast to Peek.
    static int picked(qvGLDriver& d) { return d.*(&Peek::the_point_cloud_picked); }
    /// The pass of a pick, as the GL pick would set it.
    static void pick_pass(qvGLDriver& d, qvPickModeType mode) { d.*(&Peek::the_pick_mode) = mode; }
    // Returns a reference, so that a test can lower the version for one draw and put the old value
    // back.
    static int& gl_major_version(qvGLDriver& d) { return d.*(&Peek::the_gl_major_version); }
};

/// Points, normals and colours kept by the test, served in batches by a container accessor.
struct CloudData {
    // The accessor is given the addresses of these arrays, so they must be filled before a draw
    // and outlive it.
    giBoxArrPoint3 points;
    giNormArr normals;
    giColourcoPageArr colours;
};

class GLPointClouds : public OpenLibrary {
protected:
    // The members are built before this body runs, so the check comes after the driver and scene
    // exist. A fatal assertion would not compile here, because it returns from the function.
    GLPointClouds() { EXPECT_TRUE(window.ok()); }

    /// A frame, with dots of one pixel in yellow.
    void begin() {
        scene.begin();
        driver.marker_scale(qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
        driver.marker_colour(gsColour(1, 1, 0));
    }

    /// A frame lit by an ambient and a directional light, with a row of points facing +z and a
    /// material that reflects 0.3 of the ambient light and 0.7 of the directional one.
    void begin_lit_row() {
        // The row fills pixels 30 to 49 of row 30; pixel (35, 30), which the tests read, belongs
        // to the point with i = 5.
        for (int i = 0; i < 20; ++i) {
            data.points.append(giPoint3(30.5 + i, 30.5, 0));
            data.normals.append(giVector3(0, 0, 1));
        }
        begin();
        // The direction has length 1 and z of -0.8, so a normal along +z meets the light with a
        // cosine of 0.8. That is the 0.8 in the expected diffuse terms, and 0.2 is the ambient
        // level.
        scene.light({new qvAmbientLight(gsColour(0.2, 0.2, 0.2)),
                     new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, -0.6, -0.8))});
        driver.reflection_attributes(
            qvReflectionAttributes(0.3, 0.7, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    }

    /// A cloud over the data, with normals and colours when asked for.
    qvPointCloud cloud(bool with_normals, bool with_colours, int batch = 7,
                       int (*pick)(int, const giXform3&, const giBox2&) = nullptr) {
        // A null array tells the accessor that the cloud lacks that attribute. Batch sizes seldom
        // divide the point count: 20 points in batches of 7 come as 7, 7 and 6, which exercises a
        // short last batch.
        return qvPointCloud(gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(
            1, &data.points, with_normals ? &data.normals : nullptr,
            with_colours ? &data.colours : nullptr, pick, {}, {}, batch)));
    }

    /// The pixels that are not black.
    static std::set<Pixel> lit_pixels() {
        // Three bytes per pixel, row by row, so pixel (3, 4) is entry 4 * width + 3. The remainder
        // and quotient by the width give x and y back.
        const std::vector<unsigned char> rgb = GLShadingScene::image();
        std::set<Pixel> pixels;
        for (int i = 0; i < GLShadingScene::width * GLShadingScene::height; ++i)
            if (rgb[3 * i] || rgb[3 * i + 1] || rgb[3 * i + 2])
                pixels.emplace(i % GLShadingScene::width, i / GLShadingScene::width);
        return pixels;
    }

    /// The bytes of a GL buffer.
    template <class T>
    static std::vector<T> buffer_contents(unsigned int name, int count) {
        // The count is in elements, not bytes. It must not exceed what the buffer holds, or GL
        // refuses the read and the vector keeps its zeros.
        std::vector<T> values(static_cast<std::size_t>(count));
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(values.size() * sizeof(T)),
                           values.data());
        // With a buffer left bound, later vertex array pointers would be taken as offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return values;
    }

    // Declaration order matters: the driver is built on the window and the scene on the driver,
    // and destruction runs the other way.
    OffScreenWindow window{GLShadingScene::width, GLShadingScene::height};
    qvGLDriver driver{window};
    GLShadingScene scene{driver};
    CloudData data;
};

TEST_F(GLPointClouds, PointsLandOnTheirPixelsInTheMarkerColourOrTheirOwn) {
    // World units are pixels: the point at the centre of a pixel lights that pixel alone.
    const std::vector<Pixel> at = {{3, 4}, {50, 60}, {95, 0}, {20, 79}, {40, 41}};
    for (const auto& [x, y] : at) {
        data.points.append(giPoint3(x + 0.5, y + 0.5, 0));
        // Red carries 2 * x, so a colour given to the wrong point shows up: the point at x = 50
        // must read 100. The value fits a byte for x up to 127.
        data.colours.append(giColour{static_cast<unsigned char>(2 * x), 200, 7, 255});
    }
    begin();
    driver.point_cloud(cloud(false, false, 2));
    // Comparing whole sets catches a missing point as well as a dot that spills onto a neighbour.
    EXPECT_EQ(lit_pixels(), std::set<Pixel>(at.begin(), at.end()));
    for (const auto& [x, y] : at)
        EXPECT_EQ(GLShadingScene::pixel(x, y), (std::array<int, 3>{255, 255, 0}));

    // Clears the yellow dots and their depths. The second cloud lies at the same depth, and a
    // strict depth test would reject it against the old values.
    driver.erase(scene.box, gsColour(0, 0, 0), qvERASE_ZBUFFER);
    driver.point_cloud(cloud(false, true, 2));
    for (const auto& [x, y] : at)
        EXPECT_EQ(GLShadingScene::pixel(x, y), (std::array<int, 3>{2 * x, 200, 7})) << x;
    scene.end();
}

TEST_F(GLPointClouds, AnotherShareGroupBuildsBuffersOfItsOwn) {
    const std::vector<Pixel> at = {{7, 8}, {60, 33}};
    for (const auto& [x, y] : at)
        data.points.append(giPoint3(x + 0.5, y + 0.5, 0));
    // One cloud object goes to both drivers, so whatever it keeps for one group meets the other
    // group's draw.
    const qvPointCloud drawn = cloud(false, false);
    // Two windows that share nothing are two groups.
    OffScreenWindow other_window(GLShadingScene::width, GLShadingScene::height);
    qvGLDriver other_driver(other_window);
    GLShadingScene other_scene(other_driver);
    // The second round returns to each driver after the other has drawn. Buffer names mean nothing
    // outside their share group, so a set reused across groups would lose or misplace points.
    for (int round = 0; round < 2; ++round) {
        for (auto [d, s] : {std::pair(&driver, &scene), std::pair(&other_driver, &other_scene)}) {
            s->begin();
            d->marker_scale(qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
            d->marker_colour(gsColour(1, 1, 0));
            d->point_cloud(drawn);
            ASSERT_NE(drawn.vbo(), nullptr);
            EXPECT_EQ(lit_pixels(), std::set<Pixel>(at.begin(), at.end())) << round;
            s->end();
        }
    }
}

TEST_F(GLPointClouds, AGLOfTheFirstVersionsDrawsThePointsAsMarkersWithoutBuffers) {
    const std::vector<Pixel> at = {{7, 8}, {60, 33}, {90, 70}};
    for (const auto& [x, y] : at)
        data.points.append(giPoint3(x + 0.5, y + 0.5, 0));
    const qvPointCloud drawn = cloud(false, false);
    driver.set_marker_font(qvS::marker_font());
    begin();
    // The version is lowered for this single draw and restored before anything else uses the
    // driver. No fatal assertion may be put between the two lines, as it would skip the restoring.
    const int version = std::exchange(Peek::gl_major_version(driver), 1);
    driver.point_cloud(drawn);
    Peek::gl_major_version(driver) = version;
    EXPECT_EQ(drawn.vbo(), nullptr);
    // Dots of a pixel, each on or beside its point's pixel.
    const std::set<Pixel> lit = lit_pixels();
    // Each point needs a lit pixel within one step: (7, 8) accepts x from 6 to 8 and y from 7 to
    // 9.
    for (const auto& [x, y] : at)
        EXPECT_TRUE(std::any_of(lit.begin(), lit.end(),
                                [&](const Pixel& p) {
                                    return std::abs(p.first - x) <= 1 &&
                                           std::abs(p.second - y) <= 1;
                                }))
            << x << " " << y;
    // The converse check. Without it a fully lit image would pass; without the first, an empty one
    // would.
    for (const Pixel& p : lit)
        EXPECT_TRUE(std::any_of(at.begin(), at.end(),
                                [&](const Pixel& a) {
                                    return std::abs(p.first - a.first) <= 1 &&
                                           std::abs(p.second - a.second) <= 1;
                                }))
            << p.first << " " << p.second;
    scene.end();
}

TEST_F(GLPointClouds, BuffersHoldChunksOfAThousandPoints) {
    struct Case {
        int points;
        // Expected point count of each buffer. In these cases there are points / 1000 + 1 chunks,
        // so an exact multiple ends in an empty one: 2000 gives 1000, 1000, 0, and no points give
        // a single 0.
        std::vector<int> chunks;
    };
    for (const Case& c : {Case{2500, {1000, 1000, 500}}, Case{2000, {1000, 1000, 0}}, Case{0, {0}},
                          Case{999, {999}}}) {
        CloudData points;
        // Rows of 90 and 70 rows keep 6300 points apart, well above the 2500 used here. Point 2499
        // lands at (69.5, 27.5).
        for (int i = 0; i < c.points; ++i)
            points.points.append(giPoint3(i % 90 + 0.5, i / 90 % 70 + 0.5, 0));
        // Replaces the previous case's arrays as a whole, so the counts do not add up from case to
        // case. The old arrays go when this iteration ends.
        std::swap(data, points);
        // A batch of 300 does not divide 1000, so chunks must be cut inside a batch: the fourth
        // one, points 900 to 1199, is split at 1000.
        const qvPointCloud drawn = cloud(false, false, 300);
        begin();
        driver.point_cloud(drawn);
        ASSERT_NE(drawn.vbo(), nullptr);
        EXPECT_EQ(drawn.vbo()->driver_data(), c.chunks) << c.points;
        // The empty last chunk still has a buffer of its own.
        EXPECT_EQ(drawn.vbo()->vbos(0).size(), c.chunks.size());
        EXPECT_TRUE(drawn.vbo()->vbos(1).empty());
        EXPECT_TRUE(drawn.vbo()->vbos(2).empty());
        // The last chunk's positions are those of the last points, in order.
        if (c.points > 0) {
            // When the last chunk is empty, the full one before it is read. For 2000 points that
            // is buffer 1 with 1000 points; for 2500 it is buffer 2 with 500. The test for
            // c.points above keeps size() - 2 from wrapping when there is only one chunk.
            const int last = c.chunks.back() ? c.chunks.back() : 1000;
            const auto xyz = buffer_contents<float>(
                drawn.vbo()->vbos(0)[c.chunks.back() ? c.chunks.size() - 1 : c.chunks.size() - 2],
                3 * last);
            const int i = c.points - 1;
            // Exact comparison is sound because whole numbers of this size plus a half have an
            // exact float value.
            EXPECT_EQ(xyz[3 * last - 3], float(i % 90 + 0.5));
            EXPECT_EQ(xyz[3 * last - 2], float(i / 90 % 70 + 0.5));
        } else {
            EXPECT_TRUE(lit_pixels().empty());
        }
        scene.end();
    }
}

TEST_F(GLPointClouds, NormalsGoAsShortsTowardZero) {
    data.points.append(giPoint3(10.5, 10.5, 0));
    data.normals.append(giVector3(0.5, -1.0, 0.0));
    const qvPointCloud drawn = cloud(true, false);
    begin();
    driver.point_cloud(drawn);
    ASSERT_EQ(drawn.vbo()->vbos(1).size(), 1u);
    // Components are scaled by 32767 and cut, not rounded: 0.5 gives 16383.5 and becomes 16383.
    // The scale is symmetric, so -1 gives -32767, not -32768.
    EXPECT_THAT(buffer_contents<short>(drawn.vbo()->vbos(1)[0], 3), ElementsAre(16383, -32767, 0));
    scene.end();
}

TEST_F(GLPointClouds, ALitCloudFollowsTheLightingEquationAndLeavesTheMaterialToBeSentAgain) {
    begin_lit_row();
    // The two colours differ in red and green, so swapping their roles in the equation would
    // change the result.
    const gsColour surface(1, 0.5, 0.25), marker(0.5, 1, 0.25);
    driver.surf_colour(surface);
    driver.marker_colour(marker);
    driver.point_cloud(cloud(true, false));
    // The ambient term takes the surface colour, the diffuse term the marker colour.
    const auto p = GLShadingScene::pixel(35, 30);
    const double s[3] = {1, 0.5, 0.25}, m[3] = {0.5, 1, 0.25};
    // Red is 0.06 * 1 + 0.56 * 0.5 = 0.34, or 87 of 255; green is 0.03 + 0.56 = 0.59, or 150. The
    // tolerance of 2 absorbs rounding inside GL.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(p[k], std::lround(255 * std::min(1.0, 0.3 * 0.2 * s[k] + 0.7 * 0.8 * m[k])), 2)
            << k;
    // Left enabled, colour material would let the current colour override the material of whatever
    // is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    // A surface drawn next is lit in its own colour, not in the cloud's.
    driver.triangle_block(block_of(square_mesh(10, 50, 30, 70)));
    const auto q = GLShadingScene::pixel(20, 60);
    // Both terms now use the surface colour: red is 0.62, or 158. Had the cloud's marker colour
    // stayed in the diffuse term, red would be 0.34, or 87.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(q[k], std::lround(255 * std::min(1.0, (0.3 * 0.2 + 0.7 * 0.8) * s[k])), 2) << k;
    scene.end();
}

TEST_F(GLPointClouds, WithoutAReflectionModelACloudAndTheBlockAfterItAreUnlit) {
    begin_lit_row();
    // Lights and normals stay in place, so the missing reflection model alone has to turn lighting
    // off. The marker colour then arrives unscaled and can be compared exactly.
    driver.reflection_model(qvREFLECTION_NONE);
    driver.point_cloud(cloud(true, false));
    EXPECT_EQ(GLShadingScene::pixel(35, 30), (std::array<int, 3>{255, 255, 0}));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    driver.surf_colour(gsColour(1, 0, 0));
    driver.triangle_block(block_of(square_mesh(10, 50, 30, 70)));
    EXPECT_EQ(GLShadingScene::pixel(20, 60), (std::array<int, 3>{255, 0, 0}));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    scene.end();
}

TEST_F(GLPointClouds, IndexColoursReadFromAnRGBAFramebufferDecodeToTheirPoints) {
    const std::vector<Pixel> at = {{5, 5}, {6, 5}, {70, 33}, {11, 70}};
    for (const auto& [x, y] : at)
        data.points.append(giPoint3(x + 0.5, y + 0.5, 0));
    qvFBOTemplate rgba;
    rgba.add_colour_buffer(qvFBO_COLOUR_RGBA, 0);
    rgba.add_depth_buffer();
    unsigned int fbo = 0;
    ASSERT_EQ(driver.fbo_add(rgba, fbo, GLShadingScene::width, GLShadingScene::height), 1);
    driver.fbo_select(fbo);

    // The driver holds its attributes, and releases them when they are replaced.
    auto* icp = new qvPointCloudAtts(0, 0, 1, 1);
    // Changes the object before the driver gets it. The pointer is used again below, which works
    // only while the driver still holds these attributes.
    icp->draw_for_icp(1);
    driver.point_cloud_atts(*icp);
    // Four points in batches of 3 put the last one in a second batch. It must decode to 3, so the
    // numbering has to run on across batches.
    const qvPointCloud drawn = cloud(false, false, 3);
    begin();
    driver.point_cloud(drawn);
    std::vector<unsigned char> pixels(4 * GLShadingScene::width * GLShadingScene::height);
    driver.fbo_read_pixels(0, 0, GLShadingScene::width, GLShadingScene::height, pixels.data(),
                           qvFBO_COLOUR_RGBA, 0);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const unsigned char* p = &pixels[4 * (at[i].second * GLShadingScene::width + at[i].first)];
        // Blue holds a fixed mark, and the index is spread over red, green and alpha, which is why
        // the read needs four channels. Indices are stored plus one: point 0 decodes to 1, point 3
        // to 4.
        EXPECT_EQ(p[2], 0x7B);
        EXPECT_EQ(gs_int_rgb_decode(p[0], p[1], p[3]) - 1, int(i));
    }
    const jxVBO* built = drawn.vbo();
    EXPECT_EQ(built->vbos(5).size(), 1u);
    // Only making index colours, not drawing them, is a content of the buffers.
    icp->draw_for_icp(0);
    driver.point_cloud(drawn);
    EXPECT_EQ(drawn.vbo(), built);
    // Drops index colours altogether, which does change the content of the buffers: slot 5 must be
    // gone after the next draw. The old attributes are released here, so icp must not be used from
    // now on.
    driver.point_cloud_atts(*new qvPointCloudAtts(0, 0, 0, 1));
    driver.point_cloud(drawn);
    ASSERT_NE(drawn.vbo(), nullptr);
    EXPECT_TRUE(drawn.vbo()->vbos(5).empty());
    scene.end();
    driver.fbo_select(0);
    driver.fbo_remove(fbo);
}

// Reports a hit whatever the transform and aperture, so a recorded pick shows that the accessor
// was asked, not that geometry was tested.
int picks_everything(int, const giXform3&, const giBox2&) {
    return 1;
}

TEST_F(GLPointClouds, AFirstPickPassWithoutConventionalPickingAsksTheAccessor) {
    data.points.append(giPoint3(10.5, 10.5, 0));
    driver.point_cloud_atts(*new qvPointCloudAtts(0, 0, 0, 0));
    const qvPointCloud drawn = cloud(false, false, 7, picks_everything);
    begin();
    driver.set_aperture(gsDCPickAperture(giBox2(8, 8, 12, 12)));
    // The pass is set around this one draw only. The draw must record the hit and leave neither
    // buffers nor pixels behind.
    Peek::pick_pass(driver, qvPICK_FIRST_TIME);
    driver.point_cloud(drawn);
    Peek::pick_pass(driver, qvPICK_OFF);
    EXPECT_EQ(Peek::picked(driver), 1);
    EXPECT_EQ(drawn.vbo(), nullptr);
    EXPECT_TRUE(lit_pixels().empty());
    scene.end();
}

/// Shader programs on, with the point program of the library under an id of the store.
class GLHighlightedClouds : public OpenLibrary {
protected:
    // A constructor body runs after the members are built. Holding the window, driver and scene in
    // optionals lets SetUp create them once shader programs are already on.
    GLHighlightedClouds() { qvSLPCtxMan::singleton().enable_slp(); }

    void SetUp() override {
        window.emplace(GLShadingScene::width, GLShadingScene::height);
        driver.emplace(*window);
        scene.emplace(*driver);
    }

    /// A frame, with dots of one pixel in blue.
    void begin() {
        scene->begin();
        driver->marker_scale(qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
        driver->marker_colour(gsColour(0, 0, 1));
    }
    // Clouds go first, while the window and driver they were drawn with still exist; then scene,
    // driver and window, in the reverse order of SetUp.
    void TearDown() override {
        clouds.clear();
        scene.reset();
        driver.reset();
        window.reset();
    }

    // Declared first and so destroyed last: the accessors in clouds were given its address.
    giBoxArrPoint3 points;
    std::optional<OffScreenWindow> window;
    std::optional<qvGLDriver> driver;
    std::optional<GLShadingScene> scene;
    // Adding a cloud may move the others, so a reference from back() holds only until the next
    // emplace_back.
    std::vector<qvPointCloud> clouds;
};

TEST_F(GLHighlightedClouds, AHighlightStaysWhenAnotherDriverOnTheWindowDrawsTheCloud) {
    for (int i = 0; i < 10; ++i)
        points.append(giPoint3(5 * i + 0.5, 10.5, 0));
    clouds.emplace_back(gsPrf<gsPointCloudAcc>(
        new gsContainerPointCloudAcc(1, &points, nullptr, nullptr, nullptr, {}, {}, 10)));
    const qvPointCloud& cloud = clouds.back();
    const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
        qvSLPPreDefs::program_source(qvSLP_POINT_SHADER));
    // Being local, this driver and its scene are gone before TearDown releases the window they
    // stand on.
    qvGLDriver other(*window);
    GLShadingScene other_scene(other);
    // Each driver gets a program attribute of its own, since a driver holds what it is given and
    // releases it later.
    for (qvGLDriver* d : {&*driver, &other})
        d->slp(*new qvSLP(id, nullptr));
    gsBitArray bits(10, 0);
    // Point 3 lies at x = 15.5 and its neighbour, point 4, at x = 20.5; those are the two pixels
    // read at the end.
    bits.set(3, 1);
    begin();
    driver->point_cloud(cloud);
    driver->highlight_point_cloud(clouds.back(), gsPointSelectionBitArray(bits), gsRGB(255, 0, 0));
    scene->end();
    // Taken after the highlight, so the later comparison shows that the other driver drew from
    // this very set instead of building a new one.
    const jxVBO* set = cloud.vbo();

    other_scene.begin();
    // Attributes belong to a driver, not to the window, so the second one needs its own scale and
    // colour.
    other.marker_scale(qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
    other.marker_colour(gsColour(0, 0, 1));
    other.point_cloud(cloud);
    EXPECT_EQ(cloud.vbo(), set);
    EXPECT_EQ(GLShadingScene::pixel(15, 10), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(GLShadingScene::pixel(20, 10), (std::array<int, 3>{0, 0, 255}));
    other_scene.end();
}

TEST_F(GLHighlightedClouds, SelectedPointsTakeTheHighlightColourUntilUnhighlighted) {
    for (int i = 0; i < 1500; ++i)
        points.append(giPoint3(i % 90 + 0.5, i / 90 + 0.5, 0));
    clouds.emplace_back(gsPrf<gsPointCloudAcc>(
        new gsContainerPointCloudAcc(1, &points, nullptr, nullptr, nullptr, {}, {}, 500)));
    qvPointCloud& cloud = clouds.back();
    const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
        qvSLPPreDefs::program_source(qvSLP_POINT_SHADER));
    driver->slp(*new qvSLP(id, nullptr));
    ASSERT_TRUE(driver->point_cloud_highlight_enabled());

    gsBitArray bits(1500, 0);
    // The first point, the end of the first row, a point just inside the second chunk of 1000, and
    // the last point. An index that was not carried over from chunk to chunk would mark the wrong
    // ones.
    for (const int i : {0, 89, 1001, 1499})
        bits.set(i, 1);
    const gsPointSelectionBitArray selection(bits);
    begin();
    driver->point_cloud(cloud);
    driver->highlight_point_cloud(cloud, selection, gsRGB(255, 0, 0));
    EXPECT_EQ(cloud.vbo()->vbos(3).size(), 2u);
    // The first draw builds the buffers that the highlight extends; this one shows the cloud with
    // the highlight in place.
    driver->point_cloud(cloud);
    const auto image = GLShadingScene::image();
    std::set<int> red, blue;
    for (int i = 0; i < 1500; ++i) {
        // Inverts the placement of the points: point 1001 is at column 11 of row 11.
        const unsigned char* p = &image[3 * ((i / 90) * GLShadingScene::width + i % 90)];
        if (p[0] == 255 && p[1] == 0 && p[2] == 0)
            red.insert(i);
        else if (p[0] == 0 && p[1] == 0 && p[2] == 255)
            blue.insert(i);
    }
    EXPECT_THAT(red, ElementsAre(0, 89, 1001, 1499));
    // A pixel of any other colour enters neither set, so 1500 - 4 also proves that no point is
    // missing or blended.
    EXPECT_EQ(blue.size(), 1496u);

    driver->unhighlight_point_cloud(cloud);
    EXPECT_TRUE(cloud.vbo()->vbos(3).empty());
    EXPECT_TRUE(cloud.vbo()->vbos(4).empty());
    driver->point_cloud(cloud);
    EXPECT_EQ(GLShadingScene::pixel(89, 0), (std::array<int, 3>{0, 0, 255}));
    // Starts at -1 so that a query that fails cannot pass for 0, the value that means no program
    // is in use.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    scene->end();
}

/// What the point program gives a point of GL's current colour with the normal (0, 0, 1) facing
/// the eye, by its formula, from the lights, material and colour that GL holds now: the sum over
/// the first `lights` directional lights, the diffuse term scaled by f, and the whole by f again.
std::array<double, 3> point_program_colour(bool lit, int lights, double f) {
    // Everything is read from the current context, so the call has to come after the draw and
    // before the frame's state is changed.
    GLfloat colour[4], scene_ambient[4], emission[4], ambient[4], specular[4], shininess = 0;
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, scene_ambient);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    std::array<double, 3> result{};
    for (int c = 0; c < 3; ++c) {
        double value = colour[c] * f;
        if (lit) {
            double ambient_sum = 0, diffuse_sum = 0, specular_sum = 0;
            for (int i = 0; i < lights; ++i) {
                GLfloat position[4], la[4], ld[4], ls[4];
                glGetLightfv(GL_LIGHT0 + i, GL_POSITION, position);
                glGetLightfv(GL_LIGHT0 + i, GL_AMBIENT, la);
                glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, ld);
                glGetLightfv(GL_LIGHT0 + i, GL_SPECULAR, ls);
                // GL returns the position in eye coordinates, and for a directional light it
                // points toward the light. A direction of (0, -0.6, -0.8) seen without rotation
                // gives (0, 0.6, 0.8), hence d = 0.8.
                const double length = std::hypot(position[0], position[1], position[2]);
                const double d = std::max(0.0, position[2] / length);
                // The half vector of a directional light and an eye at infinity.
                const double hz = position[2] / length + 1;
                // For that light hz is 1.8 and h squared is 3.24 / 3.6 = 0.9, so a shininess of 8
                // gives 0.9 to the fourth power, 0.6561.
                const double h = hz / std::hypot(position[0] / length, position[1] / length, hz);
                ambient_sum += la[c];
                diffuse_sum += ld[c] * d;
                // A light behind the surface adds no highlight, even where the half vector alone
                // would give one.
                specular_sum += ls[c] * (d == 0 ? 0 : std::pow(h, shininess));
            }
            const double scene = emission[c] + ambient[c] * scene_ambient[c];
            // The factor enters the diffuse term twice and the others once: with 1.1, diffuse
            // grows by 1.21.
            value = (scene + ambient[c] * ambient_sum + colour[c] * diffuse_sum * f +
                     specular[c] * specular_sum) *
                    f;
        }
        // Clamped as the framebuffer does, but not rounded, which the caller's tolerance allows
        // for.
        result[c] = 255 * std::min(1.0, value);
    }
    return result;
}

TEST_F(GLHighlightedClouds, ThePointProgramFollowsItsFormulaWithTheCrossesHighlightFactor) {
    for (int i = 0; i < 20; ++i)
        points.append(giPoint3(30.5 + i, 30.5, 0));
    giNormArr normals;
    for (int i = 0; i < 20; ++i)
        normals.append(giVector3(0, 0, 1));
    const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
        qvSLPPreDefs::program_source(qvSLP_POINT_SHADER));
    driver->slp(*new qvSLP(id, nullptr));
    struct Case {
        bool lit;
        qvMarkerSymbol type;
        double factor;
    };
    // Without lighting, blue is 0.8 * 255 = 204 for a dot and 224.4 for a cross, far more apart
    // than the tolerance of 1.5.
    for (const Case& c : {Case{false, qvMARKER_CROSS, 1.1}, Case{false, qvMARKER_DOT, 1.0},
                          Case{true, qvMARKER_CROSS, 1.1}, Case{true, qvMARKER_DOT, 1.0}}) {
        // Normals alone decide whether a case is lit, as the lights are set in all four.
        clouds.emplace_back(gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(
            1, &points, c.lit ? &normals : nullptr, nullptr, nullptr, {}, {}, 8)));
        begin();
        scene->light({new qvDirectionalLight(gsColour(0.5, 0.4, 0.3), giVector3(0, -0.6, -0.8)),
                      new qvDirectionalLight(gsColour(0.2, 0.3, 0.1), giVector3(0.8, 0, -0.6))});
        driver->reflection_attributes(
            qvReflectionAttributes(0.3, 0.6, 0, 0.4, 8, gsColour(1, 1, 1), gsColour(0, 0, 0)));
        driver->marker_colour(gsColour(0.5, 0.25, 0.8));
        driver->marker_type(qvMarkerType(c.type));
        driver->point_cloud(clouds.back());
        const auto drawn = GLShadingScene::pixel(35, 30);
        // The 2 matches the number of lights given to the scene above.
        const auto expected = point_program_colour(c.lit, 2, c.factor);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(drawn[k], expected[k], 1.5) << c.lit << " " << c.factor << " " << k;
        scene->end();
    }
}

TEST_F(GLHighlightedClouds, TheRenderersHighlightReachesTheDriverThatDrewTheCloud) {
    // No pixels are read in this test, so the points need not fall on pixel centres.
    for (int i = 0; i < 10; ++i)
        points.append(giPoint3(0.1 * i, 0, 0));
    const qvSLPId id = qvSLPSrcStore::singleton().add_program_source(
        qvSLPPreDefs::program_source(qvSLP_POINT_SHADER));
    // The renderer draws with a driver of its own on the window; the fixture's driver takes no
    // part.
    const qvHandle<qvRenderer> renderer(new qvRenderer(*window, qvGL_DRIVER));
    renderer->size(GLShadingScene::width, GLShadingScene::height);
    qvStructureStore store(qvCLIENT, nullptr);
    const qvHandle<qvStructure> root(store.new_structure());
    // Added ahead of the cloud, so that the traversal meets the program before it draws the
    // points.
    root->add(qvSLP(id, nullptr));
    auto* cloud = new qvPointCloud(gsPrf<gsPointCloudAcc>(
        new gsContainerPointCloudAcc(1, &points, nullptr, nullptr, nullptr, {}, {}, 4)));
    root->add(cloud);
    renderer->render_network(root.get());
    ASSERT_NE(cloud->vbo(), nullptr);

    gsBitArray bits(10, 1);
    const gsPointSelectionBitArray selection(bits);
    // Has to follow the rendering, which builds the buffers that receive the highlight. Ten points
    // fit in one chunk whatever the batch size, hence one buffer in each of slots 3 and 4.
    renderer->highlight_point_cloud(*cloud, selection, gsRGB(255, 0, 0));
    EXPECT_EQ(cloud->vbo()->vbos(3).size(), 1u);
    EXPECT_EQ(cloud->vbo()->vbos(4).size(), 1u);
    renderer->unhighlight_point_cloud(*cloud);
    EXPECT_TRUE(cloud->vbo()->vbos(3).empty());
}

} // namespace
