#pragma once

#include <qvs/element/reflection_attributes.h>
#include <qvs/shading/light.h>

#include <algorithm>
#include <cmath>

/// The colour that a surface of this material and base colour shows at p, with unit normal n,
/// to a viewer in the unit direction e, under one light; worked out afresh from the light and
/// the material as a check on the shader: ambient light times the ambient coefficient; the
/// diffuse term of the direction in which the light travels; the highlight of the half-way vector
/// raised to the concentration, where its cosine is above 0.574 or, for concentrations below 9,
/// above 0; then the emissive colour, and each channel clamped to [0, 1]. Spot lights shine along
/// their axis, and sky and environment lights are ambient ones.
inline void lit_colour(const qvLight& light, const qvReflectionAttributes& material,
                       const giPoint3& p, const giVector3& n, const giVector3& e,
                       const double* base, double* rgb) {
    const double lc[3] = {light.colour().red(), light.colour().green(), light.colour().blue()};
    giVector3 l;
    bool directed = true;
    switch (light.type()) {
    case qvDIRECTIONAL_LIGHT:
        l = static_cast<const qvDirectionalLight&>(light).direction();
        break;
    case qvPOINT_LIGHT:
        l = (p - static_cast<const qvPointLight&>(light).position()).unit();
        break;
    case qvSPOT_LIGHT:
        l = static_cast<const qvSpotLight&>(light).direction();
        break;
    case qvOBSERVER_LIGHT:
        l = static_cast<const qvViewDependentLight&>(light).world_direction();
        break;
    default:
        directed = false;
        break;
    }
    const double* emissive = material.rgb_emissive_colour();
    const gsColour& highlight = material.specular_colour_const();
    const double spec[3] = {highlight.red(), highlight.green(), highlight.blue()};
    for (int k = 0; k < 3; ++k) {
        double value = 0;
        if (!directed) {
            value = base[k] * material.ambient() * lc[k];
        } else {
            value = base[k] * material.diffuse() * lc[k] * std::max(0.0, -dot(n, l));
            const double s = dot(n, (e - l).unit());
            const double c = material.specular_concentration();
            if (s > 0.574 || (c < 9 && s > 0))
                value += material.specular() * spec[k] * lc[k] * std::pow(s, c);
        }
        rgb[k] = std::clamp(value + emissive[k], 0.0, 1.0);
    }
}
