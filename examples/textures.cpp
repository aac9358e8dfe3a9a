// Textures through OpenGL, with no display. Above, from the left: a ball with a checker projected
// onto it from the front; a ball with stripes wrapped around it by a cylinder; a ball with both at
// once, one on each of two texture units. Below: a wavy surface coloured by its mean curvature,
// beside the scale of colours that it uses.
//
//     textures picture.png

#include "lit_sphere.h"
#include "opengl_picture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int width = 1024, height = 768;

/// A square image of 8 by 8 cells in two colours.
qvVellImage* new_checker(int size, const gsRGB& a, const gsRGB& b) {
    auto* image = new qvVellImage("checker", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image->set_pixel_rgb(x, y, ((8 * x / size) + (8 * y / size)) % 2 ? a : b);
    image->set_all_alpha(255);
    return image;
}

/// Twelve stripes across the image, through the hues.
qvVellImage* new_stripes(int size) {
    auto* image = new qvVellImage("stripes", size, size);
    for (int x = 0; x < size; ++x) {
        // Around the colour wheel: red, green and blue peak a third of a turn apart.
        const double turn = (12 * x / size) / 12.0;
        double rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = 0.55 + 0.45 * std::cos(2 * giPI * (turn - k / 3.0));
        for (int y = 0; y < size; ++y)
            image->set_pixel(x, y, rgb);
    }
    return image;
}

/// z = a sin(2x) cos(2y) over the square of side 2, with the unit normal and the principal
/// curvatures of the graph at each node.
giTriBlock* new_wave(int n, double a) {
    auto* wave = new giTriBlock;
    wave->check_out<giNodeXYZ>();
    wave->check_out<giNodeNorm>();
    wave->check_out<giTriNodes>();
    giCurvArr curvatures;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double x = -1 + 2.0 * j / n, y = -1 + 2.0 * i / n;
            const double fx = 2 * a * std::cos(2 * x) * std::cos(2 * y);
            const double fy = -2 * a * std::sin(2 * x) * std::sin(2 * y);
            const double fxx = -4 * a * std::sin(2 * x) * std::cos(2 * y);
            const double fyy = fxx;
            const double fxy = -4 * a * std::cos(2 * x) * std::sin(2 * y);
            const double w = std::sqrt(1 + fx * fx + fy * fy);
            // The first and second fundamental forms of a graph.
            const double e = 1 + fx * fx, f = fx * fy, g = 1 + fy * fy;
            const double l = fxx / w, m = fxy / w, nn = fyy / w;
            const double det = e * g - f * f;
            const double gauss = (l * nn - m * m) / det;
            const double mean = (e * nn - 2 * f * m + g * l) / (2 * det);
            const double spread = std::sqrt(std::max(mean * mean - gauss, 0.0));
            wave->add_node(giPoint3(x, y, a * std::sin(2 * x) * std::cos(2 * y)),
                           giVector3(-fx / w, -fy / w, 1 / w));
            curvatures.append(giPoint2(mean - spread, mean + spread));
        }
    }
    const int row = n + 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int p = i * row + j;
            wave->add_triangle(p, p + 1, p + row);
            wave->add_triangle(p + 1, p + row + 1, p + row);
        }
    wave->check_out<giNodeCurv>() = curvatures;
    return wave;
}

/// The rectangle from (x0, y0) to (x1, y1), facing +z.
giTriBlock* new_panel(double x0, double y0, double x1, double y1) {
    auto* panel = new giTriBlock({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}},
                                 {{0, 1, 2}, {0, 2, 3}});
    panel->check_out<giNodeNorm>().assign(4, giVector3(0, 0, 1));
    return panel;
}

qvTexture repeated(const qvVellImage* image, qvTextureCompositionType composition, int unit) {
    return qvTexture(image, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR, qvTEXTURE_REPEAT,
                     composition, unit, 1.0);
}

/// A checker seen from the front: the plane through the ball's centre facing the viewer.
qvTextureCoordGenPlane front_projection(int unit) {
    return qvTextureCoordGenPlane(giWorkplane3(giORIGIN, giVector3(0, 0, 1), giVector3(0, 1, 0)),
                                  1.0, 1.0, nullptr, unit);
}

/// Stripes around the ball's poles, which point up the picture.
qvTextureCoordGenCylinder around_the_poles(int unit) {
    return qvTextureCoordGenCylinder(giWorkplane3(giORIGIN, giVector3(0, 1, 0), giVector3(0, 0, 1)),
                                     2.0, nullptr, unit);
}

qvStructure* placed(qvStructureStore& store, double x, double y) {
    qvStructure* structure = store.new_structure();
    structure->add(
        qvLocalTransform(giXform3(giXformTranslate, x, y, 0.0), qvXFORM_PRE_CONCATENATE));
    return structure;
}

giTriBlock* new_ball() {
    giTriBlock* ball = new_sphere(48, 24);
    // Poles up the picture: a quarter turn about x takes z to y.
    giBoxArrPoint3& nodes = ball->check_out<giNodeXYZ>();
    giNormArr& normals = ball->check_out<giNodeNorm>();
    for (int i = 0; i < nodes.size(); ++i) {
        nodes.set(i, giPoint3(nodes[i].x, nodes[i].z, -nodes[i].y));
        normals[i] = giVector3(nodes[i].x, nodes[i].y, nodes[i].z);
    }
    return ball;
}

void build(qvStructure& root, qvStructureStore& store, const qvVellImage& checker,
           const qvVellImage& stripes) {
    root.add(qvLightSetIndex(1));
    const int both_on[] = {1, 1};
    root.add(qvLightState(2, both_on));
    root.add(qvReflectionModel(qvREFLECTION_SPECULAR));
    root.add(qvReflectionAttributes(0.5, 0.8, 0, 0.3, 30, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    root.add(qvSurfColour(1.0, 1.0, 1.0));
    root.add(qvShadingMethod(qvGOURAUD_SHADING));

    qvStructure* projected = placed(store, -2.5, 1.35);
    projected->add(qvTextureFlag(1, 0));
    projected->add(front_projection(0));
    projected->add(repeated(&checker, qvTEXTURE_COMPOSITION_MODULATE, 0));
    projected->add(new qvTriangleBlock(new_ball(), 1));
    root.add(qvStructureCall(projected));

    qvStructure* wrapped = placed(store, 0.0, 1.35);
    wrapped->add(qvTextureFlag(1, 0));
    wrapped->add(around_the_poles(0));
    wrapped->add(repeated(&stripes, qvTEXTURE_COMPOSITION_MODULATE, 0));
    wrapped->add(new qvTriangleBlock(new_ball(), 1));
    root.add(qvStructureCall(wrapped));

    qvStructure* both = placed(store, 2.5, 1.35);
    both->add(qvTextureFlag(1, 0));
    both->add(front_projection(0));
    both->add(repeated(&checker, qvTEXTURE_COMPOSITION_MODULATE, 0));
    both->add(qvTextureFlag(1, 1));
    both->add(around_the_poles(1));
    both->add(repeated(&stripes, qvTEXTURE_COMPOSITION_MODULATE, 1));
    both->add(new qvTriangleBlock(new_ball(), 1));
    root.add(qvStructureCall(both));

    // The curvature scale: its designer gives the surface's generator and texture, and the
    // picture of the scale beside it.
    qvCSFount fount;
    fount.representation = qvCS_REP_SPECTRUM;
    fount.curvature_type = qvCS_CURVE_MEAN;
    fount.scale_type = qvCS_SCALE_LINEAR;
    fount.minimum_value = -1.2;
    fount.maximum_value = 1.2;
    fount.growth_rate = 0.2;
    qvStructure* curved = placed(store, -0.45, -1.45);
    curved->add(qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, -35.0), giAxisX),
                                 qvXFORM_PRE_CONCATENATE));
    curved->add(qvTextureFlag(1, 0));
    qvCSTextureCoordGen* generator = fount.tex_coord_generator();
    curved->add(generator);
    qvCSTexture* scale_texture = fount.texture(256);
    curved->add(scale_texture);
    curved->add(new qvTriangleBlock(new_wave(64, 0.25), 1));
    root.add(qvStructureCall(curved));

    qvStructure* legend = placed(store, 1.15, -1.45);
    qvCSTexImage* scale = fount.image(giAxisX, 16, 256);
    legend->add(qvTextureFlag(1, 0));
    legend->add(qvTextureCoordGenPlane(
        giWorkplane3(giPoint3(0.15, 0, 0), giVector3(0, 0, 1), giVector3(0, 1, 0)), 0.3, 2.0,
        nullptr, 0));
    legend->add(qvTexture(scale, qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP,
                          qvTEXTURE_COMPOSITION_DECAL, 0, 1.0));
    legend->add(new qvTriangleBlock(new_panel(0.0, -1.0, 0.3, 1.0), 1));
    root.add(qvStructureCall(legend));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return draw_with_opengl(width, height, argv[1], [](qvRenderer& renderer) {
        qvHandle<qvVellImage> checker(new_checker(256, gsRGB(250, 250, 250), gsRGB(40, 40, 60)));
        qvHandle<qvVellImage> stripes(new_stripes(256));
        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> root(store.new_structure());
        build(*root, store, *checker, *stripes);

        renderer.set_lightset(new_lights(), 1);
        renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
        qvCamera& camera = *renderer.camera(0);
        camera.orientation(giORIGIN, giVector3(0, 0.1, 1), giVector3(0, 1, 0));
        camera.view_bounding_box(giBox3(-3.8, -2.85, -1.5, 3.8, 2.85, 1.5), qvBOUNDING_VIEW_BOX);
        renderer.erase(qvERASE_ZBUFFER);
        renderer.render_network(root.get());
    });
}
