#pragma once

#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/render/camera.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

/// The OpenGL driver with its protected state in reach.
class OpenGLProbe : public qvGLDriver {
public:
    using qvGLDriver::current_colour;
    using qvGLDriver::qvGLDriver;
    using qvGLDriver::the_a_h_alignment;
    using qvGLDriver::the_a_path;
    using qvGLDriver::the_a_upvector;
    using qvGLDriver::the_a_v_alignment;
    using qvGLDriver::the_gl_lights_on;
    using qvGLDriver::the_gl_nurbs_renderer;
    using qvGLDriver::the_hm_font_info;
};

/// A pixel of GL's window, x to the right and y up.
using Pixel = std::pair<int, int>;

/// An OpenGL driver on an off-screen window of 64 by 48 pixels, whose parallel camera looks along
/// -z at world x and y that are GL's window positions less (32, 24): GL's viewport is one pixel
/// wider and higher than the device box, so the window's 64 pixels span the view window's 64
/// units, and the point (x + 0.5 - 32, y + 0.5 - 24) is the centre of pixel (x, y).
class GLScene : public OpenLibrary {
protected:
    static constexpr int width = 64, height = 48;

    GLScene() {
        EXPECT_TRUE(window.ok());
        driver.window_size(device_box);
        camera.window_size(device_box);
        camera.view_port_dc(device_box);
        camera.view_window({-32, -24, 32, 24});
    }

    /// Begins a frame on the camera, cleared to black.
    void begin() {
        driver.begin();
        driver.erase(device_box, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
        driver.camera(&camera);
    }

    /// The world point at the centre of a pixel.
    static giPoint3 centre(int x, int y, double z = 0) { return {x + 0.5 - 32, y + 0.5 - 24, z}; }

    /// The red, green and blue bytes of every pixel, row by row from the bottom, read from GL.
    static std::vector<std::array<int, 3>> image() {
        std::vector<unsigned char> rgba(4 * width * height);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::array<int, 3>> rgb(width * height);
        for (int i = 0; i < width * height; ++i)
            rgb[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
        return rgb;
    }

    /// The pixels that are not black.
    static std::set<Pixel> lit() {
        const auto rgb = image();
        std::set<Pixel> pixels;
        for (int i = 0; i < width * height; ++i)
            if (rgb[i] != std::array<int, 3>{0, 0, 0})
                pixels.emplace(i % width, i / width);
        return pixels;
    }

    /// The pixels of one colour, in bytes.
    static std::set<Pixel> lit_in(const std::array<int, 3>& colour) {
        const auto rgb = image();
        std::set<Pixel> pixels;
        for (int i = 0; i < width * height; ++i)
            if (rgb[i] == colour)
                pixels.emplace(i % width, i / width);
        return pixels;
    }

    const giBox2 device_box{0, 0, width - 1, height - 1};
    OffScreenWindow window{width, height};
    OpenGLProbe driver{window};
    qvCamera camera{0};
};

/// The least and greatest x and y of the pixels.
inline std::array<int, 4> bounds(const std::set<Pixel>& pixels) {
    std::array<int, 4> b = {1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const auto& [x, y] : pixels) {
        b[0] = std::min(b[0], x);
        b[1] = std::min(b[1], y);
        b[2] = std::max(b[2], x);
        b[3] = std::max(b[3], y);
    }
    return b;
}
