#pragma once

#include <qvs/shading/shading_context.h>

/// \name Pixel functions
/// Each has the signature of `qvPixelFunction`: it colours the pixel (x, y) from the interpolated
/// vertex and the context, and points `*rgb` at red, green and blue in storage that stays valid
/// until its next call. The base colour is the vertex's R, G, B when the mask has R, else the
/// context's current surface colour. Lighting reads the front material on either facing.
/// \{

/// The base colour, unlit and unclamped.
void render_pixel_flat(int x, int y, const gsSPolygonVertex& vertex, int mask,
                       const qvShadingContext& context, double** rgb);
/// The base colour, unlit and unclamped: the vertex's R, G, B where the polygon carries them.
void render_pixel_gouraud(int x, int y, const gsSPolygonVertex& vertex, int mask,
                          const qvShadingContext& context, double** rgb);
/// The base colour, unlit, each channel clamped to [0, 1].
void render_pixel_gouraud_clamped(int x, int y, const gsSPolygonVertex& vertex, int mask,
                                  const qvShadingContext& context, double** rgb);
/// Blinn-Phong over the lights that are on, with the vertex's position (X, Y, Z) and normal
/// (NX, NY, NZ) in world coordinates, plus the emissive colour, clamped to [0, 1]. Spot lights
/// act as directional lights along their axis; sky and environment lights as ambient ones.
void render_pixel_lit(int x, int y, const gsSPolygonVertex& vertex, int mask,
                      const qvShadingContext& context, double** rgb);
/// Looks the lighting up in the context's reflectance maps at the normal, which is in view
/// coordinates; only the emissive colour when a map is missing.
void render_pixel_lit_with_reflectance_maps(int x, int y, const gsSPolygonVertex& vertex, int mask,
                                            const qvShadingContext& context, double** rgb);
/// Texture unit 0 over the context's saved pixel function.
void render_pixel_textured(int x, int y, const gsSPolygonVertex& vertex, int mask,
                           const qvShadingContext& context, double** rgb);
/// \}

/// The lighting of `render_pixel_lit` for many vertices under one context: what does not depend on
/// the vertex (the material, each light's terms and direction, and the half vector where the eye
/// and the light are fixed) is worked out once. It gives exactly what the pixel function gives,
/// as long as the context does not change.
class gsLitShading {
public:
    explicit gsLitShading(const qvShadingContext& context);

    /// The lit colour of the vertex, clamped, into `rgb`.
    void shade(const gsSPolygonVertex& vertex, int mask, double* rgb) const;
    /// Whether the lit colour depends on the normal and the base colour alone, not on where the
    /// vertex lies.
    bool anywhere_alike() const { return the_directional; }
    /// The same for a vertex at `position` with `normal` and the colour `base`.
    void shade(const giPoint3& position, const giVector3& normal, const double* base,
               double* rgb) const;

private:
    /// One light that is on, as far as the vertex does not matter.
    struct Light {
        const qvLight* light = nullptr;
        /// For a point light, whose direction depends on the vertex.
        const qvLight* point = nullptr;
        /// Whether the light has a direction; one without adds its ambient term only.
        bool directional = false;
        double direction[3] = {};
        /// The unit half vector, with `half_fixed`, when neither the eye nor the light moves.
        bool half_fixed = false;
        bool half_unit = false;
        double half[3] = {};
        double ambient[3] = {}, diffuse[3] = {}, specular[3] = {};
    };
    /// Lights beyond this many are worked out at each vertex.
    static constexpr int kept = 8;

    void prepare(int index, Light& light) const;
    /// The ambient term of a light without direction.
    static void add_ambient(const Light& light, const double* base, double* result);
    /// The diffuse term of a light travelling along `l` onto the unit normal, and the highlight
    /// of the cosine `s` between the normal and the half vector.
    void add_reflected(const Light& light, const double* normal, const double* l, double s,
                       const double* base, double* result) const;
    void add(const Light& light, const gsSPolygonVertex& vertex, const double* base, bool& geometry,
             double* eye, double* normal, double* result) const;

    /// Lights a normal with every light kept here and none of them depending on the vertex's
    /// position, as `shade` does.
    void shade_directional(const double* normal, const double* base, double* rgb) const;

    const qvShadingContext& the_context;
    /// Whether `shade_directional` serves: the eye is fixed and no light is a point light.
    bool the_directional = false;
    int the_concentration = 0;
    bool the_eye_fixed = false;
    double the_eye[3] = {};
    int the_count = 0;
    Light the_lights[kept];
};
