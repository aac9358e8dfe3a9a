#include "driver/soft_scene.h"
#include "support/open_library.h"

#include <qvs/driver/image_driver.h>
#include <qvs/driver/int_box.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/software_shader.h>
#include <qvs/shading/zbuffer.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

/// An image driver of a kind of its own, so that the shader writes its spans through the row
/// operations rather than into the image's rows.
class RowByRowImageDriver : public qvImageDriver {
public:
    using qvImageDriver::qvImageDriver;
};

/// An image driver that draws a Gouraud block lit at its nodes as a plain loop over its triangles
/// does: each triangle projected on its own, given the surface colour (or its nodes' colours) and
/// its nodes' normals, and handed to the shader, which lights its three corners. Other blocks it
/// draws as the image driver does.
class TriangleByTriangleImageDriver : public qvImageDriver {
public:
    using qvImageDriver::qvImageDriver;

protected:
    void triangle_block_soft(const qvTriangleBlock& block) override {
        qvShadingContext& context = *the_shading_context;
        const giTriBlock& mesh = *block.triangle_block();
        const giNormArr* normals = mesh.get<giNodeNorm>();
        const gsArrRGBColour* colours =
            context.triangle_block_shading().colour_data() == qvDO_USE_COLOUR_DATA
                ? mesh.get<gsNodeColour>()
                : nullptr;
        if (context.shading_method() != qvGOURAUD_SHADING ||
            context.reflection_model() == qvREFLECTION_NONE || !normals ||
            context.texture_flag(0)) {
            qvImageDriver::triangle_block_soft(block);
            return;
        }
        context.make_back_facing(0);
        const giBox2 port = the_camera->view_port_dc();
        const qvIntBox2 pixels(int(port.min.x), int(port.max.x - 1), int(port.min.y),
                               int(port.max.y - 1));
        const giBox3 clip(giPoint3(port.min.x, port.min.y, double(the_zmin)),
                          giPoint3(port.max.x, port.max.y, double(the_zmax)));
        const int mask = gsSPolygonBits::screen | gsSPolygonBits::colour |
                         (context.current_reflection_attributes().use_screen_door_transparency()
                              ? gsSPolygonBits::normal
                              : 0);
        qvSoftwareShader& shader = software_shader();
        shader.begin(context, pixels, clip);
        begin_write_image();
        for (const giTriangle& t : mesh.triangles()) {
            gsSPolygon polygon(3, 1);
            polygon.mask(mask);
            if (transform_triangle(mesh.nodes(), t, polygon, get_model2npc(), nullptr) ==
                qvTRIANGLE_ON_EDGE)
                continue;
            const double sign = context.is_back_facing() ? -1 : 1;
            double surface[3];
            context.current_surf_colour().rgb(surface);
            for (int c = 0; c < 3; ++c) {
                gsSPolygonVertex& v = polygon.vertex(c);
                const double* base = colours ? (*colours)[t[c]].data() : surface;
                const giVector3 normal = (*normals)[t[c]] * sign;
                for (int k = 0; k < 3; ++k)
                    v[qvSPOLYGON_MASK_R + k] = base[k];
                v[qvSPOLYGON_MASK_NX] = normal.x;
                v[qvSPOLYGON_MASK_NY] = normal.y;
                v[qvSPOLYGON_MASK_NZ] = normal.z;
            }
            shade_triangle(polygon, 1);
        }
        end_write_image();
        shader.end();
    }
};

/// A scene on a driver of the given kind, lit by one light, that draws a mesh twice.
template <class Driver>
class Scene : public SoftSceneOf<Driver> {
public:
    using SoftSceneOf<Driver>::width;
    using SoftSceneOf<Driver>::height;
    using SoftSceneOf<Driver>::driver;

    Scene() {
        this->light_along(giVector3(0.3, -0.4, -1), 0.7);
        driver.reflection_attributes(
            qvReflectionAttributes(0.2, 0.7, 0.5, 0, 8, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    }

    /// The pixels, then the depths, row by row, after drawing the mesh twice, in two colours: where
    /// the depths are equal the second wins.
    std::vector<qvLong> drawn(const giTriBlock& mesh) {
        const giBox2 all(0, 0, width - 1.0, height - 1.0);
        driver.erase(all, gsColour(0, 0, 1), qvERASE_ZBUFFER);
        const qvTriangleBlock block(new giTriBlock(mesh), 1);
        driver.surf_colour(gsColour(0.9, 0.6, 0.2));
        driver.triangle_block(block);
        driver.surf_colour(gsColour(0.3, 0.8, 0.5));
        driver.triangle_block(block);
        std::vector<qvLong> cells(2 * width * height);
        for (int y = 0; y < height; ++y) {
            driver.read_pixels_row(0, y, cells.data() + y * width, width);
            if (driver.zbuffer_enabled())
                driver.read_zbuffer_row(0, width - 1, y, cells.data() + (height + y) * width);
        }
        return cells;
    }
};

/// Small triangles at random depths, some reaching beyond the window, with node normals and node
/// colours; many overlap, and some cover no pixel centre at all.
giTriBlock triangle_soup(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-10, 106), y(-10, 90), z(-40, 40), size(-6, 6),
        unit(-1, 1), colour(0, 1);
    giTriBlock mesh;
    mesh.check_out<giNodeXYZ>();
    mesh.check_out<giNodeNorm>();
    mesh.check_out<giTriNodes>();
    gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
    for (int t = 0; t < count; ++t) {
        const double cx = x(random), cy = y(random), cz = z(random);
        // Every fourth triangle is large enough to be cut by the window's sides.
        const double scale = t % 4 == 0 ? 4 : 1;
        for (int c = 0; c < 3; ++c) {
            mesh.add_node(giPoint3(cx + scale * size(random), cy + scale * size(random),
                                   cz + 4 * unit(random)),
                          giVector3(unit(random), unit(random), 1).unit());
            colours.append(gsRGBColour(colour(random), colour(random), colour(random)));
        }
        mesh.add_triangle(3 * t, 3 * t + 1, 3 * t + 2);
    }
    return mesh;
}

struct Shading {
    const char* name;
    qvShadingMethodType method;
    qvReflectionModelType model;
    qvUseColourData colours;
};

class ImageDriverSpans : public OpenLibrary {};

TEST_F(ImageDriverSpans, OnlyThePlainImageDriverOffersItsRows) {
    HeldWindow window;
    qvImageDriver plain(window);
    RowByRowImageDriver derived(window);
    const gsShaderRows rows = plain.shader_rows();
    EXPECT_NE(rows.pixels, nullptr);
    EXPECT_EQ(rows.depths, &plain.software_zbuffer());
    EXPECT_EQ(derived.shader_rows().pixels, nullptr);
    EXPECT_EQ(derived.shader_rows().depths, nullptr);
}

// The shader tests and writes the image's own rows where it can; the pictures and depths must be
// those that the row operations give, pixel for pixel, in every variant of the triangle loop.
TEST_F(ImageDriverSpans, InTheImagesRowsDrawWhatTheRowOperationsDraw) {
    const giTriBlock soup = triangle_soup(600);
    const Shading shadings[] = {
        {"Gouraud, node normals", qvGOURAUD_SHADING, qvREFLECTION_SPECULAR,
         qvDO_NOT_USE_COLOUR_DATA},
        {"Gouraud, node colours", qvGOURAUD_SHADING, qvREFLECTION_SPECULAR, qvDO_USE_COLOUR_DATA},
        {"Phong, local viewer", qvPHONG_SHADING, qvREFLECTION_SPECULAR_LOCAL,
         qvDO_NOT_USE_COLOUR_DATA},
        {"flat, lit", qvFLAT_SHADING, qvREFLECTION_SPECULAR, qvDO_NOT_USE_COLOUR_DATA},
        {"flat, node colours", qvFLAT_SHADING, qvREFLECTION_NONE, qvDO_USE_COLOUR_DATA},
        {"flat, unlit", qvFLAT_SHADING, qvREFLECTION_NONE, qvDO_NOT_USE_COLOUR_DATA},
    };
    for (const bool zbuffered : {true, false}) {
        for (const Shading& shading : shadings) {
            Scene<qvImageDriver> in_place;
            Scene<RowByRowImageDriver> row_by_row;
            const auto set_up = [&](qvDriver& driver) {
                driver.hlhsr_mode(zbuffered ? qvHL_HSR_ZBUFFER : qvHL_HSR_OFF);
                driver.shading_method(shading.method);
                driver.reflection_model(shading.model);
                driver.triangle_block_shading(
                    qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, shading.colours));
            };
            set_up(in_place.driver);
            set_up(row_by_row.driver);
            const std::vector<qvLong> expected = row_by_row.drawn(soup);
            const std::vector<qvLong> drawn = in_place.drawn(soup);
            int differing = 0;
            for (std::size_t k = 0; k < drawn.size(); ++k)
                differing += drawn[k] != expected[k];
            EXPECT_EQ(differing, 0) << shading.name << (zbuffered ? ", z-buffered" : "");
            // The soup must really cover the window, not leave it empty in both.
            const long background = std::count(expected.begin(),
                                               expected.begin() + Scene<qvImageDriver>::width *
                                                                      Scene<qvImageDriver>::height,
                                               qvLong(0xFF0000));
            EXPECT_LT(background, 3000) << shading.name;
        }
    }
}

// Gouraud triangles with a z-buffer take depth and colour from their planes. Each triangle of a
// soup, alone on a cleared image, must cover the pixels whose centres lie inside it, in the
// colour and at the depth that its barycentric coordinates give there.
TEST_F(ImageDriverSpans, GouraudTrianglesShadeTheirPixelCentresByTheirPlanes) {
    SoftScene scene;
    qvImageDriver& driver = scene.driver;
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.shading_method(qvGOURAUD_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR);
    constexpr int width = SoftScene::width, height = SoftScene::height;
    const giBox2 all(0, 0, width - 1.0, height - 1.0);
    const qvIntBox2 viewport(0, width - 1, 0, height - 1);
    const giBox3 clip(giPoint3(0, 0, -1e9), giPoint3(width, height, 1e9));
    qvSoftwareShader shader(&driver);

    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(1, width - 1), y(1, height - 1), offset(-4, 4),
        depth(-1e6, 1e6), colour(0, 1);
    int covered = 0, wrong_cover = 0, wrong_colour = 0, wrong_depth = 0;
    for (int t = 0; t < 300; ++t) {
        gsSPolygon triangle(3, 1);
        triangle.mask(gsSPolygonBits::screen | gsSPolygonBits::colour);
        const double cx = x(random), cy = y(random);
        // Some large, most a pixel or two across.
        const double scale = t % 10 == 0 ? 6 : 0.5;
        double p[3][2], z[3], c[3][3];
        for (int k = 0; k < 3; ++k) {
            gsSPolygonVertex& v = triangle.vertex(k);
            p[k][0] = std::clamp(cx + scale * offset(random), 0.0, double(width));
            p[k][1] = std::clamp(cy + scale * offset(random), 0.0, double(height));
            z[k] = depth(random);
            v[qvSPOLYGON_MASK_SX] = p[k][0];
            v[qvSPOLYGON_MASK_SY] = p[k][1];
            v[qvSPOLYGON_MASK_SZ] = z[k];
            for (int j = 0; j < 3; ++j)
                v[qvSPOLYGON_MASK_R + j] = c[k][j] = colour(random);
        }
        driver.erase(all, gsColour(0, 0, 1), qvERASE_ZBUFFER);
        shader.begin(driver.shading_context(), viewport, clip);
        shader.clip_and_shade(triangle, 0);
        shader.end();

        const double area =
            (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
        if (std::abs(area) < 1e-3)
            continue;
        for (int py = 0; py < height; ++py) {
            std::vector<qvLong> pixels(width), depths(width);
            driver.read_pixels_row(0, py, pixels.data(), width);
            driver.read_zbuffer_row(0, width - 1, py, depths.data());
            for (int px = 0; px < width; ++px) {
                double w[3];
                for (int k = 0; k < 3; ++k) {
                    const double* a = p[(k + 1) % 3];
                    const double* b = p[(k + 2) % 3];
                    w[k] = ((b[0] - a[0]) * (py + 0.5 - a[1]) - (b[1] - a[1]) * (px + 0.5 - a[0])) /
                           area;
                }
                const double nearest = std::min({w[0], w[1], w[2]});
                const bool drawn = pixels[px] != 0xFF0000;
                // Centres on an edge may go either way.
                if (std::abs(nearest) < 1e-9)
                    continue;
                if (drawn != (nearest > 0)) {
                    ++wrong_cover;
                    continue;
                }
                if (!drawn)
                    continue;
                ++covered;
                for (int j = 0; j < 3; ++j) {
                    const double expected =
                        (w[0] * c[0][j] + w[1] * c[1][j] + w[2] * c[2][j]) * 255.5;
                    wrong_colour += std::abs(SoftScene::channel(pixels[px], j) - expected) > 1;
                }
                const double expected_depth = w[0] * z[0] + w[1] * z[1] + w[2] * z[2];
                wrong_depth += std::abs(double(depths[px]) - expected_depth) > 2;
            }
        }
    }
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(wrong_cover, 0);
    EXPECT_EQ(wrong_colour, 0);
    EXPECT_EQ(wrong_depth, 0);
}

/// An application's pixel function: the interpolated colour, darkened.
void darkened(int, int, const gsSPolygonVertex& vertex, int, const qvShadingContext&,
              double** rgb) {
    static double colour[3];
    for (int k = 0; k < 3; ++k)
        colour[k] = 0.6 * vertex[qvSPOLYGON_MASK_R + k];
    *rgb = colour;
}

struct GouraudCase {
    const char* name;
    qvReflectionModelType model;
    qvUseColourData colours;
    bool back_faces;
    bool screen_door;
    bool own_pixels;
    /// Whether the block is moved by its modelling transform, which leaves its normals alone.
    bool moved = false;
};

// Gouraud triangles lit at their nodes mostly go to the shader as three corners, without a
// polygon. Among blocks of other kinds, small and large triangles of both facings, some cut by the
// window's sides and by the front and back planes, must come out as the plain loop over the
// triangles draws them: every pixel and every depth.
TEST_F(ImageDriverSpans, GouraudBlocksLitAtTheirNodesDrawWhatATriangleByTriangleLoopDraws) {
    const giTriBlock soup = triangle_soup(800);
    const GouraudCase cases[] = {
        {"node normals", qvREFLECTION_SPECULAR, qvDO_NOT_USE_COLOUR_DATA, false, false, false},
        {"node colours", qvREFLECTION_SPECULAR, qvDO_USE_COLOUR_DATA, false, false, false},
        {"back faces", qvREFLECTION_SPECULAR, qvDO_NOT_USE_COLOUR_DATA, true, false, false},
        {"local viewer", qvREFLECTION_SPECULAR_LOCAL, qvDO_NOT_USE_COLOUR_DATA, true, false, false},
        {"screen door", qvREFLECTION_SPECULAR, qvDO_NOT_USE_COLOUR_DATA, false, true, false},
        {"own pixel function", qvREFLECTION_SPECULAR, qvDO_USE_COLOUR_DATA, false, false, true},
        {"moved", qvREFLECTION_SPECULAR, qvDO_NOT_USE_COLOUR_DATA, true, false, false, true},
    };
    for (const GouraudCase& gouraud : cases) {
        Scene<qvImageDriver> corners;
        Scene<TriangleByTriangleImageDriver> triangles;
        const auto drawn = [&](auto& scene) {
            qvDriver& driver = scene.driver;
            // Nearer planes than the soup's depths, so that some triangles are cut by them.
            scene.camera.front_plane(36);
            scene.camera.back_plane(-36);
            driver.camera(&scene.camera);
            driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
            if (gouraud.back_faces) {
                driver.back_face_flag(1);
                driver.back_face_surf_colour(gsColour(0.2, 0.4, 0.9));
            }
            if (gouraud.moved)
                driver.set_modelling(giXform3(giXformTranslate, 2, -1, 1), qvXFORM_REPLACE);
            if (gouraud.own_pixels) {
                driver.draw_quality().pixel_rendering(qvUSER_PIXEL_RENDERING);
                driver.render_pixel_user_ptr(darkened);
            }
            driver.reflection_attributes(
                qvReflectionAttributes(0.2, 0.7, gouraud.screen_door ? 0.5 : 0, 0.5, 8,
                                       gsColour(1, 1, 1), gsColour(0, 0, 0), gouraud.screen_door));
            driver.reflection_model(gouraud.model);
            driver.triangle_block_shading(
                qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, gouraud.colours));
            // A Phong block and a flat one between the Gouraud blocks, drawn alike by both.
            driver.shading_method(qvPHONG_SHADING);
            scene.draw(triangle_soup(50));
            driver.shading_method(qvGOURAUD_SHADING);
            const std::vector<qvLong> cells = scene.drawn(soup);
            driver.shading_method(qvFLAT_SHADING);
            scene.draw(triangle_soup(50));
            return cells;
        };
        const std::vector<qvLong> expected = drawn(triangles);
        const std::vector<qvLong> got = drawn(corners);
        int differing = 0;
        for (std::size_t k = 0; k < got.size(); ++k)
            differing += got[k] != expected[k];
        EXPECT_EQ(differing, 0) << gouraud.name;
        const long background = std::count(expected.begin(),
                                           expected.begin() + Scene<qvImageDriver>::width *
                                                                  Scene<qvImageDriver>::height,
                                           qvLong(0xFF0000));
        EXPECT_LT(background, gouraud.screen_door ? 6000 : 3000) << gouraud.name;
    }
}

} // namespace
