/*
 * Builds faces from surfaces and loops of parameter curves, then checks how they are trimmed,
 * walked, bounded, copied and transformed. Loops are drawn in the surface's parameters u and v,
 * while tolerances and boxes are measured in space, so several tests map parameters through the
 * surface before comparing. The trimmer is given a finished face and cuts lines of constant u or v
 * into the pieces inside its loops.
 */
#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/topology/top_face_trimmer.h>
#include <qvs/platform/topology/top_topology.h>

#include <qvs/platform/geometry/xform.h>

#include "support/geometry.h"
#include "support/kernel_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The square from (0, 0) to (10, 10) with a square hole from (4, 4) to (6, 6).
topFace plate(const wbxSurfPtr& surface) {
    // Neither call says which loop is the hole; that follows from one loop lying within the other.
    topFace face(surface);
    face.add_loop().add_halfedge(param_rectangle({0, 0}, {10, 10}));
    face.add_loop().add_halfedge(param_rectangle({4, 4}, {6, 6}));
    return face;
}

// The stretch of the parameter that runs along the line, whichever of the two it is.
struct Piece {
    double from, to;
};

// Kind 1 holds u at x and lets v run; kind 0 holds v. Both ends of each piece must lie on the line
// exactly, without tolerance.
std::vector<Piece> pieces(const topFaceTrimmer& trimmer, int kind, double x) {
    wbxCurvePtr2coDynArr curves;
    const int count = trimmer.trim(kind, x, curves);
    EXPECT_EQ(count, curves.size());
    std::vector<Piece> result;
    for (const wbxCurvePtr2& curve : curves) {
        const giPoint2 from = curve->point(wbxT(curve->start()));
        const giPoint2 to = curve->point(wbxT(curve->end()));
        EXPECT_EQ(kind == 1 ? from.x : from.y, x);
        EXPECT_EQ(kind == 1 ? to.x : to.y, x);
        result.push_back(kind == 1 ? Piece{from.y, to.y} : Piece{from.x, to.x});
    }
    return result;
}

TEST(FaceTrimmer, CutsIsoLinesAtTheLoops) {
    const topFace face = plate(xy_plane());
    const topFaceTrimmer trimmer(topFaceTrimmerTol3d, face, 0.1, 0.1);
    const struct {
        int kind;
        double x;
        std::vector<Piece> expected;
    } cases[] = {
        {1, 5, {{0, 4}, {6, 10}}}, // u = 5 crosses the hole
        {0, 5, {{0, 4}, {6, 10}}}, // so does v = 5
        {1, 2, {{0, 10}}},         // misses it
        {1, 12, {}},               // misses the face
        {1, 4, {{0, 10}}},         // runs along the hole's side, which it does not enter
    };
    for (const auto& c : cases) {
        const std::vector<Piece> found = pieces(trimmer, c.kind, c.x);
        ASSERT_EQ(found.size(), c.expected.size()) << c.kind << " " << c.x;
        for (std::size_t k = 0; k < found.size(); ++k) {
            // The loops are straight and the surface flat, so the cuts must be exact to rounding,
            // although the trimmer was given tolerances of 0.1.
            EXPECT_NEAR(found[k].from, c.expected[k].from, 1e-12) << c.x;
            EXPECT_NEAR(found[k].to, c.expected[k].to, 1e-12) << c.x;
        }
    }

    // A line that grazes a round hole, crossing it for less than the coincidence tolerance.
    topFace round(xy_plane());
    round.add_loop().add_halfedge(param_rectangle({0, 0}, {10, 10}));
    round.add_loop().add_halfedge(param_circle({5, 5}, 1));
    const topFaceTrimmer round_trimmer(topFaceTrimmerTol3d, round, 1e-4, 0.1);
    // At u = 4.001 the chord through the hole is about 0.089 long, less than 0.1, so the line
    // stays whole. At 4.1 it is about 0.87 and cuts the line in two.
    EXPECT_EQ(pieces(round_trimmer, 1, 4.001).size(), 1u);
    EXPECT_EQ(pieces(round_trimmer, 1, 4.1).size(), 2u);
}

TEST(FaceTrimmer, EndsIsoCurvesOnTheHolesCircle) {
    // On the sphere, the line u = 0.5 crosses a hole of radius 0.25 about (0.5, 0.4).
    const wbxSurfPtr sphere = sphere_octant(10);
    topFace face(sphere);
    face.add_loop().add_halfedge(param_rectangle({0, 0}, {1, 1}));
    const wbxCurvePtr2 circle = param_circle({0.5, 0.4}, 0.25);
    face.add_loop().add_halfedge(circle);
    // The error is the distance on the sphere between the end of a piece and the true crossing,
    // not a difference in v. The ends on the outer border are exact for either tolerance.
    for (const double tolerance : {0.1, 0.001}) {
        const topFaceTrimmer trimmer(topFaceTrimmerTol3d, face, tolerance, 1e-6);
        const std::vector<Piece> found = pieces(trimmer, 1, 0.5);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].from, 0);
        EXPECT_EQ(found[1].to, 1);
        // The circle's lowest and highest points lie at u = 0.5.
        const giPoint3 low = sphere->point(0.5, 0.15), high = sphere->point(0.5, 0.65);
        EXPECT_LE(sphere->point(0.5, found[0].to).distance(low), tolerance);
        EXPECT_LE(sphere->point(0.5, found[1].from).distance(high), tolerance);
    }
}

TEST(FaceTrimmer, GivesTheWholeLineOfAFaceWithoutLoops) {
    const topFace face(quarter_cylinder(2, 3));
    const topFaceTrimmer trimmer(topFaceTrimmerTol3d, face, 0.1, 0.1);
    // Without loops the surface's own range, 0 to 1, bounds the line, and v = 1.5 lies outside it.
    const std::vector<Piece> found = pieces(trimmer, 0, 0.5);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].from, 0);
    EXPECT_EQ(found[0].to, 1);
    EXPECT_TRUE(pieces(trimmer, 0, 1.5).empty());
}

TEST(Face, WalksItsLoopsAndHalfedgesInOrder) {
    topFace face(xy_plane());
    topLoop& outer = face.add_loop();
    const wbxCurvePtr2 first(new wbxLine2(giPoint2(0, 0), giPoint2(1, 0)));
    const wbxCurvePtr2 second(new wbxLine2(giPoint2(1, 0), giPoint2(0, 0)));
    outer.add_halfedge(first);
    outer.add_halfedge(second);
    // An empty loop must still be counted, while adding no halfedge.
    face.add_loop();
    int loops = 0;
    std::vector<const wbxCurve2*> curves;
    // The iterators start before the first item: each ++ steps on and tells whether there is one,
    // so it must come before the first call of it().
    for (topLoopIT it(face); ++it; ++loops) {
        for (topHalfedgeIT edges(it()); ++edges;)
            curves.push_back(edges().pcurve().get());
    }
    EXPECT_EQ(loops, 2);
    // Pointers are compared, so the halfedges must hold the very curves they were given, in the
    // order added.
    EXPECT_EQ(curves, (std::vector<const wbxCurve2*>{first.get(), second.get()}));
}

TEST(Face, HasTheBoxOfItsRegion) {
    // A disc of radius 3 on a plane tilted about the x axis by 45 degrees.
    const double r = std::sqrt(0.5);
    topFace disc(wbxSurfPtr(new wbxPlane({0, 0, 0}, {1, 0, 0}, {0, r, r})));
    disc.add_loop().add_halfedge(param_circle({5, 5}, 3));
    const giBox3 box = disc.box();
    // The disc spans 2 to 8 in both parameters. The tilted axis turns v into equal parts of y and
    // z, each v times the root of a half.
    const giBox3 truth(2, 2 * r, 2 * r, 8, 8 * r, 8 * r);
    EXPECT_THAT(box.min, IsNear(truth.min, 0.02));
    EXPECT_THAT(box.max, IsNear(truth.max, 0.02));
    // The box may be slightly too large, but must never cut off part of the region.
    EXPECT_TRUE(box.contains(truth.min) && box.contains(truth.max));
    // A bulge inside the loops counts too: the cap of the sphere around the hole's middle.
    topFace cap(sphere_octant(10));
    cap.add_loop().add_halfedge(param_circle({0.5, 0.4}, 0.1));
    EXPECT_TRUE(cap.box().contains(sphere_octant(10)->point(0.5, 0.4)));
    EXPECT_TRUE(topFace(xy_plane()).box().min.x == -DBL_MAX);
    // A disc of radius 1 on a plate whose parameters span any range.
    for (const double range : {1e-4, 1.0, 1e4}) {
        // The leading :: picks the plate declared outside this namespace; a plain plate would find
        // the one above, which takes a surface.
        topFace on_plate(::plate(range));
        on_plate.add_loop().add_halfedge(param_circle({range / 2, range / 2}, 0.1 * range));
        const giBox3 found = on_plate.box();
        // The circle reaches from 0.4 to 0.6 of the range, which maps to 4 and 6 in space whatever
        // the range. The accuracy must therefore not depend on the scale of the parameters.
        EXPECT_THAT(found.min, IsNear(giPoint3(4, 4, 0), 0.01)) << range;
        EXPECT_THAT(found.max, IsNear(giPoint3(6, 6, 0), 0.01)) << range;
    }
}

TEST(Topology, TransformsACopyAndLeavesTheOriginal) {
    const wbxSurfPtr cylinder = quarter_cylinder(2, 3);
    const topTopologyPtr original(new topTopology);
    // This reference is used again after the next add_face, so adding a face must not move the
    // earlier ones.
    topFace& face = original->add_face(cylinder);
    const wbxCurvePtr2 rectangle = param_rectangle({0, 0}, {1, 1});
    face.add_loop().add_halfedge(rectangle, wbxCurvePtr3(new wbxCurveOnSurf3(rectangle, cylinder)));
    topFace& twin = original->add_face(cylinder);
    EXPECT_EQ(original->index_of(twin), 1);

    const topTopologyPtr moved(original->copy());
    moved->transform(giXform3(giXformTranslate, 1, 2, 3));
    const topFace& moved_face = moved->face(original->index_of(face));
    // Faces are found by identity, not by equal contents, so the original face is unknown to the
    // copy. The index taken from the original still leads to its counterpart.
    EXPECT_EQ(moved->index_of(face), -1);
    for (const giPoint2 uv : {giPoint2(0, 0), giPoint2(0.3, 0.7), giPoint2(1, 1)}) {
        // Two faces and an edge curve share the surface. Transforming it once for each user would
        // shift it several times over, which this comparison would show.
        EXPECT_THAT(moved_face.surface()->point(uv.x, uv.y),
                    IsNear(cylinder->point(uv.x, uv.y) + giVector3(1, 2, 3)));
    }
    EXPECT_THAT(cylinder->point(0, 0), IsNear(giPoint3(2, 0, 0)));
    // What was shared stays shared: the faces' surface, the parameter curve, and the edge
    // curve's surface.
    EXPECT_EQ(moved->face(1).surface(), moved_face.surface());
    const topHalfedge& halfedge = moved_face.loop(0).halfedge(0);
    // The parameter curve lies in u and v, which a motion in space does not change, so the copy
    // can keep the same object.
    EXPECT_EQ(halfedge.pcurve(), rectangle);
    const auto* edge = wbxCurveOnSurf3::ut_dynamic_cast(halfedge.edge_curve().get());
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->surface(), moved_face.surface());
    // The original's edge curve must still lead to the unmoved cylinder, not to the copy's
    // surface.
    EXPECT_EQ(
        wbxCurveOnSurf3::ut_dynamic_cast(face.loop(0).halfedge(0).edge_curve().get())->surface(),
        cylinder);
}

} // namespace
