#include "driver/opengl/gl_scene.h"

#include <qvs/driver/opengl/gl_pixel_rectangle.h>
#include <qvs/platform/curve/cs_polyline.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>

namespace {

class GLPixels : public GLScene {
protected:
    /// A row of distinct opaque pixels.
    static std::vector<qvLong> pattern(int n, int seed) {
        std::vector<qvLong> pixels(n);
        for (int i = 0; i < n; ++i)
            pixels[i] = qvLong(0xFF000000u | unsigned(seed * 40503 + i * 2654435761u) >> 8);
        return pixels;
    }

    std::vector<qvLong> row(int x, int y, int n) {
        std::vector<qvLong> pixels(n, 0);
        driver.read_pixels_row(x, y, pixels.data(), n);
        return pixels;
    }
};

/// A rectangle of another driver's pixels.
class ForeignRectangle : public gsPixelRectangle {
public:
    int width() const override { return 1; }
    int height() const override { return 1; }
    qvPixelFormatType format_type() override { return qvPIXEL_FORMAT_X; }
};

TEST_F(GLPixels, RowsWrittenWhileWritingAnImageReadBackAsWritten) {
    begin();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);

    driver.begin_write_image();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    const std::pair<int, int> starts[] = {{0, 0}, {5, 17}, {40, 47}, {0, 30}};
    for (int k = 0; k < 4; ++k)
        driver.write_pixels_row(starts[k].first, starts[k].second, pattern(24, k).data(), 24);
    // The depth buffer takes rows at window positions too: with the depth test on and always
    // passing, as the z-buffer's rows are written.
    std::vector<std::uint32_t> depths(width);
    for (int x = 0; x < width; ++x)
        depths[x] = std::uint32_t(x) * 67108864u + 12345u;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glRasterPos2i(0, 9);
    glDrawPixels(width, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depths.data());
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    driver.end_write_image();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(qvWindow::current(), window);

    for (int k = 0; k < 4; ++k) {
        const auto [x, y] = starts[k];
        const int n = std::min(24, width - x);
        const std::vector<qvLong> wanted = pattern(24, k);
        EXPECT_EQ(row(x, y, n), std::vector<qvLong>(wanted.begin(), wanted.begin() + n)) << k;
    }
    // Pixels write no depths; the depth row is within two steps of what was written.
    std::vector<float> read(width);
    driver.read_zbuffer(0, 17, width, 1, read.data());
    for (int x = 5; x < 29; ++x)
        EXPECT_FLOAT_EQ(read[x], 0.25f) << x;
    driver.read_zbuffer(0, 9, width, 1, read.data());
    for (int x = 0; x < width; ++x)
        EXPECT_NEAR(read[x], depths[x] / 4294967295.0, 2.0 / ((1 << 24) - 1)) << x;
    glDisable(GL_DEPTH_TEST);
    driver.end();
}

TEST_F(GLPixels, ImagesWrittenInAFrameStartAtTheirDevicePoint) {
    begin();
    const std::vector<qvLong> block = pattern(6 * 3, 7);
    driver.write_pixels_image(0, 0, block.data(), 6, 3);
    driver.write_pixels_image(20, 10, block.data(), 6, 3);
    driver.write_pixels_row(30, 20, block.data(), 6);
    // A corner of the device is taken half a pixel in, which GL's viewport, a pixel wider and
    // higher than the device box, carries just past the centre of pixel (0, 0).
    for (int r = 0; r < 3; ++r) {
        const std::vector<qvLong> wanted(block.begin() + 6 * r, block.begin() + 6 * r + 6);
        EXPECT_EQ(row(1, 1 + r, 6), wanted) << r;
        EXPECT_EQ(row(20, 10 + r, 6), wanted) << r;
    }
    EXPECT_EQ(row(30, 20, 6), std::vector<qvLong>(block.begin(), block.begin() + 6));
    driver.end();
}

TEST_F(GLPixels, RectanglesGoAndComeBackWhole) {
    begin();
    const std::vector<qvLong> block = pattern(5 * 4, 3);
    driver.begin_write_image();
    driver.write_pixels_image(10, 10, block.data(), 5, 4);
    driver.end_write_image();
    gsPixelRectangle* rectangle = driver.read_pixel_rect(10, 10, 5, 4);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->width(), 5);
    EXPECT_EQ(rectangle->height(), 4);
    std::ostringstream printed;
    static_cast<gsGLPixelRectangle*>(rectangle)->print(printed);
    EXPECT_EQ(printed.str(),
              "gsGLPixelRectangle {\n  Width: 5\n  Height: 4\n  Type: qvPIXEL_FORMAT_GL\n}\n");
    driver.begin_write_image();
    EXPECT_EQ(driver.write_pixel_rect(30, 2, rectangle), 1);
    driver.end_write_image();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(row(30, 2 + r, 5),
                  std::vector<qvLong>(block.begin() + 5 * r, block.begin() + 5 * r + 5));
    EXPECT_EQ(gsGLPixelRectangle::ic_count(), 1);
    EXPECT_EQ(driver.free_pixels(rectangle), 1);
    EXPECT_EQ(gsGLPixelRectangle::ic_count(), 0);

    gsPixelRectangle* empty = driver.read_pixel_rect(0, 0, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(static_cast<gsGLPixelRectangle*>(empty)->pixels(), nullptr);
    EXPECT_EQ(empty->width(), 0);
    driver.free_pixels(empty);
    driver.end();
    EXPECT_TRUE(errors.take().empty());
}

TEST_F(GLPixels, RefusesRectanglesItCannotMakeOrDidNotMake) {
    EXPECT_EQ(driver.read_pixel_rect(0, 0, -1, 4), nullptr);
    EXPECT_EQ(driver.read_pixel_rect(0, 0, 65536, 65536), nullptr);
    EXPECT_EQ(driver.read_pixel_rect(0, 0, INT_MAX, 2), nullptr);
    EXPECT_EQ(errors.take(), std::vector<int>(3, qvERR_GL_READ_PIXEL_RECT_NO_MEMORY));

    ForeignRectangle foreign;
    EXPECT_EQ(driver.write_pixel_rect(0, 0, nullptr), 0);
    EXPECT_EQ(driver.write_pixel_rect(0, 0, &foreign), 0);
    EXPECT_EQ(driver.free_pixels(nullptr), 0);
    EXPECT_EQ(driver.free_pixels(&foreign), 0);
    EXPECT_EQ(errors.take(),
              (std::vector<int>{qvERR_GL_WRITE_PIXEL_RECT_NO_PIXELS, qvERR_GL_PIXEL_RECT_FORMAT,
                                qvERR_GL_WRITE_PIXEL_RECT_NO_PIXELS, qvERR_GL_PIXEL_RECT_FORMAT}));
}

TEST_F(GLPixels, BitmapsAtARasterPositionTakeTheColourWithLightingOff) {
    begin();
    driver.line_colour(gsColour(1, 0, 1));
    glEnable(GL_LIGHTING);
    driver.the_gl_lights_on = 1;
    driver.raster_position(centre(20, 30));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(driver.the_gl_lights_on, 0);
    // Two rows of eight, the lower one with its left half lit.
    const char bits[] = {char(0xF0), 0, 0, 0, char(0xFF), 0, 0, 0};
    driver.bitmap(8, 2, 0, 0, 0, 0, bits, 0, 0, 0);
    std::set<Pixel> wanted;
    for (int x = 20; x < 28; ++x) {
        if (x < 24)
            wanted.emplace(x, 30);
        wanted.emplace(x, 31);
    }
    EXPECT_EQ(lit_in({255, 0, 255}), wanted);
    driver.end();
}

class GLEraseQuad : public GLScene {
protected:
    /// The corner of pixel (x, y) nearest the window's origin.
    static giPoint3 corner(int x, int y) { return {x - 32.0, y - 24.0, 0}; }

    void erase_red() {
        driver.erase_quad(corner(10, 10), corner(20, 10), corner(20, 15), corner(10, 15),
                          gsColour(1, 0, 0));
    }
};

TEST_F(GLEraseQuad, FillsThePixelsInsideWhateverTheDepthsSay) {
    begin();
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    erase_red();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    const auto red = lit_in({255, 0, 0});
    EXPECT_EQ(red.size(), 50u);
    EXPECT_EQ(bounds(red), (std::array<int, 4>{10, 10, 19, 14}));
    EXPECT_EQ(lit().size(), 50u);
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    driver.end();
}

TEST_F(GLEraseQuad, GivesBackTheColourBeforeOrForgetsItsOwn) {
    begin();
    // No colour before: the driver knows none after, so the next line sends its own.
    driver.current_colour.reset();
    erase_red();
    EXPECT_FALSE(driver.current_colour.has_value());
    driver.line_colour(gsColour(0, 1, 0));
    driver.polyline(csPolyline3{centre(10, 30), centre(30, 30)});
    EXPECT_EQ(lit_in({0, 255, 0}).size(), 20u);

    // A colour before: it is GL's again after.
    erase_red();
    ASSERT_TRUE(driver.current_colour.has_value());
    EXPECT_TRUE(driver.current_colour->equal(gsColour(0, 1, 0), 1e-9));
    EXPECT_EQ(driver.verify_ogl_state(), 1);
    driver.end();
}

} // namespace
