// The polygons that curve and surface elements keep, against caches made afresh for the same
// curve and asked once, at the tolerance the kept polygon says it was made at, with the same
// method and maximum.
#include <qvs/wbx/tess_curve.h>
#include <qvs/wbx/tess_surf.h>

#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>

#include "support/kernel_shapes.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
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

} // namespace
