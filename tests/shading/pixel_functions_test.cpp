/*
 * Checks the functions that colour one pixel of a polygon, whether lit, flat, interpolated or
 * textured. The fixture prepares a shading context with a camera, material, surface colour and
 * light state; a test changes these, builds a vertex and calls a function, which points its last
 * argument at the resulting red, green and blue. Lit results are compared with lit_colour(), or
 * with values simple enough to work out by hand. A changed material or light set must be handed to
 * the context again before drawing.
 */
#include <qvs/shading/pixel_functions.h>

#include <qvs/element/reflection_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/shading/screen_polygon.h>
#include <qvs/texture/texture.h>

#include "support/lighting.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// With these bits in the mask the vertex's own colour is the base colour; with a mask of 0 the
// context's surface colour is.
constexpr int colour_bits = gsSPolygonBits::colour;

/// An observer light whose world direction the test sets, as a driver would.
class PlacedObserverLight : public qvObserverLight {
public:
    PlacedObserverLight(const gsColour& colour, const giVector3& world) : qvObserverLight(colour) {
        // An observer light starts with a zero world direction, so without this call it would have
        // no direction to shine along.
        world_direction(world);
    }
};

giVector3 unit(double x, double y, double z) {
    return giVector3(x, y, z).unit();
}

// The channels differ so that a mix-up between them changes the result.
const gsColour light_colour(0.9, 0.7, 0.5);

/// One light of each kind.
std::vector<std::function<qvLight*()>> light_kinds() {
    // These are makers rather than lights, so each round of a test gets a new light to put in the
    // set.
    return {
        [] { return new qvAmbientLight(light_colour); },
        [] { return new qvDirectionalLight(light_colour, unit(0.3, -0.2, -1)); },
        [] { return new qvPointLight(light_colour, giPoint3(-40, 30, 80)); },
        [] {
            return new qvSpotLight(light_colour, giPoint3(500, 500, 500), unit(-0.2, 0.1, -1), 0.3,
                                   4);
        },
        [] { return new PlacedObserverLight(light_colour, unit(0.1, 0.4, -1)); },
        [] { return new qvSkyLight(giVector3(0, 0, -1), light_colour); },
        [] { return new qvEnvLight(light_colour); },
    };
}

class PixelFunctions : public OpenLibrary {
protected:
    PixelFunctions() {
        context.camera(&camera);
        context.reflection_attributes(material);
        context.surf_colour(gsColour(0.8, 0.6, 1.0));
        context.light_state(qvLightState(0, 1));
    }

    // Slot 0 is the one that the fixture's light state turns on. The set goes to the context again
    // after the change, and the caller may go on reading the light while it stays in the set.
    void light(qvLight* light) {
        lights.set(0, light);
        context.light_set(lights);
    }

    // The normal is stored at the length given, which leaves it to the pixel functions to scale
    // it. Colour and texture fields are filled in by the tests that need them.
    gsSPolygonVertex vertex(const giPoint3& p, const giVector3& n) const {
        gsSPolygonVertex v(1);
        v[qvSPOLYGON_MASK_X] = p.x;
        v[qvSPOLYGON_MASK_Y] = p.y;
        v[qvSPOLYGON_MASK_Z] = p.z;
        v[qvSPOLYGON_MASK_NX] = n.x;
        v[qvSPOLYGON_MASK_NY] = n.y;
        v[qvSPOLYGON_MASK_NZ] = n.z;
        return v;
    }

    // The context is given the address of this camera, so the camera is declared first and thereby
    // destroyed after the context.
    qvCamera camera;
    qvLightSet lights;
    qvShadingContext context;
    // The fourth value weights the highlight, the fifth is its concentration, and the last colour
    // is the emission.
    qvReflectionAttributes material{
        0.3, 0.6, 0, 0.8, 12, gsColour(1, 0.5, 0.25), gsColour(0.05, 0, 0.1)};
};

TEST_F(PixelFunctions, LightEveryKindByTheFormulaFromTheVertexOrTheSurfaceColour) {
    const giPoint3 points[] = {{0, 0, 0}, {30, -20, 10}, {-15, 40, -25}};
    // Two of these normals are not of unit length, and the last faces away from lights shining
    // along -z.
    const giVector3 normals[] = {{0, 0, 1}, {0.3, -0.2, 2}, {-1, 0.5, 0.4}, {0, 0, -1}};
    for (const bool perspective : {false, true}) {
        // The context holds a pointer to the camera, so this change reaches it without setting the
        // camera again.
        camera.perspective(perspective);
        for (const auto& make : light_kinds()) {
            qvLight* kind = make();
            light(kind);
            for (const int mask : {0, colour_bits})
                for (const giPoint3& p : points)
                    for (const giVector3& n : normals) {
                        gsSPolygonVertex v = vertex(p, n);
                        // The vertex carries this colour even when the mask is 0, so reading it
                        // where the surface colour is due would show.
                        const double own[3] = {0.2, 0.9, 0.5};
                        std::copy_n(own, 3, v.fields() + qvSPOLYGON_MASK_R);
                        const double surface[3] = {0.8, 0.6, 1.0};
                        // The direction to the eye depends on the point in perspective, but in a
                        // parallel view it is the camera's normal everywhere.
                        const giVector3 e =
                            perspective ? (camera.eye_point() - p).unit() : camera.normal();
                        double want[3];
                        lit_colour(*kind, material, p, n.unit(), e, mask ? own : surface, want);
                        double* got = nullptr;
                        render_pixel_lit(0, 0, v, mask, context, &got);
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(got[k], want[k], 1e-9)
                                << kind->type() << " channel " << k << " normal " << n
                                << (perspective ? " in perspective" : "") << " mask " << mask;
                    }
        }
    }
}

// Beyond the first few lights the terms are worked out at each vertex; every light must count
// the same, whatever its place in the set.
TEST_F(PixelFunctions, AddTheTermsOfEveryLightOfAManyLightedSet) {
    // The emission is black because lit_colour() includes it for each light, so the sum over
    // twelve lights would count it twelve times.
    material = qvReflectionAttributes(0.3, 0.6, 0, 0.8, 4, gsColour(1, 0.5, 0.25), gsColour());
    context.reflection_attributes(material);
    std::vector<qvLight*> made;
    for (int i = 0; i < 12; ++i) {
        // Dim lights keep the sum of twelve below 1, where the result would otherwise be cut off.
        const gsColour dim(0.05, 0.04, 0.03);
        // The kinds take turns, ambient at 0, 3, 6 and 9, directional at 1, 4, 7 and 10, and point
        // lights at the rest, so that each kind comes both early and late in the set. The casts
        // give the branches one common type.
        qvLight* light =
            i % 3 == 0 ? static_cast<qvLight*>(new qvAmbientLight(dim))
            : i % 3 == 1
                ? static_cast<qvLight*>(new qvDirectionalLight(dim, unit(0.1 * i, -0.2, -1)))
                : static_cast<qvLight*>(new qvPointLight(dim, giPoint3(10 * i, -5, 60)));
        lights.set(i, light);
        made.push_back(light);
    }
    context.light_set(lights);
    // All twelve lights are turned on; the fixture's state names just light 0. The temporary flags
    // last until the whole statement is done.
    context.light_state(qvLightState(12, std::vector<int>(12, 1).data()));
    const giPoint3 p(4, -3, 2);
    const giVector3 n = unit(0.2, 0.1, 1);
    const double base[3] = {0.8, 0.6, 1.0};
    for (const bool perspective : {false, true}) {
        camera.perspective(perspective);
        const giVector3 e = perspective ? (camera.eye_point() - p).unit() : camera.normal();
        double want[3] = {};
        for (const qvLight* light : made) {
            double one[3];
            lit_colour(*light, material, p, n, e, base, one);
            for (int k = 0; k < 3; ++k)
                want[k] += one[k];
        }
        double* got = nullptr;
        render_pixel_lit(0, 0, vertex(p, n), 0, context, &got);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], want[k], 1e-9) << k << (perspective ? " in perspective" : "");
    }
}

TEST_F(PixelFunctions, ShowTightHighlightsOnlyAboveTheCutOff) {
    light(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    // With the camera looking along -z, the half-way vector is +z, so the highlight is cos^c.
    const struct {
        double concentration;
        double cosine;
        bool highlight;
    } cases[] = {{12, 0.573, false},
                 {12, 0.575, true},
                 {9, 0.57, false},
                 {8, 0.3, true},
                 {8, 0.0, false},
                 {1, -0.2, false},
                 // Beyond the integers a concentration leaves no highlight short of N = H.
                 {1e12, 0.9, false}};
    // The cut-off applies to the cosine and not to its power. At concentration 12 it lies between
    // 0.573 and 0.575. At 9 a cosine of 0.57 gives no highlight, though its power is about 0.0064,
    // more than the 0.0013 of the case shown at 12. At 8 even a cosine of 0.3 shows, with a power
    // of about 0.000066.
    for (const auto& c : cases) {
        // Every weight but that of the highlight is 0 and the emission is black, so the highlight
        // is all that reaches the pixel.
        material =
            qvReflectionAttributes(0, 0, 0, 1, c.concentration, gsColour(1, 1, 1), gsColour());
        context.reflection_attributes(material);
        // The sine makes the normal a unit vector, so its product with the half-way vector +z is
        // exactly the cosine of the case.
        const double sine = std::sqrt(1 - c.cosine * c.cosine);
        const gsSPolygonVertex v = vertex(giORIGIN, giVector3(sine, 0, c.cosine));
        double* got = nullptr;
        render_pixel_lit(0, 0, v, 0, context, &got);
        const double want = c.highlight ? std::pow(c.cosine, c.concentration) : 0.0;
        EXPECT_NEAR(got[0], want, 1e-12) << c.concentration << " at " << c.cosine;
        // The tolerance above could hide a tiny highlight, so whether there is one at all is
        // checked separately.
        EXPECT_EQ(got[0] > 0, c.highlight) << c.concentration << " at " << c.cosine;
    }
}

TEST_F(PixelFunctions, LightFromAPointLightAtTheVertexAlongZAndGiveOnlyEmissionWithoutLights) {
    const giPoint3 p(3, -2, 7);
    // With the light at the vertex itself there is no direction between them to work out. The
    // result must be that of a light lying towards -z: a normal along -z gets the full diffuse
    // colour and one along +z gets none.
    light(new qvPointLight(gsColour(1, 1, 1), p));
    material = qvReflectionAttributes(0, 1, 0, 0, 1, gsColour(), gsColour());
    context.reflection_attributes(material);
    double* got = nullptr;
    render_pixel_lit(0, 0, vertex(p, giVector3(0, 0, -2)), 0, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{0.8, 0.6, 1.0}));
    render_pixel_lit(0, 0, vertex(p, giVector3(0, 0, 2)), 0, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{0, 0, 0}));

    // With both lists empty the ambient, diffuse and highlight weights of 1 have nothing to act
    // on. The emission is left, with its 1.5 cut to 1.
    context.light_state(qvLightState(0, nullptr, 0, nullptr));
    context.reflection_attributes(
        qvReflectionAttributes(1, 1, 0, 1, 1, gsColour(1, 1, 1), gsColour(0.5, 1.5, 0)));
    render_pixel_lit(0, 0, vertex(p, giVector3(0, 0, -1)), 0, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{0.5, 1.0, 0}));
}

TEST_F(PixelFunctions, PaintTheBaseColourOrTheVertexColourUnlit) {
    gsSPolygonVertex v = vertex(giORIGIN, giVector3(0, 0, 1));
    // Values outside 0 to 1 tell the functions apart: the flat and plain Gouraud ones pass them
    // through, while the clamped one turns 1.5 into 1 and -0.25 into 0.
    const double own[3] = {1.5, -0.25, 0.5};
    std::copy_n(own, 3, v.fields() + qvSPOLYGON_MASK_R);
    double* got = nullptr;
    render_pixel_flat(0, 0, v, 0, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{0.8, 0.6, 1.0}));
    render_pixel_flat(0, 0, v, colour_bits, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>(own, own + 3)));
    render_pixel_gouraud(0, 0, v, colour_bits, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>(own, own + 3)));
    render_pixel_gouraud_clamped(0, 0, v, colour_bits, context, &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{1.0, 0.0, 0.5}));
    // Without colours in the mask the vertex's are not read: the surface's serves.
    context.surf_colour(gsColour(0.25, 0.5, 0.75));
    for (const qvPixelFunction unlit : {render_pixel_gouraud, render_pixel_gouraud_clamped}) {
        unlit(0, 0, v, 0, context, &got);
        EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{0.25, 0.5, 0.75}));
    }
}

TEST_F(PixelFunctions, WithoutMapsGiveOnlyTheEmissiveColour) {
    // The white light is turned on and the material has weights for it, so the bare emission shows
    // that no light was added.
    light(new qvAmbientLight(gsColour(1, 1, 1)));
    double* got = nullptr;
    render_pixel_lit_with_reflectance_maps(0, 0, vertex(giORIGIN, giVector3(0, 0, 1)), 0, context,
                                           &got);
    EXPECT_EQ(std::vector<double>(got, got + 3), (std::vector<double>{0.05, 0, 0.1}));
}

TEST_F(PixelFunctions, TexturedFallsBackToTheSavedFunctionWhereNoTexelIsFound) {
    light(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0, 0, -1)));
    context.texture(qvTexture(nullptr, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                              qvTEXTURE_NO_WRAP, qvTEXTURE_COMPOSITION_DECAL, 0, 0.5));
    // This is the function called where no texel is found, so it must be set before the textured
    // one runs.
    context.render_pixel_ptr_saved(render_pixel_lit);
    gsSPolygonVertex v = vertex(giPoint3(3, 4, 5), giVector3(0.2, 0.1, 1));
    double* lit = nullptr;
    render_pixel_lit(2, 3, v, 0, context, &lit);
    // The values are copied out so that later calls cannot change what they are compared with.
    const std::vector<double> untextured(lit, lit + 3);
    // The vertex is changed in place, so the calls differ in s alone, and pixel and normal stay
    // those of the untextured result.
    const auto textured = [&](double s) {
        v[qvSPOLYGON_MASK_S] = s;
        v[qvSPOLYGON_MASK_T] = 0.5;
        double* rgb = nullptr;
        render_pixel_textured(2, 3, v, 0, context, &rgb);
        return std::vector<double>(rgb, rgb + 3);
    };
    // Beyond an edge that does not wrap there is no texel.
    EXPECT_EQ(textured(-0.5), untextured);
    EXPECT_EQ(textured(1.5), untextured);
    // Inside the texture the colour must differ; otherwise a function that fell back everywhere
    // would pass too.
    EXPECT_NE(textured(0.5), untextured);
}

} // namespace
