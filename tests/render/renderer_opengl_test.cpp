#include "render/recording_driver.h"
#include "support/errors.h"
#include "support/gl_window.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/image.h>

#include <GL/gl.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int width = 64;
constexpr int height = 48;

/// A renderer with the OpenGL driver on an off-screen window.
class RendererOnGL : public OpenLibrary {
protected:
    RendererOnGL() {
        EXPECT_TRUE(window.ok());
        renderer->size(width, height);
    }

    qvGLDriver* gl_driver(int index) const {
        return dynamic_cast<qvGLDriver*>(renderer->driver(index));
    }

    ErrorLog errors;
    OffScreenWindow window{width, height};
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvGL_DRIVER)};
};

TEST_F(RendererOnGL, MakesAnOpenGLDriverOnAWidgetWindowForEitherName) {
    for (const qvDriverType type : {qvGL_DRIVER, qvNATIVE_DRIVER}) {
        const qvHandle<qvRenderer> made(new qvRenderer(window, type));
        EXPECT_EQ(made->driver_add_ok(), 1) << type;
        EXPECT_EQ(made->driver_type(), qvGL_DRIVER) << type;
        ASSERT_NE(dynamic_cast<qvGLDriver*>(made->driver(0)), nullptr) << type;
        EXPECT_EQ(made->get_opengl_driver(), made->driver(0)) << type;
        EXPECT_EQ(made->driver(0)->renderer(), made.get()) << type;
    }
}

TEST_F(RendererOnGL, EveryOpenGLDriverKeepsTheDepthBufferOnWhenAsked) {
    ASSERT_NE(gl_driver(0), nullptr);
    EXPECT_EQ(gl_driver(0)->always_enable_zbuffer(), 0);
    renderer->always_enable_zbuffer(1);
    EXPECT_EQ(gl_driver(0)->always_enable_zbuffer(), 1);

    // Drivers that come later learn the setting as they enter, made by the table or not.
    OffScreenWindow other(width, height);
    const int made = renderer->add_driver(other, qvGL_DRIVER, nullptr);
    auto* given = new qvGLDriver(other);
    const int entered = renderer->add_driver(given, nullptr);
    EXPECT_EQ(gl_driver(made)->always_enable_zbuffer(), 1);
    EXPECT_EQ(given->always_enable_zbuffer(), 1);

    renderer->always_enable_zbuffer(0);
    for (const int index : {0, made, entered})
        EXPECT_EQ(gl_driver(index)->always_enable_zbuffer(), 0) << index;
    // They go with their windows current, before the window that the test holds.
    renderer->remove_driver(made);
    renderer->remove_driver(entered);
}

TEST_F(RendererOnGL, ReadsTheStateOfGLInsideAFrameOrOneOfItsOwn) {
    EXPECT_EQ(renderer->get_driver_int(qvDP_VIEWPORT, 2), width);
    EXPECT_EQ(renderer->get_driver_int(qvDP_VIEWPORT, 3), height);
    EXPECT_EQ(qvWindow::current(), nullptr);
    renderer->begin();
    EXPECT_EQ(renderer->get_driver_bool(qvDP_SCISSOR_TEST, 0), 1);
    EXPECT_EQ(renderer->get_driver_float(qvDP_LINE_WIDTH, 0), 1.0);
    EXPECT_EQ(renderer->get_driver_int(qvDP_VIEWPORT, 16), -1);
    renderer->end();
    EXPECT_EQ(renderer->vertical_sync(), qvVSYNC_UNAVAILABLE);
    EXPECT_EQ(renderer->vertical_sync(1), 0);
}

TEST_F(RendererOnGL, OtherDriversGiveTheNeutralAnswers) {
    HeldWindow test_window;
    const qvHandle<qvRenderer> plain(new qvRenderer(test_window, qvTEST_DRIVER));
    EXPECT_EQ(plain->get_opengl_driver(), nullptr);
    EXPECT_EQ(plain->get_driver_bool(qvDP_SCISSOR_TEST, 0), 0);
    EXPECT_EQ(plain->get_driver_int(qvDP_VIEWPORT, 0), -1);
    EXPECT_EQ(plain->get_driver_float(qvDP_LINE_WIDTH, 0), -1.0);
    EXPECT_EQ(plain->vertical_sync(1), 0);
    EXPECT_EQ(plain->vertical_sync(), qvVSYNC_UNAVAILABLE);
}

TEST_F(RendererOnGL, ARubberBandPartnerOnTheSameWindowIsTheDefaultDriverInXor) {
    int err = -1;
    renderer->add_driver(qvRB_DRIVER_INDEX, window, qvGL_DRIVER, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(renderer->driver(qvRB_DRIVER_INDEX), renderer->driver(0));
    EXPECT_EQ(renderer->in_xor_mode(), 0);
    EXPECT_EQ(renderer->select_driver(qvRB_DRIVER_INDEX), 1);
    EXPECT_EQ(renderer->in_xor_mode(), 1);
    EXPECT_EQ(renderer->select_driver(0), 1);
    EXPECT_EQ(renderer->in_xor_mode(), 0);
}

TEST_F(RendererOnGL, PreparesForTheWindowsLossLeavingTheLastEntrySelected) {
    renderer->add_driver(qvRB_DRIVER_INDEX, window, qvGL_DRIVER, nullptr);
    HeldWindow test_window;
    const int last = renderer->add_driver(test_window, qvTEST_DRIVER, nullptr);
    renderer->pre_destroy();
    EXPECT_EQ(renderer->current_driver_index(), last);
    EXPECT_EQ(renderer->begun(), 0);
    EXPECT_EQ(qvWindow::current(), nullptr);
    // The driver still draws after it let go of its window's objects.
    renderer->select_driver(0);
    renderer->begin();
    renderer->end();
}

/// The red, green and blue bytes of every pixel, bottom row first.
std::vector<std::array<int, 3>> read_window() {
    std::vector<unsigned char> rgba(width * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::array<int, 3>> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
    return pixels;
}

TEST_F(RendererOnGL, ErasesTheViewportAndBoxesInTheirColours) {
    renderer->background_colour(gsColour(0.0, 0.0, 1.0));
    renderer->erase(qvERASE_ZBUFFER);
    renderer->erase(giBox2(8, 4, 23, 11), gsColour(1.0, 0.0, 0.0), qvERASE_ZBUFFER);
    renderer->begin();
    const std::vector<std::array<int, 3>> pixels = read_window();
    renderer->end();

    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    int reds = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= 8 && x <= 23 && y >= 4 && y <= 11;
            reds += pixels[y * width + x] == red;
            if (!inside) {
                EXPECT_EQ(pixels[y * width + x], blue) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(reds, 16 * 8);
}

/// A renderer with the image driver, of the same size.
struct HeldWindowForImages {
    HeldWindowForImages() { renderer->size(width, height); }
    qvHandle<qvTestWindow> window{new qvTestWindow};
    qvHandle<qvRenderer> renderer{new qvRenderer(window.get(), qvIMAGE_DRIVER)};
};

/// The pixels, as window column and row, that a white square covering the device box [x, x + 1]
/// by [y, y + 1] lights on a renderer of `width` by `height`, whose view window's corners land at
/// device (0, 0) and (width - 1, height - 1).
std::vector<std::array<int, 2>> lit_by_square(qvRenderer& renderer, double x, double y) {
    qvCamera& camera = *renderer.camera(0);
    const giBox2 seen = camera.view_window();
    // World x and y of a device point, where the window's corners land on the device.
    const giPoint3 low = camera.transform(giPoint3(seen.min.x, seen.min.y, 0), qvWORLD, qvDC);
    const giPoint3 high = camera.transform(giPoint3(seen.max.x, seen.max.y, 0), qvWORLD, qvDC);
    const auto world = [&](double dx, double dy) {
        return giPoint3(seen.min.x + (dx - low.x) / (high.x - low.x) * seen.width(),
                        seen.min.y + (dy - low.y) / (high.y - low.y) * seen.height(), 0);
    };
    EXPECT_NEAR(low.x, 0, 1e-9);
    EXPECT_NEAR(low.y, 0, 1e-9);
    EXPECT_NEAR(high.x, width - 1, 1e-9);
    EXPECT_NEAR(high.y, height - 1, 1e-9);
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvReflectionModel(qvREFLECTION_NONE));
    root->add_last(new qvShadingMethod(qvFLAT_SHADING));
    root->add_last(new qvSurfColour(1, 1, 1));
    root->add_last(new qvTriangleBlock(
        new giTriBlock({world(x, y), world(x + 1, y), world(x + 1, y + 1), world(x, y + 1)},
                       {{0, 1, 2}, {0, 2, 3}}),
        1));
    renderer.background_colour(gsColour(0, 0, 0));
    renderer.erase(qvERASE_ZBUFFER);
    renderer.render_network(root.get());
    const std::unique_ptr<qvImage> image(renderer.read_image(utString("frame")));
    const auto& picture = static_cast<const qvVellImage&>(*image);
    std::vector<std::array<int, 2>> lit;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column)
            if ((picture.get_row(row)[column] & 0xFFFFFF) != 0)
                lit.push_back({column, row});
    return lit;
}

TEST_F(RendererOnGL, SizeGivesDeviceCoordinatesUpToOneLessAndEachDriverItsPixelCentres) {
    // The image driver's pixel (i, j) has its centre at device (i + 0.5, j + 0.5), so the last
    // column and row lie outside the view; OpenGL stretches the view over every pixel, which puts
    // the centre of its pixel i at (i + 0.5) (width - 1) / width.
    HeldWindowForImages images;
    const struct {
        const char* name;
        qvRenderer* renderer;
        double x_scale, y_scale;
    } drivers[] = {{"image", images.renderer.get(), 1, 1},
                   {"OpenGL", renderer.get(), (width - 1.0) / width, (height - 1.0) / height}};
    const std::array<double, 2> squares[] = {{10, 5}, {62, 46}, {0, 0}, {30.3, 20.8}, {63, 47}};
    for (const auto& driver : drivers)
        for (const auto& [x, y] : squares) {
            std::vector<std::array<int, 2>> want;
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i) {
                    const double cx = (i + 0.5) * driver.x_scale, cy = (j + 0.5) * driver.y_scale;
                    // Only within the view, which reaches device (width - 1, height - 1).
                    const bool seen = cx < width - 1 && cy < height - 1;
                    if (seen && cx > x && cx < x + 1 && cy > y && cy < y + 1)
                        want.push_back({i, j});
                }
            EXPECT_EQ(lit_by_square(*driver.renderer, x, y), want)
                << driver.name << " square at " << x << ", " << y;
        }
}

} // namespace
