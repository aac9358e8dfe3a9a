#pragma once

#include "support/gl_window.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>

#include <GL/gl.h>

#include <array>
#include <vector>

/// The OpenGL driver, with its routines for the edges of a block open to tests.
class EdgeDrawingGLDriver : public qvGLDriver {
public:
    using qvGLDriver::draw_triangle_block;
    using qvGLDriver::qvGLDriver;
};

/// Draws through an OpenGL driver whose world coordinates are its pixels: world x and y
/// are GL's window x and y, looked at along -z by a parallel camera, from
/// z = 50 at the front to -50 at the back.
class GLShadingScene {
public:
    static constexpr int width = 96, height = 80;

    explicit GLShadingScene(qvGLDriver& driver) : driver(driver) {
        driver.window_size(box);
        camera.window_size(box);
        camera.view_port_dc(box);
        camera.view_window({0, 0, double(width), double(height)});
        camera.front_plane(50);
        camera.back_plane(-50);
        // In line with the window's centre, so that depth does not shift x and y.
        camera.centre_proj_ref_point();
    }

    /// A frame with the camera installed and the window cleared to black.
    void begin() {
        driver.begin();
        driver.camera(&camera);
        driver.erase(box, gsColour(0, 0, 0), qvERASE_ZBUFFER);
    }
    void end() { driver.end(); }

    /// Lighting on, Gouraud-shaded, with the lights given, all switched on.
    void light(const std::vector<qvLight*>& given) {
        std::vector<int> on(given.size(), 1);
        for (int i = 0; i < int(given.size()); ++i)
            lights.set(i, given[i]);
        driver.lightset(&lights);
        driver.light_state(qvLightState(int(on.size()), on.data()));
        driver.reflection_model(qvREFLECTION_SPECULAR);
        driver.shading_method(qvGOURAUD_SHADING);
    }

    /// The pixel's red, green and blue bytes, read back from GL inside a frame.
    static std::array<int, 3> pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    /// Every pixel, bottom row first, red, green and blue.
    static std::vector<unsigned char> image() {
        std::vector<unsigned char> rgb(3 * width * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    const giBox2 box{0, 0, width - 1.0, height - 1.0};
    qvGLDriver& driver;
    qvCamera camera{0};
    qvLightSet lights;
};

/// A mesh of its own in a triangle block.
inline qvTriangleBlock block_of(const giTriBlock& mesh) {
    return qvTriangleBlock(new giTriBlock(mesh), 1);
}

/// The square from (x0, y0) to (x1, y1) at height z, facing +z, as two triangles with node normals.
inline giTriBlock square_mesh(double x0, double y0, double x1, double y1, double z = 0) {
    giTriBlock mesh;
    const giVector3 up(0, 0, 1);
    mesh.add_node(giPoint3(x0, y0, z), up);
    mesh.add_node(giPoint3(x1, y0, z), up);
    mesh.add_node(giPoint3(x1, y1, z), up);
    mesh.add_node(giPoint3(x0, y1, z), up);
    mesh.add_triangle(0, 1, 2);
    mesh.add_triangle(0, 2, 3);
    return mesh;
}

/// White colours for every node of the mesh, or for every triangle.
inline void colour_white(giTriBlock& mesh, bool of_nodes) {
    if (of_nodes) {
        gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
        for (int i = 0; i < mesh.num_nodes(); ++i)
            colours.push_back(gsRGBColour(1, 1, 1));
        return;
    }
    giColourcoPageArr& colours = *gsTriUtils::check_out_tri_cols(mesh);
    for (int t = 0; t < mesh.num_triangles(); ++t)
        colours.push_back(giColour(255, 255, 255, 0));
}
