// The image driver and the OpenGL driver, given the same scene, draw the same picture.

#include "driver/opengl/gl_shading_scene.h"
#include "driver/soft_scene.h"
#include "support/meshes.h"
#include "support/open_library.h"

#include <qvs/driver/image_driver.h>
#include <qvs/element/shading_attributes.h>

#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

/// Red, green and blue bytes of every pixel, bottom row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[3 * (std::size_t(y) * width + x)]; }
    bool lit(int x, int y) const {
        const unsigned char* p = at(x, y);
        return p[0] + p[1] + p[2] > 0;
    }
};

Picture gl_picture(int width, int height) {
    Picture picture{width, height, std::vector<unsigned char>(3 * std::size_t(width) * height)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    return picture;
}

Picture soft_picture(qvDriver& driver, int width, int height) {
    Picture picture{width, height, std::vector<unsigned char>(3 * std::size_t(width) * height)};
    std::vector<qvLong> row(width);
    for (int y = 0; y < height; ++y) {
        driver.read_pixels_row(0, y, row.data(), width);
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                picture.rgb[3 * (std::size_t(y) * width + x) + k] =
                    static_cast<unsigned char>(SoftScene::channel(row[x], k));
    }
    return picture;
}

/// Draws a scene into a frame of each driver: both begin, take the camera, enable the z-buffer
/// unless told not to, erase to black, then the scene sets their attributes and draws.
class TwoDrivers : public OpenLibrary {
protected:
    TwoDrivers(int width, int height)
        : width(width), height(height), box(0, 0, width - 1.0, height - 1.0), window(width, height),
          gl(window), soft(soft_window) {
        gl.window_size(box);
        soft.window_size(box);
    }

    using Scene = std::function<void(qvDriver&, qvLightSet&)>;

    void draw(qvCamera& camera, const Scene& scene, bool zbuffered = true) {
        draw(camera, camera, scene, zbuffered);
    }
    /// The same with a camera for each driver.
    void draw(qvCamera& gl_camera, qvCamera& soft_camera, const Scene& scene,
              bool zbuffered = true) {
        const auto frame = [&](qvDriver& driver, qvLightSet& lights) {
            driver.begin();
            driver.camera(&driver == &gl ? &gl_camera : &soft_camera);
            if (zbuffered)
                driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
            driver.erase(box, gsColour(0, 0, 0), qvERASE_ZBUFFER);
            scene(driver, lights);
        };
        frame(gl, gl_lights);
        gl_seen = gl_picture(width, height);
        gl.end();
        frame(soft, soft_lights);
        soft_seen = soft_picture(soft, width, height);
        soft.end();
    }

    const int width, height;
    const giBox2 box;
    OffScreenWindow window;
    qvGLDriver gl;
    HeldWindow soft_window;
    qvImageDriver soft;
    qvLightSet gl_lights, soft_lights;
    Picture gl_seen, soft_seen;
};

/// Lights the blocks that follow with the lights given, all on, by the specular model.
void light(qvDriver& driver, qvLightSet& lights, const std::vector<qvLight*>& given) {
    const std::vector<int> on(given.size(), 1);
    for (int i = 0; i < int(given.size()); ++i)
        lights.set(i, given[i]);
    driver.lightset(&lights);
    driver.light_state(qvLightState(int(on.size()), on.data()));
    driver.reflection_model(qvREFLECTION_SPECULAR);
}

/// A camera whose viewport is the whole device box, showing the window given.
void frame_camera(qvCamera& camera, const giBox2& box, const giBox2& window) {
    camera.window_size(box);
    camera.view_port_dc(box);
    camera.view_window(window);
}

class PlanesOfBothDrivers : public TwoDrivers {
protected:
    PlanesOfBothDrivers() : TwoDrivers(96, 80) {}
};

TEST_F(PlanesOfBothDrivers, ClipTheSameOnADriverThatNeverEnabledItsZbuffer) {
    qvCamera camera(0);
    frame_camera(camera, box, {0, 0, 96, 80});
    camera.front_plane(50);
    camera.back_plane(-50);
    camera.centre_proj_ref_point();
    // A ramp from z = 100 at the left edge to -100 at the right, crossing both planes.
    const qvTriangleBlock ramp = block_of(giTriBlock(
        {{0, 0, 100}, {96, 0, -100}, {96, 80, -100}, {0, 80, 100}}, {{0, 1, 2}, {0, 2, 3}}));
    const auto unlit = [&](qvDriver& driver, qvLightSet&) {
        driver.shading_method(qvFLAT_SHADING);
        driver.reflection_model(qvREFLECTION_NONE);
        driver.surf_colour(gsColour(1, 1, 1));
        driver.triangle_block(ramp);
    };
    // OpenGL hands Phong blocks to the software shader, whose clipping must agree with its own.
    const auto phong = [&](qvDriver& driver, qvLightSet& lights) {
        light(driver, lights, {new qvAmbientLight(gsColour(1, 1, 1))});
        driver.shading_method(qvPHONG_SHADING);
        driver.surf_colour(gsColour(1, 1, 1));
        driver.reflection_attributes(
            qvReflectionAttributes(1, 0, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)));
        driver.triangle_block(ramp);
    };
    for (const auto& [name, scene] :
         {std::pair<const char*, Scene>{"unlit", unlit}, {"Phong", phong}}) {
        draw(camera, scene, false);
        int shown = 0;
        for (int x = 0; x < width; ++x) {
            const double z = 100 - 200 * (x + 0.5) / width;
            // Each driver puts its pixel centres a little differently near the planes.
            if (std::abs(std::abs(z) - 50) <= 3)
                continue;
            EXPECT_EQ(gl_seen.lit(x, 40), std::abs(z) < 50) << name << ", column " << x;
            EXPECT_EQ(soft_seen.lit(x, 40), std::abs(z) < 50) << name << ", column " << x;
            shown += gl_seen.lit(x, 40);
        }
        EXPECT_GT(shown, 40) << name;
    }
}

/// The lit tower seen from above and to one side: an ambient light, a white light from the upper
/// left and a dim blue one from below right, on a warm material with white highlights.
void draw_tower(qvDriver& driver, qvLightSet& lights, const qvTriangleBlock& tower) {
    light(driver, lights,
          {new qvAmbientLight(gsColour(0.15, 0.15, 0.15)),
           new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.5, -0.6, -0.6)),
           new qvDirectionalLight(gsColour(0.2, 0.3, 0.6), giVector3(-0.7, 0.4, -0.3))});
    driver.shading_method(qvGOURAUD_SHADING);
    driver.surf_colour(gsColour(0.8, 0.55, 0.3));
    driver.reflection_attributes(
        qvReflectionAttributes(0.4, 0.7, 0, 0.5, 20, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    driver.triangle_block(tower);
}

class TowerOnBothDrivers : public TwoDrivers {
protected:
    TowerOnBothDrivers() : TwoDrivers(240, 240) {}

    /// Counts the pixels whose channels differ by more than 4 between the pictures; of those, the
    /// ones that are lit in both and differ only by OpenGL's red being the brighter, and the ones
    /// whose colour on the image driver lies beyond what OpenGL shows within a pixel of them.
    struct Differences {
        int all = 0, gl_redder = 0, beyond_a_pixel = 0, worst = 0;
    };
    Differences differences() const {
        Differences found;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* g = gl_seen.at(x, y);
                const unsigned char* s = soft_seen.at(x, y);
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(g[k] - s[k]));
                found.worst = std::max(found.worst, d);
                if (d <= 4)
                    continue;
                ++found.all;
                found.gl_redder += soft_seen.lit(x, y) && g[0] - s[0] > 4 &&
                                   std::abs(g[1] - s[1]) <= 4 && std::abs(g[2] - s[2]) <= 4;
                found.beyond_a_pixel += !near_on_gl(x, y);
            }
        return found;
    }

    /// Whether each channel of the image driver's pixel lies within 4 of the range that OpenGL's
    /// picture takes in the pixel and its eight neighbours.
    bool near_on_gl(int x, int y) const {
        for (int k = 0; k < 3; ++k) {
            int low = 255, high = 0;
            for (int j = std::max(y - 1, 0); j <= std::min(y + 1, height - 1); ++j)
                for (int i = std::max(x - 1, 0); i <= std::min(x + 1, width - 1); ++i) {
                    low = std::min<int>(low, gl_seen.at(i, j)[k]);
                    high = std::max<int>(high, gl_seen.at(i, j)[k]);
                }
            const int c = soft_seen.at(x, y)[k];
            if (c < low - 4 || c > high + 4)
                return false;
        }
        return true;
    }

    const qvTriangleBlock tower = block_of(tower_mesh(256, 5));
};

// Both drivers light with the unit vector of the view normal, so neither picture changes with
// its length. Two causes still tell them apart, each by more than 4 levels in some pixels:
// - Pixel centres. The image driver maps the view onto its DC box, whose pixel centres lie 239
//   pixels apart from side to side, and OpenGL onto its viewport, which is one pixel wider, so
//   the pictures drift apart by up to a pixel towards the upper right. Along the creases and
//   outlines of the collars and across the steep shading under the bead, that changes 2595
//   pixels in parallel and 2444 in perspective, of the tower's 23000 to 24000, by more than 4
//   levels, by up to 150 where a collar's edge passes; 2800 are allowed. All but 7 and 14 of them
//   lie, channel by channel, within 4 of the colours that OpenGL shows in the pixel and its eight
//   neighbours (20 are allowed): those few lie on the bead's outline, where the darkest fringe of
//   a sliver triangle falls on a pixel centre of one driver only, or where the highlight
//   saturates OpenGL's red, as below.
// - OpenGL's separate specular colour. OpenGL clamps the highlight and the rest of the light each
//   to 1 at the corners and adds them at each pixel; the image driver adds them and clamps the sum
//   at the corners. Where the warm material's red and the white highlight add up to more than 1 at
//   a corner, OpenGL's red stays higher between the corners; green and blue never reach 1. With
//   the image driver's viewport one pixel wider, so that both drivers have their pixel centres in
//   the same places, only those differences are left: 77 pixels in parallel and 112 in
//   perspective (125 allowed), by up to 11 levels (12 allowed), all in red and all redder on
//   OpenGL, and no pixel is lit on one driver only.
TEST_F(TowerOnBothDrivers, LooksTheSameInPerspectiveAndParallelWhateverTheNormalsLength) {
    ASSERT_GE(tower.triangle_block()->num_triangles(), 50000);
    for (const bool perspective : {false, true}) {
        Picture gl_unit, soft_unit;
        for (const double length : {1.0, 0.3, 3.3}) {
            qvCamera camera(0);
            frame_camera(camera, box, {-1.4, -1.4, 1.4, 1.4});
            camera.orientation(giPoint3(0, 0.1, 0), giVector3(0.45, 0.5, 1).unit() * length,
                               giVector3(0, 1, 0));
            camera.front_plane(3);
            camera.back_plane(-3);
            camera.proj_ref_point(giPoint3(0, 0, 6));
            camera.perspective(perspective);
            const auto scene = [&](qvDriver& d, qvLightSet& l) { draw_tower(d, l, tower); };
            const std::string view = std::string(perspective ? "perspective" : "parallel") +
                                     ", normal of length " + std::to_string(length);

            draw(camera, scene);
            if (length == 1.0) {
                gl_unit = gl_seen;
                soft_unit = soft_seen;
            }
            EXPECT_EQ(gl_seen.rgb, gl_unit.rgb) << view;
            EXPECT_EQ(soft_seen.rgb, soft_unit.rgb) << view;
            int lit = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    lit += gl_seen.lit(x, y);
            EXPECT_GT(lit, 20000) << view;
            const Differences as_given = differences();
            EXPECT_LE(as_given.all, 2800) << view;
            EXPECT_LE(as_given.beyond_a_pixel, 20) << view;

            qvCamera lined_up(utCOPY, camera);
            lined_up.view_port_dc({0, 0, double(width), double(height)});
            draw(camera, lined_up, scene);
            const Differences centred = differences();
            EXPECT_LE(centred.all, 125) << view;
            // Which also says that every one of them is lit on both.
            EXPECT_EQ(centred.gl_redder, centred.all) << view;
            EXPECT_LE(centred.worst, 12) << view;
        }
    }
}

} // namespace
