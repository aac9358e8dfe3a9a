#pragma once

// The scene of lit spheres that the shaded examples draw: the same spheres side by side, each under
// a shading method of its own.

#include "lit_sphere.h"

#include <span>

/// The sphere once for each method, along x, each placed by its own transform, all of one glossy
/// blue material.
inline void add_spheres(qvStructure& root, qvStructure& sphere, qvStructureStore& store,
                        std::span<const qvShadingMethodType> methods) {
    root.add(qvLightSetIndex(1));
    const int both_on[] = {1, 1};
    root.add(qvLightState(2, both_on));
    root.add(qvReflectionModel(qvREFLECTION_SPECULAR));
    root.add(qvReflectionAttributes(0.5, 0.8, 0, 0.7, 60, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    root.add(qvSurfColour(0.25, 0.45, 0.9));
    const double middle = 0.5 * (double(methods.size()) - 1.0);
    for (std::size_t i = 0; i < methods.size(); ++i) {
        qvStructure* placed = store.new_structure();
        placed->add(
            qvLocalTransform(giXform3(giXformTranslate, 2.5 * (double(i) - middle), 0.0, 0.0),
                             qvXFORM_PRE_CONCATENATE));
        placed->add(qvShadingMethod(methods[i]));
        // Facets show by their own normals; OpenGL would blend those of the nodes.
        if (methods[i] == qvFLAT_SHADING)
            placed->add(qvTriangleBlockShading(qvDO_NOT_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA));
        placed->add(qvStructureCall(&sphere));
        root.add(qvStructureCall(placed));
    }
}

/// The spheres, poles up so that the rows of facets run across the picture, drawn by the renderer
/// with the lights and the z-buffer, seen from a little above.
inline void draw_spheres(qvRenderer& renderer, std::span<const qvShadingMethodType> methods) {
    qvStructureStore store(qvCLIENT, nullptr);
    qvHandle<qvStructure> sphere(store.new_structure());
    qvHandle<qvStructure> root(store.new_structure());
    sphere->add(qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, -90.0), giAxisX),
                                 qvXFORM_PRE_CONCATENATE));
    sphere->add(new qvTriangleBlock(new_sphere(24, 12), 1));
    add_spheres(*root, *sphere, store, methods);

    renderer.set_lightset(new_lights(), 1);
    renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    qvCamera& camera = *renderer.camera(0);
    camera.orientation(giORIGIN, giVector3(0, 0.15, 1), giVector3(0, 1, 0));
    const double half_width = 1.25 * double(methods.size()) + 0.05;
    camera.view_bounding_box(giBox3(-half_width, -1.2, -1.2, half_width, 1.2, 1.2),
                             qvBOUNDING_VIEW_BOX);
    renderer.erase(qvERASE_ZBUFFER);
    renderer.render_network(root.get());
}
