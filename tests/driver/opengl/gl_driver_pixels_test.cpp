// GLEW before any other GL header.
#include <GL/glew.h>

#include "driver/opengl/gl_scene.h"
#include "driver/probe_driver.h"

#include <qvs/driver/image_driver.h>
#include <qvs/driver/opengl/gl_pixel_rectangle.h>
#include <qvs/platform/curve/cs_polyline.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>

namespace {

class GLPixels : public GLScene {
public:
    /// A row of distinct opaque pixels.
    static std::vector<qvLong> pattern(int n, int seed) {
        std::vector<qvLong> pixels(n);
        // The unsigned factor makes the sum wrap modulo 2^32 without undefined behaviour. The
        // shift binds before the `|`, so the hash fills the 24 colour bits and the top byte stays
        // 0xFF: seed 0 gives 0xFF000000 for i = 0 and 0xFF9E3779 for i = 1.
        for (int i = 0; i < n; ++i)
            pixels[i] = qvLong(0xFF000000u | unsigned(seed * 40503 + i * 2654435761u) >> 8);
        return pixels;
    }

protected:
    std::vector<qvLong> row(int x, int y, int n) {
        // Starts from zeros, which no `pattern` pixel equals because of its top byte, so pixels
        // that the read leaves alone show up as differences.
        std::vector<qvLong> pixels(n, 0);
        driver.read_pixels_row(x, y, pixels.data(), n);
        return pixels;
    }
};

/// GL without window positions, as before GL 1.4, for as long as it lives.
class WithoutWindowPositions {
public:
    // Saves GLEW's function pointer and, if `taken`, clears it, so code that checks the pointer
    // sees a GL without the call. With `taken` false nothing changes, which lets one loop cover
    // both cases.
    explicit WithoutWindowPositions(bool taken) : the_entry(__glewWindowPos3d) {
        if (taken)
            __glewWindowPos3d = nullptr;
    }
    // A copy would write the saved pointer back a second time, possibly while another object still
    // needs it cleared.
    WithoutWindowPositions(const WithoutWindowPositions&) = delete;
    WithoutWindowPositions& operator=(const WithoutWindowPositions&) = delete;
    // Restoring in the destructor covers early exits from a test too; the pointer is global and
    // would otherwise stay cleared for later tests.
    ~WithoutWindowPositions() { __glewWindowPos3d = the_entry; }

private:
    PFNGLWINDOWPOS3DPROC the_entry;
};

/// A rectangle of another driver's pixels.
class ForeignRectangle : public gsPixelRectangle {
public:
    int width() const override { return 1; }
    int height() const override { return 1; }
    // The format is what tells this rectangle from the GL driver's own, and the refusals below
    // depend on it.
    qvPixelFormatType format_type() override { return qvPIXEL_FORMAT_X; }
};

TEST_F(GLPixels, RowsWrittenWhileWritingAnImageReadBackAsWritten) {
    begin();
    // The depth test is on before the image is begun, so that `begin_write_image` has something to
    // switch off and `end_write_image` something to restore. The buffer is filled with 0.25 to
    // reveal depths written by mistake.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);

    driver.begin_write_image();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // The rows touch the edges of the window: the one from x = 40 ends at pixel 63, and y = 47 is
    // the top row.
    const std::pair<int, int> starts[] = {{0, 0}, {5, 17}, {40, 47}, {0, 30}};
    for (int k = 0; k < 4; ++k)
        driver.write_pixels_row(starts[k].first, starts[k].second, pattern(24, k).data(), 24);
    // The depth buffer takes rows at window positions too: with the depth test on and always
    // passing, as the z-buffer's rows are written.
    std::vector<std::uint32_t> depths(width);
    // Steps of 2^26 spread 64 values over the 32-bit range without overflow: the last is 63 *
    // 67108864 + 12345 = 4227870777, below 2^32.
    for (int x = 0; x < width; ++x)
        depths[x] = std::uint32_t(x) * 67108864u + 12345u;
    // GL writes no depths while the depth test is disabled, so it has to be on for this row, with
    // a function that lets any value through.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glRasterPos2i(0, 9);
    glDrawPixels(width, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depths.data());
    glDepthFunc(GL_LEQUAL);
    // Switched off again before the image ends, so that the enabled test found afterwards is the
    // driver's doing and not left over from here.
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
    // The buffer keeps 24 bits, so a step is 1 / (2^24 - 1). Dividing by 2^32 - 1 brings the
    // unsigned integers to GL's range of 0 to 1.
    for (int x = 0; x < width; ++x)
        EXPECT_NEAR(read[x], depths[x] / 4294967295.0, 2.0 / ((1 << 24) - 1)) << x;
    glDisable(GL_DEPTH_TEST);
    driver.end();
}

/// Rows and images that reach the edges of the 64 by 48 device: (x, y, width, height).
constexpr std::array<std::array<int, 4>, 6> edge_writes = {
    {{0, 0, 6, 3}, {60, 40, 4, 1}, {0, 47, 64, 1}, {58, 44, 6, 3}, {20, 10, 5, 4}, {63, 0, 1, 40}}};

/// Writes the rows and images of `edge_writes` through the driver, each of its own pattern.
void write_edges(qvDriver& driver) {
    // The areas in the table do not overlap. A new entry must keep to that, because the patterns
    // are read back after all of them have been written. The index also serves as the seed, so a
    // reader can make the same pattern again.
    for (int k = 0; k < int(edge_writes.size()); ++k) {
        const auto [x, y, w, h] = edge_writes[k];
        const std::vector<qvLong> pixels = GLPixels::pattern(w * h, k);
        // A height of one goes through the row call and anything higher through the image call, so
        // the table exercises both, including a column one pixel wide.
        if (h == 1)
            driver.write_pixels_row(x, y, pixels.data(), w);
        else
            driver.write_pixels_image(x, y, pixels.data(), w, h);
    }
}

TEST_F(GLPixels, RowsAndImagesInAFrameLandOnTheDevicePixelsTheyNameAsOnTheImageDriver) {
    HeldWindow image_window;
    qvImageDriver image(image_window);
    image.window_size(device_box);
    image.begin();
    image.camera(&camera);
    image.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    // The image driver's picture is the reference: it is read once, row y at offset y * width, and
    // serves all four runs below.
    write_edges(image);
    std::vector<qvLong> expected(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        image.read_pixels_row(0, y, &expected[std::size_t(y) * width], width);
    image.end();

    for (const bool old_gl : {false, true})
        for (const bool writing_image : {false, true}) {
            // Made before the frame begins and destroyed after it has ended, so the whole frame
            // runs with the same entry point.
            const WithoutWindowPositions gl_before_window_positions(old_gl);
            begin();
            if (writing_image)
                driver.begin_write_image();
            write_edges(driver);
            if (writing_image)
                driver.end_write_image();
            // Differences are counted over all 3072 pixels, so a misplaced write gives one failure
            // and not thousands. The untouched pixels are compared too, which catches anything
            // drawn outside the areas.
            int differing = 0;
            for (int y = 0; y < height; ++y) {
                const std::vector<qvLong> drawn = row(0, y, width);
                for (int x = 0; x < width; ++x)
                    differing +=
                        (drawn[x] & 0xFFFFFF) != (expected[std::size_t(y) * width + x] & 0xFFFFFF);
            }
            EXPECT_EQ(differing, 0) << writing_image << old_gl;
            // Each write reads back as its pattern, row by row from its lower-left corner.
            for (int k = 0; k < int(edge_writes.size()); ++k) {
                const auto [x, y, w, h] = edge_writes[k];
                const std::vector<qvLong> pixels = pattern(w * h, k);
                // Row r of a block starts at pixel w * r: for the 6 by 3 block at the origin, row
                // 2 is pixels 12 to 17 at y = 2. Unlike the count above, this comparison includes
                // the top byte.
                for (int r = 0; r < h; ++r)
                    EXPECT_EQ(row(x, y + r, w), std::vector<qvLong>(pixels.begin() + w * r,
                                                                    pixels.begin() + w * r + w))
                        << k << ", " << r << ", " << writing_image << old_gl;
            }
            driver.end();
        }
}

TEST_F(GLPixels, DepthRowsInAFrameLandOnTheirRowAndReadBackAsWritten) {
    for (const bool old_gl : {false, true})
        for (const bool writing_image : {false, true}) {
            const WithoutWindowPositions gl_before_window_positions(old_gl);
            begin();
            driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
            driver.enable_zbuffer(1);
            driver.clear_zbuffer(device_box);
            if (writing_image)
                driver.begin_write_image();
            std::vector<qvLong> written(width);
            // The bottom row, one in the middle and the top row. The rows between keep the cleared
            // depth, so a depth row that lands one line off fails twice.
            for (const int y : {0, 17, height - 1}) {
                // The arithmetic is in long long because 63 * 50000000 = 3150000000 does not fit
                // in 32 bits. The sums do fit: they run from -2147483647 to 1002516353.
                for (int x = 0; x < width; ++x)
                    written[x] = qvLong(-2147483647LL + x * 50000000LL);
                // The row is given by its first and last pixel, both included, hence width - 1.
                driver.write_zbuffer_row(0, width - 1, y, written.data());
            }
            if (writing_image)
                driver.end_write_image();
            std::vector<qvLong> read(width);
            for (int y = 0; y < height; ++y) {
                driver.read_zbuffer_row(0, width - 1, y, read.data());
                const bool was_written = y == 0 || y == 17 || y == height - 1;
                for (int x = 0; x < width; ++x) {
                    // Depths go through 24 bits.
                    const double wanted =
                        was_written ? -2147483647.0 + x * 50000000.0 : 2147483647.0;
                    // One step of 24 bits is 2^32 / 2^24 = 256 in these units, so the tolerance is
                    // a little under four steps.
                    EXPECT_NEAR(double(read[x]), wanted, 1000.0)
                        << x << ", " << y << ", " << writing_image << old_gl;
                }
            }
            // Switched off before the frame ends, so each of the four runs starts by enabling the
            // z-buffer itself.
            driver.enable_zbuffer(0);
            driver.end();
        }
}

TEST_F(GLPixels, RectanglesGoAndComeBackWhole) {
    begin();
    const std::vector<qvLong> block = pattern(5 * 4, 3);
    driver.begin_write_image();
    driver.write_pixels_image(10, 10, block.data(), 5, 4);
    driver.end_write_image();
    // The caller holds the rectangle until it passes it to `free_pixels`; the instance count below
    // goes from 1 to 0 to show that this destroys it.
    gsPixelRectangle* rectangle = driver.read_pixel_rect(10, 10, 5, 4);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->width(), 5);
    EXPECT_EQ(rectangle->height(), 4);
    std::ostringstream printed;
    static_cast<gsGLPixelRectangle*>(rectangle)->print(printed);
    EXPECT_EQ(printed.str(),
              "gsGLPixelRectangle {\n  Width: 5\n  Height: 4\n  Type: qvPIXEL_FORMAT_GL\n}\n");
    // The copy goes to a different place from the block it was read from, so that finding the
    // pattern there proves the write.
    driver.begin_write_image();
    EXPECT_EQ(driver.write_pixel_rect(30, 2, rectangle), 1);
    driver.end_write_image();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(row(30, 2 + r, 5),
                  std::vector<qvLong>(block.begin() + 5 * r, block.begin() + 5 * r + 5));
    EXPECT_EQ(gsGLPixelRectangle::ic_count(), 1);
    EXPECT_EQ(driver.free_pixels(rectangle), 1);
    EXPECT_EQ(gsGLPixelRectangle::ic_count(), 0);

    // An empty rectangle is a valid result and not a failure: it has a size of 0 and a pixel
    // pointer that is not null, and it has to be freed like any other.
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
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic and would pass for an empty
    // rectangle. INT_MAX * 2 likewise exceeds an int. Both have to be refused with null and an
    // error.
    EXPECT_EQ(driver.read_pixel_rect(0, 0, 65536, 65536), nullptr);
    EXPECT_EQ(driver.read_pixel_rect(0, 0, INT_MAX, 2), nullptr);
    EXPECT_EQ(errors.take(), std::vector<int>(3, qvERR_GL_READ_PIXEL_RECT_NO_MEMORY));

    // This rectangle lives on the stack, so `free_pixels` must refuse it without deleting it.
    ForeignRectangle foreign;
    EXPECT_EQ(driver.write_pixel_rect(0, 0, nullptr), 0);
    EXPECT_EQ(driver.write_pixel_rect(0, 0, &foreign), 0);
    EXPECT_EQ(driver.free_pixels(nullptr), 0);
    EXPECT_EQ(driver.free_pixels(&foreign), 0);
    // Errors come in the order of the calls: null is reported as having no pixels and the foreign
    // rectangle as having the wrong format, with the same two codes for writing and for freeing.
    EXPECT_EQ(errors.take(),
              (std::vector<int>{qvERR_GL_WRITE_PIXEL_RECT_NO_PIXELS, qvERR_GL_PIXEL_RECT_FORMAT,
                                qvERR_GL_WRITE_PIXEL_RECT_NO_PIXELS, qvERR_GL_PIXEL_RECT_FORMAT}));
}

TEST_F(GLPixels, BitmapsAtARasterPositionTakeTheColourWithLightingOff) {
    begin();
    driver.line_colour(gsColour(1, 0, 1));
    glEnable(GL_LIGHTING);
    driver.the_gl_lights_on = 1;
    // GL fixes a bitmap's colour when the raster position is set, not when the bitmap is drawn.
    // Colour and lighting therefore have to be right by the end of this call.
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

    // The edges run along pixel borders, so exactly the centres from (10.5, 10.5) to (19.5, 14.5)
    // lie inside: 10 * 5 = 50 pixels.
    void erase_red() {
        driver.erase_quad(corner(10, 10), corner(20, 10), corner(20, 15), corner(10, 15),
                          gsColour(1, 0, 0));
    }
};

TEST_F(GLEraseQuad, FillsThePixelsInsideWhateverTheDepthsSay) {
    begin();
    // With zero in the depth buffer and GL_LESS, no fragment can pass the depth test. The quad
    // appears only if the driver sets the test aside, and the test has to be on again afterwards.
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
    // GL still holds the quad's red here. An empty record makes the next line send its green; a
    // stale one could let the line come out red.
    EXPECT_FALSE(driver.current_colour.has_value());
    driver.line_colour(gsColour(0, 1, 0));
    driver.polyline(csPolyline3{centre(10, 30), centre(30, 30)});
    EXPECT_EQ(lit_in({0, 255, 0}).size(), 20u);

    // A colour before: it is GL's again after.
    erase_red();
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(driver.current_colour.has_value());
    EXPECT_TRUE(driver.current_colour->equal(gsColour(0, 1, 0), 1e-9));
    EXPECT_EQ(driver.verify_ogl_state(), 1);
    driver.end();
}

} // namespace
