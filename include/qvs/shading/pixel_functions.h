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
/// The vertex's R, G, B, unclamped.
void render_pixel_gouraud(int x, int y, const gsSPolygonVertex& vertex, int mask,
                          const qvShadingContext& context, double** rgb);
/// The vertex's R, G, B, each clamped to [0, 1].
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
