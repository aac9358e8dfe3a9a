#pragma once

#include "driver/probe_driver.h"

#include <qvs/driver/image_driver.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/shading/light_set.h>
#include <qvs/tblock/triangle_block.h>

#include <cmath>

/// An image driver whose world coordinates are its pixels: x and y as device x and y, and z
/// from -50 at the back to 50 at the front, looked at along -z. `Driver` is the image driver or a
/// kind derived from it.
template <class Driver>
class SoftSceneOf {
public:
    static constexpr int width = 96, height = 80;

    SoftSceneOf() {
        driver.window_size({0, 0, width - 1.0, height - 1.0});
        camera.view_dc({0, 0, double(width), double(height)}, qvVIEW_AS_DC);
        camera.front_plane(50);
        camera.back_plane(-50);
        // In line with the window's centre, so that depth does not shift x and y.
        camera.proj_ref_point(giPoint3(width / 2.0, height / 2.0, 200));
        driver.camera(&camera);
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
    }

    qvLong pixel(int x, int y) {
        qvLong p = 0;
        driver.read_pixels_row(x, y, &p, 1);
        return p;
    }

    void draw(const giTriBlock& mesh) {
        const qvTriangleBlock block(new giTriBlock(mesh), 1);
        driver.triangle_block(block);
    }

    /// One white directional light travelling along `direction`, and a material that gives back
    /// `diffuse` of it and nothing else.
    void light_along(const giVector3& direction, double diffuse = 1.0) {
        lights.set(0, new qvDirectionalLight(gsColour(1, 1, 1), direction));
        driver.lightset(&lights);
        driver.light_state(qvLightState(0, 1));
        driver.reflection_attributes(matte(diffuse));
    }

    static qvReflectionAttributes matte(double diffuse) {
        return {0, diffuse, 0, 0, 1, gsColour(1, 1, 1), gsColour(0, 0, 0)};
    }

    /// A byte of a pixel 0x00BBGGRR.
    static int channel(qvLong pixel, int k) { return pixel >> (8 * k) & 0xFF; }
    static int byte(double c) { return static_cast<int>(c * 255 + 0.5); }

    HeldWindow window;
    Driver driver{window};
    qvCamera camera;
    qvLightSet lights;
};

using SoftScene = SoftSceneOf<qvImageDriver>;

/// A sphere of radius r about the origin, with unit normals at its nodes.
inline giTriBlock sphere_mesh(double r, int slices, int stacks) {
    giTriBlock mesh;
    mesh.check_out<giNodeXYZ>();
    mesh.check_out<giNodeNorm>();
    mesh.check_out<giTriNodes>();
    for (int i = 0; i <= stacks; ++i) {
        const double theta = M_PI * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            const double phi = 2 * M_PI * j / slices;
            const giVector3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                              std::cos(theta));
            mesh.add_node(giPoint3(r * n.x, r * n.y, r * n.z), n);
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = i * row + j, b = a + row;
            mesh.add_triangle(a, b, a + 1);
            mesh.add_triangle(a + 1, b, b + 1);
        }
    return mesh;
}
