/*
 * Checks what qvTesselateSurf writes into a client structure for a surface or a trimmed face. Each
 * test sets a style, tolerance or line limit, calls extract_to_structure, and then reads the
 * elements back as a list of types and as polylines. Curves come out by kind: internal ones,
 * longitudinals, laterals, then loops, with line attributes written ahead of the curves they
 * govern. Order matters throughout, since the tests pick elements and polylines by index.
 */
#include <qvs/wbx/tesselate_surf.h>

#include <qvs/element/curve_approx_attribute.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/topology/top_face.h>
#include <qvs/render/camera.h>

#include "element/structure_fixtures.h"
#include "support/kernel_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Short names keep the expected element lists readable. A set of line attributes is written as C,
// S, W, before its curves.
constexpr int C = qvLINE_COLOUR, S = qvLINE_STYLE, W = qvLINE_WIDTH, K = qvCURVE;

/// The polylines of the curves in the structure.
std::vector<const wbxPolyline3*> polylines_of(const qvClientStructure& structure) {
    // The pointers are borrowed from the curves in the structure, so they are good only while it
    // keeps those elements.
    std::vector<const wbxPolyline3*> polylines;
    for (const qvGraphicalElement* element : elements_of(structure))
        if (element->type() == qvCURVE)
            polylines.push_back(wbxPolyline3::ut_dynamic_cast(
                static_cast<const qvCurve*>(element)->wbx_curve().get()));
    return polylines;
}

// Gives each test a fresh structure and a flat plate whose corners run from (0, 0, 0) to (10, 10,
// 0).
class TesselateSurf : public OpenLibrary {
protected:
    wbxSurfPtr surface = plate();
    qvHandle<qvClientStructure> structure = new_structure();
};

TEST_F(TesselateSurf, WritesLongitudinalsThenLateralsUnderOneSetOfDefaults) {
    qvTesselateSurf wireframe(surface);
    EXPECT_EQ(wireframe.world_tolerance(), 0.1);
    wireframe.extract_to_structure(structure.get());
    EXPECT_EQ(types_of(*structure), (std::vector<int>{C, S, W, K, K, K, K}));
    const auto polylines = polylines_of(*structure);
    ASSERT_EQ(polylines.size(), 4u);
    // v = 0 and v = 1 first, running along x; then u = 0 and u = 1, along y.
    EXPECT_EQ(polylines[0]->point(0), giPoint3(0, 0, 0));
    EXPECT_EQ(polylines[1]->point(0), giPoint3(0, 10, 0));
    // Point 1 is already the far corner: a straight edge needs a single chord.
    EXPECT_EQ(polylines[2]->point(1), giPoint3(0, 10, 0));
    EXPECT_EQ(polylines[3]->point(1), giPoint3(10, 10, 0));
}

TEST_F(TesselateSurf, LeavesOutCurvesWhosePolygonsCameOutEmpty) {
    // The curves at fixed v, running along x, have no polygons: only u = 0 and u = 1 remain.
    const wbxSurfPtr empty_u = surface_with_empty_u_curves(surface);
    qvTesselateSurf wireframe(empty_u);
    wireframe.extract_to_structure(structure.get());
    const auto polylines = polylines_of(*structure);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0]->point(1), giPoint3(0, 10, 0));
    EXPECT_EQ(polylines[1]->point(1), giPoint3(10, 10, 0));
}

TEST_F(TesselateSurf, WritesDefaultsAgainAfterAKindWithAttributesOfItsOwn) {
    qvTesselateSurf wireframe(surface);
    qvSurfDrawStyle style(qvDEFAULT_SURF_DRAW_STYLE_VELL);
    style.visible(qvSURF_CURVE_INTERNAL, 1);
    style.num_u_internal_curves(1);
    style.num_v_internal_curves(0);
    // With sharing off, the longitudinals take their colour and width from the style instead of
    // the wireframe's defaults.
    style.share_line_attributes(qvSURF_CURVE_LONGIT, 0);
    style.line_colour(qvSURF_CURVE_LONGIT, gsColour(1, 0, 0));
    style.line_width(qvSURF_CURVE_LONGIT, 3.0);
    wireframe.surf_draw_style(style);
    wireframe.default_line_width(2.0);
    wireframe.extract_to_structure(structure.get());
    // One internal curve uses the defaults, two longitudinals follow their own set, and the two
    // laterals need the defaults written again, or they would inherit the red colour and width 3.
    EXPECT_EQ(types_of(*structure), (std::vector<int>{C, S, W, K, C, S, W, K, K, C, S, W, K, K}));
    const auto elements = elements_of(*structure);
    EXPECT_EQ(static_cast<const qvLineWidth*>(elements[2])->line_width(), 2.0);
    EXPECT_EQ(static_cast<const qvLineColour*>(elements[4])->colour().red(), 1.0);
    EXPECT_EQ(static_cast<const qvLineWidth*>(elements[6])->line_width(), 3.0);
    EXPECT_EQ(static_cast<const qvLineWidth*>(elements[11])->line_width(), 2.0);
}

TEST_F(TesselateSurf, KeepsItsOwnStyleWhenGivenItAgain) {
    qvTesselateSurf wireframe(surface);
    wireframe.surf_draw_style().visible(0);
    // The getter returns the wireframe's own style by reference, as the change made through it
    // shows, so the setter is handed the very object it is about to overwrite.
    wireframe.surf_draw_style(wireframe.surf_draw_style());
    wireframe.extract_to_structure(structure.get());
    // Not even the default line attributes are written when there is no curve to follow them.
    EXPECT_TRUE(types_of(*structure).empty()) << "nothing is visible";
}

TEST_F(TesselateSurf, LimitsTheLinesPerCurveOnlyWhileItHasAMaximum) {
    const wbxSurfPtr sphere = sphere_octant(10);
    qvTesselateSurf wireframe(sphere);
    // A quarter circle of radius 10 needs about 176 chords at this tolerance, so a limit of 4
    // lines, or 5 points, is sure to bite.
    wireframe.world_tolerance(1e-4);
    wireframe.max_lines_per_curve(4);
    wireframe.extract_to_structure(structure.get());
    for (const wbxPolyline3* polyline : polylines_of(*structure))
        EXPECT_LE(polyline->num_points(), 5);

    const qvHandle<qvClientStructure> unlimited = new_structure();
    wireframe.no_max_lines_per_curve();
    wireframe.extract_to_structure(unlimited.get());
    for (const wbxPolyline3* polyline : polylines_of(*unlimited)) {
        // One edge of the octant shrinks to a point, so its ends coincide and it cannot be
        // expected to have many points.
        if (polyline->point(0).distance(polyline->point(polyline->num_points() - 1)) < 1e-9)
            continue; // the pole
        EXPECT_GT(polyline->num_points(), 5);
        for (const giPoint3& p : polyline->points())
            EXPECT_NEAR(p.vector().length(), 10, 1e-9);
    }
}

TEST_F(TesselateSurf, TakesItsToleranceFromAChordalApproximationUnderACamera) {
    qvCamera camera(0, 0);
    camera.window_size({0, 0, 1000, 500});
    // 1000 pixels across 10 units make 100 pixels to the unit, and the 500 by 5 of the height
    // agree.
    camera.view_window({-5, -2.5, 5, 2.5});
    qvTesselateSurf wireframe(surface);
    // A millimetre is a pixel on this camera, and a pixel is a hundredth of a unit.
    wireframe.curve_approx(qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.5, 40), camera);
    // Half a millimetre is half a pixel, or 0.5 x 0.01 = 0.005 units. The 3 pixels given next make
    // 0.03.
    EXPECT_DOUBLE_EQ(wireframe.world_tolerance(), 0.005);
    EXPECT_EQ(wireframe.max_lines_per_curve(), 40);
    wireframe.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 3, 0), camera);
    EXPECT_DOUBLE_EQ(wireframe.world_tolerance(), 0.03);
    EXPECT_EQ(wireframe.max_lines_per_curve(), 40) << "no maximum leaves the old one";
    wireframe.curve_approx(qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_SIZE, 7, 12), camera);
    // A chordal size is not a deviation, so the 7 leaves the tolerance alone while the maximum of
    // 12 is still taken.
    EXPECT_DOUBLE_EQ(wireframe.world_tolerance(), 0.03);
    EXPECT_EQ(wireframe.max_lines_per_curve(), 12);
}

TEST_F(TesselateSurf, WritesAFacesLoopsLastAndLeavesItsHoleOpen) {
    // The circles are in parameter space, where 0.1 is one unit on the plate. The face is the ring
    // between radii 4 and 2 about (5, 5).
    topFace face(surface);
    face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.4));
    face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.2));
    qvTesselateSurf wireframe(face, 123.0);
    // The 123.0 passed with the face does not become the world tolerance, which starts at its
    // usual 0.1.
    EXPECT_EQ(wireframe.world_tolerance(), 0.1);
    qvSurfDrawStyle style(qvDEFAULT_SURF_DRAW_STYLE_VELL);
    style.visible(qvSURF_CURVE_INTERNAL, 1);
    style.num_u_internal_curves(1);
    style.num_v_internal_curves(0);
    wireframe.surf_draw_style(style);
    wireframe.extract_to_structure(structure.get());
    // The plate's one span has no interior breaks: u = 0.5 cut in two, then the two loops.
    EXPECT_EQ(types_of(*structure), (std::vector<int>{C, S, W, K, K, K, K}));
    const auto polylines = polylines_of(*structure);
    // Internal curves are written before loops, so the first two polylines are the pieces of u =
    // 0.5.
    for (const wbxPolyline3* polyline : {polylines[0], polylines[1]}) {
        EXPECT_NEAR(polyline->point(0).x, 5, 1e-9);
        const double length =
            polyline->point(0).distance(polyline->point(polyline->num_points() - 1));
        // The line x = 5 lies in the ring for y from 1 to 3 and from 7 to 9, so each piece is 2
        // long. The margin of 0.1 allows for ends cut against polygonised circles.
        EXPECT_NEAR(length, 2, 0.1);
    }
}

} // namespace
