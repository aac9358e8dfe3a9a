// Six lit balls, each a part of its own with rings of lines on it. The ball under one point of
// the picture is picked in software and its part highlighted by editing it: its rings take the
// renderer's highlight colour and line style, while its surface keeps its colour. Saved as a
// picture.
//
//     picking picture.png

#include <qvs/qvs.h>

#include "lit_sphere.h"
#include "picture.h"

#include <cmath>

namespace {

/// Circles just outside the unit sphere: meridians through the poles on the y axis, and
/// parallels round it, so that the z-buffer keeps the half that faces the viewer.
void add_rings(qvStructure& part) {
    const int steps = 72;
    const double r = 1.01;
    for (int k = 0; k < 6; ++k) {
        const double turn = giPI * k / 6;
        csPolyline3 meridian;
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * giPI * i / steps;
            meridian.append(giPoint3(r * std::sin(a) * std::cos(turn), r * std::cos(a),
                                     r * std::sin(a) * std::sin(turn)));
        }
        part.add(qvPolyline(utCOPY, meridian));
    }
    for (int k = -2; k <= 2; ++k) {
        const double height = std::sin(giPI * k / 6), round = std::cos(giPI * k / 6);
        csPolyline3 parallel;
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * giPI * i / steps;
            parallel.append(giPoint3(r * round * std::cos(a), r * height, r * round * std::sin(a)));
        }
        part.add(qvPolyline(utCOPY, parallel));
    }
}

/// A part: the shared ball, moved into place, in its own surface and line colours, with its rings.
qvStructure* new_part(qvStructureStore& store, qvTriangleBlock* ball, const giVector3& at,
                      const gsColour& surface) {
    qvStructure* part = store.new_structure();
    part->add(qvLocalTransform(giXform3(giXformTranslate, at), qvXFORM_PRE_CONCATENATE));
    part->add(qvSurfColour(surface));
    part->add(qvLineColour(0.9, 0.9, 0.85));
    part->add(ball);
    add_rings(*part);
    return part;
}

void draw(qvRenderer& renderer, qvStructure& root) {
    renderer.erase(qvERASE_ZBUFFER);
    renderer.render_network(&root);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> root(store.new_structure());
        root->add(qvLightSetIndex(1));
        const int both_on[] = {1, 1};
        root->add(qvLightState(2, both_on));
        root->add(qvReflectionModel(qvREFLECTION_SPECULAR));
        root->add(
            qvReflectionAttributes(0.5, 0.8, 0, 0.5, 40, gsColour(1, 1, 1), gsColour(0, 0, 0)));
        root->add(qvShadingMethod(qvGOURAUD_SHADING));
        // One mesh, shared by every part.
        auto* ball = new qvTriangleBlock(new_sphere(32, 16), 1);
        const gsColour surfaces[] = {{0.25, 0.45, 0.9}, {0.3, 0.7, 0.4},   {0.85, 0.6, 0.2},
                                     {0.6, 0.35, 0.8},  {0.2, 0.65, 0.75}, {0.75, 0.75, 0.3}};
        for (int i = 0; i < 6; ++i) {
            const giVector3 at(2.6 * (i % 3 - 1), i < 3 ? 1.3 : -1.3, 0);
            root->add(qvStructureCall(new_part(store, ball, at, surfaces[i])));
        }

        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(1024, 768);
        renderer->set_lightset(new_lights(), 1);
        renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        renderer->everything_pickable(1);
        qvCamera& camera = *renderer->camera(0);
        camera.orientation(giORIGIN, giVector3(0.1, 0.25, 1), giVector3(0, 1, 0));
        camera.view_bounding_box(giBox3(-4.0, -2.6, -1.2, 4.0, 2.6, 1.2), qvBOUNDING_VIEW_BOX);

        // Pick where the middle ball of the lower row is seen, a little off its centre.
        const giPoint3 seen = camera.transform(giPoint3(0.3, -1.0, 1.0), qvWORLD, qvDC);
        qvPickStatus status = qvNO_PICK;
        qvHandle<qvPickPath> picked(renderer->pick_one(
            root.get(), qvPICK_FIRST, gsDCPickAperture(giPoint2(seen.x, seen.y), 5.0), &status));
        if (picked) {
            qvHighlightPickPath highlight(&store, renderer.get(), picked.get(), 1, 1);
            highlight.edit(qvHIGHLIGHT_STRUCTURE);
            draw(*renderer, *root);
            saved = save_picture(*renderer, argv[1]);
            highlight.unedit();
        }
    }
    qvSclose();
    return saved ? 0 : 1;
}
