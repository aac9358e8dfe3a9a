// The OpenGL driver's selection buffer, hits, pick camera, second pass and feedback, on one driver
// driven by hand.

#include "support/errors.h"
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/line.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/platform/mesh/tri_features.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>

#include <GL/gl.h>

#include <sstream>

namespace {

constexpr double largest = 4294967295.0;

/// The driver with its picking state in reach, which picks in two passes when asked.
class SelectionProbe : public qvGLDriver {
public:
    using qvGLDriver::pick_camera;
    using qvGLDriver::qvGLDriver;
    using qvGLDriver::the_pick_buffer_size;
    using qvGLDriver::the_point_cloud_line_clip;
    using qvGLDriver::the_point_cloud_picked;
    using qvGLDriver::the_point_cloud_z_range;

    void pick_twice() { two_pick_passes = 1; }
    int last_pick_count() const override { return two_pick_passes; }
    const qvCamera* current_camera() const { return &camera(); }
};

/// A driver on a 64 by 48 window whose parallel camera sees x from -32 to 32 and y from -24 to 24,
/// between the planes z = 100 and z = -100, so that a point at z has the NPC depth (z - 100) / 200.
class GLSelection : public OpenLibrary {
protected:
    static constexpr int width = 64, height = 48;

    GLSelection() {
        EXPECT_TRUE(window.ok());
        driver.window_size(device_box);
        camera.window_size(device_box);
        camera.view_port_dc(device_box);
        camera.view_window({-32, -24, 32, 24});
        camera.front_back_plane(100, -100);
    }

    void begin_pick() {
        driver.pick_on();
        driver.begin();
        driver.camera(&camera);
    }
    void end_pick() {
        driver.end();
        driver.pick_off();
    }

    static void triangle(const giPoint3& a, const giPoint3& b, const giPoint3& c) {
        glBegin(GL_TRIANGLES);
        for (const giPoint3* p : {&a, &b, &c})
            glVertex3d(p->x, p->y, p->z);
        glEnd();
    }

    ErrorLog errors;
    const giBox2 device_box{0, 0, width - 1, height - 1};
    OffScreenWindow window{width, height};
    SelectionProbe driver{window};
    qvCamera camera{0};
};

TEST(GLPickHits, AreReadFromASelectionBufferInOrderAndNoFurtherThanItsEnd) {
    const unsigned int buffer[] = {
        2, 0,          4294967295u, 0xFF00, 7, // two names over the whole depth range
        0, 5,          6,                      // no names: skipped whole
        1, 858993459u, 1288490188u, 9,         // depths 0.2 and 0.3
        3, 1,          2,           0xFF00,    // cut short by the buffer's end
    };
    const int size = int(std::size(buffer));
    gsOGLPickHitcoPageArr hits;
    qvGLDriver::extract_hits(buffer, size, 4, hits);
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].names, (std::vector<qvOGLPickName>{0xFF00, 7}));
    EXPECT_EQ(hits[0].z_range.get_near(), 0.0);
    EXPECT_EQ(hits[0].z_range.get_far(), -1.0);
    EXPECT_EQ(hits[1].names, (std::vector<qvOGLPickName>{9}));
    EXPECT_NEAR(hits[1].z_range.get_near(), -0.2, 1e-9);
    EXPECT_NEAR(hits[1].z_range.get_far(), -0.3, 1e-9);

    // Fewer hits than records reads only those.
    gsOGLPickHitcoPageArr first;
    qvGLDriver::extract_hits(buffer, size, 1, first);
    EXPECT_EQ(first.size(), 1);
}

TEST(GLPickHits, SortNearestFirstKeepingTheOrderOfEqualDepths) {
    gsOGLPickHitcoPageArr hits;
    for (const auto& [name, near] :
         std::vector<std::pair<qvOGLPickName, double>>{{1, -0.5}, {2, -0.2}, {3, -0.9}, {4, -0.2}})
        hits.append(gsOGLPickHit({name}, gsPickDetZRange(near, near - 0.05)));
    qvOGLUtils::sort_by_z_near(hits);
    std::vector<qvOGLPickName> order;
    for (int i = 0; i < hits.size(); ++i)
        order.push_back(hits[i].names[0]);
    EXPECT_EQ(order, (std::vector<qvOGLPickName>{2, 4, 1, 3}));
}

TEST_F(GLSelection, APrimitiveIsPickedWithTheDepthsThatItsHitsReach) {
    begin_pick();
    gsPickDetLineClip clip;
    gsPickDetZRange range;
    intcoPageArr indices;
    // Two hits under different names: from z 60 to 40, and from 0 to -80.
    glPushName(1);
    triangle({-10, -10, 60}, {10, -10, 40}, {0, 10, 50});
    glLoadName(2);
    triangle({-10, -10, 0}, {10, -10, -80}, {0, 10, -40});
    EXPECT_EQ(driver.picked(clip, range, indices), 1);
    EXPECT_NEAR(range.get_near(), -0.2, 1e-6);
    EXPECT_NEAR(range.get_far(), -0.9, 1e-6);
    EXPECT_TRUE(clip.invalid());
    EXPECT_TRUE(indices.empty());

    // Outside the view: no hit, and the range stays empty.
    triangle({100, 100, 0}, {110, 100, 0}, {100, 110, 0});
    EXPECT_EQ(driver.picked(clip, range, indices), 0);
    EXPECT_TRUE(range.invalid());
    end_pick();
}

TEST_F(GLSelection, APointCloudThatDecidedItsOwnHitIsPickedOnceWithItsDetails) {
    begin_pick();
    gsPickDetLineClip clip;
    gsPickDetZRange range;
    intcoPageArr indices;
    // Without details, and then with them.
    for (const bool details : {false, true}) {
        driver.the_point_cloud_picked = 1;
        driver.the_point_cloud_line_clip =
            details ? gsPickDetLineClip(giClipStatus(1), {1, 2, 3}, {4, 5, 6}, 0.0, 0.0)
                    : gsPickDetLineClip();
        driver.the_point_cloud_z_range = gsPickDetZRange(-0.25, -0.5);
        EXPECT_EQ(driver.picked(clip, range, indices), 1);
        EXPECT_EQ(clip.invalid(), !details);
        EXPECT_EQ(range.invalid(), !details);
        if (details) {
            EXPECT_EQ(clip.clip_status(), giClipStatus(1));
            EXPECT_EQ(range.get_near(), -0.25);
            EXPECT_EQ(range.get_far(), -0.5);
        }
        // The flag is spent: GL, which drew nothing, is asked next time.
        EXPECT_EQ(driver.picked(clip, range, indices), 0);
    }
    end_pick();
}

TEST_F(GLSelection, TheDumpShowsThePickCamerasAndBuffer) {
    const auto dump = [this] {
        std::ostringstream out;
        driver.print(out, 0);
        return out.str();
    };
    EXPECT_NE(dump().find("pick_camera is 0\ncopy_camera is 0\ncurrent_colour is "),
              std::string::npos);
    driver.set_aperture(gsDCPickAperture(giPoint2(10, 20), giPoint2(14, 24)));
    begin_pick();
    end_pick();
    const std::string after = dump();
    std::ostringstream camera_printed;
    driver.pick_camera->print(camera_printed);
    EXPECT_NE(after.find(camera_printed.str() + "copy_camera is 0\n"), std::string::npos) << after;
    EXPECT_NE(after.find("the_pick_buffer_size is 20000\nthe_text_font_defs is "),
              std::string::npos);
}

TEST_F(GLSelection, AnOverflowedBufferCountsAsOneHit) {
    driver.max_pick_hits(10);
    begin_pick();
    // 400 records of four words each overfill the 1000 words.
    glPushName(0);
    for (int i = 0; i < 400; ++i) {
        glLoadName(GLuint(i));
        triangle({-10, -10, 60}, {10, -10, 60}, {0, 10, 60});
    }
    gsPickDetLineClip clip;
    gsPickDetZRange range;
    intcoPageArr indices;
    EXPECT_EQ(driver.picked(clip, range, indices), 1);
    EXPECT_NEAR(range.get_near(), -0.2, 1e-6);
    end_pick();
}

TEST_F(GLSelection, TheBufferHoldsTwiceTheMostHitsAndNeverShrinks) {
    for (const auto& [most, size] : std::vector<std::pair<int, int>>{
             {300, 1000}, {10000, 20000}, {300, 20000}, {20000, 40000}}) {
        driver.max_pick_hits(most);
        begin_pick();
        end_pick();
        EXPECT_EQ(driver.the_pick_buffer_size, size) << most;
    }
}

TEST_F(GLSelection, GLPicksThroughACopyOfTheCameraNarrowedToTheAperture) {
    const qvCamera* own = driver.current_camera();
    driver.set_aperture(gsDCPickAperture(giPoint2(10, 20), giPoint2(14, 24)));
    for (int pass = 0; pass < 2; ++pass) {
        begin_pick();
        // The driver's camera stays the view, as what is measured in it is drawn.
        EXPECT_EQ(driver.current_camera(), own);
        EXPECT_EQ(own->view_port_dc(), device_box);
        const qvCamera* pick = driver.pick_camera;
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->view_port_dc(), giBox2(10, 20, 14, 24));
        // Pixels 10 to 14 of the 63 across the view's 64 units.
        const double per_pixel = 64.0 / 63.0;
        EXPECT_NEAR(pick->view_window().min.x, -32 + 10 * per_pixel, 1e-9);
        EXPECT_NEAR(pick->view_window().max.y, -24 + 24 * 48.0 / 47.0, 1e-9);
        EXPECT_EQ(own->reference_count(), 1);
        EXPECT_EQ(pick->reference_count(), 1);

        // Only what lies in the narrowed view is hit.
        gsPickDetLineClip clip;
        gsPickDetZRange range;
        intcoPageArr indices;
        triangle({-30, -20, 0}, {-25, -20, 0}, {-30, -15, 0});
        EXPECT_EQ(driver.picked(clip, range, indices), 0);
        const double x = -32 + 12 * per_pixel, y = -24 + 22 * 48.0 / 47.0;
        triangle({x, y, 0}, {x + 0.5, y, 0}, {x, y + 0.5, 0});
        EXPECT_EQ(driver.picked(clip, range, indices), 1);
        end_pick();
        EXPECT_EQ(driver.pick_camera->reference_count(), 1);
        // GL draws through the whole view again.
        GLint viewport[4] = {};
        ASSERT_TRUE(window->begin());
        glGetIntegerv(GL_VIEWPORT, viewport);
        window->end();
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4),
                  (std::vector<GLint>{0, 0, width, height}));
    }

    // An aperture outside the viewport picks through the first pixel, where it hits nothing, as
    // nothing is seen outside the viewport; one of no size through a tiny square at its corner.
    for (const auto& [aperture, port] : std::vector<std::pair<giBox2, giBox2>>{
             {{100, 100, 104, 104}, {0, 0, 1, 1}}, {{5, 6, 5, 6}, {5, 6, 5 + 1e-5, 6 + 1e-5}}}) {
        driver.set_aperture(gsDCPickAperture(aperture));
        begin_pick();
        const giBox2 got = driver.pick_camera->view_port_dc();
        gsPickDetLineClip clip;
        gsPickDetZRange range;
        intcoPageArr indices;
        // Over the whole view, and so over its first pixel too.
        triangle({-200, -200, 0}, {200, -200, 0}, {-200, 200, 0});
        EXPECT_EQ(driver.picked(clip, range, indices), aperture.min.x == 5 ? 1 : 0);
        end_pick();
        EXPECT_NEAR(got.min.x, port.min.x, 1e-12);
        EXPECT_NEAR(got.max.x, port.max.x, 1e-12);
        EXPECT_NEAR(got.max.y, port.max.y, 1e-12);
    }
}

TEST_F(GLSelection, AnObliqueParallelViewIsPickedWhereItIsDrawn) {
    // The projection leans 0.2 across per unit of depth, so that a triangle at z = -80 is drawn
    // 16 units aside from where it would be seen straight on.
    camera.proj_ref_point({40, 0, 200});
    const auto draw = [] { triangle({-2, -2, -80}, {2, -2, -80}, {0, 2, -80}); };
    driver.feedback_buffer_on(1);
    driver.begin();
    driver.camera(&camera);
    draw();
    driver.end();
    driver.feedback_buffer_on(0);
    int count = 0;
    const float* values = driver.feedback_buffer(count);
    ASSERT_EQ(count, 2 + 21);
    const giPoint2 drawn((values[2] + values[9] + values[16]) / 3,
                         (values[3] + values[10] + values[17]) / 3);
    ASSERT_GT(std::abs(drawn.x - 32), 12);

    for (const auto& [at, hit] : std::vector<std::pair<giPoint2, int>>{{drawn, 1}, {{32, 24}, 0}}) {
        driver.set_aperture(
            gsDCPickAperture(giPoint2(at.x - 2, at.y - 2), giPoint2(at.x + 2, at.y + 2)));
        begin_pick();
        draw();
        gsPickDetLineClip clip;
        gsPickDetZRange range;
        intcoPageArr indices;
        EXPECT_EQ(driver.picked(clip, range, indices), hit) << at.x;
        end_pick();
    }
}

TEST_F(GLSelection, ABlockHitIsRefinedWhenItsHitsOverflowOrLieOnTheBackPlane) {
    // Three triangles side by side in the view, drawn as the range 0 to 2.
    giBoxArrPoint3 nodes;
    giTriArr triangles;
    for (int i = 0; i < 3; ++i) {
        const double x = -30 + 20 * i;
        nodes.append(giPoint3{x, -5, 0});
        nodes.append(giPoint3{x + 10, -5, 0});
        nodes.append(giPoint3{x, 5, 0});
        triangles.append(giTriangle{3 * i, 3 * i + 1, 3 * i + 2});
    }
    const giTriBlock block(nodes, triangles);

    // GL's buffer of 20 words holds two records of four names, and overflows on the third. GL
    // gives no depth of exactly -1, so the block's hit at the back plane is read from a buffer
    // made by hand.
    const std::vector<unsigned int> at_back{4, 4294967295u, 4294967295u, 0xFF00, 0xFF, 0, 2};
    for (const bool back : {false, true}) {
        begin_pick();
        std::vector<unsigned int> buffer(20);
        glRenderMode(GL_RENDER);
        glSelectBuffer(GLsizei(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        for (const GLuint name : {0xFF00u, 0xFFu, 0u, 2u})
            glPushName(name);
        for (GLuint last = 2; last < (back ? 3u : 5u); ++last) {
            glLoadName(last);
            triangle({-30, -5, 0}, {-20, -5, 0}, {-30, 5, 0});
        }
        const std::vector<unsigned int>& records = back ? at_back : buffer;
        qvGLDriver::refine_mesh_pick(block, records.data(), int(records.size()));
        const GLint count = glRenderMode(GL_SELECT);
        gsOGLPickHitcoPageArr hits;
        qvGLDriver::extract_hits(buffer.data(), int(buffer.size()), count, hits);
        std::vector<qvOGLPickName> refined;
        for (int i = 0; i < hits.size(); ++i) {
            ASSERT_EQ(hits[i].names.size(), 3u) << back;
            EXPECT_EQ(hits[i].names[1], 0xFF0000u);
            refined.push_back(hits[i].names[2]);
        }
        EXPECT_EQ(refined, (std::vector<qvOGLPickName>{0, 1, 2})) << back;
        end_pick();
    }
}

TEST_F(GLSelection, ASecondPassDrawsNothingAndLeavesGLDrawingAgain) {
    qvHandle<qvRenderer> renderer(new qvRenderer(window, qvTEST_DRIVER));
    renderer->size(width, height);
    auto* view = new qvCamera(0, 0);
    renderer->set_camera(view, 0);
    view->view_window({-32, -24, 32, 24});
    view->front_back_plane(100, -100);
    auto* two_passes = new SelectionProbe(window);
    two_passes->pick_twice();
    renderer->select_driver(renderer->add_driver(two_passes, nullptr));
    renderer->everything_pickable(1);
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvLine({-20, 0, 0}, {20, 0, 0}));

    int count = -1;
    qvPickStatus status = qvMAX_PICK_STATUS;
    qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
    delete renderer->pick_all(root.get(), qvPICK_ALL,
                              gsDCPickAperture(giPoint2(30, 22), giPoint2(34, 26)), 10, &count,
                              &status, &more);
    // The line was hit in the first pass; the second draws no line, so it finds nothing.
    EXPECT_EQ(count, 0);

    // The next frame draws: GL has left selection.
    renderer->erase(qvDO_NOT_ERASE_ZBUFFER);
    renderer->begin();
    renderer->execute_structure(root.get());
    std::vector<unsigned char> rgba(4 * width * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    renderer->end();
    int lit = 0;
    for (int i = 0; i < width * height; ++i)
        lit += rgba[4 * i] + rgba[4 * i + 1] + rgba[4 * i + 2] > 0;
    EXPECT_GT(lit, 30);
}

TEST_F(GLSelection, FeedbackCapturesAFrameButNotAPickPass) {
    driver.feedback_buffer_on(1);
    driver.begin();
    driver.camera(&camera);
    glBegin(GL_LINES);
    glVertex3d(-10, 0, 0);
    glVertex3d(10, 0, 0);
    glEnd();
    triangle({-10, -10, 0}, {10, -10, 0}, {0, 10, 0});
    driver.end();
    int count = -1;
    const float* values = driver.feedback_buffer(count);
    ASSERT_NE(values, nullptr);
    // A line: its token and two vertices of seven values; a polygon: its token, its count and
    // three vertices.
    ASSERT_EQ(count, 15 + 2 + 21);
    EXPECT_EQ(values[0], float(GL_LINE_TOKEN));
    // Window x of the ends: the viewport is 64 pixels across the view's 64 units.
    EXPECT_NEAR(values[1], 22, 1e-3);
    EXPECT_NEAR(values[8], 42, 1e-3);
    std::ostringstream printed;
    driver.print_feedback_buffer(printed);
    // A vertex is two blanks and then its values, each in a field of 19, with a blank between.
    const std::string from = "  " + std::string(17, ' ') + "22 " + std::string(17, ' ');
    for (const std::string& expected :
         {"qvGLDriver::print_feedback_buffer {\nreturned feedback buffer size was 38\n"
          "GL_LINE_TOKEN\n" +
              from + "24 ",
          "GL_POLYGON_TOKEN\nnpolygon is 3\npolylgon point 0 is \n" + from + "14 ",
          std::string("polylgon point 2 is \n"), std::string("}\n")})
        EXPECT_NE(printed.str().find(expected), std::string::npos) << printed.str();

    begin_pick();
    end_pick();
    driver.feedback_buffer(count);
    EXPECT_EQ(count, 0);

    // A new size inside a frame that captures waits for its end.
    driver.begin();
    driver.feedback_buffer_size(50);
    EXPECT_EQ(driver.feedback_buffer_size(), 100000);
    driver.end();
    EXPECT_EQ(driver.feedback_buffer_size(), 50);
    EXPECT_EQ(driver.feedback_buffer(count), nullptr);
    EXPECT_EQ(count, 0);
}

} // namespace
