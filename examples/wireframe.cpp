// A wireframe in perspective: a ring of cubes, each placed by transforms nested two deep, drawn in
// the six line styles. Saved as a picture, and as an ASCII plot file of the same scene.
//
//     wireframe picture.png drawing.plot

#include <qvs/qvs.h>

#include "picture.h"

namespace {

/// The twelve edges of the cube from (-1, -1, -1) to (1, 1, 1), as four polylines.
void add_cube(qvStructure& cube) {
    const double s = 1.0;
    cube.add(qvPolyline(utCOPY, csPolyline3{{-s, -s, -s},
                                            {s, -s, -s},
                                            {s, s, -s},
                                            {-s, s, -s},
                                            {-s, -s, -s},
                                            {-s, -s, s},
                                            {s, -s, s},
                                            {s, s, s},
                                            {-s, s, s},
                                            {-s, -s, s}}));
    cube.add(qvPolyline(utCOPY, csPolyline3{{s, -s, -s}, {s, -s, s}}));
    cube.add(qvPolyline(utCOPY, csPolyline3{{s, s, -s}, {s, s, s}}));
    cube.add(qvPolyline(utCOPY, csPolyline3{{-s, s, -s}, {-s, s, s}}));
}

/// Six cubes round a circle, each in its own line style and colour, each turned on itself inside
/// the turn that places it. A pre-concatenated transform applies to what follows it before those
/// that came earlier.
void add_ring(qvStructure& root, qvStructure& cube, qvStructureStore& store) {
    // A plot file begins each drawing with a new plot; other drivers pass over it.
    root.add(qvNewPlot());
    const qvLineStyleType styles[] = {qvSOLID_LINE,      qvDOTTED_LINE,    qvDASH_DOT_LINE,
                                      qvSHORT_DASH_LINE, qvLONG_DASH_LINE, qvCENTRE_LINE};
    for (int i = 0; i < 6; ++i) {
        qvStructure* placed = store.new_structure();
        placed->add(
            qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, 60.0 * i), giAxisZ),
                             qvXFORM_PRE_CONCATENATE));
        placed->add(
            qvLocalTransform(giXform3(giXformTranslate, 4.0, 0.0, 0.0), qvXFORM_PRE_CONCATENATE));
        placed->add(
            qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, 15.0 * i), giAxisX),
                             qvXFORM_PRE_CONCATENATE));
        placed->add(qvLineStyle(styles[i]));
        placed->add(qvLineColour(i + 2));
        placed->add(qvStructureCall(&cube));
        root.add(qvStructureCall(placed));
    }
    root.add(qvLineColour(1));
    add_cube(root);
}

/// Draws the scene once on a renderer whose camera looks down on the ring at an angle.
void draw(qvRenderer& renderer, qvStructure& root) {
    qvCamera& camera = *renderer.camera(0);
    camera.orientation(giORIGIN, giVector3(0.3, -1.0, 0.8), giVector3(0, 0, 1));
    camera.perspective(1);
    camera.view_bounding_box(giBox3(-5.5, -5.5, -1.5, 5.5, 5.5, 1.5), qvBOUNDING_VIEW_BOX);
    renderer.erase(qvERASE_ZBUFFER);
    renderer.render_network(&root);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    qvSopen();
    bool saved = false;
    {
        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> cube(store.new_structure());
        qvHandle<qvStructure> root(store.new_structure());
        add_cube(*cube);
        add_ring(*root, *cube, store);

        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(1024, 768);
        draw(*renderer, *root);
        saved = save_picture(*renderer, argv[1]);

        qvHandle<qvPlotWindow> paper(new qvPlotWindow(argv[2]));
        qvHandle<qvRenderer> plotter(new qvRenderer(paper.get(), qvASCII_PLOT_DRIVER));
        plotter->size(1024, 768);
        draw(*plotter, *root);
    }
    qvSclose();
    return saved ? 0 : 1;
}
