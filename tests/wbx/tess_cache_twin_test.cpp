// The polygons that curve and surface elements keep, against caches made afresh for the same
// curve and asked once, at the tolerance the kept polygon says it was made at, with the same
// method and maximum.
#include <qvs/wbx/tess_curve.h>
#include <qvs/wbx/tess_surf.h>

#include <qvs/element/surface_attributes.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/curve/wbx_trimmed_curve.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/tblock/triangle_block.h>

#include "support/kernel_shapes.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <vector>

namespace {

using Points = std::vector<giPoint3>;

Points points_of(const wbxPolyline3* polyline) {
    return polyline ? Points(polyline->points().begin(), polyline->points().end()) : Points{};
}

const giPoint3 cubic[] = {{0, 0, 0}, {1, 3, 0}, {3, -2, 1}, {4, 1, 0}};

TEST(KeptCurvePolygons, FollowTheMethodAndTheMaximum) {
    gsTessCurve kept(wbxCurvePtr3(new wbxBezCurve3(3, cubic)));
    kept.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    kept.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TUP, 3);
    gsTessCurve fresh(wbxCurvePtr3(new wbxBezCurve3(3, cubic)));
    fresh.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TUP, 3);
    double t = 0;
    EXPECT_EQ(points_of(kept.polygonization(t)), points_of(fresh.polygonization(t)));
    EXPECT_LE(points_of(kept.polygonization(t)).size(), 4u);
}

/// Random tolerances, methods and maxima on circles and cubics, with a small and a larger table.
TEST(KeptCurvePolygons, MatchNewCachesUnderRandomRequests) {
    std::mt19937 random(32);
    for (const int slots : {1, 2, 4}) {
        qv_tess_curve_cache_size(slots);
        for (const wbxCurvePtr3& curve : {circle(2), wbxCurvePtr3(new wbxBezCurve3(3, cubic))}) {
            gsTessCurve kept(curve);
            for (int step = 0; step < 200; ++step) {
                const double t = std::array{0.5, 0.3, 0.1, 0.06, 0.05, 0.01}[random() % 6];
                const auto method = qvCurvePolygonizeMethod(random() % 2);
                const int max = std::array{0, 0, 3, 8}[random() % 4];
                kept.polygonize(t, method, max);
                double made = 0;
                const Points drawn = points_of(kept.polygonization(made));
                EXPECT_TRUE(made <= 1.01 * t && made >= t / 2) << step;
                gsTessCurve fresh(curve);
                fresh.polygonize(made, method, max);
                double again = 0;
                EXPECT_EQ(drawn, points_of(fresh.polygonization(again))) << slots << " " << step;
            }
        }
    }
    qv_tess_curve_cache_size(2);
}

/// The same for a surface's wireframe: every kind of curve drawn from the kept cache is what a
/// new cache of the surface polygonises at the kept slot's tolerance, method and maximum.
class KeptSurfacePolygons : public OpenLibrary {};

std::vector<Points> wireframe(gsTessSurf& surface, const qvSurfDrawStyle& style, double& t) {
    std::vector<Points> lines;
    for (const qvSurfCurveType kind :
         {qvSURF_CURVE_LOOP, qvSURF_CURVE_LATERAL, qvSURF_CURVE_LONGIT}) {
        for (gsCurveTessCacheIT it = surface.polygonization(kind, style, t); ++it;)
            lines.push_back(points_of(it.polyline()));
    }
    return lines;
}

TEST_F(KeptSurfacePolygons, MatchNewCachesUnderRandomRequests) {
    std::mt19937 random(33);
    const qvSurfDrawStyle style{qvDEFAULT_SURF_DRAW_STYLE_VELL};
    const wbxSurfPtr shape = sphere_octant(2);
    gsTessSurf kept{gsSurfCurveExtractor(shape)};
    for (int step = 0; step < 120; ++step) {
        const double t = std::array{0.5, 0.3, 0.1, 0.06, 0.05}[random() % 5];
        const auto method = qvCurvePolygonizeMethod(random() % 2);
        const int max = std::array{0, 0, 3, 8}[random() % 4];
        kept.polygonize(t, method, max);
        double made = 0;
        const std::vector<Points> drawn = wireframe(kept, style, made);
        gsTessSurf fresh{gsSurfCurveExtractor(shape)};
        fresh.polygonize(made, method, max);
        double again = 0;
        EXPECT_EQ(drawn, wireframe(fresh, style, again)) << step;
    }
}

TEST(KeptCurvePolygons, FollowACurveMovedInPlace) {
    const wbxCurvePtr3 curve(new wbxBezCurve3(3, cubic));
    gsTessCurve kept(curve);
    kept.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    curve->transform(giXform3(giXformTranslate, 0, 0, 5));
    double t = 0;
    // Until it is polygonised again, it has no polygon of the curve as it is.
    EXPECT_EQ(kept.polygonization(t), nullptr);
    kept.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    gsTessCurve fresh(curve);
    fresh.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    EXPECT_EQ(points_of(kept.polygonization(t)), points_of(fresh.polygonization(t)));
    EXPECT_DOUBLE_EQ(points_of(kept.polygonization(t)).front().z, 5);
}

/// A kernel polyline whose points are moved through a span kept from before its polygon was made,
/// or which gains a point, is polygonised again, as a cache made afresh polygonises it.
TEST(KeptCurvePolygons, FollowAPolylineEditedThroughAKeptSpanOrItsMembers) {
    auto* polyline = new wbxPolyline3{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const wbxCurvePtr3 curve(polyline);
    const std::span<giPoint3> kept_points = polyline->points();
    gsTessCurve kept(curve);
    const auto same_as_fresh = [&](const char* edit) {
        double t = 0, fresh_t = 0;
        kept.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
        gsTessCurve fresh(curve);
        fresh.polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
        EXPECT_EQ(points_of(kept.polygonization(t)), points_of(fresh.polygonization(fresh_t)))
            << edit;
    };
    same_as_fresh("none");
    kept_points[1] = giPoint3(2, -1, 3);
    same_as_fresh("a point moved through the kept span");
    polyline->append(giPoint3(0, 1, 0));
    same_as_fresh("a point appended");
    polyline->clear(0);
    polyline->append(giPoint3(5, 5, 5));
    polyline->append(giPoint3(6, 5, 5));
    same_as_fresh("cleared and refilled");
}

/// Random moves of a curve, of the curve that a trimmed curve is cut from, and requests, against
/// caches made afresh on the shapes as they are.
TEST(KeptCurvePolygons, MatchNewCachesOfCurvesMovedAtRandom) {
    std::mt19937 random(37);
    std::uniform_real_distribution<double> unit(-1, 1);
    const wbxCurvePtr3 base(new wbxBezCurve3(3, cubic));
    const wbxCurvePtr3 trimmed(new wbxTrimmedCurve3(base, 0.2, 0.7));
    for (const wbxCurvePtr3& curve : {base, trimmed}) {
        gsTessCurve kept(curve);
        for (int step = 0; step < 150; ++step) {
            if (random() % 3 == 0) {
                const wbxCurvePtr3& moved = random() % 2 ? base : curve;
                moved->transform(
                    giXform3(giXformTranslate, unit(random), unit(random), unit(random)));
            }
            const double t = std::array{0.3, 0.1, 0.05, 0.01}[random() % 4];
            kept.polygonize(t, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
            double made = 0;
            const Points drawn = points_of(kept.polygonization(made));
            gsTessCurve fresh(curve);
            fresh.polygonize(made, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
            double again = 0;
            EXPECT_EQ(drawn, points_of(fresh.polygonization(again))) << step;
        }
    }
}

TEST_F(KeptSurfacePolygons, FollowASurfaceMovedInPlace) {
    const qvSurfDrawStyle style{qvDEFAULT_SURF_DRAW_STYLE_VELL};
    const wbxSurfPtr shape = sphere_octant(2);
    gsTessSurf kept{gsSurfCurveExtractor(shape)};
    kept.polygonize(0.05, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    double made = 0;
    wireframe(kept, style, made);
    shape->transform(giXform3(giXformTranslate, 0, 0, 3));
    // Drawn again without asking for a tolerance, as when surfaces are not regenerated.
    const std::vector<Points> drawn = wireframe(kept, style, made);
    gsTessSurf fresh{gsSurfCurveExtractor(shape)};
    fresh.polygonize(0.05, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    double again = 0;
    EXPECT_EQ(drawn, wireframe(fresh, style, again));
    ASSERT_FALSE(drawn.empty());
}

Points nodes_of(const qvTessellatedSurface& surface) {
    const qvTriangleBlock* block =
        surface.tri_cache() ? surface.tri_cache()->triangle_block() : nullptr;
    if (!block)
        return {};
    const giBoxArrPoint3& nodes = block->triangle_block()->nodes();
    return Points(nodes.begin(), nodes.end());
}

TEST_F(KeptSurfacePolygons, TriangulateASurfaceMovedInPlaceAgain) {
    const wbxSurfPtr shape = sphere_octant(2);
    const qvSurf kept(shape);
    // The triangulation holds on to the approximation, which is counted.
    auto* approx = new qvSurfApprox(qvSURF_APPROX_MODEL_CHORDAL_DEV, 0.05, 0.05);
    approx->reference();
    kept.triangulate(*approx);
    shape->transform(giXform3(giXformTranslate, 0, 0, 3));
    kept.triangulate(*approx);
    const qvSurf fresh(shape);
    fresh.triangulate(*approx);
    EXPECT_EQ(nodes_of(kept), nodes_of(fresh));
    EXPECT_FALSE(nodes_of(kept).empty());
    kept.tri_cache(nullptr);
    fresh.tri_cache(nullptr);
    approx->unreference();
}

} // namespace
