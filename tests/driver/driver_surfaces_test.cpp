/*
 * Checks which drawing calls a surface or a face turns into, and when its polygons are computed
 * again. The driver records its calls and polylines, and the tests compare them after changing the
 * interior style, the surface draw style or the zoom. The camera must be given to the driver again
 * after each change of view for the tolerance to follow. Setup ends by forgetting the recorded
 * calls, so a test starts from an empty record.
 */
#include "driver/curve_driver.h"

#include <qvs/base/handle.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/topology/top_face.h>
#include <qvs/render/camera.h>

#include "support/kernel_shapes.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class SurfaceDrawing : public OpenLibrary {
protected:
    SurfaceDrawing() {
        camera.window_size({0, 0, 1000, 500});
        zoom(20);
        // At a width of 20 units one unit is 50 pixels, so half a pixel is a tolerance of 0.01
        // units.
        driver.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 0.5, 0));
        interior(qvINTERIOR_HOLLOW);
        driver.surf_draw_style(*style);
        driver.line_colour(gsColour(0.5, 0.5, 0.5));
        // This has to come last, since the attributes set above may themselves have been recorded
        // as calls.
        driver.forget();
    }

    // The height is half the width, like the window's 1000 by 500 pixels, so x and y keep the same
    // scale. Passing the camera again makes the driver work out its tolerance anew.
    void zoom(double width) {
        camera.view_window({-width / 2, -width / 4, width / 2, width / 4});
        driver.camera(&camera);
    }
    void interior(qvInteriorStyleType type) {
        // The handle gives up its reference on return, while the driver keeps one of its own for
        // as long as the style is in force.
        const qvHandle<qvInteriorStyle> held = new qvInteriorStyle(type);
        driver.interior_style(*held);
    }
    /// The calls that are not polylines, with the polylines counted between them.
    Calls attribute_calls() const {
        // Two polylines, a colour call and one more polyline become "2 polylines", the colour call
        // and "1 polylines". A run of none adds no entry.
        Calls seen;
        int run = 0;
        for (const std::string& call : driver.calls) {
            if (call == "polyline") {
                ++run;
                continue;
            }
            if (run)
                seen.push_back(std::to_string(run) + " polylines");
            run = 0;
            seen.push_back(call);
        }
        // A run at the very end has no call after it to write it out, so it is added here.
        if (run)
            seen.push_back(std::to_string(run) + " polylines");
        return seen;
    }

    HeldWindow window;
    qvCamera camera{0, 0};
    CurveDriver driver{window};
    qvHandle<qvSurfDrawStyle> style = new qvSurfDrawStyle(qvDEFAULT_SURF_DRAW_STYLE_VELL);
};

TEST_F(SurfaceDrawing, DrawsByTheInteriorStyle) {
    const qvSurf surface(sphere_octant(10));
    const qvHandle<qvSurfApprox> approx = new qvSurfApprox(qvSURF_APPROX_DC_CHORDAL_SIZE, 1, 1);
    driver.surf_approx(*approx);
    interior(qvINTERIOR_EMPTY);
    driver.surf(surface);
    // The empty style makes no calls at all, not even to set an attribute.
    EXPECT_TRUE(driver.calls.empty());
    interior(qvINTERIOR_HOLLOW);
    driver.surf(surface);
    // Longitudinals at v = 0 and 1 (the equator and the pole), then laterals at u = 0 and 1.
    EXPECT_EQ(attribute_calls(), Calls{"4 polylines"});
    // The octant has radius 10, so every point drawn must lie at that distance from the origin.
    for (const auto& polyline : driver.polylines)
        for (const giPoint3& p : polyline)
            EXPECT_NEAR(p.vector().length(), 10, 1e-9);
    driver.forget();
    interior(qvINTERIOR_SOLID);
    driver.surf(surface);
    EXPECT_EQ(driver.calls, Calls{"mesh"});

    // No mesh, nothing drawn; the failure is reported.
    driver.forget();
    const qvSurf plane(wbxSurfPtr(new wbxPlane(giORIGIN, giVector3(1, 0, 0), giVector3(0, 1, 0))));
    driver.surf(plane);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(errors.take(), std::vector<int>{2820});
}

TEST_F(SurfaceDrawing, DrawsAFacesLoopsLastInTheirOwnAttributesAndPutsTheOthersBack) {
    // The two circles have radii 0.4 and 0.2 about (0.5, 0.5), and the smaller one is a hole. The
    // line u = 0.5 therefore shows from v = 0.1 to 0.3 and from 0.7 to 0.9.
    topFace face(plate());
    face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.4));
    face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.2));
    const qvFace element(face);
    style->visible(qvSURF_CURVE_INTERNAL, 1);
    style->num_u_internal_curves(1);
    style->num_v_internal_curves(0);
    // With sharing off, the loops are drawn in the colour, style and width set below instead of
    // those in force.
    style->share_line_attributes(qvSURF_CURVE_LOOP, 0);
    style->line_colour(qvSURF_CURVE_LOOP, gsColour(1, 0, 0));
    style->line_style(qvSURF_CURVE_LOOP, qvDOTTED_LINE);
    style->line_width(qvSURF_CURVE_LOOP, 3.0);
    // The style has been changed in place since the driver last received it, so it is given again
    // before drawing.
    driver.surf_draw_style(*style);
    driver.face(element);
    // u = 0.5 cut in two by the hole, then the two loops; the plate has no inner breaks.
    EXPECT_EQ(attribute_calls(),
              (Calls{"2 polylines", "colour 1.000000", "style 1", "width 3.000000", "2 polylines",
                     "colour 0.500000", "style 0", "width 1.000000"}));
    // The dotted style of the loops must not remain the driver's current one after the face is
    // drawn.
    EXPECT_EQ(driver.the_line_style, qvSOLID_LINE);

    // Kinds that share the attributes in force are drawn in them, with nothing set.
    style->share_line_attributes(qvSURF_CURVE_LOOP, 1);
    driver.surf_draw_style(*style);
    driver.forget();
    driver.face(element);
    EXPECT_EQ(attribute_calls(), Calls{"4 polylines"});
}

TEST_F(SurfaceDrawing, PolygonisesNothingOnASecondDrawWithinTheTolerance) {
    // The counter belongs to the test and the surface adds to it. It rises by 4 for a drawing that
    // computes its polygons, and stays put for one that reuses them.
    int count = 0;
    const qvSurf surface(counting_surface(sphere_octant(10), &count));
    driver.draw_quality().regenerate_surf(qvDO_REGENERATE_SURF);
    driver.surf(surface);
    EXPECT_EQ(count, 4);
    driver.surf(surface);
    // The tolerance goes from 0.01 to 0.00995, a change of half a percent, and the polygons held
    // still serve. At a width of 5 it is 0.0025, a quarter of the first value, and they are
    // computed again.
    zoom(19.9);
    driver.surf(surface);
    EXPECT_EQ(count, 4) << "within the tolerance window";
    zoom(5);
    driver.surf(surface);
    EXPECT_EQ(count, 8);

    driver.draw_quality().regenerate_surf(qvDO_NOT_REGENERATE_SURF);
    driver.forget();
    // The tolerance is now 0.00025, ten times finer than that of the polygons held, and still
    // nothing is computed.
    zoom(0.5);
    driver.surf(surface);
    EXPECT_EQ(count, 8) << "the polygons held are drawn, whatever the tolerance";
    EXPECT_EQ(driver.polylines.size(), 4u);
}

} // namespace
