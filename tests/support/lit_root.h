#pragma once

#include <qvs/base/handle.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/shading/light_attributes.h>

/// A structure that lights what is added after it: light set 1 switched on, the specular model
/// with an ambient 0.2 and diffuse 0.8 material, and Gouraud shading.
inline qvHandle<qvClientStructure> lit_root() {
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvLightSetIndex(1));
    root->add_last(new qvLightState(1, 1));
    root->add_last(new qvReflectionModel(qvREFLECTION_SPECULAR));
    root->add_last(
        new qvReflectionAttributes(0.2, 0.8, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    root->add_last(new qvShadingMethod(qvGOURAUD_SHADING));
    return root;
}
