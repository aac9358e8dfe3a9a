/*
 * Checks the OpenGL driver's dealings with its window, GL's state and its own bookkeeping. Most
 * tests begin a frame on an off-screen window, drive the modelling stack, camera or erase calls,
 * and read GL's matrices, limits or pixels back to compare with values worked out separately.
 * Errors are expected in a set order and number, since taking them from the log empties it. The
 * last tests use canvases in a share group to follow display lists and window settings through the
 * lives of several drivers, where the driver has to go before the window it draws on.
 */
#include "support/captured_output.h"
#include "support/gl_window.h"
#include "support/open_library.h"

#include "driver/opengl/gl_version.h"

#include <qvs/driver/capability.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/window/gl_window.h>
#include <qvs/platform/window/win_args.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// The device box, the window and the loops that read pixels back share these two sizes. Pixel
// coordinates in the tests are worked out by hand from 64 by 48, so a change here means working
// them out again.
constexpr int width = 64;
constexpr int height = 48;

/// An OpenGL driver on an off-screen window, with the whole window as its device box.
class GLDriver : public OpenLibrary {
protected:
    GLDriver() {
        EXPECT_TRUE(window.ok());
        driver.window_size(device_box);
    }

    /// The pixel's red, green and blue bytes, read back from GL inside a frame.
    static std::array<int, 3> pixel(int x, int y) {
        // Starts as zeros, so a read that fails returns black and not leftover memory.
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    /// GL's model-view matrix, read back.
    static giXform3 gl_modelview() {
        GLdouble m[16] = {};
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        giMatrix4 rows;
        // GL returns matrices column by column, so element i belongs in row i % 4 and column i /
        // 4. Element 12, the x translation, lands in row 0, column 3.
        for (int i = 0; i < 16; ++i)
            rows(i % 4, i / 4) = m[i];
        return giXform3(rows);
    }

    // GL counts the base matrix, so a stack with nothing pushed has a depth of 1.
    static int modelview_depth() {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }

    /// What GL's model-view matrix holds for a modelling transform under the driver's camera: the
    /// camera's view with the eye moved to the origin.
    giXform3 expected_modelview(const giXform3& modelling) const {
        // Uses the camera that the driver holds at the time of the call, so after a camera change
        // the expected matrix follows the new one.
        const qvCamera& camera = driver.camera();
        const giXform3 eye{giXformTranslate, 0, 0, camera.view_plane() - camera.front_plane()};
        // The product acts on a point from right to left: modelling, then the camera's view, then
        // the shift along z.
        return eye * camera.qxform(qvWORLD2VIEW) * modelling;
    }

    const giBox2 device_box{0, 0, width - 1, height - 1};
    // Declared before `driver`, which is built on it. Members are destroyed in reverse, so the
    // driver goes while its window still exists.
    OffScreenWindow window{width, height};
    qvGLDriver driver{window};
};

// The default tolerance suits matrices read back from GL, which may keep them in single precision.
// Comparisons of the driver's own matrices pass 1e-12.
void expect_near(const giXform3& actual, const giXform3& expected, double tolerance = 1e-5) {
    EXPECT_TRUE(equal(actual, expected, tolerance)) << actual << "\nwanted\n" << expected;
}

TEST_F(GLDriver, BeginsAndEndsItsWindowOnAContextWithNoDisplay) {
    // The fixture has already built the driver and set its window size, and neither may leave the
    // window current.
    EXPECT_EQ(qvWindow::current(), nullptr);
    driver.begin();
    EXPECT_EQ(qvWindow::current(), window);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_EQ(modelview_depth(), 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    driver.end();
    EXPECT_EQ(qvWindow::current(), nullptr);

    // Outside a frame the driver begins by itself.
    const std::string version = driver.get_string(qvGL_VERSION);
    // Comparing three characters relies on major and minor versions of one digit each, as in
    // "2.1".
    EXPECT_EQ(version.substr(0, 3), std::to_string(driver.gl_major_version()) + "." +
                                        std::to_string(driver.gl_minor_version()));
    EXPECT_EQ(qvWindow::current(), nullptr);
    EXPECT_EQ(driver.gl_vendor(), qvGL_NT_VENDOR);
}

TEST_F(GLDriver, AnswersCapabilitiesFromTheContextsLimits) {
    EXPECT_GE(driver.gl_major_version(), 2);
    driver.begin();
    EXPECT_EQ(driver.get_int(qvDP_MAX_LIGHTS, 0), 8);
    EXPECT_EQ(driver.get_int(qvDP_MAX_MODELVIEW_STACK_DEPTH, 0), 32);
    EXPECT_EQ(driver.get_int(qvDP_DEPTH_BITS, 0), 24);
    EXPECT_EQ(driver.get_int(qvDP_STENCIL_BITS, 0), 8);
    // The number of texture units is read from GL while the context is current; the capability
    // query after the frame has to give the same number.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    driver.end();

    const std::vector<std::pair<qvDriverCapability, int>> answers = {
        {qvCAN_PICK, 1},
        {qvCAN_TURN_OFF_NEAR_FAR_CLIPPING, 0},
        {qvHAS_HARDWARE_NURB_SURF, 1},
        {qvHAS_HARDWARE_BEZ_CURVE, 0},
        {qvCAN_DOUBLE_BUFFER, 0}, // a pixel buffer has one buffer
        {qvHAS_HARDWARE_ZBUFFER, 1},
        {qvNUMBER_ZBUFFER_BIT_PLANES, 24},
        {qvHAS_DEPTH_CUEING, 1},
        {qvHAS_XOR_MODE, 1},
        {qvHAS_BITMAP_RENDERING, 1},
        {qvHAS_ARB_MULTITEXTURE, units},
        {qvHAS_WGL_SWAP_INTERVAL_EXT, 0},
        {qvHAS_WGL_PBUFFER, 0},
        {qvHAS_FBO, 1},
        {qvHAS_EXT_TEXTURE_ARRAY, 1},
    };
    // These queries run with no frame open.
    for (const auto& [capability, answer] : answers)
        EXPECT_EQ(driver(capability), answer) << capability;
    EXPECT_EQ(units, 8);
    EXPECT_EQ(driver.vertical_sync(), qvVSYNC_UNAVAILABLE);
    EXPECT_EQ(driver.vertical_sync(1), 0);
}

TEST(GLVersion, ReadsMajorDotMinorAndLeavesOtherTextsAlone) {
    struct Case {
        const char* text;
        bool read;
        int major, minor;
    };
    const Case cases[] = {
        {"2.1.2 Vendor 9.0", true, 2, 1},
        {"1.5", true, 1, 5},
        {"4.5 (Compatibility)", true, 4, 5},
        {"Mesa 4.5", false, 7, 7},
        {"3,0", false, 7, 7},
        {"0.9", false, 7, 7},
        {"2.", false, 7, 7},
        {nullptr, false, 7, 7},
    };
    for (const Case& c : cases) {
        // 7 and 7 are not the version in any text above, so a refused text shows whether the
        // outputs were left alone.
        int major = 7, minor = 7;
        // Streaming a null char pointer is undefined, so the null case prints a word in its place.
        EXPECT_EQ(parse_gl_version(c.text, major, minor), c.read) << (c.text ? c.text : "null");
        EXPECT_EQ(std::pair(major, minor), std::pair(c.major, c.minor))
            << (c.text ? c.text : "null");
    }
}

TEST(GLVersion, RescalesNormalsFromVersion12OnOrByExtension) {
    // The cases with a minor version below 2 matter most: 2.0, 2.1 and 3.0 have to pass because of
    // their major version, where a check of the minor number alone would refuse them. Version 1.1
    // passes only with the extension.
    const std::tuple<std::string_view, int, int, bool> cases[] = {
        {"", 1, 1, false}, {"GL_EXT_rescale_normal", 1, 1, true},
        {"", 1, 2, true},  {"", 2, 0, true},
        {"", 2, 1, true},  {"", 3, 0, true},
        {"", 4, 5, true},
    };
    for (const auto& [extensions, major, minor, rescale] : cases)
        EXPECT_EQ(has_rescale_normal(extensions, major, minor), rescale) << major << '.' << minor;
}

TEST_F(GLDriver, DescribesItsCapabilities) {
    struct Case {
        qvDriverCapability capability;
        std::vector<std::pair<int, std::string>> records;
    };
    const Case cases[] = {
        {qvHAS_HARDWARE_NURB_CURVE, {{0, "qvHAS_HARDWARE_NURB_CURVE"}}},
        {qvHAS_HARDWARE_ZBUFFER, {{1, "qvHAS_HARDWARE_ZBUFFER"}}},
        {qvNUMBER_ZBUFFER_BIT_PLANES, {{24, "qvNUMBER_ZBUFFER_BIT_PLANES"}}},
        {qvHAS_ARB_MULTITEXTURE, {{8, "qvHAS_ARB_MULTITEXTURE"}}},
        {qvHAS_DEPTH_CUEING,
         {{0, "qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE"},
          {1, "qvDEPTH_CUE_LINEAR_TYPE"},
          {2, "qvDEPTH_CUE_EXP_TYPE"},
          {3, "qvDEPTH_CUE_EXP2_TYPE"}}},
    };
    for (const Case& c : cases) {
        gsCapability* list = nullptr;
        // The call allocates an array, stores it through the pointer and returns its length; the
        // array then belongs to the caller.
        const int count = driver(c.capability, &list);
        // Takes ownership before the assertion, which leaves the test on failure and would
        // otherwise leak the array. The array form of unique_ptr matches an allocation with new[].
        const std::unique_ptr<gsCapability[]> owned(list);
        ASSERT_EQ(count, int(c.records.size())) << c.capability;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(list[i].value(), c.records[i].first) << c.capability;
            EXPECT_EQ(list[i].descriptor(), c.records[i].second) << c.capability;
        }
    }
    // With depth cueing unwanted the capability has no records: the count is 0 and the list stays
    // null, so there is nothing to free.
    driver.gl_want_depth_cueing(0);
    gsCapability* list = nullptr;
    EXPECT_EQ(driver(qvHAS_DEPTH_CUEING, &list), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(GLDriver, NamesTheOpenGL11StatesInAlphabeticalOrder) {
    // GL has one value for its index logic op and its older logic op name, so two parameters share
    // GL_LOGIC_OP.
    const std::pair<qvDriverParam, unsigned int> names[] = {
        {qvDP_ACCUM_ALPHA_BITS, GL_ACCUM_ALPHA_BITS},
        {qvDP_CLIP_PLANE0, GL_CLIP_PLANE0},
        {qvDP_DEPTH_BITS, GL_DEPTH_BITS},
        {qvDP_INDEX_LOGIC_OP, GL_LOGIC_OP},
        {qvDP_LOGIC_OP, GL_LOGIC_OP},
        {qvDP_MODELVIEW_STACK_DEPTH, GL_MODELVIEW_STACK_DEPTH},
        {qvDP_STENCIL_BITS, GL_STENCIL_BITS},
        {qvDP_ZOOM_Y, GL_ZOOM_Y},
    };
    for (const auto& [param, name] : names)
        EXPECT_EQ(qvGLDriver::qv_param_to_gl_param(param), name) << param;
    // The numbers that callers hold on to.
    EXPECT_EQ(qvDP_CLIP_PLANE0, 22);
    EXPECT_EQ(qvDP_COLOR_ARRAY_TYPE, 31);
    EXPECT_EQ(qvDP_DEPTH_BITS, 51);
    EXPECT_EQ(qvDP_INDEX_LOGIC_OP, 81);
    EXPECT_EQ(qvDP_LOGIC_OP, 107);
    EXPECT_EQ(qvDP_MODELVIEW_STACK_DEPTH, 148);
    EXPECT_EQ(qvDP_STENCIL_BITS, 196);
    EXPECT_EQ(qvDP_ZOOM_X, 233);
    EXPECT_EQ(qvDP_ZOOM_Y, 234);
    // 0 and 235 lie just outside the numbers in use, which end at 234 with the last name in the
    // alphabet; both give the value with all bits set.
    EXPECT_EQ(qvGLDriver::qv_param_to_gl_param(qvDriverParam(0)), ~0u);
    EXPECT_EQ(qvGLDriver::qv_param_to_gl_param(qvDriverParam(235)), ~0u);
}

TEST_F(GLDriver, ReadsAWholeMatrixAndRefusesWhatGLCannotAnswer) {
    driver.begin();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(5, 6, 7);
    // Index 14 is the z translation, because GL's matrix comes column by column: 12, 13 and 14
    // hold 5, 6 and 7, and 15 holds 1.
    EXPECT_EQ(driver.get_float(qvDP_MODELVIEW_MATRIX, 14), 7.0);
    EXPECT_EQ(driver.get_float(qvDP_MODELVIEW_MATRIX, 15), 1.0);
    // A matrix has elements 0 to 15, so 16 and -1 are refused with -1 and not read from beyond the
    // array.
    EXPECT_EQ(driver.get_int(qvDP_MODELVIEW_MATRIX, 16), -1);
    EXPECT_EQ(driver.get_int(qvDP_MODELVIEW_MATRIX, -1), -1);
    EXPECT_EQ(driver.get_int(qvDriverParam(0), 0), -1);
    // A refused bool query gives 0, which a caller cannot tell from a state that is off. The int
    // and float queries give -1.
    EXPECT_EQ(driver.get_bool(qvDriverParam(235), 0), 0);
    EXPECT_EQ(driver.get_float(qvDriverParam(235), 0), -1.0);
    EXPECT_EQ(driver.get_bool(qvDP_SCISSOR_TEST, 0), 1);
    glLoadIdentity();
    driver.end();
}

TEST_F(GLDriver, EraseFillsTheDeviceBoxWithTheColour) {
    driver.begin();
    driver.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    driver.erase(giBox2(10, 5, 29, 14), gsColour(1, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The box includes both its corners, so x = 10 to 29 and y = 5 to 14 are red: 20 * 10
            // = 200 pixels.
            const bool inside = x >= 10 && x <= 29 && y >= 5 && y <= 14;
            ASSERT_EQ(pixel(x, y)[0], inside ? 255 : 0) << x << ", " << y;
        }
    // With a white background the colour passed to `erase` is overridden: blue is asked for and
    // white appears.
    driver.white_background(1);
    driver.erase(device_box, gsColour(0, 0, 1), qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(pixel(40, 40), (std::array<int, 3>{255, 255, 255}));
    driver.end();
}

TEST_F(GLDriver, MakesTheViewportOnePixelWiderAndHigherThanTheBox) {
    struct Case {
        giBox2 box;
        std::array<int, 4> viewport;
    };
    // Fractions are cut off: the box from 2 to 41.7 covers pixels 2 to 41, which is 40, and from 3
    // to 20.2 it covers 3 to 20, which is 18. A box within one pixel still gives a viewport of one
    // pixel and not of none.
    const Case cases[] = {
        {{2, 3, 41.7, 20.2}, {2, 3, 40, 18}},
        {{5, 5, 5.4, 5.4}, {5, 5, 1, 1}},
        {{0, 0, width - 1, height - 1}, {0, 0, width, height}},
    };
    driver.begin();
    for (const Case& c : cases) {
        driver.set_view_port_and_scissor_box(c.box);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(driver.get_int(qvDP_VIEWPORT, i), c.viewport[i]) << c.box << ' ' << i;
            // The scissor box has to match the viewport exactly, or drawing near the edge would be
            // cut off or spill over.
            EXPECT_EQ(driver.get_int(qvDP_SCISSOR_BOX, i), c.viewport[i]) << c.box << ' ' << i;
        }
    }
    driver.end();
}

TEST_F(GLDriver, ModellingStackAgreesWithGLsOwnMatrix) {
    const giXform3 t{giXformTranslate, 1, 2, 3};
    const giXform3 r{giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ};
    const giXform3 s{giXformScale, 2, 1, 1};
    qvCamera camera;
    camera.window_size(device_box);
    camera.view_port_dc(device_box);
    driver.begin();
    driver.camera(&camera);
    driver.push_modelling_stack();
    driver.set_modelling(t, qvXFORM_REPLACE);
    expect_near(gl_modelview(), expected_modelview(t));
    driver.push_modelling_stack();
    // Post-concatenation multiplies on the left, so it acts after the transforms already there,
    // and pre-concatenation multiplies on the right. Starting from the t inherited from the level
    // below, the two calls give r * t and then r * t * s.
    driver.set_modelling(r, qvXFORM_POST_CONCATENATE);
    driver.set_modelling(s, qvXFORM_PRE_CONCATENATE);
    EXPECT_EQ(modelview_depth(), 3); // one GL level for each level that sets a transform
    expect_near(driver.get_modelling(), r * t * s, 1e-12);
    expect_near(gl_modelview(), expected_modelview(r * t * s));
    expect_near(driver.get_model2npc(), driver.get_world2npc() * r * t * s, 1e-12);

    driver.push_modelling_stack();
    driver.set_modelling(giXform3(), qvXFORM_PRE_CONCATENATE);
    EXPECT_EQ(modelview_depth(), 3); // combining with the identity shares the level below
    // Replacing with the identity is not the same as combining with it: the level no longer equals
    // the one below, so it needs a GL level of its own and the depth goes from 3 to 4.
    driver.set_modelling(giXform3(), qvXFORM_REPLACE);
    EXPECT_TRUE(driver.get_modelling().identity());
    EXPECT_EQ(modelview_depth(), 4);
    driver.set_modelling(t, qvXFORM_POST_CONCATENATE);
    expect_near(driver.get_modelling(), t, 1e-12); // a later transform at the level counts

    // Pops the identity level, then the other two. GL's matrix is compared after each of the first
    // two pops, so a level that overwrote the one beneath it would show here.
    driver.pop_modelling_stack();
    expect_near(gl_modelview(), expected_modelview(r * t * s));
    driver.pop_modelling_stack();
    expect_near(gl_modelview(), expected_modelview(t));
    driver.pop_modelling_stack();
    EXPECT_EQ(modelview_depth(), 1);
    driver.end();
}

TEST_F(GLDriver, NestsDeeperThanGLsMatrixStack) {
    const giXform3 step{giXformTranslate, 1, 0, 0};
    qvCamera camera;
    driver.begin();
    driver.camera(&camera);
    // Well beyond the 32 levels that GL's model-view stack offers, so the driver has to keep the
    // remaining levels itself.
    constexpr int levels = 100;
    for (int i = 0; i < levels; ++i) {
        driver.push_modelling_stack();
        // Each level adds one unit in x to what it inherits, so the translation equals the number
        // of levels and a lost or repeated level shows as a wrong number.
        driver.set_modelling(step, qvXFORM_POST_CONCATENATE);
    }
    expect_near(gl_modelview(), expected_modelview({giXformTranslate, levels, 0, 0}));
    // A camera change loads every level again, those that GL's stack has no room for among them.
    qvCamera turned;
    turned.normal(giVector3(1, 1, 1));
    turned.view_plane(3.0);
    driver.camera(&turned);
    expect_near(gl_modelview(), expected_modelview({giXformTranslate, levels, 0, 0}));
    // After a pop from i levels, i - 1 remain. The countdown passes the point where levels kept by
    // the driver give way to levels on GL's stack, and the matrix has to be right on both sides of
    // it.
    for (int i = levels; i > 0; --i) {
        driver.pop_modelling_stack();
        ASSERT_TRUE(
            equal(gl_modelview(), expected_modelview({giXformTranslate, i - 1.0, 0, 0}), 1e-5))
            << i;
    }
    EXPECT_EQ(modelview_depth(), 1);
    // Pushing or popping GL's stack past its limits would have left an error here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    driver.end();
}

TEST_F(GLDriver, ACameraChangeKeepsTheModellingOfEveryLevel) {
    const giXform3 t{giXformTranslate, 1, 2, 3};
    const giXform3 r{giXformRotate, giAngle(giAngleDegrees, 40), giAxisX};
    qvCamera first;
    qvCamera second;
    second.normal(giVector3(1, 1, 1));
    second.view_plane(3.0);
    driver.begin();
    driver.camera(&first);
    driver.push_modelling_stack();
    driver.set_modelling(t, qvXFORM_REPLACE);
    driver.push_modelling_stack();
    driver.set_modelling(r, qvXFORM_POST_CONCATENATE);
    // The change comes with two levels pushed. Reloading the top alone would pass the first check
    // below, but the pops would then uncover matrices made with the first camera.
    driver.camera(&second);
    expect_near(gl_modelview(), expected_modelview(r * t));
    driver.pop_modelling_stack();
    expect_near(gl_modelview(), expected_modelview(t));
    driver.pop_modelling_stack();
    expect_near(gl_modelview(), expected_modelview(giXform3()));
    driver.end();
}

TEST_F(GLDriver, ACamerasProjectionPutsAWorldPointOnTheExpectedPixel) {
    qvCamera camera(0);
    camera.window_size(device_box);
    camera.view_port_dc(device_box);
    camera.view_window({-2, -1.5, 2, 1.5});
    driver.begin();
    driver.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    driver.camera(&camera);
    glColor3d(0, 1, 0);
    glBegin(GL_POINTS);
    // The point lands at (41.6, 30.4) in the window, which lies in pixel (41, 30). It is drawn
    // with GL directly, so the result depends on the matrices that the driver loaded and not on
    // its drawing calls.
    glVertex3d(0.6, 0.4, 0.5);
    glEnd();
    // x: 0.6 of a window half-width of 2 is 0.3 of the way from the centre; across a GL viewport
    // of 64 pixels that is (1 + 0.3) / 2 * 64 = 41.6. y: (1 + 0.4 / 1.5) / 2 * 48 = 30.4.
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel(x, y)[1] == 255)
                lit.emplace_back(x, y);
    EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{41, 30}}));

    // Undoes the shift along z that the model-view matrix contains, so that projection times
    // model-view gives the camera's full transform.
    const giXform3 to_eye{giXformTranslate, 0, 0, camera.front_plane() - camera.view_plane()};
    // The third row maps z to -2z - 1: NPC depth 0 goes to -1, GL's near plane, and depth -1 goes
    // to 1, the far plane. x, y and w are unchanged.
    const giXform3 npc_to_clip(giMatrix4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, 0, 1}));
    expect_near(qvGLDriver::qprojection(), npc_to_clip * camera.qxform(qvVIEW2NPC) * to_eye);
    driver.end();
}

TEST_F(GLDriver, ReportsMatrixStacksLeftDeep) {
    driver.begin();
    // A push behind the driver's back, left without its pop.
    glPushMatrix();
    driver.end();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_GL_MODELVIEW_STACK_NOT_EMPTY});
    // Ending the frame reports the extra level but leaves it in place, so beginning the next one
    // reports it again and then clears it, as the depth of 1 shows.
    driver.begin();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_GL_MODELVIEW_STACK_NOT_EMPTY});
    EXPECT_EQ(modelview_depth(), 1);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    driver.end();
    driver.begin();
    // Ending and beginning together give a single report for the projection stack, where the
    // model-view stack gave one for each call.
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_GL_PROJECTION_STACK_NOT_EMPTY});
    driver.end();
}

TEST_F(GLDriver, DrawsNothingWhenItsWindowCannotBegin) {
    OffScreenWindow other(8, 8);
    // Another window holds the current context, so the driver's own window cannot begin. The
    // failure is reported once, and the matching `end` has to be harmless and add no error.
    ASSERT_TRUE(other->begin());
    driver.begin();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_WINDOW_BEGIN_FAILED});
    driver.end();
    other->end();
    EXPECT_TRUE(errors.take().empty());
}

TEST_F(GLDriver, ReportsGLErrorsToTheErrorLog) {
    std::ostringstream log;
    // The log keeps a pointer to this local stream, so it has to be set back to null before the
    // test returns.
    qvOGLLogs::set_error_log_stream(&log);
    driver.begin();
    EXPECT_EQ(qvOGLUtils::check_ogl_ok("here.cpp", 12), 1);
    EXPECT_EQ(log.str(), "");
    // GL refuses a negative width with GL_INVALID_VALUE, 0x501, which gives a known error on
    // demand. Checking reads the error and thereby clears it, so the second check succeeds.
    glLineWidth(-1.0f);
    EXPECT_EQ(qvOGLUtils::check_ogl_ok("here.cpp", 12), 0);
    EXPECT_EQ(log.str(), "qvOGLError: OpenGL error: 0x501 here.cpp 12\n");
    EXPECT_EQ(qvOGLUtils::check_ogl_ok("here.cpp", 12), 1);

    glLineWidth(-1.0f);
    std::ostringstream named;
    // The error is read here as the argument; the driver only puts it into words. That is why the
    // width has to be set wrongly again for the next check.
    driver.print_gl_error(named, glGetError());
    EXPECT_EQ(named.str(), "GL_INVALID_VALUE");
    glLineWidth(-1.0f);
    {
        CapturedOutput out;
        driver.check_gl_error();
        EXPECT_EQ(out.take(),
                  "OpenGL error from qvGLDriver::check_gl_error is \"GL_INVALID_VALUE\"\n");
        driver.check_gl_error();
        EXPECT_EQ(out.take(), "");
    }

    // The platform's error response, at the place that the utilities name.
    CapturedOutput err(std::cerr);
    EXPECT_EQ(qvOGLUtils::report_ogl_error("ignored.cpp", 1), 1);
    EXPECT_EQ(err.take(), "");
    // GL_LINE_WIDTH is a value to query and not a switch, so enabling it raises GL_INVALID_ENUM:
    // 0x500, or 1280 in decimal as the message prints it.
    glEnable(GL_LINE_WIDTH);
    EXPECT_EQ(qvOGLUtils::report_ogl_error("ignored.cpp", 1), 0);
    const std::string reported = err.take();
    EXPECT_NE(reported.find("qvOGLUtils"), std::string::npos) << reported;
    EXPECT_NE(reported.find("290"), std::string::npos) << reported;
    EXPECT_NE(reported.find("Graphics error 1280"), std::string::npos) << reported;
    // The file name passed in does not appear in the message, which carries the utilities' own
    // name and number instead.
    EXPECT_EQ(reported.find("ignored"), std::string::npos) << reported;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    driver.end();
    qvOGLLogs::set_error_log_stream(nullptr);
}

/// The OpenGL driver with its stipple lists in reach.
class ListProbe : public qvGLDriver {
public:
    using qvGLDriver::line_style_display_list;
    using qvGLDriver::qvGLDriver;
};

/// A window of an application's canvas in the group of contexts that share lists as id 3.
class SharedCanvas {
public:
    // The window is built on the canvas and the widget on the window, so the members have to stay
    // declared in that order. The reference keeps the widget alive until the destructor gives it
    // up.
    SharedCanvas() : window(&canvas, 3), widget(new qvWidgetWindow(&window)) {
        widget->reference();
    }
    SharedCanvas(const SharedCanvas&) = delete;
    SharedCanvas& operator=(const SharedCanvas&) = delete;
    // The body runs before the members are destroyed, so the widget is released while the window
    // and canvas it refers to still exist.
    ~SharedCanvas() { widget->unreference(); }

    jxPixelBuffer canvas{16, 16, 3};
    jxWindowWX window;
    qvWidgetWindow* widget;
};

class GLDrivers : public OpenLibrary {};

TEST_F(GLDrivers, TwoLiveAndDieWithNoGLErrorAndLeaveNoListBehind) {
    // The witness has no driver. It belongs to the same share group, so it can ask about the lists
    // after the drivers that made them are gone.
    SharedCanvas first, second, witness;
    auto a = std::make_unique<ListProbe>(first.widget);
    auto b = std::make_unique<ListProbe>(second.widget);
    // The names are copied, because the driver's own array is destroyed with it and they are
    // needed after that.
    const std::array<unsigned int, 6> a_lists = std::to_array(a->line_style_display_list);
    const std::array<unsigned int, 6> b_lists = std::to_array(b->line_style_display_list);
    for (ListProbe* driver : {a.get(), b.get()}) {
        driver->window_size({0, 0, 15, 15});
        driver->begin();
        driver->line_style(qvDOTTED_LINE);
        driver->polyline(csPolyline3{{-0.5, 0, 0}, {0.5, 0, 0}});
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        driver->end();
    }
    // Counts how many of the names are still display lists, through the witness's context. It is
    // called between frames, when no driver has its window begun.
    const auto lists_alive = [&](const std::array<unsigned int, 6>& lists) {
        EXPECT_TRUE(witness.window.begin());
        int alive = 0;
        for (const unsigned int list : lists)
            alive += glIsList(list) == GL_TRUE;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        witness.window.end();
        return alive;
    };
    // The group shares one space of names, so each driver has lists of its own.
    for (const unsigned int list : a_lists)
        EXPECT_EQ(std::count(b_lists.begin(), b_lists.end(), list), 0) << list;
    EXPECT_EQ(lists_alive(a_lists), 6);
    EXPECT_EQ(lists_alive(b_lists), 6);

    // Destroying one driver must delete its six lists and leave the other's alone, although both
    // sets live in one name space. The line drawn next shows that the second driver still works.
    a.reset();
    EXPECT_EQ(lists_alive(a_lists), 0);
    EXPECT_EQ(lists_alive(b_lists), 6);
    b->begin();
    b->line_style(qvDASH_DOT_LINE);
    b->polyline(csPolyline3{{-0.5, 0, 0}, {0.5, 0, 0}});
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    b->end();
    b.reset();
    EXPECT_EQ(lists_alive(b_lists), 0);
    // Deleting lists needs a current context, so a destructor has to begin its window; it must
    // also end it again.
    EXPECT_EQ(qvWindow::current(), nullptr);
}

TEST_F(GLDrivers, KeepDisplayListsOnlyInAShareGroupWhenTheRendererLetsThem) {
    SharedCanvas shared;
    OffScreenWindow alone(8, 8);
    for (qvWindow* window :
         {static_cast<qvWindow*>(shared.widget), static_cast<qvWindow*>(alone)}) {
        auto* renderer = new qvRenderer(window, qvGL_DRIVER);
        renderer->reference();
        // The cast to a reference throws if the renderer made some other driver. The reference is
        // valid only until the renderer is unreferenced at the end of the loop body.
        const auto& driver = dynamic_cast<const qvGLDriver&>(*renderer->driver(-1));
        const int share_id = window == shared.widget ? 3 : 0;
        EXPECT_EQ(driver.displist_share_id(), share_id);
        for (const int enabled : {0, 1}) {
            renderer->enable_ogl_displist(enabled);
            // Both conditions have to hold: the shared window follows the switch, giving 0 and
            // then 1, while the window with share id 0 gives 0 both times.
            EXPECT_EQ(driver.displist_enabled(), enabled && share_id != 0) << share_id;
        }
        renderer->unreference();
    }
    // A driver made without a renderer keeps lists disabled even on a shared window, since no
    // renderer has allowed them.
    ListProbe unrendered(shared.widget);
    EXPECT_EQ(unrendered.displist_enabled(), 0);
}

TEST_F(GLDrivers, TakeTheSettingsOfTheApplicationsCanvas) {
    jxWinArgs args;
    args.black_foreground(1);
    args.white_background(1);
    args.line_width_scaling(2.5);
    args.line_style_length_mm(32);
    args.pixel_size_mm(0.5);
    jxPixelBuffer canvas(16, 16, 4);
    jxWindowQt qt(&canvas, &args);
    jxWindowWX wx(&canvas, 4, &args);
    // The stipple of a short dash repeats each bit for a sixteenth of the style's length, in
    // whole pixels of 0.5 mm: 32 mm / 8 mm on a wxWidgets canvas, which alone gives the length,
    // and 10 mm / 8 mm on the other.
    const std::pair<jxCanvasWindow*, int> cases[] = {{&qt, 1}, {&wx, 4}};
    for (const auto& [jx, repeat] : cases) {
        auto* widget = new qvWidgetWindow(jx);
        widget->reference();
        {
            // The inner block destroys the driver before the widget it draws on is released.
            qvGLDriver driver(widget);
            EXPECT_EQ(driver.mono_output(), 1);
            EXPECT_EQ(driver.white_background(), 1);
            EXPECT_EQ(driver.line_width_scaling(), 2.5);
            // The wxWidgets window was given id 4 above; the Qt window takes no id and reports 0.
            EXPECT_EQ(driver.displist_share_id(), jx == &wx ? 4 : 0);
            driver.begin();
            driver.line_style(qvSHORT_DASH_LINE);
            // The sixteenth of 32 mm is 2 mm, or 4 pixels of 0.5 mm. The sixteenth of 10 mm is
            // 0.625 mm, or 1.25 pixels, cut down to 1.
            EXPECT_EQ(driver.get_int(qvDP_LINE_STIPPLE_REPEAT, 0), repeat);
            EXPECT_EQ(driver.get_int(qvDP_LINE_STIPPLE_PATTERN, 0), 0x9999);
            driver.end();
        }
        widget->unreference();
    }
}

TEST(GLFailure, OneAllowedFailurePassesSilently) {
    CapturedOutput err(std::cerr);
    // The allowance is used up by the first report, so the identical second one is printed.
    qvOGL::allow_error(1);
    qvOGL::report_gl_failure("glEnable", GL_INVALID_ENUM, "here.cpp", 3);
    EXPECT_EQ(err.take(), "");
    qvOGL::report_gl_failure("glEnable", GL_INVALID_ENUM, "here.cpp", 3);
    EXPECT_NE(err.take().find("glEnable failed: GL_INVALID_ENUM"), std::string::npos);
    // A code without a name is printed as a decimal number: 0x999 is 2457.
    qvOGL::report_gl_failure("glFoo", 0x999, "here.cpp", 3);
    EXPECT_NE(err.take().find("Unknown GL error: 2457"), std::string::npos);
}

} // namespace
