// Three free-form shapes, each drawn twice: above as the wireframe of its surface curves, below
// shaded from its triangulation. On the left a sphere, a rational B-spline; in the middle a wavy
// bicubic patch; on the right half a cylinder trimmed to a face with two round holes, whose
// iso-curves stop at the holes. They are z-buffered on the image driver and saved as a picture.
//
//     surfaces picture.png

#include <qvs/qvs.h>

#include "picture.h"

#include <cmath>
#include <vector>

namespace {

const double root_half = std::sqrt(0.5);
/// A whole circle as four rational quadratic arcs: the knots, and the unit circle's points.
const double circle_knots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
const double circle_x[] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
const double circle_y[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};

/// The sphere of radius 1: a half circle from pole to pole swept round the z axis.
wbxSurfPtr sphere() {
    const double rho[] = {0, 1, 1, 1, 0}, z[] = {-1, -1, 0, 1, 1};
    const double profile_weights[] = {1, root_half, 1, root_half, 1};
    const double v_knots[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    std::vector<giPoint3> points;
    std::vector<double> weights;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 5; ++j) {
            points.emplace_back(rho[j] * circle_x[i], rho[j] * circle_y[i], z[j]);
            weights.push_back((i % 2 ? root_half : 1) * profile_weights[j]);
        }
    return wbxSurfPtr(new wbxNurbSurf(
        csNurbSurf(9, 5, 3, 3, points.data(), circle_knots, v_knots, weights.data())));
}

/// A bicubic of two spans each way over the square from (-1, -1) to (1, 1), its heights waving.
wbxSurfPtr patch() {
    const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    std::vector<giPoint3> points;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            points.emplace_back(-1 + i * 0.5, -1 + j * 0.5,
                                0.5 * std::sin(1.6 * i) * std::cos(1.3 * j));
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(5, 5, 4, 4, points.data(), knots, knots)));
}

/// The front half of the cylinder of radius 1 about the y axis, from y = -1 to 1: u round it
/// from +x over +z, v down it, so that the normal points out.
wbxSurfPtr half_cylinder() {
    const double u_knots[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1}, v_knots[] = {0, 0, 1, 1};
    const double x[] = {1, 1, 0, -1, -1}, z[] = {0, 1, 1, 1, 0};
    std::vector<giPoint3> points;
    std::vector<double> weights;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j) {
            points.emplace_back(x[i], 1 - 2 * j, z[i]);
            weights.push_back(i % 2 ? root_half : 1);
        }
    return wbxSurfPtr(
        new wbxNurbSurf(csNurbSurf(5, 2, 3, 2, points.data(), u_knots, v_knots, weights.data())));
}

/// A circle in a surface's parameters.
wbxCurvePtr2 hole(double u, double v, double r) {
    std::vector<giPoint2> points;
    std::vector<double> weights;
    for (int k = 0; k < 9; ++k) {
        points.emplace_back(u + r * circle_x[k], v + r * circle_y[k]);
        weights.push_back(k % 2 ? root_half : 1);
    }
    return wbxCurvePtr2(
        new wbxNurbCurve2(csNurbCurve2(9, 3, points.data(), circle_knots, weights.data())));
}

/// The half cylinder inside its parameter square, with two holes.
topFace& holed_face(topTopology& topology) {
    topFace& face = topology.add_face(half_cylinder());
    face.add_loop().add_halfedge(
        wbxCurvePtr2(new wbxPolyline2({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})));
    face.add_loop().add_halfedge(hole(0.3, 0.35, 0.14));
    face.add_loop().add_halfedge(hole(0.68, 0.62, 0.18));
    return face;
}

qvLightSet* new_lights() {
    qvLightSet* lights = new qvLightSet;
    lights->add(new qvAmbientLight(gsColour(0.3, 0.3, 0.3)));
    lights->add(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(1.0, -1.0, -1.2)));
    return lights;
}

/// The shape twice at x: as a wireframe at y = 1.3 and shaded at y = -1.3.
void add_twice(qvStructure& root, qvStructureStore& store, double x, qvGraphicalElement* shape) {
    for (const int shaded : {0, 1}) {
        qvStructure* placed = store.new_structure();
        placed->add(qvLocalTransform(giXform3(giXformTranslate, x, shaded ? -1.3 : 1.3, 0.0),
                                     qvXFORM_PRE_CONCATENATE));
        placed->add(qvInteriorStyle(shaded ? qvINTERIOR_SOLID : qvINTERIOR_HOLLOW));
        placed->add(shape);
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
        qvHandle<qvStructure> root(store.new_structure());
        const topTopologyPtr topology(new topTopology);

        root->add(qvLightSetIndex(1));
        const int both_on[] = {1, 1};
        root->add(qvLightState(2, both_on));
        root->add(qvShadingMethod(qvPHONG_SHADING));
        root->add(qvReflectionModel(qvREFLECTION_SPECULAR));
        root->add(
            qvReflectionAttributes(0.5, 0.8, 0, 0.5, 40, gsColour(1, 1, 1), gsColour(0, 0, 0)));
        root->add(qvSurfColour(0.9, 0.55, 0.2));
        root->add(qvBackFaceFlag(1));
        root->add(qvBackFaceSurfColour(gsColour(0.3, 0.5, 0.9)));
        root->add(qvLineColour(gsColour(0.8, 0.9, 1.0)));
        // Meshes within a thousandth of a unit, and wireframes with three curves inside each span.
        root->add(qvSurfApprox(qvSURF_APPROX_MODEL_CHORDAL_DEV, 0.001, 0.001));
        qvSurfDrawStyle style(qvDEFAULT_SURF_DRAW_STYLE_VELL);
        style.visible(qvSURF_CURVE_INTERNAL, 1);
        style.num_u_internal_curves(3);
        style.num_v_internal_curves(3);
        root->add(style);

        add_twice(*root, store, -2.6, new qvSurf(sphere()));
        add_twice(*root, store, 0, new qvSurf(patch()));
        add_twice(*root, store, 2.6, new qvFace(holed_face(*topology), topology));

        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(1024, 768);
        renderer->set_lightset(new_lights(), 1);
        renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        qvCamera& camera = *renderer->camera(0);
        camera.orientation(giORIGIN, giVector3(0.25, 0.45, 1), giVector3(0, 1, 0));
        camera.view_bounding_box(giBox3(-3.8, -2.6, -1.2, 3.8, 2.6, 1.2), qvBOUNDING_VIEW_BOX);
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        saved = save_picture(*renderer, argv[1]);
    }
    qvSclose();
    return saved ? 0 : 1;
}
