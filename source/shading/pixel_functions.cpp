#include <qvs/shading/pixel_functions.h>

#include <qvs/element/reflection_attributes.h>
#include <qvs/platform/utility/math.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/shading/light.h>
#include <qvs/shading/reflectance_map.h>
#include <qvs/shading/screen_polygon.h>
#include <qvs/shading/software_shader.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int colour_bit = gsSPolygon::imask(qvSPOLYGON_MASK_R);
constexpr int colour_bits = gsSPolygonBits::colour;
/// Highlights of a concentration of 9 or more start only above this cosine.
constexpr double highlight_cut_off = 0.574;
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

void clamp(double* rgb) {
    for (int k = 0; k < 3; ++k)
        rgb[k] = std::clamp(rgb[k], 0.0, 1.0);
}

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
bool normalise(double* v) {
    const double length = std::sqrt(dot3(v, v));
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
        if (!normalise(direction)) {
            direction[0] = direction[1] = 0;
            direction[2] = 1;
        }
        return true;
    }
    case qvDIRECTIONAL_LIGHT:
        d = static_cast<const qvDirectionalLight&>(light).direction();
        break;
    case qvSPOT_LIGHT:
        d = static_cast<const qvSpotLight&>(light).direction();
        break;
    case qvOBSERVER_LIGHT:
        d = static_cast<const qvViewDependentLight&>(light).world_direction();
        break;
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
    static double colour[3];
    if (mask & colour_bit) {
        // The caller only reads the colour, so pointing into the vertex is safe.
        *rgb = const_cast<double*>(vertex.fields() + qvSPOLYGON_MASK_R);
        return;
    }
    context.current_surf_colour().rgb(colour);
    *rgb = colour;
}

void render_pixel_gouraud(int, int, const gsSPolygonVertex& vertex, int, const qvShadingContext&,
                          double** rgb) {
    static double colour[3];
    std::copy_n(vertex.fields() + qvSPOLYGON_MASK_R, 3, colour);
    *rgb = colour;
}

void render_pixel_gouraud_clamped(int, int, const gsSPolygonVertex& vertex, int,
                                  const qvShadingContext&, double** rgb) {
    static double colour[3];
    std::copy_n(vertex.fields() + qvSPOLYGON_MASK_R, 3, colour);
    clamp(colour);
    *rgb = colour;
}

void render_pixel_lit(int, int, const gsSPolygonVertex& v, int mask,
                      const qvShadingContext& context, double** rgb) {
    static double result[3];
    double base[3];
    base_colour(v, mask, context, base);
    const qvReflectionAttributes& material = context.reflection_attributes();
    const int concentration = ut_saturate(material.specular_concentration());

    result[0] = result[1] = result[2] = 0;
    double eye[3] = {}, normal[3] = {};
    bool have_geometry = false;
    const int lights = context.num_light_info();
    for (int i = 0; i < lights; ++i) {
        const qvShadingContextLightInfo& info = *context.light_info(i);
        const qvLight* light = info.light();
        if (!light || light->type() >= qvMAX_LIGHT_TYPE)
            continue;
        double term[3];
        double l[3];
        if (!light_direction(*light, v, l)) {
            info.ambient_colour(term);
            for (int k = 0; k < 3; ++k)
                result[k] += base[k] * term[k];
            continue;
        }
        if (!have_geometry) {
            qvSoftwareShader::calculate_eye(context, v, eye);
            std::copy_n(v.fields() + qvSPOLYGON_MASK_NX, 3, normal);
            normalise(normal);
            have_geometry = true;
        }
        const double diffuse = -dot3(normal, l);
        if (diffuse > 0) {
            info.diffuse_colour(term);
            for (int k = 0; k < 3; ++k)
                result[k] += base[k] * term[k] * diffuse;
        }
        double half[3] = {eye[0] - l[0], eye[1] - l[1], eye[2] - l[2]};
        const double s = normalise(half) ? dot3(normal, half) : 0.0;
        if (s <= highlight_cut_off && (concentration >= 9 || s <= 0))
            continue;
        info.specular_colour(term);
        const double power = utMath::pow(s, concentration);
        for (int k = 0; k < 3; ++k)
            result[k] += term[k] * power;
    }
    add_emissive(material, result);
    clamp(result);
    *rgb = result;
}

void render_pixel_lit_with_reflectance_maps(int, int, const gsSPolygonVertex& v, int mask,
                                            const qvShadingContext& context, double** rgb) {
    static double result[3];
    result[0] = result[1] = result[2] = 0;
    const qvReflectionAttributes& material = context.reflection_attributes();
    const qvDiffReflectanceMap* diffuse = context.diff_reflectance_map();
    const qvSpecReflectanceMap* specular = context.spec_reflectance_map();
    if (diffuse && specular) {
        double n[3];
        std::copy_n(v.fields() + qvSPOLYGON_MASK_NX, 3, n);
        normalise(n);
        const giVector3 normal(n[0], n[1], n[2]);
        double base[3];
        base_colour(v, mask, context, base);
        const double* highlight = material.specular_colour_x_specular();
        for (int k = 0; k < 3; ++k) {
            const int dk = diffuse->channels() == 3 ? k : 0;
            const int sk = specular->channels() == 3 ? k : 0;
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
    const qvPixelFunction saved = context.render_pixel_ptr_saved();
    const double s = vertex[qvSPOLYGON_MASK_S];
    const double t =
        context.texture_coord_gen(0).number_st() == 1 ? 0.0 : vertex[qvSPOLYGON_MASK_T];
    const double* texel = nullptr;
    const qvTexture& texture = context.texture(0);
    if (!texture.filter(s, t, &texel)) {
        saved(x, y, vertex, mask, context, rgb);
        return;
    }
    textured = vertex;
    if (!(mask & colour_bit))
        context.current_surf_colour().rgb(textured.fields() + qvSPOLYGON_MASK_R);
    texture.compose(texel, textured.fields() + qvSPOLYGON_MASK_R);
    saved(x, y, textured, mask | colour_bits, context, rgb);
}
