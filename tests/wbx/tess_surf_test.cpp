/*
 * Drives gsTessSurf, which turns a surface into kinds of curves and keeps their polygons, and
 * gsTriCache, which holds a triangle mesh with its approximation. A test sets a tolerance with
 * polygonize, then asks polygonization for one kind of curve under a draw style and walks the
 * iterator it gets. Unchanged cache addresses show that curves were not extracted again, and the
 * fixture's count shows how many were polygonised.
 */
#include <qvs/wbx/tess_surf.h>

#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/tblock/triangle_block.h>

#include "support/kernel_shapes.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A bicubic of two spans each way whose inner breaks are curvature-continuous in u only.
wbxSurfPtr two_by_two() {
    // Nine knots serve 5 points of order 4. The single knot at 1 keeps the second derivative
    // continuous there, while the triple knot at 1 in v guarantees no more than continuity of
    // position. The fourfold end knots make the surface reach its corner points, so x runs from 0
    // to 4 and y from 0 to 6.
    const double u_knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    const double v_knots[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    std::vector<giPoint3> points;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 7; ++j)
            points.emplace_back(i, j, 0.1 * i * j);
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(5, 7, 4, 4, points.data(), u_knots, v_knots)));
}

std::vector<const gsCurveTessCache*> caches(gsCurveTessCacheIT it) {
    std::vector<const gsCurveTessCache*> seen;
    // The iterator starts before the first cache, so it must be advanced before it is read.
    while (++it)
        seen.push_back(&it());
    return seen;
}

class TessSurf : public OpenLibrary {
protected:
    // Must stay declared before surface, whose initialiser passes on its address: declared later,
    // it would be set to 0 only after surface had been built, and would be destroyed before it.
    int count = 0;
    gsTessSurf surface{gsSurfCurveExtractor(counting_surface(two_by_two(), &count))};
    qvSurfDrawStyle style{qvDEFAULT_SURF_DRAW_STYLE_VELL};
    double tolerance = -1;
};

TEST_F(TessSurf, GivesNothingBeforeATolerance) {
    EXPECT_TRUE(caches(surface.polygonization(qvSURF_CURVE_LATERAL, style, tolerance)).empty());
    EXPECT_EQ(tolerance, 0.0);
    EXPECT_EQ(surface.got_current_polygonization(), 0);
    EXPECT_TRUE(surface.bounding_box().empty());
}

TEST_F(TessSurf, ExtractsOnceAndPolygonisesOncePerSlot) {
    surface.polygonize(0.1, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    const auto first = caches(surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance));
    EXPECT_EQ(tolerance, 0.1);
    // Longitudinals run at fixed v, here 0, 1 and 2. The break at v = 1 is not smooth, so the
    // default style draws it.
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(caches(surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance)), first);
    EXPECT_EQ(count, 3);

    // The one slot moves to the new tolerance: the same curves are polygonised again.
    surface.polygonize(0.3, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    // The polygons at 0.1 are finer than half of 0.3, so they do not serve and all three curves
    // are polygonised anew, in the same cache objects.
    EXPECT_EQ(caches(surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance)), first);
    EXPECT_EQ(tolerance, 0.3);
    EXPECT_EQ(count, 6);
    // A tolerance close enough to the slot's changes nothing.
    surface.polygonize(0.299, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    // 0.3 is about a third of a percent above 0.299, which is near enough to be reused.
    surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance);
    EXPECT_EQ(count, 6);
}

TEST_F(TessSurf, ExtractsAgainOnlyTheKindsThatTheStyleChanges) {
    surface.polygonize(0.1, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    style.num_u_internal_curves(0);
    style.num_v_internal_curves(0);
    const auto laterals = caches(surface.polygonization(qvSURF_CURVE_LATERAL, style, tolerance));
    const auto longits = caches(surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance));
    EXPECT_TRUE(caches(surface.polygonization(qvSURF_CURVE_INTERNAL, style, tolerance)).empty());
    EXPECT_TRUE(caches(surface.polygonization(qvSURF_CURVE_LOOP, style, tolerance)).empty());

    style.num_u_internal_curves(2);
    // Two curves in each of the two u spans make 4. The laterals keep their caches, as this
    // setting does not concern them.
    EXPECT_EQ(caches(surface.polygonization(qvSURF_CURVE_INTERNAL, style, tolerance)).size(), 4u);
    EXPECT_EQ(caches(surface.polygonization(qvSURF_CURVE_LATERAL, style, tolerance)), laterals);

    // Only u has a smooth inner break: drawing them re-extracts the laterals, not the longits.
    style.draw_curvature_continuous_breaks(1);
    const auto all_laterals =
        caches(surface.polygonization(qvSURF_CURVE_LATERAL, style, tolerance));
    EXPECT_EQ(all_laterals.size(), 3u);
    // Compares only the size of the earlier list; its pointers are not followed once the laterals
    // have been extracted again.
    EXPECT_EQ(laterals.size(), 2u) << "the smooth break was left out at first";
    EXPECT_EQ(caches(surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance)), longits);
}

TEST_F(TessSurf, BoundsThePolygonsOfTheCurrentSlot) {
    surface.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    // The iterator is ignored: the request is made so that there are lateral polygons to bound.
    // They run at u = 0 and u = 2, along x = 0 and x = 4.
    surface.polygonization(qvSURF_CURVE_LATERAL, style, tolerance);
    const giBox3 box = surface.bounding_box();
    EXPECT_NEAR(box.min.x, 0, 1e-12);
    EXPECT_NEAR(box.max.x, 4, 1e-12);
    EXPECT_NEAR(box.max.y, 6, 1e-12);
}

TEST_F(TessSurf, BoundsOnlyTheCurvesWhosePolygonsHoldPoints) {
    gsTessSurf empty_u(gsSurfCurveExtractor(surface_with_empty_u_curves(two_by_two())));
    empty_u.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    // Both kinds are requested so that the empty polygons take part too. The box must come out as
    // the laterals alone give it.
    for (const qvSurfCurveType kind : {qvSURF_CURVE_LATERAL, qvSURF_CURVE_LONGIT})
        empty_u.polygonization(kind, style, tolerance);
    const giBox3 box = empty_u.bounding_box();
    EXPECT_NEAR(box.min.x, 0, 1e-12);
    EXPECT_NEAR(box.max.x, 4, 1e-12);
    EXPECT_NEAR(box.max.y, 6, 1e-12);
}

TEST_F(TessSurf, CopiesItsCurvesAndPolygons) {
    surface.polygonize(0.1, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    const auto original = caches(surface.polygonization(qvSURF_CURVE_LONGIT, style, tolerance));
    gsTessSurf copy(utCOPY, surface);
    const auto copied = caches(copy.polygonization(qvSURF_CURVE_LONGIT, style, tolerance));
    EXPECT_EQ(copied.size(), original.size());
    EXPECT_NE(copied, original);
    // The original's request accounts for all 3; the copy answered its own from the polygons it
    // was given.
    EXPECT_EQ(count, 3) << "the copy polygonises nothing";
}

TEST_F(TessSurf, KeepsTheMeshAndTheApproximationItWasMadeFor) {
    // The test's own reference keeps the approximation alive after both caches are gone, so that
    // its count can still be read.
    auto* approx = new qvSurfApprox(qvSURF_APPROX_DC_CHORDAL_SIZE, 1, 1);
    approx->reference();
    auto* block = new qvTriangleBlock(3, 1, 0);
    gsTriCache::enable_ogl_displist(1);
    {
        gsTriCache cache(block, approx);
        gsTriCache failed(nullptr, approx);
        // The switch acts when a cache is built: the block taken while it was on stays enabled
        // after it goes off.
        gsTriCache::enable_ogl_displist(0);
        EXPECT_EQ(block->ogl_displist_enabled(), 1);
        EXPECT_EQ(block->reference_count(), 1);
        // One reference is the test's and one belongs to each cache, including the cache that has
        // no block.
        EXPECT_EQ(approx->reference_count(), 3);
        EXPECT_EQ(failed.triangle_block(), nullptr);
        EXPECT_EQ(failed.surf_approx(), approx);
    }
    EXPECT_EQ(approx->reference_count(), 1);
    approx->unreference();
}

} // namespace
