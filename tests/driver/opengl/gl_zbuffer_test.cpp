/*
 * Checks how the driver maps, reads, writes and switches the depth buffer, using a real GL context
 * on an offscreen window. Each test sets driver state, draws or writes one row of depths, then
 * compares what the driver reads back or what GL itself reports. Driver depths are signed 32-bit
 * values that grow with distance, while the buffer holds 24 bits, so written or drawn depths are
 * compared within two steps (512 units) and cleared ones exactly.
 */
#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"

#include <qvs/element/shading_attributes.h>

#include <cstdint>
#include <vector>

namespace {

// Written as a subtraction because 2147483648 does not fit a 32-bit int, so it cannot be negated
// as one.
constexpr qvLong nearest = -2147483647 - 1;
constexpr qvLong farthest = 2147483647;
/// One step of GL's 24-bit depth buffer in the driver's 32-bit units.
constexpr qvLong step = 256;

GLboolean depth_writes() {
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    return writes;
}

class GLZbuffer : public OpenLibrary {
protected:
    // Columns 20 to 29 are inclusive, hence ten values; rows written by the tests must cover the
    // same span.
    std::vector<qvLong> row(int y) const {
        std::vector<qvLong> values(10);
        driver.read_zbuffer_row(20, 29, y, values.data());
        return values;
    }

    // Members are built in this order and destroyed in reverse, so the window outlives the driver
    // and the driver outlives the scene.
    OffScreenWindow window{GLShadingScene::width, GLShadingScene::height};
    qvGLDriver driver{window};
    GLShadingScene scene{driver};
};

TEST_F(GLZbuffer, SpansTheWholeRangeOfTheDriversDepths) {
    qvLong min = 0, max = 0;
    int planes = 0;
    driver.min_max_zbuffer_values(min, max, planes);
    EXPECT_EQ(min, nearest);
    EXPECT_EQ(max, farthest);
    EXPECT_EQ(planes, 24);

    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    scene.begin();
    for (const qvLong depth : row(5))
        EXPECT_EQ(depth, farthest);

    struct Case {
        qvLong written, read;
    };
    for (const Case& c :
         {Case{nearest, nearest}, {0, 0}, {farthest, farthest}, {1 << 30, 1 << 30}}) {
        std::vector<qvLong> values(10, c.written);
        driver.write_zbuffer_row(20, 29, 7, values.data());
        for (const qvLong depth : row(7))
            EXPECT_NEAR(double(depth), double(c.read), 2.0 * step) << c.written;
    }
    scene.end();
}

TEST_F(GLZbuffer, WritesARowWhateverLiesNearerAndKeepsTheDepthTest) {
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    scene.begin();
    scene.driver.reflection_model(qvREFLECTION_NONE);
    scene.driver.shading_method(qvFLAT_SHADING);
    // The expected depth is -2147483648 + 429496729.5, about -1717986918.
    scene.driver.triangle_block(block_of(square_mesh(10, 0, 40, 20, 40)));
    // z = 40 lies a tenth of the way from the front plane at 50 to the back at -50.
    for (const qvLong depth : row(10))
        EXPECT_NEAR(double(depth), nearest + 0.1 * 4294967295.0, 2.0 * step);
    // These depths lie behind the square, so a write subject to the GL_LEQUAL test would be
    // rejected and the square's depth would remain.
    std::vector<qvLong> far(10, farthest);
    driver.write_zbuffer_row(20, 29, 10, far.data());
    for (const qvLong depth : row(10))
        EXPECT_NEAR(double(depth), double(farthest), 2.0 * step);
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // The colour buffer is left alone.
    EXPECT_EQ(GLShadingScene::pixel(25, 10), (std::array<int, 3>{255, 255, 255}));
    scene.end();
}

TEST_F(GLZbuffer, RowsWrittenWhileWritingAnImageLandAtTheirWindowRow) {
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    scene.begin();
    driver.begin_write_image();
    glDepthMask(GL_TRUE);
    std::vector<qvLong> written(10);
    // The sum needs 64 bits: from i = 6 the product exceeds a 32-bit int, yet at i = 9 the result
    // is 1452516352, which fits again.
    for (int i = 0; i < 10; ++i)
        written[std::size_t(i)] = qvLong(std::int64_t(nearest) + std::int64_t(i) * 400000000);
    driver.write_zbuffer_row(20, 29, 12, written.data());
    driver.end_write_image();
    const std::vector<qvLong> read = row(12);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(double(read[std::size_t(i)]), double(written[std::size_t(i)]), 2.0 * step) << i;
    // The neighbouring rows must keep their cleared depth, which catches a write that lands one
    // row off.
    for (const int y : {11, 13})
        for (const qvLong depth : row(y))
            EXPECT_EQ(depth, farthest) << y;
    scene.end();
}

// Settings carry over from step to step, so the order of the calls matters.
TEST_F(GLZbuffer, EnablingFollowsTheSettings) {
    scene.begin();
    driver.enable_zbuffer(1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(depth_writes());
    driver.enable_zbuffer(0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(depth_writes());

    driver.always_enable_zbuffer(1);
    driver.enable_zbuffer(0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(depth_writes());
    // glClear obeys the depth mask, so the mask left off by the previous call has to come back on
    // for the clear to take effect.
    driver.clear_zbuffer(scene.box);
    EXPECT_TRUE(depth_writes());

    driver.two_pass_transparency_mode(qvTPT_MODE_TRANSPARENT_PHASE);
    driver.enable_zbuffer(1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(depth_writes());
    driver.two_pass_transparency_mode(qvTPT_MODE_OFF);

    // Flag 0 wins even though always-enable is still 1.
    driver.zbuffer_flag(qvZbufferFlag(0));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.zbuffer_flag(qvZbufferFlag(1));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // The mode is stored even though error 730 is reported.
    driver.hlhsr_mode(qvHL_HSR_PAINTERS);
    EXPECT_EQ(errors.take(), (std::vector<int>{730}));
    EXPECT_EQ(driver.hlhsr_mode(), qvHL_HSR_PAINTERS);
    driver.hlhsr_mode(qvHL_HSR_OFF);
    scene.end();

    driver.pick_on();
    driver.begin();
    driver.enable_zbuffer(0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    driver.end();
    driver.pick_off();
}

} // namespace
