#pragma once

// The gallery's scene of parts: six lit balls, each a structure of its own with rings of lines on
// it, so that a highlighted part shows against the others while surfaces keep their colours.

#include <qvs/qvs.h>

#include "lit_sphere.h"

#include <cmath>

/// Circles just outside the unit sphere: meridians through the poles on the y axis, and
/// parallels round it, so that the z-buffer keeps the half that faces the viewer.
inline void add_rings(qvStructure& part) {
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
inline qvStructure* new_part(qvStructureStore& store, qvTriangleBlock* ball, const giVector3& at,
                             const gsColour& surface) {
    qvStructure* part = store.new_structure();
    part->add(qvLocalTransform(giXform3(giXformTranslate, at), qvXFORM_PRE_CONCATENATE));
    part->add(qvSurfColour(surface));
    part->add(qvLineColour(0.9, 0.9, 0.85));
    part->add(ball);
    add_rings(*part);
    return part;
}

/// The six parts under a root that lights and shades them, seen by a camera aimed at them all.
inline void add_ball_parts(qvStructureStore& store, qvStructure& root) {
    root.add(qvLightSetIndex(1));
    const int both_on[] = {1, 1};
    root.add(qvLightState(2, both_on));
    root.add(qvReflectionModel(qvREFLECTION_SPECULAR));
    root.add(qvReflectionAttributes(0.5, 0.8, 0, 0.5, 40, gsColour(1, 1, 1), gsColour(0, 0, 0)));
    root.add(qvShadingMethod(qvGOURAUD_SHADING));
    // One mesh, shared by every part.
    auto* ball = new qvTriangleBlock(new_sphere(32, 16), 1);
    const gsColour surfaces[] = {{0.25, 0.45, 0.9}, {0.3, 0.7, 0.4},   {0.85, 0.6, 0.2},
                                 {0.6, 0.35, 0.8},  {0.2, 0.65, 0.75}, {0.75, 0.75, 0.3}};
    for (int i = 0; i < 6; ++i) {
        const giVector3 at(2.6 * (i % 3 - 1), i < 3 ? 1.3 : -1.3, 0);
        root.add(qvStructureCall(new_part(store, ball, at, surfaces[i])));
    }
}

/// Lights, hidden surfaces and a camera for the parts.
inline void set_up_for_ball_parts(qvRenderer& renderer) {
    renderer.set_lightset(new_lights(), 1);
    renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    renderer.everything_pickable(1);
    qvCamera& camera = *renderer.camera(0);
    camera.orientation(giORIGIN, giVector3(0.1, 0.25, 1), giVector3(0, 1, 0));
    camera.view_bounding_box(giBox3(-4.0, -2.6, -1.2, 4.0, 2.6, 1.2), qvBOUNDING_VIEW_BOX);
}
