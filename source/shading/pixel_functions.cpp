/*
 * Works out the colour of a shaded point, in functions that share one signature so that a context
 * can hold one by pointer and the textured one can call another. They hand back a pointer to three
 * doubles, in a static buffer or in the vertex itself, so a caller reads or copies the colour
 * before it shades the next point. `gsLitShading` does the work per light: its constructor turns
 * the first lights into records, and `shade` sums what they give, adds the emissive colour and
 * clamps. The function with reflectance maps looks those sums up by normal instead.
 */
#include <qvs/shading/pixel_functions.h>

#include <qvs/element/reflection_attributes.h>
#include <qvs/platform/utility/math.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light.h>
#include <qvs/shading/reflectance_map.h>
#include <qvs/shading/screen_polygon.h>
#include <qvs/shading/software_shader.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>

#include <algorithm>
#include <cmath>

namespace {

// The bit of red alone tells whether a vertex carries a colour; green and blue are then read from
// the two fields after it.
constexpr int colour_bit = gsSPolygon::imask(qvSPOLYGON_MASK_R);
constexpr int colour_bits = gsSPolygonBits::colour;
/// Highlights of a concentration of 9 or more start only above this cosine.
constexpr double highlight_cut_off = 0.574;
// Vectors no longer than this count as having no direction, which keeps `normalise` from dividing
// by zero.
constexpr double shortest = 1e-5;

/// The base colour of a pixel: the vertex's when it carries one, else the face's.
void base_colour(const gsSPolygonVertex& v, int mask, const qvShadingContext& context,
                 double* colour) {
    if (mask & colour_bit) {
        std::copy_n(v.fields() + qvSPOLYGON_MASK_R, 3, colour);
        return;
    }
    context.current_surf_colour().rgb(colour);
}

// Light adds up without limit, so this comes last. Each channel is cut on its own: (2, 1, 0.5)
// becomes (1, 1, 0.5), which can shift the hue.
void clamp(double* rgb) {
    for (int k = 0; k < 3; ++k)
        rgb[k] = std::clamp(rgb[k], 0.0, 1.0);
}

// Depends on neither the lights nor the base colour, so a surface without any light still shows
// it. Callers clamp afterwards.
void add_emissive(const qvReflectionAttributes& material, double* rgb) {
    if (!material.emissive_colour_set())
        return;
    const double* emissive = material.rgb_emissive_colour();
    for (int k = 0; k < 3; ++k)
        rgb[k] += emissive[k];
}

double dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// Makes the vector unit length when it is longer than `shortest`; returns whether it did.
[[gnu::always_inline]] inline bool normalise(double* v) {
    const double length = std::sqrt(dot3(v, v));
    // A vector that is too short is left as it was, not zeroed, and the caller picks its own
    // fallback.
    if (length <= shortest)
        return false;
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
    return true;
}

/// The direction in which a light travels onto the point, or false for a light that has none.
bool light_direction(const qvLight& light, const gsSPolygonVertex& v, double* direction) {
    giVector3 d;
    switch (light.type()) {
    case qvPOINT_LIGHT: {
        const giPoint3 from = static_cast<const qvPointLight&>(light).position();
        direction[0] = v[qvSPOLYGON_MASK_X] - from.x;
        direction[1] = v[qvSPOLYGON_MASK_Y] - from.y;
        direction[2] = v[qvSPOLYGON_MASK_Z] - from.z;
        // A point that lies on the light gets (0, 0, 1), so that the caller still has a unit
        // vector.
        if (!normalise(direction)) {
            direction[0] = direction[1] = 0;
            direction[2] = 1;
        }
        return true;
    }
    // From here on the direction is the same for every vertex, which lets `prepare` ask for it
    // with any vertex at all. It is copied as the light gives it, without being made unit length.
    case qvDIRECTIONAL_LIGHT:
        d = static_cast<const qvDirectionalLight&>(light).direction();
        break;
    case qvSPOT_LIGHT:
        d = static_cast<const qvSpotLight&>(light).direction();
        break;
    case qvOBSERVER_LIGHT:
        d = static_cast<const qvViewDependentLight&>(light).world_direction();
        break;
    // Ambient light ends here; `add` then gives it an ambient term and nothing else.
    default:
        return false;
    }
    direction[0] = d.x;
    direction[1] = d.y;
    direction[2] = d.z;
    return true;
}

} // namespace

void render_pixel_flat(int, int, const gsSPolygonVertex& vertex, int mask,
                       const qvShadingContext& context, double** rgb) {
    // Static because the caller holds a pointer to it after the return.
    static double colour[3];
    if (mask & colour_bit) {
        // The caller only reads the colour, so pointing into the vertex is safe.
        *rgb = const_cast<double*>(vertex.fields() + qvSPOLYGON_MASK_R);
        return;
    }
    context.current_surf_colour().rgb(colour);
    *rgb = colour;
}

// A polygon without colours, as a Phong block without node colours is, takes the surface's.
void render_pixel_gouraud(int, int, const gsSPolygonVertex& vertex, int mask,
                          const qvShadingContext& context, double** rgb) {
    static double colour[3];
    base_colour(vertex, mask, context, colour);
    *rgb = colour;
}

// The clamp works on a copy, so a vertex that carries its own colour keeps the unclamped values.
void render_pixel_gouraud_clamped(int, int, const gsSPolygonVertex& vertex, int mask,
                                  const qvShadingContext& context, double** rgb) {
    static double colour[3];
    base_colour(vertex, mask, context, colour);
    clamp(colour);
    *rgb = colour;
}

// Prepares the light records anew at each call, so changes to the context between two pixels are
// seen. Code that lights many points under one context can keep a `gsLitShading` and call `shade`
// itself.
void render_pixel_lit(int, int, const gsSPolygonVertex& v, int mask,
                      const qvShadingContext& context, double** rgb) {
    static double result[3];
    gsLitShading(context).shade(v, mask, result);
    *rgb = result;
}

gsLitShading::gsLitShading(const qvShadingContext& context)
    : the_context(context),
      the_concentration(ut_saturate(context.reflection_attributes().specular_concentration())) {
    const qvCamera& camera = context.camera();
    // The way to the eye is one value for all points under the plain specular model or a parallel
    // projection. It has to be settled before the loop below, since `prepare` uses it to fix the
    // half vectors.
    the_eye_fixed = context.reflection_model() == qvREFLECTION_SPECULAR || !camera.perspective();
    if (the_eye_fixed)
        qvSoftwareShader::calculate_eye(context, gsSPolygonVertex(1), the_eye);
    the_count = context.num_light_info();
    // The short path needs a fixed eye, a kept record for every light and no point light. Lights
    // without a direction, and empty records, do not rule it out.
    the_directional = the_eye_fixed && the_count <= kept;
    for (int i = 0; i < std::min(the_count, kept); ++i) {
        prepare(i, the_lights[i]);
        the_directional &= !the_lights[i].point;
    }
}

void gsLitShading::prepare(int index, Light& light) const {
    // Starts from a blank record, so a missing light or an unknown type leaves one that `add`
    // skips.
    light = Light();
    const qvShadingContextLightInfo& info = *the_context.light_info(index);
    const qvLight* source = info.light();
    if (!source || source->type() >= qvMAX_LIGHT_TYPE)
        return;
    light.light = source;
    info.ambient_colour(light.ambient);
    info.diffuse_colour(light.diffuse);
    info.specular_colour(light.specular);
    // `directional` here means that the light gives diffuse light and highlights, not that its
    // direction is fixed. A point light sets it too, and `point` tells `add` to work out the
    // direction at each vertex.
    if (source->type() == qvPOINT_LIGHT) {
        light.point = source;
        light.directional = true;
        return;
    }
    const gsSPolygonVertex anywhere(1);
    light.directional = light_direction(*source, anywhere, light.direction);
    if (light.directional && the_eye_fixed) {
        light.half_fixed = true;
        // Light directions run from the light to the surface, so subtracting one adds the way back
        // to the light. An eye of (0, 0, 1) and a direction of (0, 0, -1) give (0, 0, 2), made
        // unit as (0, 0, 1).
        for (int k = 0; k < 3; ++k)
            light.half[k] = the_eye[k] - light.direction[k];
        // False when the light travels straight towards the eye and the two cancel out; such a
        // light gives no highlight.
        light.half_unit = normalise(light.half);
    }
}

// Called only for lights without a direction, so a directional light adds no ambient term of its
// own.
[[gnu::always_inline]] inline void gsLitShading::add_ambient(const Light& light, const double* base,
                                                             double* result) {
    for (int k = 0; k < 3; ++k)
        result[k] += base[k] * light.ambient[k];
}

[[gnu::always_inline]] inline void
gsLitShading::add_reflected(const Light& light, const double* normal, const double* l, double s,
                            const double* base, double* result) const {
    // The sign turns the travelling direction round: a normal of (0, 0, 1) and a direction of (0,
    // 0, -1) give 1. A light from behind comes out negative and adds nothing.
    const double diffuse = -dot3(normal, l);
    if (diffuse > 0) {
        for (int k = 0; k < 3; ++k)
            result[k] += base[k] * light.diffuse[k] * diffuse;
    }
    // Skips the power where it hardly shows: at a concentration of 9 the cut-off itself gives
    // about 0.007. With a concentration of 2 a cosine of 0.5 still gives 0.25, so low
    // concentrations are cut only at 0.
    if (s <= highlight_cut_off && (the_concentration >= 9 || s <= 0))
        return;
    const double power = utMath::pow(s, the_concentration);
    for (int k = 0; k < 3; ++k)
        result[k] += light.specular[k] * power;
}

// Inlined into `shade`, its one caller, which lights every vertex of a block.
[[gnu::always_inline]] inline void gsLitShading::add(const Light& light, const gsSPolygonVertex& v,
                                                     const double* base, bool& geometry,
                                                     double* eye, double* normal,
                                                     double* result) const {
    if (!light.light)
        return;
    // Leaves before the eye and normal are worked out, so a scene with ambient light alone never
    // pays for them.
    if (!light.directional)
        return add_ambient(light, base, result);
    double point_direction[3];
    const double* l = light.direction;
    if (light.point) {
        light_direction(*light.point, v, point_direction);
        l = point_direction;
    }
    // The first light that needs the eye and the unit normal computes them; the later lights of
    // the same vertex find them in the caller's variables.
    if (!geometry) {
        if (the_eye_fixed)
            std::copy_n(the_eye, 3, eye);
        else
            qvSoftwareShader::calculate_eye(the_context, v, eye);
        std::copy_n(v.fields() + qvSPOLYGON_MASK_NX, 3, normal);
        normalise(normal);
        geometry = true;
    }
    double s = 0.0;
    if (light.half_fixed) {
        s = light.half_unit ? dot3(normal, light.half) : 0.0;
    } else {
        double half[3] = {eye[0] - l[0], eye[1] - l[1], eye[2] - l[2]};
        s = normalise(half) ? dot3(normal, half) : 0.0;
    }
    add_reflected(light, normal, l, s, base, result);
}

void gsLitShading::shade(const gsSPolygonVertex& v, int mask, double* rgb) const {
    double base[3];
    base_colour(v, mask, the_context, base);
    // The sum starts from black, so every term has to be added before the clamp at the end.
    rgb[0] = rgb[1] = rgb[2] = 0;
    double eye[3] = {}, normal[3] = {};
    bool geometry = false;
    for (int i = 0; i < the_count; ++i) {
        if (i < kept) {
            add(the_lights[i], v, base, geometry, eye, normal, rgb);
        } else {
            // Lights past the kept records are prepared again for each vertex: slower, but it sets
            // no limit on their number.
            Light light;
            prepare(i, light);
            add(light, v, base, geometry, eye, normal, rgb);
        }
    }
    add_emissive(the_context.reflection_attributes(), rgb);
    clamp(rgb);
}

void gsLitShading::shade(const giPoint3& position, const giVector3& normal, const double* base,
                         double* rgb) const {
    // With fixed directions and a fixed eye the position has no influence, so no vertex need be
    // built.
    if (the_directional) {
        const double n[3] = {normal.x, normal.y, normal.z};
        shade_directional(n, base, rgb);
        return;
    }
    gsSPolygonVertex v;
    v[qvSPOLYGON_MASK_X] = position.x;
    v[qvSPOLYGON_MASK_Y] = position.y;
    v[qvSPOLYGON_MASK_Z] = position.z;
    std::copy_n(base, 3, v.fields() + qvSPOLYGON_MASK_R);
    v[qvSPOLYGON_MASK_NX] = normal.x;
    v[qvSPOLYGON_MASK_NY] = normal.y;
    v[qvSPOLYGON_MASK_NZ] = normal.z;
    // The colour bits make `base_colour` read the colour just stored rather than the surface's.
    shade(v, colour_bits, rgb);
}

// The sums of `add`, in its order, for lights whose direction and half vector are fixed.
void gsLitShading::shade_directional(const double* normal_given, const double* base,
                                     double* rgb) const {
    rgb[0] = rgb[1] = rgb[2] = 0;
    double normal[3] = {normal_given[0], normal_given[1], normal_given[2]};
    bool normalised = false;
    for (int i = 0; i < the_count; ++i) {
        // Indexing without a check against `kept` holds only because `the_directional` requires
        // every light to have a record.
        const Light& light = the_lights[i];
        if (!light.light)
            continue;
        if (!light.directional) {
            add_ambient(light, base, rgb);
            continue;
        }
        if (!normalised) {
            normalise(normal);
            normalised = true;
        }
        // The record's half vector is valid here since the eye is fixed. This path and `add` must
        // stay in step, or the same surface would change colour with the path taken.
        const double s = light.half_unit ? dot3(normal, light.half) : 0.0;
        add_reflected(light, normal, light.direction, s, base, rgb);
    }
    add_emissive(the_context.reflection_attributes(), rgb);
    clamp(rgb);
}

void render_pixel_lit_with_reflectance_maps(int, int, const gsSPolygonVertex& v, int mask,
                                            const qvShadingContext& context, double** rgb) {
    static double result[3];
    result[0] = result[1] = result[2] = 0;
    const qvReflectionAttributes& material = context.reflection_attributes();
    const qvDiffReflectanceMap* diffuse = context.diff_reflectance_map();
    const qvSpecReflectanceMap* specular = context.spec_reflectance_map();
    // Both maps are needed; with either one absent only the emissive colour is left.
    if (diffuse && specular) {
        double n[3];
        std::copy_n(v.fields() + qvSPOLYGON_MASK_NX, 3, n);
        normalise(n);
        const giVector3 normal(n[0], n[1], n[2]);
        double base[3];
        base_colour(v, mask, context, base);
        const double* highlight = material.specular_colour_x_specular();
        for (int k = 0; k < 3; ++k) {
            // A map with one channel was made from white lights, so its single value serves red,
            // green and blue alike.
            const int dk = diffuse->channels() == 3 ? k : 0;
            const int sk = specular->channels() == 3 ? k : 0;
            // The base colour tints ambient and diffuse light but not the highlight. With ambient
            // terms 0.2 and 1, diffuse terms 0.6 and 0.5 and a base of 0.5, this gives (0.2 + 0.3)
            // * 0.5 = 0.25.
            result[k] = (diffuse->ambient(k) * material.ambient() +
                         diffuse->value(normal, dk) * material.diffuse()) *
                        base[k];
            result[k] += specular->value(normal, sk) * highlight[k];
        }
    }
    add_emissive(material, result);
    clamp(result);
    *rgb = result;
}

void render_pixel_textured(int x, int y, const gsSPolygonVertex& vertex, int mask,
                           const qvShadingContext& context, double** rgb) {
    // The vertex that the saved function colours; a pointer into it outlives the call.
    static gsSPolygonVertex textured;
    // The function that does the actual shading. It must not be this one, or the call would never
    // end.
    const qvPixelFunction saved = context.render_pixel_ptr_saved();
    const double s = vertex[qvSPOLYGON_MASK_S];
    const double t =
        context.texture_coord_gen(0).number_st() == 1 ? 0.0 : vertex[qvSPOLYGON_MASK_T];
    const double* texel = nullptr;
    const qvTexture& texture = context.texture(0);
    // Without a texel the point is shaded as if it had no texture, with its own vertex and mask.
    if (!texture.filter(s, t, &texel)) {
        saved(x, y, vertex, mask, context, rgb);
        return;
    }
    textured = vertex;
    // The texel is blended into a colour in place, so a vertex without one is given the surface's
    // first.
    if (!(mask & colour_bit))
        context.current_surf_colour().rgb(textured.fields() + qvSPOLYGON_MASK_R);
    texture.compose(texel, textured.fields() + qvSPOLYGON_MASK_R);
    // Adding the colour bits makes the saved function take the blended colour; with the old mask
    // it could fall back to the plain surface colour.
    saved(x, y, textured, mask | colour_bits, context, rgb);
}
