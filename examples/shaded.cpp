// Three lit spheres side by side, one for each shading method: flat, with a colour for each
// facet; Gouraud, with colours lit at the nodes and blended across; and Phong, lit at every pixel
// from blended normals. They are z-buffered on the image driver and saved as a picture.
//
//     shaded picture.png

#include <qvs/qvs.h>

#include "lit_sphere.h"
#include "picture.h"

namespace {

/// The sphere three times along x, each placed by its own transform under its own method, all of
/// one glossy blue material.
void add_spheres(qvStructure& root, qvStructure& sphere, qvStructureStore& store) {
    root.add(qvLightSetIndex(1));
    const int both_on[] = {1, 1};
    root.add(qvLightState(2, both_on));
    root.add(qvReflectionModel(qvREFLECTION_SPECULAR));
    root.add(qvReflectionAttributes(0.5, 0.8, 0, 0.7, 60, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    root.add(qvSurfColour(0.25, 0.45, 0.9));
    const qvShadingMethodType methods[] = {qvFLAT_SHADING, qvGOURAUD_SHADING, qvPHONG_SHADING};
    for (int i = 0; i < 3; ++i) {
        qvStructure* placed = store.new_structure();
        placed->add(qvLocalTransform(giXform3(giXformTranslate, 2.5 * (i - 1), 0.0, 0.0),
                                     qvXFORM_PRE_CONCATENATE));
        placed->add(qvShadingMethod(methods[i]));
        placed->add(qvStructureCall(&sphere));
        root.add(qvStructureCall(placed));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> sphere(store.new_structure());
        qvHandle<qvStructure> root(store.new_structure());
        // Poles up, so that the rows of facets run across the picture.
        sphere->add(
            qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, -90.0), giAxisX),
                             qvXFORM_PRE_CONCATENATE));
        sphere->add(new qvTriangleBlock(new_sphere(24, 12), 1));
        add_spheres(*root, *sphere, store);

        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(1024, 768);
        renderer->set_lightset(new_lights(), 1);
        renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        qvCamera& camera = *renderer->camera(0);
        camera.orientation(giORIGIN, giVector3(0, 0.15, 1), giVector3(0, 1, 0));
        camera.view_bounding_box(giBox3(-3.8, -1.2, -1.2, 3.8, 1.2, 1.2), qvBOUNDING_VIEW_BOX);
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        saved = save_picture(*renderer, argv[1]);
    }
    qvSclose();
    return saved ? 0 : 1;
}
