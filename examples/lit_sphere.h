#pragma once

// What the examples with lit balls share: the ball's mesh and the lights.

#include <qvs/qvs.h>

#include <cmath>

/// A sphere of radius 1 about the origin as a mesh of latitude rows and longitude columns, with
/// the unit normal of the sphere at each node. Coarse enough that flat shading shows its facets.
inline giTriBlock* new_sphere(int columns, int rows) {
    giTriBlock* sphere = new giTriBlock;
    sphere->check_out<giNodeXYZ>();
    sphere->check_out<giNodeNorm>();
    sphere->check_out<giTriNodes>();
    for (int i = 0; i <= rows; ++i) {
        const double latitude = giPI * i / rows;
        for (int j = 0; j <= columns; ++j) {
            const double longitude = 2 * giPI * j / columns;
            const giVector3 normal(std::sin(latitude) * std::cos(longitude),
                                   std::sin(latitude) * std::sin(longitude), std::cos(latitude));
            sphere->add_node(giPoint3(normal.x, normal.y, normal.z), normal);
        }
    }
    // Counter-clockwise seen from outside.
    const int row = columns + 1;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const int a = i * row + j, b = a + row;
            sphere->add_triangle(a, b, a + 1);
            sphere->add_triangle(a + 1, b, b + 1);
        }
    return sphere;
}

/// A dim ambient light and a white one from the upper left, over the viewer's shoulder.
inline qvLightSet* new_lights() {
    qvLightSet* lights = new qvLightSet;
    lights->add(new qvAmbientLight(gsColour(0.3, 0.3, 0.3)));
    lights->add(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(1.0, -1.0, -1.2)));
    return lights;
}
