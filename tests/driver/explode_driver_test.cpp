/*
 * Checks the explode driver, which draws nothing on a screen but adds elements in world
 * coordinates to the structure that its window names. The window's flag for an element type
 * decides whether such an element is kept as a moved copy or broken down into simpler ones. Most
 * tests set flags, draw between begin() and end() under a modelling transform, and read the target
 * back through kept(). The later tests draw source and target with the image driver and compare
 * the pictures, and others cover odd call orders, failing allocations and the window's own rules.
 */
#include "driver/probe_driver.h"
#include "support/allocations.h"
#include "support/bezier.h"
#include "support/errors.h"
#include "support/kernel_shapes.h"
#include "support/open_library.h"
#include "support/temporary_file.h"

#include <qvs/base/handle.h>
#include <qvs/driver/explode_driver.h>
#include <qvs/driver/explode_window.h>
#include <qvs/driver/plot_window.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/line.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/structure_store.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<giPoint3>;

// The sizes are compared with an assertion because the loop indexes both lists. A failed assertion
// returns from this helper alone, so the calling test goes on after it.
void expect_points(const Points& actual, const Points& expected, double within = 1e-6) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, within) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, within) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, within) << i;
    }
}

/// The points of a kept line, markers or point-list polyline or polymarker.
Points points_of(const qvGraphicalElement& element) {
    if (element.type() == qvLINE) {
        const auto& line = static_cast<const qvLine&>(element);
        return {line.get_pt1(), line.get_pt2()};
    }
    if (element.type() == qvMARKERS) {
        const csPolyline3& markers = static_cast<const qvMarkers&>(element).polyline();
        return {markers.points().begin(), markers.points().end()};
    }
    // The type is not checked any further: whatever is not a line, markers or a polymarker is
    // taken for a qvPolyline3. Callers must have tested the type first, and float polylines, which
    // keep their points in another array, do not belong here.
    const gsPointList3& list =
        element.type() == qvPOLYMARK3
            ? static_cast<const gsPointList3&>(static_cast<const qvPolymark3&>(element))
            : static_cast<const qvPolyline3&>(element);
    Points points;
    for (int i = 0; i < list.num_points(); ++i)
        points.push_back((*list.array())[i]);
    return points;
}

/// One primitive of each kind that the explode driver keeps with a copy of its kernel object:
/// curves and surfaces over a sphere's octant, a face with a hole in a topology of two faces, and
/// NURBS, Bezier and conic curves and nets through four points.
struct KernelPrimitives {
    // The first face covers the whole surface and the second carries a loop, a circle of radius
    // 0.25 about (0.5, 0.5) in parameters. The primitives use the second, so a copy that took the
    // wrong face of the topology would be noticed.
    static topTopologyPtr two_faces(const wbxSurfPtr& surface) {
        topTopologyPtr topology(new topTopology);
        topology->add_face(surface);
        topology->add_face(surface).add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.25));
        return topology;
    }
    // Six knots suit the curve of three points and order 3. The nets skip the first one and read
    // four, {0, 0, 1, 1}, for two points and order 2 in each direction.
    static constexpr double knots[] = {0, 0, 0, 1, 1, 1};

    // Members are built in the order of their declaration, so the octant and the topology must
    // stay ahead of the primitives made from them. The tests also unpack this struct with
    // structured bindings, which name its non-static members by position: a member added or moved
    // here changes those lists too.
    wbxSurfPtr octant = sphere_octant(1);
    topTopologyPtr topology = two_faces(octant);
    giPoint3 points[4] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    qvCurve curve{circle(1)};
    qvCurveOnSurf on_surface{circle(1), octant};
    qvSurf surface{octant};
    qvFace trimmed{topology->face(1), topology};
    qvNurbCurve nurb{3, 3, points, knots};
    qvNurbSurf nurb_net{2, 2, 2, 2, points, knots + 1, knots + 1};
    qvBezCurve bezier{4, points};
    qvBezSurf bezier_net{2, 2, points};
    qvConicCurve conic{points[0], points[1], points[2], 1};
};

/// Text of each kind, and markers at two points.
struct TextPrimitives {
    static qvMarkers two_markers() {
        qvMarkers markers(2, 0);
        markers.set_point(0, {1, 0, 0});
        markers.set_point(1, {0, 0, 2});
        return markers;
    }

    qvText2D flat{{1, 2}, "flat"};
    qvText spatial{{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, "spatial"};
    qvAnnotationText note{{0, 1, 0}, {3, 4, 5}, "note"};
    qvMarkers markers = two_markers();
};

class Explode : public OpenLibrary {
protected:
    // The members are declared target, window, driver, so each exists before the next one needs
    // it, and the driver is the first to go at the end.
    Explode() { window->structure(target.get()); }

    /// The elements of the target, in order.
    std::vector<qvGraphicalElement*> kept() const {
        // Reading moves the target's current element. The early return is needed because the loop
        // reads before it asks for a next element. The pointers still belong to the target and are
        // of no use once it has been emptied.
        std::vector<qvGraphicalElement*> elements;
        if (target->nelements() == 0)
            return elements;
        target->first();
        do
            elements.push_back(target->read());
        while (target->next());
        return elements;
    }

    /// What the driver keeps of a frame that draws under the modelling transform, in a target
    /// emptied first.
    std::vector<qvGraphicalElement*> kept_under(const giXform3& modelling,
                                                const std::function<void()>& draw) {
        // The range includes both ends, so an empty target has no range to remove and is skipped.
        if (target->nelements() > 0)
            target->remove_range(0, target->nelements() - 1);
        driver->begin();
        driver->push_modelling_stack();
        // The matrix is replaced and not multiplied in, so the result does not depend on what an
        // earlier frame left. The pushed level is not popped: end() closes the frame with it still
        // on the stack.
        driver->set_modelling(modelling, qvXFORM_REPLACE);
        draw();
        driver->end();
        return kept();
    }

    qvHandle<qvClientStructure> target{new qvClientStructure};
    qvHandle<qvExplodeWindow> window{new qvExplodeWindow};
    qvHandle<qvExplodeDriver> driver{new qvExplodeDriver(window.get())};
};

TEST_F(Explode, KeepsLinesAndPolylinesInWorldCoordinatesUnderNestedTransforms) {
    driver->begin();
    // Inside the call, a quarter turn about z acts first, then the move: (x, y, z) goes to
    // (1 - y, 2 + x, 3 + z).
    driver->push_modelling_stack();
    driver->set_modelling(giXform3(giXformTranslate, 1, 2, 3), qvXFORM_REPLACE);
    driver->push_modelling_stack();
    driver->set_modelling(giXform3(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ),
                          qvXFORM_PRE_CONCATENATE);
    // Traced through the two transforms, (1, 0, 0) goes to (1 - 0, 2 + 1, 3) = (1, 3, 3) and (0,
    // 2, 1) to (1 - 2, 2, 4) = (-1, 2, 4).
    driver->draw_line(qvLine({1, 0, 0}, {0, 2, 1}));
    driver->polyline(csPolyline3({{0, 0, 0}, {1, 1, 0}, {2, 0, 5}}));
    // The points are taken in pairs, one line for each pair. The fifth has no partner and leaves
    // no element.
    driver->draw_lines(csPolyline3({{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 2, 0}, {9, 9, 9}}));
    // Homogeneous points are divided by their w first: (2, 4, 6, 2) stands for (1, 2, 3), which
    // then goes to (-1, 3, 6).
    driver->line(giPoint4(2, 4, 6, 2), giPoint4(0, 0, 2, 2));
    driver->pop_modelling_stack();
    // With the inner level popped, the quarter turn is gone and the move alone remains, so (1, 0,
    // 0) goes to (2, 2, 3).
    driver->polyline3(wbxPolyline3({{0, 0, 0}, {1, 0, 0}}));
    driver->pop_modelling_stack();
    const qvLine unmoved({4, 5, 6}, {7, 8, 9});
    driver->draw_line(unmoved);
    driver->end();

    const std::vector<qvGraphicalElement*> elements = kept();
    const std::vector<std::pair<qvGraphicalElementType, Points>> expected = {
        {qvLINE, {{1, 3, 3}, {-1, 2, 4}}}, {qvPOLYLINE3, {{1, 2, 3}, {0, 3, 3}, {1, 4, 8}}},
        {qvLINE, {{1, 3, 3}, {1, 4, 3}}},  {qvLINE, {{0, 2, 3}, {-1, 2, 3}}},
        {qvLINE, {{-1, 3, 6}, {1, 2, 4}}}, {qvPOLYLINE3, {{1, 2, 3}, {2, 2, 3}}},
        {qvLINE, {{4, 5, 6}, {7, 8, 9}}},
    };
    ASSERT_EQ(elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(elements[i]->type(), expected[i].first) << i;
        expect_points(points_of(*elements[i]), expected[i].second);
    }
    // Under the identity the element is a copy, not the drawn one.
    EXPECT_NE(elements.back(), &unmoved);
}

TEST_F(Explode, GathersAPagedPolylineIntoOneElement) {
    qvPolyline3 source(6);
    Points points;
    for (int i = 0; i < 150; ++i) {
        points.emplace_back(i, i * 0.5, 1);
        source.set_point(i, points.back());
    }
    driver->begin();
    driver->push_modelling_stack();
    driver->set_modelling(giXform3(giXformTranslate, 0, 0, 2), qvXFORM_REPLACE);
    // However many pages the list is handed on in, the driver must hold the points back until the
    // last page and add a single element. The count of 1 below would show one element for each
    // page.
    driver->polyline3(source);
    driver->end();
    for (giPoint3& point : points)
        point.z += 2;
    ASSERT_EQ(target->nelements(), 1);
    ASSERT_EQ(kept()[0]->type(), qvPOLYLINE3);
    expect_points(points_of(*kept()[0]), points);
}

TEST_F(Explode, GathersAPagedPolymarkerIntoOneElement) {
    // Polymarkers are exploded by default, unlike polylines, so their flag must be cleared before
    // they can be kept whole.
    window->do_explode(qvPOLYMARK3, 0);
    qvPolymark3 source(6);
    Points points;
    for (int i = 0; i < 150; ++i) {
        points.emplace_back(i, 1, i * 0.25);
        source.set_point(i, points.back());
    }
    driver->begin();
    driver->push_modelling_stack();
    driver->set_modelling(giXform3(giXformTranslate, 1, 0, 0), qvXFORM_REPLACE);
    // An element is added when its last page arrives. The polyline is complete in one call and so
    // comes before the polymarker that was begun earlier, and neither takes up points of the
    // other.
    driver->polymark3(source);
    // A polyline's pages in between are gathered apart.
    driver->polymark3_page(qvFIRST_PAGE, points.data(), 2);
    driver->polyline3_page(qvONLY_PAGE, points.data(), 3);
    driver->polymark3_page(qvLAST_PAGE, points.data() + 2, 1);
    driver->end();
    for (giPoint3& point : points)
        point.x += 1;
    const std::vector<qvGraphicalElement*> elements = kept();
    ASSERT_EQ(elements.size(), 3u);
    ASSERT_EQ(elements[0]->type(), qvPOLYMARK3);
    expect_points(points_of(*elements[0]), points);
    ASSERT_EQ(elements[1]->type(), qvPOLYLINE3);
    expect_points(points_of(*elements[1]), {points.begin(), points.begin() + 3});
    ASSERT_EQ(elements[2]->type(), qvPOLYMARK3);
    expect_points(points_of(*elements[2]), {points.begin(), points.begin() + 3});
}

TEST_F(Explode, KeepsTextAndMarkersInWorldCoordinatesWhenTheirFlagsAreOff) {
    for (const qvGraphicalElementType type : {qvTEXT2D, qvTEXT, qvANNOTATION_TEXT, qvMARKERS})
        window->do_explode(type, 0);
    const TextPrimitives texts;
    const auto& [flat, spatial, note, markers] = texts;
    driver->begin();
    // Drawn under no transform, the flat text is kept as the same type. The second time it is
    // drawn under a turn in space and comes back as a 3D text, with the two directions that a
    // qvText2D does not store.
    driver->text2d(flat);
    driver->push_modelling_stack();
    // A quarter turn about z, then a move by (0, 0, 1): (x, y, z) goes to (-y, x, z + 1).
    driver->set_modelling(giXform3(giXformTranslate, 0, 0, 1), qvXFORM_REPLACE);
    driver->set_modelling(giXform3(giXformRotate, giAngle(giAngleDegrees, 90), giAxisZ),
                          qvXFORM_PRE_CONCATENATE);
    driver->text2d(flat);
    driver->text3d(spatial);
    driver->annotation_text3d(note);
    driver->markers3d(markers);
    driver->end();

    const std::vector<qvGraphicalElement*> elements = kept();
    ASSERT_EQ(elements.size(), 5u);
    ASSERT_EQ(elements[0]->type(), qvTEXT2D);
    EXPECT_NE(elements[0], &flat);
    EXPECT_STREQ(static_cast<const qvText2D&>(*elements[0]).text(), "flat");

    struct Placed {
        giPoint3 point;
        giVector3 one, two;
        const char* text;
    };
    // The flat text's point (1, 2, 0) goes to (-2, 1, 1). Its directions are turned but not moved:
    // (1, 0, 0) becomes (0, 1, 0) and (0, 1, 0) becomes (-1, 0, 0), without the 1 in z.
    const Placed placed[] = {{{-2, 1, 1}, {0, 1, 0}, {-1, 0, 0}, "flat"},
                             {{0, 1, 1}, {0, 1, 0}, {0, 0, 1}, "spatial"}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(elements[1 + i]->type(), qvTEXT) << i;
        const auto& text = static_cast<const qvText&>(*elements[1 + i]);
        expect_points({text.text_point(), giPoint3(text.vector_one()), giPoint3(text.vector_two())},
                      {placed[i].point, giPoint3(placed[i].one), giPoint3(placed[i].two)});
        EXPECT_STREQ(text.text(), placed[i].text);
    }

    ASSERT_EQ(elements[3]->type(), qvANNOTATION_TEXT);
    const auto& kept_note = static_cast<const qvAnnotationText&>(*elements[3]);
    // The reference point moves like any other point, while the offset (3, 4, 5) comes through
    // unchanged. The drawn note and markers are looked at again afterwards, to see that the driver
    // moved copies.
    expect_points({kept_note.reference_point(), kept_note.offset()}, {{-1, 0, 1}, {3, 4, 5}});
    EXPECT_STREQ(kept_note.text(), "note");
    expect_points({note.reference_point()}, {{0, 1, 0}});

    ASSERT_EQ(elements[4]->type(), qvMARKERS);
    expect_points(points_of(*elements[4]), {{0, 1, 1}, {0, 0, 3}});
    expect_points(points_of(markers), {{1, 0, 0}, {0, 0, 2}});
}

TEST_F(Explode, KeepsCurvesAndSurfacesInWorldCoordinatesWhenTheirFlagsAreOff) {
    const qvGraphicalElementType types[] = {qvCURVE,     qvCURVE_ON_SURF, qvSURF,
                                            qvFACE,      qvNURB_CURVE,    qvNURB_SURF,
                                            qvBEZ_CURVE, qvBEZ_SURF,      qvCONIC_CURVE};
    for (const qvGraphicalElementType type : types)
        window->do_explode(type, 0);
    // The bindings below are in the order of the struct's members. The draw calls, in turn, must
    // follow the order of `types`, as elements are compared with it index by index.
    const KernelPrimitives kinds;
    const auto& [octant, topology, points, curve, on_surface, surface, trimmed, nurb, nurb_net,
                 bezier, bezier_net, conic] = kinds;

    driver->begin();
    driver->push_modelling_stack();
    driver->set_modelling(giXform3(giXformTranslate, 5, 0, 0), qvXFORM_REPLACE);
    driver->curve(curve);
    driver->curve_on_surf(on_surface);
    driver->surf(surface);
    driver->face(trimmed);
    driver->nurb_curve(nurb);
    driver->nurb_surf(nurb_net);
    driver->bez_curve(bezier);
    driver->bez_surf(bezier_net);
    driver->conic_curve(conic);
    driver->end();

    const std::vector<qvGraphicalElement*> elements = kept();
    ASSERT_EQ(elements.size(), std::size(types));
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i]->type(), types[i]) << i;
    // The circle of radius 1 reaches down to x = -1, and to 4 after the move by 5. The octant
    // starts at x = 0 and so at 5.
    EXPECT_NEAR(elements[0]->bounding_box().min.x, 4, 1e-12);
    const auto& kept_on_surface = static_cast<const qvCurveOnSurf&>(*elements[1]);
    EXPECT_EQ(kept_on_surface.wbx_surf(), octant) << "its surface stays as it is";
    EXPECT_NEAR(elements[2]->bounding_box().min.x, 5, 1e-12);
    // The face moves in a topology of its own; the one drawn stays.
    const auto& kept_face = static_cast<const qvFace&>(*elements[3]);
    EXPECT_NE(kept_face.topology(), topology);
    EXPECT_EQ(kept_face.topology()->index_of(*kept_face.wbx_face()), 1);
    EXPECT_NEAR(kept_face.bounding_box().min.x, trimmed.bounding_box().min.x + 5, 1e-9);
    // The drawn face must still lie on the unit sphere. Had its topology been moved in place, its
    // box would reach well past 1.
    EXPECT_LT(trimmed.bounding_box().max.x, 1.01);
    EXPECT_EQ(static_cast<const qvNurbCurve&>(*elements[4]).curve().point(1), giPoint3(6, 1, 0));
    // The net is 2 by 2 over the four shared points, so point (1, 1) is the last of them: (3, 1,
    // 0) moved to (8, 1, 0).
    EXPECT_EQ(static_cast<const qvNurbSurf&>(*elements[5]).surface().point(1, 1),
              giPoint3(8, 1, 0));
    EXPECT_EQ(static_cast<const qvBezCurve&>(*elements[6]).curve().point(3), giPoint3(8, 1, 0));
    EXPECT_EQ(static_cast<const qvBezSurf&>(*elements[7]).surface().point(0, 0), giPoint3(5, 0, 0));
    const auto& kept_conic = static_cast<const qvConicCurve&>(*elements[8]);
    expect_points({kept_conic.start(), kept_conic.middle(), kept_conic.end()},
                  {{5, 0, 0}, {6, 1, 0}, {7, 0, 0}});
    EXPECT_EQ(bezier.curve().point(3), giPoint3(3, 1, 0));
}

/// The greatest distance of a point of one curve from the other, both sampled densely: zero
/// when they are one curve, however each runs along it.
double distance_between(const std::function<giPoint3(double)>& one,
                        const std::function<giPoint3(double)>& other) {
    // The sampling sets a floor to the distances that can be told apart. A half circle of radius 1
    // cut into 1500 even chords leaves them by about 5e-7, well below the 1e-5 that the test
    // allows.
    constexpr int samples = 1500;
    const auto polyline = [](const std::function<giPoint3(double)>& curve) {
        std::vector<giPoint3> points;
        for (int k = 0; k <= samples; ++k)
            points.push_back(curve(double(k) / samples));
        return points;
    };
    const std::vector<giPoint3> a = polyline(one), b = polyline(other);
    // Points are measured against segments rather than points, so two samplings that fall at
    // different places along one curve still agree. Both directions are needed: a piece of a curve
    // lies wholly on the curve, but not the other way round.
    const auto farthest = [](const std::vector<giPoint3>& from, const std::vector<giPoint3>& to) {
        double greatest = 0;
        for (const giPoint3& p : from) {
            double nearest = HUGE_VAL;
            for (std::size_t i = 0; i + 1 < to.size(); ++i)
                nearest = std::min(nearest, distance_to_segment(p, to[i], to[i + 1]));
            greatest = std::max(greatest, nearest);
        }
        return greatest;
    };
    return std::max(farthest(a, b), farthest(b, a));
}

/// The curve of a kept NURBS, Bezier or conic element, over its parameters.
std::function<giPoint3(double)> curve_of(const qvGraphicalElement& element) {
    switch (element.type()) {
    case qvNURB_CURVE: {
        const csNurbCurve3& curve = static_cast<const qvNurbCurve&>(element).curve();
        // All returned functions take t from 0 to 1, so the knot range is stretched to fit: for
        // knots from 0 to 2, t = 0.5 is the knot 1. They refer to the element's own data and must
        // not outlive the element.
        const double low = curve.knots().values().front(), high = curve.knots().values().back();
        return [&curve, low, high](double t) { return curve.point_at(low + t * (high - low)); };
    }
    case qvBEZ_CURVE: {
        const csBezCurve3& curve = static_cast<const qvBezCurve&>(element).curve();
        return [&curve](double t) { return bernstein_point(curve.points(), t); };
    }
    case qvCURVE: {
        const wbxCurve3& curve = *static_cast<const qvCurve&>(element).wbx_curve();
        return [&curve](double t) {
            return curve.point(wbxT(curve.start() + t * (curve.end() - curve.start())));
        };
    }
    default:
        return
            [&element](double t) { return static_cast<const qvConicCurve&>(element).evaluate(t); };
    }
}

TEST_F(Explode, KeepsCurvesUnderPerspectiveAsTheyAreDrawn) {
    window->do_explode(qvNURB_CURVE, 0);
    window->do_explode(qvBEZ_CURVE, 0);
    window->do_explode(qvCONIC_CURVE, 0);
    const giPoint3 arc[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    // With the corner at weight cos 45 degrees = sqrt(0.5), the three points give an exact quarter
    // circle and no mere approximation to it.
    const double weights[] = {1, std::sqrt(0.5), 1};
    const qvNurbCurve quarter_circle(new csNurbCurve3(3, 3, arc, knots, weights), 1);
    // Two quarters; the first one's corner (1, 1) lies behind the eye of the leaning
    // perspective, though the whole half circle lies in front of it.
    const giPoint3 half_arc[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
    // Five points and order 3 need eight knots. The double knot at 1 is where the two quarters
    // meet, at (0, 1, 0).
    const double half_knots[] = {0, 0, 0, 1, 1, 2, 2, 2};
    const double half_weights[] = {1, std::sqrt(0.5), 1, std::sqrt(0.5), 1};
    const qvNurbCurve half_circle(new csNurbCurve3(5, 3, half_arc, half_knots, half_weights), 1);
    const giPoint3 control[] = {{0, 0, 0}, {1, 2, 0.5}, {2, -1, 1}, {3, 1, 0}};
    const qvBezCurve bezier(4, control);
    const qvConicCurve conic({0, 0, 0}, {1, 0.8, 0.3}, {2, 0, 0}, 0.6);
    const giMatrix4 leaning({1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0.4, 0.3, 0.2, 1});
    giMatrix4 flipped = leaning;
    for (int k = 0; k < 16; ++k)
        flipped.data()[k] = -flipped.data()[k];
    const giXform3 perspective(leaning);
    // The same projective map, as a projection that puts the eye's w below 0 gives it.
    const giXform3 negated(flipped);
    // The last row gives w = 1.3 - 0.7x - 0.7y. At the corner (1, 1) that is -0.1, but on the arc
    // it does not fall below 1.3 - 0.7 * 1.414, about 0.31.
    const giXform3 behind(giMatrix4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.7, -0.7, 0, 1.3}));
    // Affine ones too: a conic that kept its shape factor on moved points would leave the drawn
    // curve by 0.0064 under the shear and by 0.051 under the scale.
    const giXform3 shear(giXformShear, 0.3, 0, 0.1, 0, 0, 0.2);
    const giXform3 stretch(giMatrix4({3, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    const struct {
        const char* name;
        const giXform3& modelling;
    } transforms[] = {{"in perspective", perspective},
                      {"in negated perspective", negated},
                      {"with a corner behind the eye", behind},
                      {"sheared", shear},
                      {"stretched", stretch}};
    // The order must be that of the draw calls below and of `names`. The two NURBS curves come
    // first because `exact` compares a leading part of the list, and the type check after the loop
    // expects the Bezier curve at index 2.
    const qvGraphicalElement* drawn_elements[] = {&quarter_circle, &half_circle, &bezier, &conic};
    const char* names[] = {"rational quarter circle", "half circle", "cubic Bezier", "conic"};
    for (const auto& [transform_name, modelling] : transforms) {
        const std::vector<qvGraphicalElement*> elements = kept_under(modelling, [&] {
            driver->nurb_curve(quarter_circle);
            driver->nurb_curve(half_circle);
            driver->bez_curve(bezier);
            driver->conic_curve(conic);
        });
        ASSERT_EQ(elements.size(), 4u);
        // The leaning transform takes the Bezier curve and the conic through infinity, where
        // they are kept as their points show them.
        const std::size_t exact = &modelling == &behind ? 2 : 4;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(elements[i]->type() != qvNURB_CURVE ||
                        static_cast<const qvNurbCurve&>(*elements[i]).curve().valid())
                << names[i] << ' ' << transform_name;
            if (i >= exact)
                continue;
            const std::function<giPoint3(double)> drawn = curve_of(*drawn_elements[i]);
            // The reference is the drawn curve with each of its points transformed. It owes
            // nothing to the driver's own way of moving control points and weights.
            const auto moved = [&](double t) { return modelling * drawn(t); };
            EXPECT_LT(distance_between(curve_of(*elements[i]), moved), 1e-5)
                << names[i] << ' ' << transform_name;
        }
        // A polynomial curve seen in perspective is rational: it is kept as a curve that every
        // driver draws, as an affine transform keeps it a Bezier curve.
        EXPECT_EQ(elements[2]->type(), exact == 4 && !modelling.affine() ? qvCURVE : qvBEZ_CURVE)
            << transform_name;
    }
}

TEST_F(Explode, APerspectiveBezierCurveIsKeptAsACurveThatTheBaseDriverDraws) {
    window->do_explode(qvBEZ_CURVE, 0);
    const giPoint3 control[] = {{0, 0, 0}, {1, 2, 0.5}, {2, -1, 1}, {3, 1, 0}};
    const qvBezCurve bezier(4, control);
    const giXform3 perspective(giMatrix4({1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0.4, 0.3, 0.2, 1}));
    const std::vector<qvGraphicalElement*> elements =
        kept_under(perspective, [&] { driver->bez_curve(bezier); });
    ASSERT_EQ(elements.size(), 1u);
    // A copy is taken so that the second driver draws an element with an owner of its own, apart
    // from the first target.
    const qvHandle<qvGraphicalElement> curve(elements[0]->copy());
    // Exploded by the base driver's own drawing of curves, it gives a polyline on the curve and
    // no error.
    const qvHandle<qvExplodeWindow> plain(new qvExplodeWindow);
    const qvHandle<qvClientStructure> lines(new qvClientStructure);
    plain->structure(lines.get());
    const qvHandle<qvExplodeDriver> base(new qvExplodeDriver(plain.get()));
    // This log hides the fixture's `errors` in the rest of the test, so the check below concerns
    // the second driver's drawing.
    ErrorLog errors;
    base->begin();
    base->curve(static_cast<const qvCurve&>(*curve));
    base->end();
    EXPECT_TRUE(errors.take().empty());
    ASSERT_EQ(lines->nelements(), 1);
    const Points points = points_of(*lines->element(0));
    ASSERT_GE(points.size(), 3u);
    const std::function<giPoint3(double)> drawn = curve_of(bezier);
    // Each point of the polyline is compared with 2001 points of the transformed Bezier curve, one
    // by one. The polyline need not hit these samples, so the limit is much wider than in the test
    // of distances.
    for (const giPoint3& point : points) {
        double nearest = HUGE_VAL;
        for (int k = 0; k <= 2000; ++k)
            nearest = std::min(nearest, (point - perspective * drawn(k / 2000.0)).length());
        EXPECT_LT(nearest, 0.01);
    }
}

TEST_F(Explode, KeepsABezierSurfaceUnderPerspectiveAsTheHardRoutineDrawsIt) {
    window->do_explode(qvBEZ_SURF, 0);
    const giPoint3 grid[] = {{0, 0, 0},   {1, 0, 0.5}, {2, 0, 0},   {0, 1, 0.4}, {1, 1, 1},
                             {2, 1, 0.2}, {0, 2, 0},   {1, 2, 0.6}, {2, 2, 0.1}};
    const qvBezSurf bezier(3, 3, grid);
    // Here w = 1 + 0.2x + 0.15y + 0.1z, which is at least 1 over the grid, as no coordinate is
    // negative. The flipped matrix makes it -1 or less, so neither takes the surface through
    // infinity.
    const giMatrix4 leaning({1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0.2, 0.15, 0.1, 1});
    giMatrix4 flipped = leaning;
    for (int k = 0; k < 16; ++k)
        flipped.data()[k] = -flipped.data()[k];

    // The NURBS that the hard routine hands on, at a grid of parameters.
    struct Sampling : ProbeDriver {
        using ProbeDriver::ProbeDriver;
        // With this routine chosen, the base's bez_surf() hands its surface to nurb_surf(), which
        // the override below catches instead of drawing it.
        void by_hard_routine() { the_bez_surf_routine = HARD_ROUTINE; }
        void nurb_surf(const qvNurbSurf& surface) override {
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 8; ++j)
                    samples.push_back(surface.surface().point_at(i / 8.0, j / 8.0));
        }
        std::vector<giPoint3> samples;
    };
    const HeldWindow held;
    for (const giMatrix4& matrix : {leaning, flipped}) {
        const giXform3 perspective(matrix);
        const std::vector<qvGraphicalElement*> elements =
            kept_under(perspective, [&] { driver->bez_surf(bezier); });
        ASSERT_EQ(elements.size(), 1u);
        ASSERT_EQ(elements[0]->type(), qvBEZ_SURF);
        const qvHandle<Sampling> drawing(new Sampling(held));
        drawing->by_hard_routine();
        drawing->bez_surf(static_cast<const qvBezSurf&>(*elements[0]));
        ASSERT_EQ(drawing->samples.size(), 81u);
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                const giPoint3 expected = perspective * bezier.surface().point_at(i / 8.0, j / 8.0);
                // The index 9 * i + j follows the order in which nurb_surf() appends its samples:
                // nine values of j for each i, 81 in all. Equal parameters must give equal points,
                // which is stricter than lying on the same surface.
                const giPoint3& sampled = drawing->samples[std::size_t(9 * i + j)];
                EXPECT_LT((sampled - expected).length(), 1e-9)
                    << matrix(3, 3) << ' ' << i << ',' << j;
            }
    }
}

TEST_F(Explode, KeepsNoNullElementAndLeaksNothingWhenMemoryRunsOut) {
    for (const qvGraphicalElementType type :
         {qvCURVE, qvSURF, qvFACE, qvNURB_CURVE, qvNURB_SURF, qvBEZ_CURVE, qvBEZ_SURF,
          qvCONIC_CURVE, qvLINE, qvPOLYLINE, qvPOLYLINE3, qvPOLYMARK3, qvFLOAT_POLYLINE3,
          qvFLOAT_POLYMARK3, qvTEXT2D, qvTEXT, qvANNOTATION_TEXT, qvMARKERS})
        window->do_explode(type, 0);
    const KernelPrimitives kinds;
    const auto& [octant, topology, points, curve, on_surface, surface, trimmed, nurb, nurb_net,
                 bezier, bezier_net, conic] = kinds;
    const qvLine line({1, 0, 0}, {0, 2, 1});
    const csPolyline3 polyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 5}});
    const wbxPolyline3 kernel_polyline({{0, 0, 0}, {1, 0, 0}});
    // Index 0 is a point that the float polyline, which starts at 1, must not use.
    const auto array = std::make_shared<giFloatArray3coPageArr>(
        giFloatArray3coPageArr{{9, 9, 9}, {0, 0, 0}, {1, 2, 3}});
    const qvFloatPolyline3 float_line(array, 1);
    const qvFloatPolymark3 float_marks(array, 0);
    const TextPrimitives texts;
    const auto& [flat, spatial, note, markers] = texts;
    const std::function<void()> draws[] = {
        [&] { driver->curve(curve); },
        [&] { driver->surf(surface); },
        [&] { driver->face(trimmed); },
        [&] { driver->nurb_curve(nurb); },
        [&] { driver->nurb_surf(nurb_net); },
        [&] { driver->bez_curve(bezier); },
        [&] { driver->bez_surf(bezier_net); },
        [&] { driver->conic_curve(conic); },
        [&] { driver->draw_line(line); },
        [&] { driver->line(giPoint3(1, 2, 3), giPoint3(4, 5, 6)); },
        [&] { driver->line(giPoint4(2, 4, 6, 2), giPoint4(0, 0, 2, 2)); },
        [&] { driver->polyline(polyline); },
        [&] { driver->polyline3(kernel_polyline); },
        [&] { driver->draw_lines(polyline); },
        [&] { driver->polyline3(float_line); },
        [&] { driver->polymark3(float_marks); },
        [&] {
            driver->polyline3_page(qvFIRST_PAGE, polyline.points().data(), 2);
            driver->polyline3_page(qvLAST_PAGE, polyline.points().data() + 2, 1);
        },
        [&] { driver->polymark3_page(qvONLY_PAGE, polyline.points().data(), 3); },
        [&] { driver->text2d(flat); },
        [&] { driver->text3d(spatial); },
        [&] { driver->annotation_text3d(note); },
        [&] { driver->markers3d(markers); },
    };
    const giXform3 perspective(giMatrix4({1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0.4, 0.3, 0.2, 1}));
    // This runs inside the measured call too, so that elements which were kept properly do not
    // count as unreleased.
    const auto clear = [&] {
        if (target->nelements() > 0)
            target->remove_range(0, target->nelements() - 1);
    };
    // Copies under no transform, new elements under one. Lines come from the library's own block
    // heap; every other kind reaches operator new, so some of its allocations were made to fail.
    int failed_runs = 0;
    for (const giXform3& modelling : {giXform3(giXformIdentity), perspective}) {
        driver->begin();
        driver->push_modelling_stack();
        driver->set_modelling(modelling, qvXFORM_REPLACE);
        for (std::size_t k = 0; k < std::size(draws); ++k) {
            // Once first, so that what stays allocated between elements is there already.
            draws[k]();
            clear();
            // Each run makes another allocation fail, counted from 1. Once the number is past the
            // last allocation of a draw, nothing fails and the run adds nothing to `failed_runs`.
            for (long failing = 1; failing <= 30; ++failing) {
                bool null_kept = false, failed = false;
                const long unreleased = unreleased_with_failure(
                    failing,
                    [&] {
                        draws[k]();
                        // An allocation that fails may cost the element, so the number kept is not
                        // checked. A null entry would be worse, as whoever walks the structure
                        // afterwards would meet it.
                        for (int i = 0; i < target->nelements(); ++i)
                            null_kept = null_kept || !target->element(i);
                        clear();
                    },
                    &failed);
                failed_runs += failed;
                EXPECT_FALSE(null_kept) << k << ' ' << failing;
                EXPECT_EQ(unreleased, 0) << k << ' ' << failing;
            }
        }
        driver->end();
    }
    // There are 22 draws, 2 transforms and 30 failing positions, 1320 runs in all. This bound
    // shows that the checks above did see failures and did not pass for want of any.
    EXPECT_GT(failed_runs, 100);
}

TEST_F(Explode, ExplodesCurvesIntoPolylinesByDefault) {
    driver->begin();
    driver->conic_curve(qvConicCurve({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1));
    driver->curve(qvCurve(circle(1)));
    window->do_explode(qvNURB_CURVE, 1);
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const giPoint3 points[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    driver->nurb_curve(qvNurbCurve(3, 3, points, knots));
    driver->end();
    // The NURBS curve, told to explode, reports error 170 and leaves no element, so three calls
    // give two elements.
    EXPECT_EQ(errors.take(), std::vector<int>{170});
    const std::vector<qvGraphicalElement*> elements = kept();
    ASSERT_EQ(elements.size(), 2u);
    for (const qvGraphicalElement* element : elements) {
        ASSERT_EQ(element->type(), qvPOLYLINE3);
        EXPECT_GT(points_of(*element).size(), 2u);
    }
    // The conic's three points all lie at distance 1 from (1, 0, 0), and with this shape factor so
    // does the whole curve: it is a half circle.
    for (const giPoint3& p : points_of(*elements[0]))
        EXPECT_NEAR(p.distance(giPoint3(1, 0, 0)), 1, 1e-9);
}

TEST_F(Explode, CopiesTextThatIsKeptAndExplodesTheRest) {
    window->do_explode(qvTEXT, 0);
    driver->begin();
    // The kept text is drawn first so that it can be found at index 0, however many elements the
    // exploded one turns into.
    driver->text3d(qvText({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, "kept"));
    driver->text2d(qvText2D({0, 0}, "exploded"));
    driver->end();
    const std::vector<qvGraphicalElement*> elements = kept();
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0]->type(), qvTEXT);
    for (const qvGraphicalElement* element : elements)
        EXPECT_NE(element->type(), qvTEXT2D);
}

TEST_F(Explode, CopiesFloatPolylinesIntoAnArrayOfTheirOwn) {
    const auto array = std::make_shared<giFloatArray3coPageArr>(
        giFloatArray3coPageArr{{9, 9, 9}, {0, 0, 0}, {1, 2, 3}});
    const qvFloatPolyline3 source(array, 1);
    window->do_explode(qvFLOAT_POLYMARK3, 0);
    driver->begin();
    driver->push_modelling_stack();
    driver->set_modelling(giXform3(giXformTranslate, 1, 1, 1), qvXFORM_REPLACE);
    driver->polyline3(source);
    // The start index 2 leaves the single point (1, 2, 3), which moves to (2, 3, 4). The polyline
    // above starts at 1 and has two points.
    driver->polymark3(qvFloatPolymark3(array, 2));
    driver->end();
    ASSERT_EQ(target->nelements(), 2);
    ASSERT_EQ(kept()[1]->type(), qvFLOAT_POLYMARK3);
    const auto& marks = static_cast<const qvFloatPolymark3&>(*kept()[1]);
    EXPECT_NE(marks.points(), array);
    expect_points({marks.point(0)}, {{2, 3, 4}});
    ASSERT_EQ(kept()[0]->type(), qvFLOAT_POLYLINE3);
    const auto& copy = static_cast<const qvFloatPolyline3&>(*kept()[0]);
    EXPECT_NE(copy.points(), array);
    // The copy keeps the start index, so its point 0 is still entry 1 of its array. The shared
    // source array must hold its old values afterwards, since other elements may use it.
    EXPECT_EQ(copy.start_index(), 1);
    expect_points({copy.point(0), copy.point(1)}, {{1, 1, 1}, {2, 3, 4}});
    EXPECT_EQ((*array)[1], (giFloatArray3{0, 0, 0}));
}

TEST_F(Explode, LeavesNothingOfWhatItRasterises) {
    window->do_explode(qvLINE, 1);
    window->do_explode(qvPOLYLINE, 1);
    driver->begin();
    // By default both calls would add an element. With their flags set, the line and the polyline
    // are drawn instead of kept, and drawing them produces no simpler element to keep.
    driver->draw_line(qvLine({0, 0, 0}, {1, 1, 0}));
    driver->polyline(csPolyline3({{0, 0, 0}, {1, 0, 0}}));
    driver->end();
    EXPECT_EQ(target->nelements(), 0);
}

/// What a frame keeps after an odd sequence of calls.
struct OddFrame {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // window and the driver as arguments.
    void (*frame)(qvExplodeWindow& window, qvExplodeDriver& driver);
    int kept;
};

TEST_F(Explode, IgnoresWhatHasNowhereToGo) {
    // Static, so that the lambdas can use it without a capture.
    static const giPoint3 page[] = {{0, 0, 0}, {1, 0, 0}};
    const OddFrame frames[] = {
        {"no target",
         [](qvExplodeWindow& window, qvExplodeDriver& driver) {
             // The window is cut off from its structure, which the loop below still holds and
             // counts.
             window.structure(nullptr);
             driver.begin();
             driver.line(giPoint3(0, 0, 0), giPoint3(1, 0, 0));
             driver.polyline3_page(qvONLY_PAGE, page, 2);
             driver.end();
         },
         0},
        {"middle and last pages without a first",
         [](qvExplodeWindow&, qvExplodeDriver& driver) {
             driver.begin();
             driver.polyline3_page(qvMIDDLE_PAGE, page, 2);
             driver.polyline3_page(qvLAST_PAGE, page, 2);
             driver.end();
         },
         0},
        {"a first page that is never finished",
         [](qvExplodeWindow&, qvExplodeDriver& driver) {
             // The second frame must not finish what the first one began: end() or begin() drops
             // the open page, and a last page alone keeps nothing.
             driver.begin();
             driver.polyline3_page(qvFIRST_PAGE, page, 2);
             driver.end();
             driver.begin();
             driver.polyline3_page(qvLAST_PAGE, page, 2);
             driver.end();
         },
         0},
        {"a first page begun again",
         [](qvExplodeWindow&, qvExplodeDriver& driver) {
             // The second first page starts the gathering afresh, so one element results and not
             // two.
             driver.begin();
             driver.polyline3_page(qvFIRST_PAGE, page, 2);
             driver.polyline3_page(qvFIRST_PAGE, page, 2);
             driver.polyline3_page(qvLAST_PAGE, page, 2);
             driver.end();
         },
         1},
        {"flags outside the element types",
         [](qvExplodeWindow& window, qvExplodeDriver& driver) {
             // Flags for such numbers are neither stored nor read: setting them does not disturb
             // the line's flag, which still keeps it, and asking for them below gives 0.
             for (const int type : {-1, 112, 100000})
                 window.do_explode(qvGraphicalElementType(type), 1);
             driver.begin();
             driver.line(giPoint3(0, 0, 0), giPoint3(1, 0, 0));
             driver.end();
         },
         1},
    };
    for (const OddFrame& odd : frames) {
        // Each case gets a structure, window and driver of its own, so pages or flags left over
        // from one cannot change the count of the next.
        qvHandle<qvClientStructure> structure(new qvClientStructure);
        qvHandle<qvExplodeWindow> own_window(new qvExplodeWindow);
        own_window->structure(structure.get());
        qvHandle<qvExplodeDriver> own_driver(new qvExplodeDriver(own_window.get()));
        odd.frame(*own_window, *own_driver);
        EXPECT_EQ(structure->nelements(), odd.kept) << odd.what;
        for (const int type : {-1, 112, 100000})
            EXPECT_EQ(own_window->do_explode(qvGraphicalElementType(type)), 0) << odd.what;
    }
}

TEST_F(Explode, SetsItsZbufferUpAndPrintsBeforeItsFirstFrame) {
    // Nothing has been drawn yet and begin() has not been called, so these calls must manage with
    // the state that the constructor left.
    driver->hlhsr_mode(qvHL_HSR_ZBUFFER);
    driver->clear_zbuffer({0, 0, 10, 10});
    std::ostringstream printed;
    driver->print(printed, 1);
    EXPECT_FALSE(printed.str().empty());
}

TEST_F(Explode, TakesItsDrawQualityAtItsFirstFrameAndIsNeverConstructed) {
    const auto dumped = [this] {
        std::ostringstream out;
        driver->print(out, 0);
        return out.str();
    };
    const std::string not_constructed =
        "\nis_constructed_flag is 0\n  e.g constructed() has not been called\n";
    EXPECT_NE(dumped().find(not_constructed), std::string::npos);
    // Every value of the record as it was made, none of them set.
    gsDrawQuality& quality = driver->draw_quality();
    EXPECT_EQ(quality.triangle_block_rendering(), qvUSE_HARDWARE_TRIANGLE_BLOCK);
    EXPECT_EQ(quality.hardware_conic_curve(), qvUSE_HARDWARE_CONIC_CURVE);

    driver->begin();
    EXPECT_EQ(quality.triangle_block_rendering(), qvUSE_SOFTWARE_TRIANGLE_BLOCK);
    EXPECT_EQ(quality.hardware_conic_curve(), qvUSE_SOFTWARE_CONIC_CURVE);
    driver->end();
    EXPECT_NE(dumped().find(not_constructed), std::string::npos);
}

TEST(ExplodeWindow, ExplodesWhatIsNotALineOrAPolylineByDefault) {
    qvExplodeWindow window;
    for (int type = 0; type < qvExplodeWindow::flag_count; ++type) {
        // The range relies on the order of the enumeration. A type added between qvTRIANGLE_BLOCK
        // and qvMARKERS is expected to be exploded by default, and one added after them to be
        // kept.
        const bool exploded = (type >= qvTRIANGLE_BLOCK && type <= qvMARKERS) ||
                              type == qvPOLYMARK3 || type == qvFLOAT_POLYMARK3;
        EXPECT_EQ(window.do_explode(qvGraphicalElementType(type)), exploded) << type;
    }
    window.do_explode(qvLINE, 1);
    window.do_explode(qvTEXT, 0);
    window.reset_explode_flags();
    EXPECT_EQ(window.do_explode(qvLINE), 0);
    EXPECT_EQ(window.do_explode(qvTEXT), 1);
    EXPECT_EQ(window.type(), qvEXPLODE_WINDOW);
}

TEST_F(Explode, WindowsAreEqualWhenTheyFillTheSameStructure) {
    qvHandle<qvExplodeWindow> same(new qvExplodeWindow), other(new qvExplodeWindow);
    same->structure(target.get());
    EXPECT_TRUE(*window == *same);
    EXPECT_FALSE(*window == *other);
    // Declared before the plot window, so the window that writes to the file is gone before the
    // file object is.
    const TemporaryFile file("explode.plot");
    qvHandle<qvPlotWindow> plot(new qvPlotWindow(file.path().c_str()));
    EXPECT_FALSE(*window == *plot);
    // The window holds its target.
    qvClientStructure* const held = new qvClientStructure;
    other->structure(held);
    EXPECT_EQ(other->structure(), held);
    other->structure(nullptr);
}

} // namespace

/// What a renderer of 160 by 120 pixels draws of a structure through the image driver, looking
/// down on it in perspective: 1 for each pixel that is not the background.
std::vector<std::vector<int>> picture_of(qvStructure* root) {
    // The window is declared first because the renderer draws into it and must be destroyed before
    // it.
    HeldWindow screen;
    qvHandle<qvRenderer> renderer(new qvRenderer(screen, qvIMAGE_DRIVER));
    renderer->size(160, 120);
    qvCamera& camera = *renderer->camera(0);
    camera.orientation(giORIGIN, giVector3(0.3, -1.0, 0.8), giVector3(0, 0, 1));
    camera.perspective(1);
    // The view is fixed and does not depend on the structure, so pictures of two structures can be
    // compared pixel by pixel.
    camera.view_bounding_box(giBox3(-2.5, -2.5, -1, 2.5, 2.5, 1), qvBOUNDING_VIEW_BOX);
    // A black background is what lets the test for a nonzero pixel below tell what was drawn.
    // Something drawn in black would be missed.
    renderer->background_colour(gsColour(0, 0, 0));
    renderer->erase(qvERASE_ZBUFFER);
    renderer->render_network(root);
    std::vector<std::vector<int>> set(120, std::vector<int>(160));
    std::vector<qvLong> row(160);
    for (int y = 0; y < 120; ++y) {
        renderer->driver(0)->read_pixels_row(0, y, row.data(), 160);
        for (int x = 0; x < 160; ++x)
            set[y][x] = row[x] != 0;
    }
    return set;
}

/// How many set pixels of `a` have no set pixel of `b` within one pixel.
int strays(const std::vector<std::vector<int>>& a, const std::vector<std::vector<int>>& b) {
    const int height = int(a.size()), width = int(a[0].size());
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool near = false;
            // A set pixel at (10, 10) is matched by one at (11, 9) but not by one at (12, 10). The
            // slack allows for ends that round to a neighbouring pixel. One direction misses what
            // `b` has in excess, so callers ask both ways.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    // The range tests must come before b[v][u], which would otherwise be read
                    // outside the picture at its border.
                    near = u >= 0 && v >= 0 && u < width && v < height && b[v][u];
                }
            count += a[y][x] && !near;
        }
    return count;
}

TEST_F(Explode, DrawsTheSamePictureAsItsSourceThroughARenderer) {
    qvStructureStore store(qvCLIENT, nullptr);
    // A square and a line inside two nested transforms, and a polyline outside them.
    qvHandle<qvStructure> inner(store.new_structure());
    inner->add(qvLocalTransform(giXform3(giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ),
                                qvXFORM_PRE_CONCATENATE));
    inner->add(qvPolyline(
        utCOPY, csPolyline3{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}}));
    inner->add(qvLine({-1, -1, 0}, {1, 1, 1}));
    qvHandle<qvStructure> source(store.new_structure());
    source->add(
        qvLocalTransform(giXform3(giXformTranslate, 1.0, 0.5, 0.0), qvXFORM_PRE_CONCATENATE));
    source->add(qvStructureCall(inner.get()));
    // Replacing by the identity cancels the move above, so the last polyline stays where its
    // points are.
    source->add(qvLocalTransform(giXform3(), qvXFORM_REPLACE));
    source->add(qvPolyline(utCOPY, csPolyline3{{-2, 2, -1}, {0, -2, 1}, {2, 2, 0}}));

    {
        // The renderer has a block of its own and is gone before the target is counted and drawn.
        qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvEXPLODE_DRIVER));
        renderer->render_network(source.get());
    }
    // Two polylines and a line. The transforms and the structure call leave no elements, as their
    // effect is already in the points.
    ASSERT_EQ(target->nelements(), 3);

    const auto drawn = picture_of(source.get());
    const auto exploded = picture_of(target.get());
    int set = 0;
    for (const auto& row : drawn)
        set += int(std::count(row.begin(), row.end(), 1));
    // Two empty pictures would have no strays either, so enough pixels must be set for the
    // comparison to mean something.
    EXPECT_GT(set, 150);
    EXPECT_EQ(strays(drawn, exploded), 0);
    EXPECT_EQ(strays(exploded, drawn), 0);
}

TEST_F(Explode, EachKindExplodedOrKeptDrawsAsItsSourceDoes) {
    const giPoint3 control[] = {{-1.5, 0, 0}, {-0.5, 1.5, 0.5}, {0.5, -1.5, 0}, {1.5, 0, 0}};
    const auto floats = std::make_shared<giFloatArray3coPageArr>(
        giFloatArray3coPageArr{{-1.5, -1, 0}, {0, 1, 1}, {1.5, -1, 0}});
    const auto paged = [] {
        auto* list = new qvPolyline3(gsFIXED_SIZE, 3);
        list->set_point(0, {-1.5, 1, 0});
        list->set_point(1, {0, -1, -1});
        list->set_point(2, {1.5, 1, 0});
        return list;
    };
    const struct {
        const char* what;
        // Each call makes new elements, since every pass puts them into a new source structure.
        std::function<std::vector<qvGraphicalElement*>()> make;
        // Text keeps no attributes of its own, so only its exploded strokes keep its height.
        bool kept_too;
    } kinds[] = {
        {"conic",
         [] {
             return std::vector<qvGraphicalElement*>{
                 new qvConicCurve({-1.5, 0, 0}, {0, 1.5, 0}, {1.5, 0, 0}, 1)};
         },
         true},
        {"Bezier curve",
         [&] { return std::vector<qvGraphicalElement*>{new qvBezCurve(4, control)}; }, true},
        {"curve", [] { return std::vector<qvGraphicalElement*>{new qvCurve(circle(1.5))}; }, true},
        {"surface", [] { return std::vector<qvGraphicalElement*>{new qvSurf(sphere_octant(1.5))}; },
         true},
        {"paged polyline", [&] { return std::vector<qvGraphicalElement*>{paged()}; }, true},
        {"float polyline",
         [&] { return std::vector<qvGraphicalElement*>{new qvFloatPolyline3(floats)}; }, true},
        {"2D text",
         [] {
             // The height is an attribute that acts on what follows it, so it must come before the
             // text in the structure.
             return std::vector<qvGraphicalElement*>{new qvCharHeight(0.8),
                                                     new qvText2D(giPoint2(-1.5, -0.4), "QVS")};
         },
         false},
        {"3D text",
         [] {
             return std::vector<qvGraphicalElement*>{
                 new qvCharHeight(0.8),
                 new qvText({-1.5, 0, -0.4}, {1, 0, 0}, {0, 0.6, 0.8}, "QVS")};
         },
         false},
    };
    for (const bool explode : {true, false}) {
        for (const auto& kind : kinds) {
            if (!explode && !kind.kept_too)
                continue;
            const std::string what = std::string(kind.what) + (explode ? " exploded" : " kept");
            window->reset_explode_flags();
            // For the kept pass every flag is cleared. In the exploding pass the defaults stand,
            // under which the paged and the float polyline are kept all the same.
            for (int type = 0; type < qvExplodeWindow::flag_count && !explode; ++type)
                window->do_explode(qvGraphicalElementType(type), 0);
            // Without this the target would still hold the previous kind, and its picture would be
            // compared with the wrong source.
            target->clear();
            const qvHandle<qvClientStructure> source(new qvClientStructure);
            // The turn acts first and the move after it, so a copy that mixed up the order would
            // land elsewhere in the picture.
            source->add_last(new qvLocalTransform(
                giXform3(giXformTranslate, 0.5, 0.25, 0.0) *
                    giXform3(giXformRotate, giAngle(giAngleDegrees, 30), giAxisZ),
                qvXFORM_PRE_CONCATENATE));
            for (qvGraphicalElement* element : kind.make())
                source->add_last(element);
            {
                qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvEXPLODE_DRIVER));
                renderer->render_network(source.get());
            }
            ASSERT_GT(target->nelements(), 0) << what;

            const auto drawn = picture_of(source.get());
            const auto exploded = picture_of(target.get());
            int set = 0;
            for (const auto& row : drawn)
                set += int(std::count(row.begin(), row.end(), 1));
            EXPECT_GT(set, 40) << what;
            EXPECT_EQ(strays(drawn, exploded), 0) << what;
            EXPECT_EQ(strays(exploded, drawn), 0) << what;
        }
    }
}

namespace {

TEST_F(Explode, ExplodingAStructureIntoItselfKeepsWhatItHeldOnce) {
    // The walk visits what the structure held when it began; what the driver adds behind it is
    // not drawn again.
    target->add_last(new qvLine({0, 0, 0}, {1, 0, 0}));
    target->add_last(new qvLine({0, 1, 0}, {1, 1, 0}));
    const qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvEXPLODE_DRIVER));
    renderer->render_network(target.get());
    const std::vector<qvGraphicalElement*> elements = kept();
    // Two elements were there and two are added. The old ones keep indices 0 and 1, and the copies
    // follow in the same order.
    ASSERT_EQ(elements.size(), 4u);
    expect_points(points_of(*elements[2]), {{0, 0, 0}, {1, 0, 0}});
    expect_points(points_of(*elements[3]), {{0, 1, 0}, {1, 1, 0}});
}

} // namespace
