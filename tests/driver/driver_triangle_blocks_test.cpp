/*
 * Draws triangle blocks through an image driver and compares the pixels read back with answers
 * worked out separately: `holds` for coverage, barycentric weights for colours and depths, and
 * `lit_colour` for lighting. A test sets shading state on the driver, hands over a light set,
 * draws, and then reads pixels. That state lasts from one draw to the next, and several tests
 * depend on it by drawing the same block after different histories. Many loops also count the
 * pixels they compare, so that an empty picture cannot pass. The break checker, the cull extents
 * and the lent reflectance maps outlive a test, so whoever changes them puts them back.
 */
#include "driver/soft_scene.h"
#include "support/allocations.h"
#include "support/lighting.h"
#include "support/open_library.h"

#include <qvs/base/break_check.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/platform/utility/string.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/pixel_functions.h>
#include <qvs/shading/reflectance_map_handler.h>
#include <qvs/shading/shading_context.h>
#include <qvs/system/system.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/texture/image.h>
#include <qvs/texture/texture_flag.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace {

/// The unit normal of an ellipsoid, the image of the sphere of radius r about the origin under
/// scale(s) and then a translation to c, at the point that lies in front over (x, y); false off
/// it, or near its rim.
bool ellipsoid_normal(double r, const giVector3& s, const giPoint2& c, double x, double y,
                      giVector3& n) {
    // Carries the point back to the unscaled sphere about the origin, where the height follows
    // from the radius alone.
    const double ux = (x - c.x) / s.x, uy = (y - c.y) / s.y;
    // Points further out than about 0.77 r are refused: with r = 30, beyond 23.2 units. Towards
    // the rim the normal turns too fast for a faceted sphere to follow the formula.
    if (ux * ux + uy * uy > 0.6 * r * r)
        return false;
    const double uz = std::sqrt(r * r - ux * ux - uy * uy);
    // Normals go by the inverse of the scale, so each component is divided by it once more. A
    // mirrored axis cancels itself: with s.x = -1.2 both `ux` and the divisor change sign, and n.x
    // still points away from the centre.
    n = giVector3(ux / s.x, uy / s.y, uz / s.z).unit();
    return true;
}

class SoftTriangleBlocks : public OpenLibrary, public SoftScene {
protected:
    // The colour stays set on the driver afterwards; it is not put back.
    void draw_in(const giTriBlock& mesh, const gsColour& colour) {
        driver.surf_colour(colour);
        draw(mesh);
    }

    /// Draws the sphere alone, turned, scaled and then moved to the centre.
    void draw_ellipsoid(const giTriBlock& sphere, const giPoint2& centre, const giVector3& scale,
                        const giXform3& turn) {
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvERASE_ZBUFFER);
        // The level of its own lets the pop bring back the caller's modelling matrix.
        driver.push_modelling_stack();
        // The turn acts first, then the scale, then the move. Since the turn leaves the sphere as
        // it was, the ellipsoid's axes stay along x and y, as `ellipsoid_normal` requires.
        driver.set_modelling(giXform3(giXformTranslate, centre.x, centre.y, 0) *
                                 giXform3(giXformScale, scale.x, scale.y, scale.z) * turn,
                             qvXFORM_REPLACE);
        draw(sphere);
        driver.pop_modelling_stack();
    }

    /// The largest difference, in levels of 255, between the picture of such an ellipsoid and
    /// the lighting formula at each pixel centre away from its rim; `checked` counts the pixels.
    int worst_against_formula(const qvLight& light, const qvReflectionAttributes& material,
                              const double* base, double r, const giVector3& scale,
                              const giPoint2& centre, int* checked) {
        // If no pixel qualifies the result is 0, which looks like perfect agreement, so callers
        // must test `checked` as well.
        int worst = 0;
        *checked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                giVector3 n;
                if (!ellipsoid_normal(r, scale, centre, x + 0.5, y + 0.5, n))
                    continue;
                const double ux = (x + 0.5 - centre.x) / scale.x;
                const double uy = (y + 0.5 - centre.y) / scale.y;
                // The height on the unscaled sphere is multiplied by scale.z to give the surface
                // point, which lights with a position need.
                const giPoint3 p(x + 0.5, y + 0.5, std::sqrt(r * r - ux * ux - uy * uy) * scale.z);
                double want[3];
                lit_colour(light, material, p, n, camera.normal().unit(), base, want);
                const qvLong got = pixel(x, y);
                // A pixel holds red in its lowest byte, then green, then blue, so pure blue reads
                // 0xFF0000. The three channels are judged apart and the worst of them counts.
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(channel(got, k) - byte(want[k])));
                ++*checked;
            }
        return worst;
    }
};

using Corners = std::array<giPoint2, 3>;

/// Whether the closed triangle holds the point: the rasteriser's rule for pixel centres.
bool holds(const Corners& t, double x, double y) {
    // The cross product of edge i with the way from its start to the point: its sign tells the
    // side, and it is zero on the edge's line.
    const auto side = [&](int i) {
        const giPoint2& a = t[i];
        const giPoint2& b = t[(i + 1) % 3];
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    const double s0 = side(0), s1 = side(1), s2 = side(2);
    // Either sign is accepted, so both windings work, and zero goes with both, so a centre exactly
    // on an edge is held.
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// All three corners share one depth, and their order is kept, so the winding of `t` decides which
// way the face looks.
giTriBlock triangle_mesh(const Corners& t, double z) {
    return giTriBlock({{t[0].x, t[0].y, z}, {t[1].x, t[1].y, z}, {t[2].x, t[2].y, z}}, {{0, 1, 2}});
}

TEST_F(SoftTriangleBlocks, FlatTrianglesCoverThePixelsWhoseCentresTheyHold) {
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_NONE);
    driver.surf_colour(gsColour(1, 1, 1));
    // The last triangle must draw nothing: its lower side starts at y = 40.5 where x = 10.25 and
    // has already risen past 40.5 at the first column centre, 10.5, while its upper side never
    // reaches 41.5.
    const Corners triangles[] = {
        {{{3.3, 2.7}, {61.1, 19.2}, {22.6, 55.9}}},
        {{{80.2, 70.4}, {10.7, 60.1}, {50.3, 5.6}}},     // clockwise: drawn, as blocks do not cull
        {{{-20.4, 10.3}, {40.8, -15.2}, {130.1, 95.7}}}, // cut by every side of the image
        {{{10.25, 40.5}, {10.25, 41.1}, {90.6, 40.8}}},  // thinner than a pixel
    };
    for (const Corners& t : triangles) {
        // Black first, so that a white pixel can only come from the triangle just drawn.
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
        draw(triangle_mesh(t, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixel(x, y) == 0xFFFFFF, holds(t, x + 0.5, y + 0.5))
                    << x << ", " << y << " of the triangle from " << t[0].x << ", " << t[0].y;
    }
}

TEST_F(SoftTriangleBlocks, InterpolatesNodeColoursAcrossAFlatTriangleUnlit) {
    driver.shading_method(qvFLAT_SHADING);
    driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
    const Corners t = {{{4.2, 3.1}, {90.7, 12.4}, {30.3, 76.8}}};
    const double colours[3][3] = {{1, 0, 0}, {0, 1, 0.5}, {0.2, 0.1, 1}};
    // One colour is appended for each of the three nodes, in node order; node colours that are too
    // few are not used, as a later test shows.
    giTriBlock mesh = triangle_mesh(t, 0);
    for (const auto& c : colours)
        mesh.check_out<gsNodeColour>().append(gsRGBColour(c[0], c[1], c[2]));
    // A light that would halve every colour, were flat node colours lit.
    light_along({0, 0, -1}, 0.5);
    // Twice the signed area. Dividing by it makes the three weights add up to 1 and cancels the
    // sign of the winding.
    const double area =
        (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    // The picture must be the same with the lighting model off and on, since node colours on a
    // flat triangle are shown unlit.
    for (const qvReflectionModelType model : {qvREFLECTION_NONE, qvREFLECTION_SPECULAR_LOCAL}) {
        driver.reflection_model(model);
        draw(mesh);
        int checked = 0;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) {
                const double px = x + 0.5, py = y + 0.5;
                if (!holds(t, px, py))
                    continue;
                // The share of the triangle opposite corner i: 1 at that corner, 0 along the
                // facing side. The colour at a centre is the sum of the corner colours so
                // weighted.
                const auto weight = [&](int i) {
                    const giPoint2& a = t[(i + 1) % 3];
                    const giPoint2& b = t[(i + 2) % 3];
                    return ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / area;
                };
                const qvLong p = pixel(x, y);
                for (int k = 0; k < 3; ++k) {
                    const double c = weight(0) * colours[0][k] + weight(1) * colours[1][k] +
                                     weight(2) * colours[2][k];
                    EXPECT_NEAR(channel(p, k), byte(c), 1)
                        << x << ", " << y << " channel " << k << " model " << model;
                }
                ++checked;
            }
        // Guards against a triangle that the sampled grid of every third pixel hardly meets.
        EXPECT_GT(checked, 50);
    }
}

TEST_F(SoftTriangleBlocks, KeepsTheNearerOfOverlappingTrianglesWhateverTheOrder) {
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_NONE);
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    const Corners left = {{{5, 5}, {60, 10}, {10, 70}}};
    const Corners right = {{{90.3, 8.2}, {85.1, 75.4}, {20.2, 40.3}}};
    // A greater z is nearer the viewer, so the triangle at 20 must hide the one at -10 in both
    // orders.
    const giTriBlock far = triangle_mesh(left, -10), near = triangle_mesh(right, 20);
    for (const bool near_first : {false, true}) {
        // The depths must go as well as the colours, or those of the first pass would decide the
        // second.
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvERASE_ZBUFFER);
        if (near_first)
            draw_in(near, gsColour(0, 0, 1));
        draw_in(far, gsColour(1, 0, 0));
        if (!near_first)
            draw_in(near, gsColour(0, 0, 1));
        int overlap = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool in_far = holds(left, x + 0.5, y + 0.5);
                const bool in_near = holds(right, x + 0.5, y + 0.5);
                overlap += in_far && in_near;
                const qvLong expected = in_near ? 0xFF0000 : in_far ? 0x0000FF : 0;
                ASSERT_EQ(pixel(x, y), expected)
                    << x << ", " << y << (near_first ? " near first" : "");
            }
        EXPECT_GT(overlap, 100);
    }
    // Equal depths pass: the later of two triangles in one plane is seen.
    driver.surf_colour(gsColour(0, 1, 0));
    // The near triangle already lies in the z-buffer at this very depth, so green appears only if
    // an equal depth passes the test.
    draw(near);
    EXPECT_EQ(pixel(70, 40), 0x00FF00);
}

TEST_F(SoftTriangleBlocks, LightsASphereByLambertInWorldCoordinates) {
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    // The vector is the way the light travels. It is made a unit vector here because the expected
    // value below uses it in a dot product directly.
    const giVector3 light = giVector3(0.3, -0.4, -1).unit();
    light_along(light, 0.9);
    const double colour[3] = {1, 0.6, 0.2};
    driver.surf_colour(gsColour(colour[0], colour[1], colour[2]));
    const double r = 30;
    const giTriBlock sphere = sphere_mesh(r, 96, 48);
    const giPoint2 centre(48, 40);
    const struct {
        qvShadingMethodType method;
        giXform3 turn;
        giVector3 scale;
    } cases[] = {
        {qvPHONG_SHADING, giXform3(), {1, 1, 1}},
        {qvGOURAUD_SHADING, giXform3(), {1, 1, 1}},
        // A turned sphere is the same sphere, and its light must not turn with it.
        {qvPHONG_SHADING,
         giXform3(giXformRotate, giAngle(giAngleDegrees, 70), giVector3(1, 2, 0)),
         {1, 1, 1}},
        {qvPHONG_SHADING, giXform3(), {1.4, 0.8, 1.2}},
        // A mirror turns the triangles over as well as the normals.
        {qvPHONG_SHADING, giXform3(), {-1.2, 0.9, 1}},
        {qvGOURAUD_SHADING, giXform3(), {1, -1.1, 1}},
    };
    // The expected normal is worked out without the turn, so a driver that turned the light along
    // with the sphere would fail the turned case.
    for (const auto& test : cases) {
        driver.shading_method(test.method);
        draw_ellipsoid(sphere, centre, test.scale, test.turn);
        // Gouraud interpolates lit corners, which is further from the formula between them.
        const int tolerance = test.method == qvPHONG_SHADING ? 2 : 3;
        int checked = 0;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2) {
                giVector3 n;
                if (!ellipsoid_normal(r, test.scale, centre, x + 0.5, y + 0.5, n))
                    continue;
                // A lit face has a normal against the light, hence the minus sign; faces turned
                // away stop at 0. At the normal (0, 0, 1) the light's z of -0.894 gives 0.894 *
                // 0.9 = 0.805, about 205 in the red channel.
                const double lambert = std::max(0.0, -dot(n, light)) * 0.9;
                const qvLong p = pixel(x, y);
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(channel(p, k), byte(colour[k] * lambert), tolerance)
                        << x << ", " << y << " channel " << k << " method " << test.method;
                ++checked;
            }
        EXPECT_GT(checked, 100);
    }
}

/// A light that the viewer carries: the driver gives it its world direction.
qvLight* observer_light(const gsColour& colour) {
    return new qvObserverLight(colour, giVector3(0.2, -0.3, -1));
}

TEST_F(SoftTriangleBlocks, LightsAPhongSphereAsTheFormulaDoesAtEachPixel) {
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.shading_method(qvPHONG_SHADING);
    const qvReflectionAttributes material(0.3, 0.6, 0, 0.5, 12, gsColour(1, 0.9, 0.8),
                                          gsColour(0.02, 0, 0.04));
    driver.reflection_attributes(material);
    driver.light_state(qvLightState(0, 1));
    const double base[3] = {1, 0.6, 0.3};
    driver.surf_colour(gsColour(base[0], base[1], base[2]));
    const gsColour white(1, 1, 1);
    const struct {
        const char* name;
        // A maker rather than a light, so that each pass, with maps or without, shines a new one.
        std::function<qvLight*()> make;
        bool with_maps;
    } lights_to_try[] = {
        {"ambient", [&] { return new qvAmbientLight(gsColour(0.8, 0.9, 1)); }, true},
        {"directional", [&] { return new qvDirectionalLight(white, giVector3(0.4, -0.3, -1)); },
         true},
        {"observer", [&] { return observer_light(white); }, true},
        {"point", [&] { return new qvPointLight(white, giPoint3(-20, 90, 60)); }, false},
        {"spot",
         [&] {
             return new qvSpotLight(white, giPoint3(0, 0, 90), giVector3(-0.3, 0.2, -1), 0.4, 2);
         },
         false},
        {"sky", [&] { return new qvSkyLight(giVector3(0, 0, -1), white); }, false},
        {"environment", [&] { return new qvEnvLight(gsColour(0.5, 1, 0.7)); }, false},
    };
    const double r = 30;
    const giTriBlock sphere = sphere_mesh(r, 96, 48);
    const giPoint2 centre(48, 40);
    const struct {
        giXform3 turn;
        giVector3 scale;
    } transforms[] = {
        {giXform3(), {1, 1, 1}},
        // A turned sphere is the same sphere; scaled unevenly it is an ellipsoid whose normals
        // the transform must not tilt.
        {giXform3(giXformRotate, giAngle(giAngleDegrees, 50), giVector3(1, 2, 0.5)),
         {1.4, 0.8, 1.2}},
    };
    for (const auto& light : lights_to_try)
        for (const bool maps : {false, true}) {
            // Point, spot, sky and environment lights are tried only with lighting at each pixel.
            if (maps && !light.with_maps)
                continue;
            // The plain specular model works from reflectance maps, and the local one evaluates
            // the lights at each pixel.
            driver.reflection_model(maps ? qvREFLECTION_SPECULAR : qvREFLECTION_SPECULAR_LOCAL);
            qvLight* shining = light.make();
            lights.set(0, shining);
            driver.lightset(&lights);
            for (const auto& t : transforms) {
                // Drawing has to come before the formula: an observer light gets its world
                // direction from the driver during the draw, and `worst_against_formula` reads the
                // same light object.
                draw_ellipsoid(sphere, centre, t.scale, t.turn);
                int checked = 0;
                const int worst =
                    worst_against_formula(*shining, material, base, r, t.scale, centre, &checked);
                // Without enough pixels the small difference below would prove nothing.
                EXPECT_GT(checked, 1000);
                if (maps) {
                    // Drawn with the maps, not by the fall-back to lighting at each pixel.
                    ASSERT_EQ(driver.shading_context().reflection_model(), qvREFLECTION_SPECULAR);
                    ASSERT_NE(driver.shading_context().diff_reflectance_map(), nullptr);
                }
                // Phong interpolates the normals of a faceted sphere, and the maps look the
                // lighting up on a grid of normals; both stay within 2 of 255.
                EXPECT_LE(worst, 2)
                    << light.name << (maps ? " with maps" : "") << " scaled by " << t.scale;
            }
        }
}

TEST_F(SoftTriangleBlocks, LightByTheDirectionOfTheViewNormalWhateverItsLength) {
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    const qvReflectionAttributes material(0.2, 0.5, 0, 0.7, 6, gsColour(1, 1, 1), gsColour());
    driver.reflection_attributes(material);
    qvLight* light = new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.5, -0.4, -1));
    lights.set(0, light);
    driver.lightset(&lights);
    driver.light_state(qvLightState(0, 1));
    const double base[3] = {0.8, 0.5, 0.3};
    driver.surf_colour(gsColour(base[0], base[1], base[2]));
    const giTriBlock sphere = sphere_mesh(30, 96, 48);
    const giPoint2 centre(48, 40);
    // Both light with the eye along the normal: Phong at each pixel, Gouraud at each node.
    const struct {
        qvShadingMethodType method;
        qvReflectionModelType model;
    } cases[] = {{qvPHONG_SHADING, qvREFLECTION_SPECULAR_LOCAL},
                 {qvGOURAUD_SHADING, qvREFLECTION_SPECULAR}};
    for (const auto& test : cases) {
        driver.shading_method(test.method);
        driver.reflection_model(test.model);
        std::vector<qvLong> unit_picture;
        // Length 1 has to come first, because its picture is the one that the other two are
        // compared with.
        for (const double length : {1.0, 0.25, 3.3}) {
            // Only the length of the normal changes; the view direction stays along z, so nothing
            // in the picture may move or change shade.
            camera.orientation(giORIGIN, giVector3(0, 0, length), giVector3(0, 1, 0));
            driver.camera(&camera);
            draw_ellipsoid(sphere, centre, giVector3(1, 1, 1), giXform3());
            std::vector<qvLong> picture(std::size_t(width) * height);
            for (int y = 0; y < height; ++y)
                driver.read_pixels_row(0, y, &picture[std::size_t(y) * width], width);
            if (length == 1.0) {
                unit_picture = picture;
                continue;
            }
            // Compared exactly, with no tolerance: the length must drop out before any rounding to
            // levels.
            EXPECT_EQ(picture, unit_picture)
                << "normal of length " << length << ", method " << test.method;
            // Only the lengths 0.25 and 3.3 get here, as length 1 has left the loop body above.
            // Gouraud pictures are held to the unit picture alone.
            if (test.method == qvPHONG_SHADING) {
                int checked = 0;
                EXPECT_LE(worst_against_formula(*light, material, base, 30, giVector3(1, 1, 1),
                                                centre, &checked),
                          2)
                    << length;
            }
        }
    }
    EXPECT_NEAR(camera.normal().length(), 3.3, 1e-12) << "the camera keeps the normal as given";
}

TEST_F(SoftTriangleBlocks, LightsEachPixelWhenNoReflectanceMapCanBeMade) {
    // Every diffuse map the system lends is out, each for other lights.
    qvReflectanceMapHandler& handler = *qvS::reflectance_map_handler();
    // The handles keep the light sets alive for as long as the maps made for them are out.
    std::vector<qvHandle<qvLightSet>> others;
    std::vector<qvDiffReflectanceMap*> lent;
    int error = 0;
    // Takes maps until the handler reports an error, eight at most. The direction (i, 1, -1)
    // differs each time, so no request can be met with a map already lent for the same lights.
    for (int i = 0; i < 8 && !error; ++i) {
        others.emplace_back(new qvLightSet);
        others.back()->add(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(i, 1, -1)));
        if (qvDiffReflectanceMap* map = handler.get_diff_map(others.back().get(), &error))
            lent.push_back(map);
    }
    ASSERT_NE(error, 0) << "the handler lends any number of maps";

    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.shading_method(qvPHONG_SHADING);
    // Asks for the model that needs maps, although none can be had.
    driver.reflection_model(qvREFLECTION_SPECULAR);
    const qvReflectionAttributes material(0.2, 0.7, 0, 0.4, 20, gsColour(1, 1, 1), gsColour());
    driver.reflection_attributes(material);
    const double base[3] = {0.9, 0.5, 0.2};
    driver.surf_colour(gsColour(base[0], base[1], base[2]));
    qvLight* light = new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.3, 0.4, -1));
    lights.set(0, light);
    driver.lightset(&lights);
    driver.light_state(qvLightState(0, 1));
    // Set on the current level with no push, and put back to the identity straight after the draw.
    driver.set_modelling(giXform3(giXformTranslate, 48, 40, 0), qvXFORM_REPLACE);
    draw(sphere_mesh(30, 96, 48));
    driver.set_modelling(giXform3(), qvXFORM_REPLACE);
    EXPECT_TRUE(errors.take().empty()) << "a map that cannot be made is not reported";
    // The change of model outlasts the block, which was drawn with the driver's own context.
    EXPECT_EQ(driver.shading_context().reflection_model(), qvREFLECTION_SPECULAR_LOCAL);
    // The fall-back must give the same lighting as asking for the local model outright, within the
    // same 2 levels.
    int checked = 0;
    EXPECT_LE(worst_against_formula(*light, material, base, 30, giVector3(1, 1, 1),
                                    giPoint2(48, 40), &checked),
              2);
    EXPECT_GT(checked, 1000);
    // The handler is shared by the whole system, so maps kept here would be missing for later
    // tests.
    for (qvDiffReflectanceMap* map : lent)
        handler.return_diff_map(map);
}

TEST_F(SoftTriangleBlocks, SplitsTwoCrossingTrianglesAlongTheirIntersectionInEitherOrder) {
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_NONE);
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    // One lies in z = 0, the other in z = 0.3 (x - 40) + 0.2 (y - 30): they cross where
    // 0.3 x + 0.2 y = 18, and the tilted one is in front beyond that line.
    const auto tilted_z = [](double x, double y) { return 0.3 * (x - 40) + 0.2 * (y - 30); };
    const Corners level = {{{4.13, 6.21}, {90.37, 12.09}, {30.28, 76.42}}};
    const Corners tilted = {{{10.31, 70.17}, {20.06, 4.29}, {92.44, 50.12}}};
    giTriBlock flat_mesh = triangle_mesh(level, 0);
    giTriBlock tilted_mesh;
    for (const giPoint2& p : tilted)
        tilted_mesh.add_node(giPoint3(p.x, p.y, tilted_z(p.x, p.y)));
    tilted_mesh.add_triangle(0, 1, 2);
    for (const bool level_first : {true, false}) {
        // Each order starts with empty depths, so the second pass cannot lean on the first.
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvERASE_ZBUFFER);
        if (level_first)
            draw_in(flat_mesh, gsColour(1, 0, 0));
        draw_in(tilted_mesh, gsColour(0, 0, 1));
        if (!level_first)
            draw_in(flat_mesh, gsColour(1, 0, 0));
        int both = 0, tilted_seen = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const bool in_level = holds(level, cx, cy), in_tilted = holds(tilted, cx, cy);
                const double z = tilted_z(cx, cy);
                // Depths are exact to far below a pixel, but equal ones go to the later.
                if (in_level && in_tilted && std::abs(z) < 1e-6)
                    continue;
                // Where only the tilted triangle covers the centre its depth does not matter;
                // where both do, the sign of z decides.
                const bool tilted_in_front = in_tilted && (!in_level || z > 0);
                const qvLong expected = tilted_in_front ? 0xFF0000 : in_level ? 0x0000FF : 0;
                ASSERT_EQ(pixel(x, y), expected)
                    << x << ", " << y << (level_first ? " level first" : " tilted first");
                both += in_level && in_tilted;
                tilted_seen += in_level && tilted_in_front;
            }
        // The bounds hold on both sides: each triangle must win at least 300 of the shared pixels,
        // so a z-buffer that let one of them win everywhere would fail.
        EXPECT_GT(both, 1000);
        EXPECT_GT(tilted_seen, 300);
        EXPECT_LT(tilted_seen, both - 300);
    }
}

TEST_F(SoftTriangleBlocks, CoverThePixelsOfRandomTrianglesByTheirCentresAfterClipping) {
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_NONE);
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.surf_colour(gsColour(1, 1, 1));
    // A fixed seed repeats the same triangles on each run, so the number in a failure message can
    // be looked up again.
    std::mt19937 random(2024);
    // Corners fall up to 40 beyond each side of the image, so many triangles need cutting at its
    // sides as well as at the planes.
    std::uniform_real_distribution<double> across(-40, width + 40), down(-40, height + 40);
    std::uniform_real_distribution<double> depth(-90, 90);
    int clipped = 0, covered = 0;
    for (int i = 0; i < 150; ++i) {
        Corners t;
        double z[3];
        for (int c = 0; c < 3; ++c) {
            t[c] = giPoint2(across(random), down(random));
            // A third reach beyond the front or back plane, at -50 and 50.
            z[c] = i % 3 ? depth(random) / 2.5 : depth(random);
        }
        giTriBlock mesh;
        for (int c = 0; c < 3; ++c)
            mesh.add_node(giPoint3(t[c].x, t[c].y, z[c]));
        mesh.add_triangle(0, 1, 2);
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvERASE_ZBUFFER);
        draw(mesh);
        const double area2 =
            (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        // A triangle that is almost a line has no reliable weights, since they are divided by this
        // area. It is drawn but not judged, and not counted as clipped.
        if (std::abs(area2) < 1e-3)
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                // Barycentric weights of the centre, for its depth and its distance to the edges.
                const double b1 =
                    ((cx - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (cy - t[0].y)) / area2;
                const double b2 =
                    ((t[1].x - t[0].x) * (cy - t[0].y) - (cx - t[0].x) * (t[1].y - t[0].y)) / area2;
                // The weights add up to 1, and all are positive inside the triangle whichever way
                // it is wound.
                const double b0 = 1 - b1 - b2;
                const double zc = b0 * z[0] + b1 * z[1] + b2 * z[2];
                const double edge = std::min({std::abs(b0), std::abs(b1), std::abs(b2)});
                // Centres this close to an edge or to a clipping plane could fall either way by
                // rounding, so they are left out.
                if (edge < 1e-7 || std::abs(std::abs(zc) - 50) < 1e-6)
                    continue;
                // A centre is painted when it is in the triangle and its own depth is between the
                // planes, even if a corner's is not. With depths 90, 0 and 0 the part where the
                // first weight is under 50 / 90 remains.
                const bool inside = b0 > 0 && b1 > 0 && b2 > 0 && std::abs(zc) < 50;
                ASSERT_EQ(pixel(x, y) == 0xFFFFFF, inside)
                    << x << ", " << y << " of triangle " << i << " at depths " << z[0] << ", "
                    << z[1] << ", " << z[2];
                covered += inside;
            }
        clipped += std::abs(z[0]) > 50 || std::abs(z[1]) > 50 || std::abs(z[2]) > 50;
    }
    // Both totals show that the random set did exercise clipping and did paint a fair number of
    // pixels.
    EXPECT_GT(clipped, 30);
    EXPECT_GT(covered, 10000);
}

/// The contexts that a user pixel function was handed.
std::vector<const qvShadingContext*> s_contexts_seen;
void remember_context(int, int, const gsSPolygonVertex& vertex, int mask,
                      const qvShadingContext& context, double** rgb) {
    // The function is handed over as a plain pointer and can capture nothing, so the addresses go
    // to a variable outside it. They are only compared, never followed.
    s_contexts_seen.push_back(&context);
    // Leaves the colour to the flat pixel function, so the picture is that of an ordinary flat
    // triangle.
    render_pixel_flat(0, 0, vertex, mask, context, rgb);
}

TEST_F(SoftTriangleBlocks, ShadeWithTheDriversOwnContext) {
    driver.draw_quality().pixel_rendering(qvUSER_PIXEL_RENDERING);
    driver.render_pixel_user_ptr(remember_context);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1}, 0.5);
    driver.surf_colour(gsColour(1, 1, 1));
    driver.shading_method(qvFLAT_SHADING);
    // The list outlives a test run, so entries from an earlier one are dropped first.
    s_contexts_seen.clear();
    draw(triangle_mesh({{{5, 5}, {60, 10}, {10, 70}}}, 0));
    ASSERT_FALSE(s_contexts_seen.empty());
    for (const qvShadingContext* seen : s_contexts_seen)
        ASSERT_EQ(seen, &driver.shading_context());
    // The flat lit colour reaches the pixels, not the driver's surface colour.
    EXPECT_EQ(pixel(20, 20), 0x808080);
    // White lit by half gives 0x80 in each channel, yet the context must still report the surface
    // colour as 1.0 once the block is done.
    EXPECT_EQ(driver.shading_context().surf_colour().red(), 1.0);
}

/// Paints the surface colour that is current in the context, as an application's function may.
void paint_current_colour(int, int, const gsSPolygonVertex&, int, const qvShadingContext& context,
                          double** rgb) {
    // Static because the caller receives only a pointer and reads the colour after this function
    // has returned. Each call overwrites the last colour.
    static double colour[3];
    context.current_surf_colour().rgb(colour);
    *rgb = colour;
}

TEST_F(SoftTriangleBlocks, LendTheLitColourOfAFlatTriangleToTheContextsCurrentColour) {
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1}, 0.5);
    // The back material differs from the front one so that its use would show: it would give a
    // fifth of the colour, while half is expected on both facings.
    driver.back_face_reflection_attributes(matte(0.2));
    driver.surf_colour(gsColour(1, 0, 0));
    driver.back_face_surf_colour(gsColour(0, 1, 0));
    driver.render_pixel_user_ptr(paint_current_colour);
    // Two front faces, so that the second could be lit from the first's lit colour, then a back
    // face.
    giTriBlock mesh;
    // The third triangle is wound the other way from the first two, which makes it the back face.
    for (const Corners& t :
         {Corners{{{5, 5}, {40, 8}, {10, 40}}}, Corners{{{45, 5}, {50, 40}, {44, 30}}},
          Corners{{{90, 50}, {85, 10}, {50, 70}}}}) {
        // `add_node` returns the index of the new node, so each triangle refers to its own three.
        const int a = mesh.add_node(giPoint3(t[0].x, t[0].y, 0));
        mesh.add_node(giPoint3(t[1].x, t[1].y, 0));
        mesh.add_node(giPoint3(t[2].x, t[2].y, 0));
        mesh.add_triangle(a, a + 1, a + 2);
    }
    for (const qvPixelRendering rendering :
         {qvUSER_PIXEL_RENDERING, qvDEFAULT_PIXEL_RENDERING, qvGOURAUD_PIXEL_RENDERING})
        for (const int on : {0, 1}) {
            // With the flag off the back face is painted like a front one, in red. With it on it
            // takes the back colour, green.
            driver.back_face_flag(on);
            driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0),
                         qvDO_NOT_ERASE_ZBUFFER);
            driver.draw_quality().pixel_rendering(rendering);
            draw(mesh);
            // If the second triangle were lit from the first one's result it would come out at a
            // quarter, not at 0x80.
            EXPECT_EQ(pixel(15, 15), 0x000080) << rendering << " back faces " << on;
            EXPECT_EQ(pixel(46, 28), 0x000080) << rendering << " back faces " << on;
            EXPECT_EQ(pixel(75, 45), on ? 0x008000 : 0x000080) << rendering << " back faces " << on;
            EXPECT_EQ(driver.shading_context().surf_colour().red(), 1.0);
            EXPECT_EQ(driver.shading_context().back_face_surf_colour().green(), 1.0);
        }
}

/// An image driver that counts the frames of image writing its triangle blocks open.
class WriteCountingDriver : public qvImageDriver {
public:
    using qvImageDriver::qvImageDriver;
    using qvImageDriver::the_observer_lights_invalid_flag;

    // Counts and then passes the call on, so that drawing goes on as in the plain driver.
    void begin_write_image() override {
        ++begun;
        qvImageDriver::begin_write_image();
    }
    void end_write_image() override {
        ++ended;
        qvImageDriver::end_write_image();
    }

    // Public and never reset by the driver itself: a test sets them to zero just before the draw
    // it wants to count.
    int begun = 0, ended = 0;
};

// Takes the counting driver in place of the scene's usual one, so that the tests can see image
// writing open and close.
class EmptyBlocks : public OpenLibrary, public SoftSceneOf<WriteCountingDriver> {};

TEST_F(EmptyBlocks, AreSetUpAndClosedDownAndDrawNothing) {
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    driver.back_face_flag(1);
    driver.back_face_surf_colour(gsColour(0, 1, 0));
    driver.light_state(qvLightState(0, 1));
    // Wound so that it faces away from the viewer. Drawing it leaves the context marked as back
    // facing, a mark that the empty block must clear.
    const giTriBlock back_face({{50, 5, 0}, {5, 5, 0}, {5, 40, 0}}, {{0, 1, 2}});
    const giTriBlock nodes_alone({{50, 5, 0}, {5, 5, 0}, {5, 40, 0}}, giTriArr());
    // There are three ways to have nothing to draw; the last has a triangle whose three node
    // numbers point at no node.
    const struct {
        const char* name;
        giTriBlock mesh;
    } empties[] = {{"no nodes", giTriBlock()},
                   {"nodes and no triangles", nodes_alone},
                   {"triangles of no nodes", giTriBlock(giBoxArrPoint3(), {{0, 1, 2}})}};
    for (const qvShadingMethodType method :
         {qvFLAT_SHADING, qvGOURAUD_SHADING, qvPHONG_SHADING, qvDOT_PRODUCT_SHADING})
        for (const auto& empty : empties) {
            // Dot product shading is not drawn by this driver, so the preparing draw uses Gouraud
            // in its place and the method under test is set only afterwards.
            driver.shading_method(method == qvDOT_PRODUCT_SHADING ? qvGOURAUD_SHADING : method);
            draw(back_face);
            ASSERT_EQ(driver.shading_context().is_back_facing(), 1);
            driver.shading_method(method);
            // A new light, whose world direction is not yet set.
            auto* observer = new qvObserverLight(gsColour(1, 1, 1), giVector3(0, 0, -1));
            lights.set(0, observer);
            driver.lightset(&lights);
            // Together with the check on the facing above, this makes sure there is something
            // stale for the empty block to put right.
            ASSERT_EQ(driver.the_observer_lights_invalid_flag, 1);
            driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0),
                         qvDO_NOT_ERASE_ZBUFFER);
            // Errors and counters are cleared after the preparing draw, so that only the empty
            // block is measured.
            errors.take();
            driver.begun = driver.ended = 0;

            draw(empty.mesh);
            // The unsupported method is reported even for a block without triangles; the three
            // others report nothing.
            const std::vector<int> reported =
                method == qvDOT_PRODUCT_SHADING
                    ? std::vector<int>{qvERR_PIXEL_RENDERING_UNSUPPORTED,
                                       qvERR_SHADING_TYPE_UNSUPPORTED}
                    : std::vector<int>{};
            EXPECT_EQ(errors.take(), reported) << empty.name << ", method " << method;
            // One opening and one closing are due even when no pixel is written, and the image
            // must not be left open.
            EXPECT_EQ(driver.begun, 1) << empty.name;
            EXPECT_EQ(driver.ended, 1) << empty.name;
            EXPECT_EQ(driver.begun_write_image(), 0) << empty.name;
            EXPECT_EQ(driver.shading_context().is_back_facing(), 0) << empty.name;
            EXPECT_EQ(driver.the_observer_lights_invalid_flag, 0) << empty.name;
            EXPECT_NEAR(observer->world_direction().z, -1, 1e-12) << empty.name;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(pixel(x, y), 0) << empty.name << ' ' << x << ", " << y;
        }
    // Textured, each opens and closes the texture mapping too, and still draws nothing.
    driver.shading_method(qvGOURAUD_SHADING);
    driver.texture_flag(qvTextureFlag(1, 0));
    // The three empties are drawn in a row after this, so the count below must reach 3, one
    // opening for each.
    driver.begun = 0;
    for (const auto& empty : empties)
        draw(empty.mesh);
    driver.texture_flag(qvTextureFlag(0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(pixel(x, y), 0) << "textured " << x << ", " << y;
    EXPECT_EQ(driver.begun, 3);
    EXPECT_EQ(driver.shading_context().shading_method(), qvGOURAUD_SHADING);
    EXPECT_TRUE(errors.take().empty());
}

/// Which columns of the middle row a ramp shows, from z = 100 at the left edge of the image
/// to z = -100 at its right, on a driver with the history given.
std::vector<bool> ramp_columns(const std::function<void(qvDriver&)>& history) {
    SoftScene scene;
    // The history runs before any other setting, on a driver that has drawn nothing yet.
    history(scene.driver);
    scene.driver.shading_method(qvFLAT_SHADING);
    scene.driver.reflection_model(qvREFLECTION_NONE);
    scene.driver.surf_colour(gsColour(1, 1, 1));
    const double w = SoftScene::width, h = SoftScene::height;
    // Two triangles make one sloping rectangle over the whole image, with z falling evenly from
    // left to right. The middle row therefore passes through the front plane once and the back
    // plane once.
    scene.draw(
        giTriBlock({{0, 0, 100}, {w, 0, -100}, {w, h, -100}, {0, h, 100}}, {{0, 1, 2}, {0, 2, 3}}));
    std::vector<bool> shown;
    for (int x = 0; x < SoftScene::width; ++x)
        shown.push_back(scene.pixel(x, SoftScene::height / 2) != 0);
    return shown;
}

// Clipping at the planes must not depend on the z-buffer being in use: the three histories are to
// show the same columns, including the one that turns the z-buffer on and off again.
TEST_F(SoftTriangleBlocks, ClipAtTheFrontAndBackPlanesWhateverTheZbufferDidBefore) {
    const struct {
        const char* name;
        std::function<void(qvDriver&)> history;
    } histories[] = {
        {"never enabled", [](qvDriver&) {}},
        {"enabled", [](qvDriver& d) { d.hlhsr_mode(qvHL_HSR_ZBUFFER); }},
        {"enabled, then not",
         [](qvDriver& d) {
             d.hlhsr_mode(qvHL_HSR_ZBUFFER);
             d.hlhsr_mode(qvHL_HSR_OFF);
         }},
    };
    for (const auto& h : histories) {
        const std::vector<bool> shown = ramp_columns(h.history);
        for (int x = 0; x < width; ++x) {
            // The depth at the column's centre, against the planes at 50 and -50.
            const double z = 100 - 200 * (x + 0.5) / width;
            // Leaves out the columns within 2.5 of either plane, where the boundary may fall on
            // one side of a centre or the other.
            if (std::abs(std::abs(z) - 50) > 2.5) {
                EXPECT_EQ(shown[x], std::abs(z) <= 50) << h.name << ", column " << x;
            }
        }
    }
}

TEST_F(SoftTriangleBlocks, LightsBackFacesInTheBackColourWithTheFrontMaterial) {
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1}, 0.5);
    // This material would turn the expected 0x80 on the back face into about 0x33 if it were used.
    driver.back_face_reflection_attributes(matte(0.2));
    driver.surf_colour(gsColour(1, 0, 0));
    driver.back_face_surf_colour(gsColour(0, 1, 0));
    const Corners front = {{{5, 5}, {40, 8}, {10, 40}}};
    const Corners back = {{{90, 50}, {85, 10}, {50, 70}}};
    giTriBlock mesh = triangle_mesh(front, 0);
    // The second triangle's nodes follow the three of the first and so get the numbers 3, 4 and 5.
    for (const giPoint2& p : back)
        mesh.add_node(giPoint3(p.x, p.y, 0));
    mesh.add_triangle(3, 4, 5);
    for (const int on : {0, 1}) {
        driver.back_face_flag(on);
        for (const qvShadingMethodType method :
             {qvFLAT_SHADING, qvGOURAUD_SHADING, qvPHONG_SHADING}) {
            driver.shading_method(method);
            // The depths are left alone, as this test never turns the z-buffer on.
            driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0),
                         qvDO_NOT_ERASE_ZBUFFER);
            draw(mesh);
            EXPECT_EQ(pixel(15, 15), 0x000080) << method;
            EXPECT_EQ(pixel(75, 45), on ? 0x008000 : 0x000080) << method << " back faces " << on;
        }
        // The block's colours stay the driver's.
        EXPECT_EQ(driver.shading_context().surf_colour().green(), 0.0);
    }
}

TEST_F(SoftTriangleBlocks, LightsANodeSharedByBothFacingsOnceForEach) {
    driver.shading_method(qvGOURAUD_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    lights.set(0, new qvAmbientLight(gsColour(0.4, 0.4, 0.4)));
    lights.set(1, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    driver.lightset(&lights);
    const int both[2] = {0, 1};
    driver.light_state(qvLightState(2, both, 0, nullptr));
    driver.reflection_attributes(qvReflectionAttributes(1, 0.5, 0, 0, 1, gsColour(), gsColour()));
    driver.surf_colour(gsColour(1, 0, 0));
    driver.back_face_flag(1);
    driver.back_face_surf_colour(gsColour(0, 1, 0));
    // Two triangles on the shared edge from (48, 5) to (48, 75), the right one wound the other
    // way; every node's normal points away from the viewer, so only the back face is lit.
    const giTriArr orders[] = {{{0, 1, 2}, {0, 1, 3}}, {{0, 1, 3}, {0, 1, 2}}};
    // Both orders are drawn, so whichever facing lights the shared nodes first, its colours must
    // not be taken over by the other.
    for (const giTriArr& order : orders) {
        giTriBlock mesh({{48, 5, 0}, {48, 75, 0}, {10, 40, 0}, {86, 40, 0}}, order);
        mesh.check_out<giNodeNorm>().assign(4, giVector3(0, 0, -1));
        // False for the first order and true for the second, found by comparing addresses; it only
        // marks the failure message.
        const bool pass = &order != orders;
        draw(mesh);
        EXPECT_EQ(pixel(40, 40), byte(0.4)) << "front, red in the ambient light only " << pass;
        // Green is the second byte, hence the shift by 8.
        EXPECT_EQ(pixel(56, 40), byte(0.9) << 8) << "back, green and lit " << pass;
    }
}

TEST_F(SoftTriangleBlocks, LeaveOutPixelsThroughTheScreenDoorOfTheirNormals) {
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.shading_method(qvGOURAUD_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1});
    driver.surf_colour(gsColour(1, 1, 1));
    const Corners t = {{{5.2, 5.1}, {90.3, 8.4}, {20.7, 74.6}}};
    // Draws the triangle on a clean image and returns how many of its pixels were painted and how
    // many centres it holds. Any paint outside the triangle fails at once.
    const auto written = [&] {
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvERASE_ZBUFFER);
        draw(triangle_mesh(t, 0));
        int count = 0, inside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool in = holds(t, x + 0.5, y + 0.5);
                inside += in;
                count += in && pixel(x, y) != 0;
                EXPECT_TRUE(in || pixel(x, y) == 0) << x << ", " << y;
            }
        return std::pair(count, inside);
    };
    const auto [opaque, inside] = written();
    // With the first material nothing is left out, which gives the later count of zero its
    // meaning.
    EXPECT_EQ(opaque, inside);
    driver.reflection_attributes(
        qvReflectionAttributes(0, 1, 0.5, 0, 1, gsColour(1, 1, 1), gsColour(), 1));
    // The face looks straight at the viewer, which sees through all of it.
    EXPECT_EQ(written().first, 0);
}

TEST_F(SoftTriangleBlocks, ShadeFlatWithoutAUserPixelFunctionAndSkipCornersAtInfinity) {
    driver.draw_quality().pixel_rendering(qvUSER_PIXEL_RENDERING);
    driver.shading_method(qvPHONG_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1}, 0.5);
    driver.surf_colour(gsColour(0, 1, 1));
    // One corner at infinity is enough to drop the whole second triangle, while the first must
    // still be drawn.
    const double far = std::numeric_limits<double>::infinity();
    giTriBlock mesh({{5, 5, 0}, {40, 5, 0}, {5, 40, 0}, {far, 60, 0}, {90, 70, 0}},
                    {{0, 1, 2}, {3, 4, 1}});
    draw(mesh);
    // The error is reported once for the block, not once per pixel.
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_NO_USER_PIXEL_FUNCTION});
    EXPECT_EQ(pixel(10, 10), 0xFFFF00) << "unlit, in the surface colour";
    // The first triangle ends at x = 40, so any paint from column 45 on could only come from the
    // one with the infinite corner.
    for (int y = 0; y < height; ++y)
        for (int x = 45; x < width; ++x)
            ASSERT_EQ(pixel(x, y), 0) << x << ", " << y;
}

TEST_F(SoftTriangleBlocks, LeaveTheContextAsItWasAfterATexturedGouraudBlock) {
    driver.shading_method(qvGOURAUD_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1});
    driver.texture_flag(qvTextureFlag(1, 0));
    // The address and the settings are checked apart: the driver must still use the same context
    // object, and that object must have its method and model back.
    const qvShadingContext* own = &driver.shading_context();
    // Lit per pixel with the specular model, in the context itself for the block.
    draw(triangle_mesh({{{5, 5}, {60, 10}, {10, 70}}}, 0));
    EXPECT_EQ(&driver.shading_context(), own);
    EXPECT_EQ(own->shading_method(), qvGOURAUD_SHADING);
    EXPECT_EQ(own->reflection_model(), qvREFLECTION_SPECULAR_LOCAL);
    driver.texture_flag(qvTextureFlag(0, 0));
}

int s_break_calls = 0;
int break_at_third_call() {
    // Answers yes at the third call and at all later ones, counting from the last time the counter
    // was set to zero.
    return ++s_break_calls >= 3;
}

// Two of the four triangles are painted when the third call says stop, so the checker is asked
// once for each triangle, before it is drawn.
TEST_F(SoftTriangleBlocks, StopsBetweenTrianglesWhenTheBreakFlagIsSet) {
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1});
    driver.surf_colour(gsColour(1, 1, 1));
    giTriBlock strip;
    for (int i = 0; i < 4; ++i) {
        // The triangles stand 20 apart, so the pixels read below, at 8, 28, 48 and 68, each lie in
        // one of them.
        const int a = strip.add_node(giPoint3(5 + 20 * i, 5, 0));
        strip.add_node(giPoint3(20 + 20 * i, 5, 0));
        strip.add_node(giPoint3(5 + 20 * i, 30, 0));
        strip.add_triangle(a, a + 1, a + 2);
    }
    const qvShadingContext* own = &driver.shading_context();
    s_break_calls = 0;
    qv_set_break_checker(break_at_third_call);
    draw(strip);
    // Takes the checker out again before anything else is drawn, or it would go on answering yes
    // and stop later blocks as well.
    qv_set_break_checker(nullptr);
    EXPECT_EQ(pixel(8, 10), 0xFFFFFF);
    EXPECT_EQ(pixel(28, 10), 0xFFFFFF);
    EXPECT_EQ(pixel(48, 10), 0);
    EXPECT_EQ(pixel(68, 10), 0);
    EXPECT_EQ(&driver.shading_context(), own);
}

// Of the three triangles only the middle one has valid node numbers; 7 is past the end and -1 is
// before the start. The bad ones are passed over and the good one is still drawn.
TEST_F(SoftTriangleBlocks, RejectsWhatTheBlockDoesNotHold) {
    driver.shading_method(qvGOURAUD_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1});
    driver.surf_colour(gsColour(1, 1, 1));
    driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_USE_COLOUR_DATA));
    giTriBlock mesh({{5, 5, 0}, {40, 5, 0}, {5, 40, 0}, {90, 70, 0}},
                    {{0, 1, 7}, {0, 1, 2}, {-1, 2, 3}});
    mesh.check_out<giNodeNorm>().assign(2, giVector3(0, 0, 1));  // fewer than the nodes
    mesh.check_out<gsNodeColour>().append(gsRGBColour(1, 0, 0)); // and these too
    draw(mesh);
    EXPECT_EQ(pixel(10, 10), 0xFFFFFF); // by the face normal and the surface colour
    EXPECT_EQ(pixel(60, 50), 0);
    draw(giTriBlock());
    driver.shading_method(qvDOT_PRODUCT_SHADING);
    draw(mesh);
    // The list holds only what the unsupported method reports. Neither the bad node numbers, the
    // short normals and colours nor the empty block add an error.
    EXPECT_EQ(errors.take(), (std::vector<int>{qvERR_PIXEL_RENDERING_UNSUPPORTED,
                                               qvERR_SHADING_TYPE_UNSUPPORTED}));
}

TEST_F(SoftTriangleBlocks, CutsAFloorThatPassesBehindThePerspectiveEye) {
    camera.perspective(1);
    driver.camera(&camera);
    driver.shading_method(qvFLAT_SHADING);
    driver.reflection_model(qvREFLECTION_NONE);
    driver.surf_colour(gsColour(1, 1, 1));
    const giPoint3 eye = camera.eye_point();
    // A floor below the eye that reaches from far in front to far behind it.
    const double floor = eye.y - 30;
    // The plan holds x and z, as the floor is level: the second coordinate of each corner is its
    // depth. The tip lies 400 behind the eye, so the floor has to be cut before the perspective
    // division.
    const Corners plan = {{{-2000, -45}, {2000, -45}, {eye.x, eye.z + 400}}};
    draw(giTriBlock({{plan[0].x, floor, plan[0].y},
                     {plan[1].x, floor, plan[1].y},
                     {plan[2].x, floor, plan[2].y}},
                    {{0, 1, 2}}));
    int lit = 0, wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ray from the eye through the pixel's centre on the view plane.
            const giVector3 ray = giPoint3(x + 0.5, y + 0.5, camera.view_plane()) - eye;
            // The ray starts at the eye and reaches the view plane at t = 1. For a pixel 10 below
            // the eye, ray.y is -10 and t is -30 / -10 = 3. At or above eye level t is not a
            // positive finite number, and the floor is not seen.
            const double t = (floor - eye.y) / ray.y;
            const giPoint3 hit = eye + t * ray;
            // The floor shows where the hit lies in front of the eye, between the two clipping
            // planes and within the plan.
            const bool seen = t > 0 && hit.z <= camera.front_plane() &&
                              hit.z >= camera.back_plane() && holds(plan, hit.x, hit.z);
            const qvLong p = pixel(x, y);
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << ", " << y;
            lit += p != 0;
            wrong += (p != 0) != seen;
        }
    EXPECT_GT(lit, 500);
    // Only where a ray grazes the front plane or an edge may the two disagree.
    EXPECT_LE(wrong, width / 4);
}

TEST_F(SoftTriangleBlocks, LightTheCornersCutInFrontOfTheEyeAsTheOthers) {
    // A floor lit by the shader from its face normal, which two lights along it, up and down,
    // light in half their white whichever way it points: every pixel of it is the same grey.
    driver.shading_method(qvGOURAUD_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR);
    driver.surf_colour(gsColour(1, 1, 1));
    driver.triangle_block_shading(
        qvTriangleBlockShading(qvDO_NOT_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA));
    // Whichever way the face normal points along y, one light meets it squarely and the other not
    // at all, so the sum is 0.5 in both cases.
    lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, -1, 0)));
    lights.set(1, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 1, 0)));
    driver.lightset(&lights);
    const int both[] = {1, 1};
    driver.light_state(qvLightState(2, both));
    driver.reflection_attributes(matte(0.5));
    // Multiplying by 0x010101 copies the level into all three channels.
    const int grey = byte(0.5) * 0x010101;
    const giPoint3 eye = camera.eye_point();
    // Under a perspective camera, a floor below the eye that reaches behind it; under a parallel
    // one, a floor that a projective transform, w = 1 + z / 50, takes behind the eye beyond
    // z = -50, and whose linear part leaves its normal alone.
    giMatrix4 projective;
    for (int i = 0; i < 4; ++i)
        projective(i, i) = 1;
    // Puts z / 50 into w: the corners at z = 40 get w = 1.8 and the one at z = -100 gets -1, so
    // the edges between them cross w = 0 and must be cut.
    projective(3, 2) = 1.0 / 50;
    const struct {
        const char* name;
        bool perspective;
        giXform3 modelling;
        giTriBlock floor;
    } cases[] = {
        {"perspective camera", true, giXform3(),
         giTriBlock({{-2000, eye.y - 30, -45}, {2000, eye.y - 30, -45}, {eye.x, eye.y - 30, 600}},
                    {{0, 1, 2}})},
        {"projective transform", false, giXform3(projective),
         giTriBlock({{10, 20, 40}, {80, 20, 40}, {45, 20, -100}}, {{0, 1, 2}})},
    };
    // A block before, whose cut corners carry other normals, leaves its values where the
    // floor's polygon is made.
    const giTriBlock wall({{-2000, 0, -45}, {2000, 0, -45}, {eye.x, 80, 600}}, {{0, 1, 2}});
    for (const auto& test : cases) {
        camera.perspective(test.perspective);
        driver.camera(&camera);
        for (const bool wall_first : {false, true}) {
            driver.set_modelling(test.modelling, qvXFORM_REPLACE);
            // The wall is drawn with Phong shading, so that the corners made by cutting it carry
            // normals of their own. The method then goes back to Gouraud for the floor.
            if (wall_first) {
                driver.shading_method(qvPHONG_SHADING);
                draw(wall);
                driver.shading_method(qvGOURAUD_SHADING);
            }
            // Removes the wall from the picture, so that only what it left behind in the shader
            // can affect the count.
            driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0),
                         qvDO_NOT_ERASE_ZBUFFER);
            draw(test.floor);
            driver.set_modelling(giXform3(), qvXFORM_REPLACE);
            int lit = 0, other = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const qvLong p = pixel(x, y);
                    lit += p != 0;
                    // Counts pixels that are painted but not in the one expected grey, as a corner
                    // with a leftover normal would make them.
                    other += p != 0 && p != grey;
                }
            EXPECT_GT(lit, 200) << test.name;
            EXPECT_EQ(other, 0) << test.name << (wall_first ? ", after a wall" : "");
        }
    }
}

/// A triangle inside the window, and one whose corners outside it make the shader's clipper add
/// vertices of its own.
const Corners inside_window = {{{5, 5}, {60, 10}, {20, 70}}};
// All three corners lie outside the image.
const Corners reaching_out = {{{-30, 20}, {130, 10}, {50, 120}}};

/// Draws the triangle alone, then counts the pixels whose centres it holds that are not `right`.
int wrong_pixels(SoftScene& scene, const Corners& t, const std::function<bool(qvLong)>& right) {
    scene.driver.erase({0, 0, SoftScene::width - 1.0, SoftScene::height - 1.0}, gsColour(0, 0, 0),
                       qvDO_NOT_ERASE_ZBUFFER);
    scene.draw(triangle_mesh(t, 0));
    int covered = 0, wrong = 0;
    for (int y = 0; y < SoftScene::height; ++y)
        for (int x = 0; x < SoftScene::width; ++x) {
            // Only the pixels held by the triangle are judged; paint outside it goes unnoticed
            // here.
            if (!holds(t, x + 0.5, y + 0.5))
                continue;
            ++covered;
            wrong += !right(scene.pixel(x, y));
        }
    // The check on coverage sits in this helper, so its callers need to test only the number
    // returned.
    EXPECT_GT(covered, 1000);
    return wrong;
}

// Without node colours there is nothing for Gouraud or flat pixels to interpolate on a Phong
// triangle, so each pixel shows the plain surface colour, not the lit one.
TEST_F(SoftTriangleBlocks, PaintPhongTrianglesWithoutColoursInTheSurfaceColourByGouraudPixels) {
    driver.shading_method(qvPHONG_SHADING);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1});
    driver.surf_colour(gsColour(1, 0.5, 0.25));
    // Packed as the image stores it, with red lowest.
    const int surface = byte(1) | byte(0.5) << 8 | byte(0.25) << 16;
    for (const qvPixelRendering rendering : {qvGOURAUD_PIXEL_RENDERING, qvFLAT_PIXEL_RENDERING})
        for (const Corners& t : {inside_window, reaching_out}) {
            driver.draw_quality().pixel_rendering(rendering);
            EXPECT_EQ(wrong_pixels(*this, t, [&](qvLong p) { return p == surface; }), 0)
                << rendering;
        }
}

TEST_F(SoftTriangleBlocks, LightPixelsOfGouraudAndFlatTrianglesFromTheNormalsTheyCarry) {
    // Lit at each pixel from the vertex colour, which is already lit: a light along the face
    // normal gives back a quarter of the surface colour everywhere, clipped corners included.
    // Under either specular model, on a fresh driver and after a Phong block has had the
    // driver make reflectance maps, which only Phong blocks read.
    const auto quarter = [](qvLong p) { return std::abs(channel(p, 0) - byte(0.25)) <= 1; };
    for (const qvReflectionModelType model : {qvREFLECTION_SPECULAR_LOCAL, qvREFLECTION_SPECULAR})
        for (const bool after_phong : {false, true}) {
            // A scene for each combination, so that the cases without a Phong block run on a
            // driver that has never drawn one.
            SoftScene scene;
            scene.light_along({0, 0, -1}, 0.5);
            scene.driver.reflection_model(model);
            scene.driver.surf_colour(gsColour(1, 1, 1));
            if (after_phong) {
                scene.driver.shading_method(qvPHONG_SHADING);
                // A tiny triangle in the corner is enough to have the maps made; `wrong_pixels`
                // erases it before the real one is drawn.
                scene.draw(triangle_mesh({{{0, 0}, {4, 0}, {0, 4}}}, 0));
            }
            scene.driver.draw_quality().pixel_rendering(qvPHONG_PIXEL_RENDERING);
            for (const qvShadingMethodType method : {qvGOURAUD_SHADING, qvFLAT_SHADING})
                for (const Corners& t : {inside_window, reaching_out}) {
                    scene.driver.shading_method(method);
                    EXPECT_EQ(wrong_pixels(scene, t, quarter), 0)
                        << "model " << model << ", method " << method
                        << (after_phong ? ", after a Phong block" : "");
                }
        }
}

TEST_F(SoftTriangleBlocks, LightPixelsOfShinyGouraudTrianglesAlikeWhateverWasDrawnBefore) {
    // A shiny material, whose highlight the reflectance maps would hold in view coordinates.
    // Lit at each pixel, the square is what the direct lighting function makes of it as the
    // user's own pixel function, on a fresh driver and after a Phong block alike.
    const auto picture = [](qvPixelRendering rendering, bool after_phong) {
        SoftScene scene;
        scene.lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.2, -0.3, -1)));
        scene.driver.lightset(&scene.lights);
        scene.driver.light_state(qvLightState(0, 1));
        scene.driver.reflection_attributes(
            qvReflectionAttributes(0.2, 0.4, 0, 0.5, 5, gsColour(1, 1, 1), gsColour()));
        scene.driver.surf_colour(gsColour(0.9, 0.6, 0.3));
        scene.driver.reflection_model(qvREFLECTION_SPECULAR);
        if (after_phong) {
            scene.driver.shading_method(qvPHONG_SHADING);
            scene.draw(triangle_mesh({{{0, 0}, {4, 0}, {0, 4}}}, 0));
            scene.driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0),
                               qvERASE_ZBUFFER);
        }
        // Set in each case but used only under user rendering, where it supplies the picture that
        // the others must equal.
        scene.driver.render_pixel_user_ptr(render_pixel_lit);
        scene.driver.draw_quality().pixel_rendering(rendering);
        std::vector<qvLong> pixels;
        for (const qvShadingMethodType method : {qvGOURAUD_SHADING, qvFLAT_SHADING}) {
            scene.driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0),
                               qvERASE_ZBUFFER);
            scene.driver.shading_method(method);
            scene.draw(triangle_mesh(inside_window, 0));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.push_back(scene.pixel(x, y));
        }
        return pixels;
    };
    const std::vector<qvLong> want = picture(qvUSER_PIXEL_RENDERING, false);
    EXPECT_EQ(picture(qvPHONG_PIXEL_RENDERING, false), want) << "on a fresh driver";
    EXPECT_EQ(picture(qvPHONG_PIXEL_RENDERING, true), want) << "after a Phong block";
    // Pixel (30, 30) of the first, Gouraud picture, inside the triangle. Its channels must be
    // neither nearly black nor saturated, or equal pictures would say little about the highlight.
    const qvLong centre = want[std::size_t(30) * width + 30];
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(channel(centre, k), 10) << k;
        EXPECT_LT(channel(centre, k), 245) << k;
    }
}

namespace {

/// What the reflectance maps are made from, as an application may set it on a driver.
struct MapState {
    // The two start far apart, so a map made from the wrong material shows at once.
    double front_concentration = 40, back_concentration = 3;
    int back_face_on = 0;
    giVector3 light{0.2, -0.3, -1};

    // Only the concentration varies between materials; the other terms are the same for both
    // facings.
    static qvReflectionAttributes shiny(double concentration) {
        return {0.1, 0.3, 0, 0.8, concentration, gsColour(1, 1, 1), gsColour()};
    }
    /// One of the parts that `install` sets.
    enum Part : int { front, back, back_faces, lights, parts };
    // Applies a single part from the present fields. A test changes a field and then calls this
    // for that part, so the driver hears of one change and must find out for itself which maps it
    // affects.
    void set(SoftScene& scene, int part) const {
        switch (part) {
        case front:
            return scene.driver.reflection_attributes(shiny(front_concentration));
        case back:
            return scene.driver.back_face_reflection_attributes(shiny(back_concentration));
        case back_faces:
            return scene.driver.back_face_flag(back_face_on);
        default:
            // A new light is made even when the direction has not changed, so equal lights may
            // arrive as different objects.
            scene.lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), light));
            scene.driver.lightset(&scene.lights);
            return;
        }
    }
    // Sets what stays the same first and then each of the parts, so the result depends only on the
    // fields and not on the order of the edits that led to them.
    void install(SoftScene& scene) const {
        scene.driver.shading_method(qvPHONG_SHADING);
        scene.driver.reflection_model(qvREFLECTION_SPECULAR);
        scene.driver.surf_colour(gsColour(0.6, 0.4, 0.9));
        scene.driver.back_face_surf_colour(gsColour(0.3, 0.8, 0.5));
        scene.driver.light_state(qvLightState(0, 1));
        for (int part = 0; part < parts; ++part)
            set(scene, part);
    }
};

/// A square facing the viewer, and one at (70, 39) facing away from it.
std::vector<qvLong> two_squares(SoftScene& scene) {
    scene.driver.erase({0, 0, SoftScene::width - 1.0, SoftScene::height - 1.0}, gsColour(0, 0, 0),
                       qvDO_NOT_ERASE_ZBUFFER);
    // The first square is wound to face the viewer. The second lists its corners the other way
    // round and so shows its back.
    scene.draw(
        giTriBlock({{4, 4, 0}, {44, 4, 0}, {44, 74, 0}, {4, 74, 0}}, {{0, 1, 2}, {0, 2, 3}}));
    scene.draw(
        giTriBlock({{50, 4, 0}, {50, 74, 0}, {90, 74, 0}, {90, 4, 0}}, {{0, 1, 2}, {0, 2, 3}}));
    std::vector<qvLong> picture(std::size_t(SoftScene::width) * SoftScene::height);
    for (int y = 0; y < SoftScene::height; ++y)
        scene.driver.read_pixels_row(0, y, &picture[std::size_t(y) * SoftScene::width],
                                     SoftScene::width);
    return picture;
}

} // namespace

TEST_F(SoftTriangleBlocks, KeepTheReflectanceMapsOfBothFacingsWithTheMaterialInForce) {
    // A driver that keeps its maps from block to block, edited at random, draws what a fresh
    // driver set up as it is now draws; and that, on the back face, is the lighting formula with
    // the front material, as lighting at each pixel has it.
    MapState state;
    SoftScene kept;
    state.install(kept);
    // Drawn once before the first edit, so that the driver already has maps to keep.
    two_squares(kept);
    std::mt19937 random(33);
    const double concentrations[] = {3, 12, 40, 90};
    const giVector3 directions[] = {{0.2, -0.3, -1}, {-0.4, 0.1, -1}};
    for (int step = 0; step < 60; ++step) {
        const int part = int(random() % MapState::parts);
        switch (part) {
        case MapState::front:
            // The same value may be drawn again, so some steps set a part to what it already was.
            state.front_concentration = concentrations[random() % 4];
            break;
        case MapState::back:
            state.back_concentration = concentrations[random() % 4];
            break;
        case MapState::back_faces:
            state.back_face_on = !state.back_face_on;
            break;
        default:
            state.light = directions[random() % 2];
            break;
        }
        // Only the edited part goes to the kept driver, while the fresh one below gets everything.
        state.set(kept, part);
        SoftScene fresh;
        state.install(fresh);
        const std::vector<qvLong> want = two_squares(fresh);
        ASSERT_EQ(two_squares(kept), want)
            << "step " << step << ": front " << state.front_concentration << ", back "
            << state.back_concentration << ", back faces " << state.back_face_on;
        // Makes sure the picture came from the maps, as the driver changes to the local model when
        // it cannot have them.
        ASSERT_EQ(kept.driver.shading_context().reflection_model(), qvREFLECTION_SPECULAR);

        const qvDirectionalLight light(gsColour(1, 1, 1), state.light);
        // Indexed by the back face flag: off, the far square takes the front colour; on, the back
        // one.
        const double base[2][3] = {{0.6, 0.4, 0.9}, {0.3, 0.8, 0.5}};
        double formula[3];
        // The point is the centre of pixel (70, 39). The normal faces the viewer because a back
        // face is lit with its normal turned round, and the front concentration applies whatever
        // the flag.
        lit_colour(light, MapState::shiny(state.front_concentration), giPoint3(70.5, 39.5, 0),
                   giVector3(0, 0, 1), giVector3(0, 0, 1), base[state.back_face_on], formula);
        const qvLong centre = want[std::size_t(39) * SoftScene::width + 70];
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(SoftScene::channel(centre, k), SoftScene::byte(formula[k]), 2)
                << "step " << step << ", channel " << k;
    }
}

TEST_F(SoftTriangleBlocks, AllocatesNothingInASteadyRedraw) {
    // The count must see an allocation, or the comparison below proves nothing.
    ASSERT_GE(allocations_during([] { delete new int(1); }), 1);
    driver.hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver.reflection_model(qvREFLECTION_SPECULAR_LOCAL);
    light_along({0, 0, -1});
    // The two spheres differ greatly in their number of triangles, so an allocation for each
    // triangle or node would make the counts differ.
    const giTriBlock small = sphere_mesh(20, 6, 3), big = sphere_mesh(30, 60, 30);
    // The blocks are built here, outside the counted stretch, so that their own memory is not
    // counted.
    const qvTriangleBlock small_block(new giTriBlock(small), 1), big_block(new giTriBlock(big), 1);
    driver.set_modelling(giXform3(giXformTranslate, 48, 40, 0), qvXFORM_REPLACE);
    for (const qvShadingMethodType method : {qvFLAT_SHADING, qvGOURAUD_SHADING, qvPHONG_SHADING}) {
        driver.shading_method(method);
        // Counts the allocations of drawing one block and nothing else.
        const auto count = [&](const qvTriangleBlock& block) {
            return allocations_during([&] { driver.triangle_block(block); });
        };
        // The first blocks grow the span rows and the context's records, once.
        driver.triangle_block(big_block);
        // Both sizes are drawn once, the larger first, before anything is measured.
        driver.triangle_block(small_block);
        const long small_count = count(small_block);
        // Equal counts rule out a cost that grows with the block, and the zero that follows rules
        // out a fixed one.
        EXPECT_EQ(count(big_block), small_count) << method;
        EXPECT_EQ(small_count, 0) << method;
    }
}

} // namespace

namespace {

class CulledBlocks : public OpenLibrary {
protected:
    CulledBlocks() { renderer->size(80, 60); }
    // The extents are static and would otherwise stay cut to the left half for the tests that
    // follow.
    ~CulledBlocks() override { qvDriver::set_npc_cull_extents(giBox2()); }

    /// How many pixels a white triangle in the right half of the view covers. In a zone of its
    /// own it is drawn when debugging culling, which draws only what culling leaves out.
    long drawn(bool zoned) {
        // The positions come from the view window as it is after sizing. With w a quarter of its
        // width, the triangle runs from an eighth of the width right of the centre to the right
        // edge, wholly outside extents that end at x = 0.
        const giBox2 seen = renderer->camera(0)->view_window();
        const giPoint2 c = seen.centre();
        const double w = seen.width() / 4, h = seen.height() / 4;
        const giTriBlock mesh(
            {{c.x + w / 2, c.y - h, 0}, {c.x + 2 * w, c.y - h, 0}, {c.x + w, c.y + h, 0}},
            {{0, 1, 2}});
        // The block sits in a structure of its own below the root, so that the zone can be given
        // to that structure and culled apart from the root.
        qvHandle<qvClientStructure> root(new qvClientStructure);
        auto* holder = new qvClientStructure;
        root->add_last(new qvStructureCall(holder));
        holder->add_last(new qvReflectionModel(qvREFLECTION_NONE));
        holder->add_last(new qvShadingMethod(qvFLAT_SHADING));
        holder->add_last(new qvSurfColour(1, 1, 1));
        holder->add_last(new qvTriangleBlock(new giTriBlock(mesh), 1));
        if (zoned)
            holder->zone(
                giBox3(giPoint3(c.x + w / 2, c.y - h, 0), giPoint3(c.x + 2 * w, c.y + h, 0)));
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        // The image is owned here and freed when the function returns; it must outlive the rows
        // read from it below.
        const std::unique_ptr<qvImage> image(renderer->read_image(utString("frame")));
        const auto& picture = static_cast<const qvVellImage&>(*image);
        // White is counted with all four bytes set, not just the three colour channels.
        long white = 0;
        for (int y = 0; y < picture.height(); ++y)
            white += std::count(picture.get_row(y), picture.get_row(y) + picture.width(),
                                qvPixelWord(0xFFFFFFFF));
        return white;
    }

    // The window is declared before the renderer, which is built from it and is released first.
    HeldWindow window;
    qvHandle<qvRenderer> renderer{new qvRenderer(window, qvIMAGE_DRIVER)};
};

TEST_F(CulledBlocks, AreLeftOutOutsideTheCullExtentsUnlessCullingIsOffOrDebugged) {
    // Only the left half of the view is worth drawing.
    qvDriver::set_npc_cull_extents(giBox2(-1, -1, 0, 1));
    // The count without culling comes first, as the measure for the debugging mode.
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_DISABLED);
    const long all = drawn(false);
    EXPECT_GT(all, 50);
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_ENABLED);
    EXPECT_EQ(drawn(false), 0) << "the block's own box is culled";
    renderer->set_culling_mode(qvCULLING_DRAW_MODE_DEBUG);
    // Debugging draws just what culling would leave out, so the zoned triangle must appear in
    // full, with the same number of pixels as when culling is off.
    EXPECT_EQ(drawn(true), all);
}

} // namespace
