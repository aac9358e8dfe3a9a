// Transparency and a clip plane through OpenGL, with no display. A ball cut open by a clip plane
// shows its inside, in a colour of its own, and a smaller ball within; a sheet of glass stands in
// front of them. Opaque surfaces are drawn first and the glass in a second pass over them. Behind
// it all lies a graduated background, and the axes indicator sits in the bottom left corner.
//
//     transparency picture.png

#include "lit_sphere.h"
#include "opengl_picture.h"

#include <qvs/qvs.h>

namespace {

constexpr int width = 1024, height = 768;

/// The square from (-1, -1) to (1, 1) in the plane z = 0, facing +z.
giTriBlock* new_sheet() {
    auto* sheet = new giTriBlock;
    sheet->check_out<giNodeXYZ>();
    sheet->check_out<giNodeNorm>();
    sheet->check_out<giTriNodes>();
    for (const auto& [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
        sheet->add_node(giPoint3(x, y, 0), giVector3(0, 0, 1));
    sheet->add_triangle(0, 1, 2);
    sheet->add_triangle(0, 2, 3);
    return sheet;
}

/// A structure that draws the mesh where the transform puts it, in a colour and material of its
/// own.
qvStructure* new_part(qvStructureStore& store, giTriBlock* mesh, const giXform3& placed,
                      const gsColour& colour, double transmission) {
    qvStructure* part = store.new_structure();
    part->add(qvLocalTransform(placed, qvXFORM_PRE_CONCATENATE));
    part->add(qvSurfColour(colour));
    part->add(qvReflectionAttributes(0.35, 0.8, transmission, 0.6, 40, gsColour(1, 1, 1),
                                     gsColour(0, 0, 0)));
    part->add(new qvTriangleBlock(mesh, 1));
    return part;
}

void build_scene(qvStructure& root, qvStructureStore& store) {
    root.add(qvReflectionModel(qvREFLECTION_SPECULAR));
    root.add(qvShadingMethod(qvGOURAUD_SHADING));
    // The inside of the cut ball shows in a colour of its own.
    root.add(qvBackFaceFlag(1));
    root.add(qvBackFaceSurfColour(gsColour(0.85, 0.75, 0.3)));
    const giXform3 at_origin;
    root.add(qvStructureCall(
        new_part(store, new_sphere(64, 32), at_origin, gsColour(0.8, 0.25, 0.15), 0.0)));
    root.add(qvStructureCall(new_part(store, new_sphere(32, 16),
                                      giXform3(giXformScale, 0.35, 0.35, 0.35),
                                      gsColour(0.3, 0.75, 0.35), 0.0)));
    // Upright, in front of the balls' left half, tilted a little toward the viewer.
    const giXform3 sheet_place = giXform3(giXformTranslate, -0.7, 0.0, 1.3) *
                                 giXform3(giXformRotate, giAngle(giAngleDegrees, 25.0), giAxisY) *
                                 giXform3(giXformScale, 1.0, 1.25, 1.0);
    root.add(
        qvStructureCall(new_part(store, new_sheet(), sheet_place, gsColour(0.35, 0.6, 1.0), 0.55)));
}

/// Cuts away what lies beyond x = 0.35, which opens the big ball toward the viewer.
qvClipPlanes* new_cut() {
    auto* planes = new qvClipPlanes;
    planes->plane(0, giPlane(giPoint3(0.35, 0, 0), giVector3(-1, 0, 0)));
    planes->state(0, 1);
    return planes;
}

void draw(qvRenderer& renderer) {
    qvStructureStore store(qvCLIENT, nullptr);
    qvHandle<qvStructure> root(store.new_structure());
    build_scene(*root, store);

    qvHandle<qvView> view(new qvView(&renderer, nullptr));
    view->root(root.get());
    view->light_set(new_lights());
    view->clip_planes_hint(new_cut());
    view->render_network_action(new qvViewRenderNetworkActionTPT);
    qvViewShadingContext& context = *view->shading_context();
    context.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    context.graduated_background(1);
    context.top_colour(gsColour(0.05, 0.07, 0.15));
    context.bottom_colour(gsColour(0.45, 0.55, 0.7));
    qvSimpleAxes axes;
    axes.on(1);
    axes.set_colour(gsColour(1, 1, 1));
    axes.text_precision(qvSTROKE_PRECISION);
    axes.axes_box_mm(40);
    axes.text_height_mm(4);
    context.axes(axes);

    view->orientation(giORIGIN, giVector3(1.0, 0.55, 1.2), giVector3(0, 1, 0));
    view->view_bounding_box(giBox3(-1.6, -1.3, -1.1, 1.1, 1.3, 1.8), qvBOUNDING_VIEW_BOX);
    view->zoom(1.1);
    view->erase(qvERASE_ZBUFFER);
    view->render_network();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return draw_with_opengl(width, height, argv[1], draw);
}
