#include <qvs/wbx/surf_curve_extractor.h>

#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/topology/top_face.h>

#include "support/kernel_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// A gently curved bicubic over u from 0 to 3 in three spans and v from 0 to 2 in two, whose
/// interior breaks are all curvature-continuous.
wbxSurfPtr bicubic() {
    const double u_knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const double v_knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    std::vector<giPoint3> points;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            points.emplace_back(i, j, 0.1 * (i - 2.5) * (j - 2));
    return wbxSurfPtr(new wbxNurbSurf(csNurbSurf(6, 5, 4, 4, points.data(), u_knots, v_knots)));
}

/// The parameter at which each curve was extracted, found from where it starts.
std::vector<double> fixed_parameters(const gsSurfCurveExtractor& extractor, qvSurfParam p) {
    std::vector<double> values;
    for (const gsSurfCurve& curve : extractor.curves()) {
        const giPoint3 start = curve.curve()->point(wbxT(curve.curve()->start()));
        values.push_back(p == qvPARAM_U ? start.x / 1.0 : start.y / 1.0);
    }
    return values;
}

TEST(SurfCurveExtractor, PicksCurvesAtTheBreaksAndInsideTheSpans) {
    gsSurfCurveExtractor extractor(bicubic());
    EXPECT_EQ(extractor.num_curvature_continuous_breaks(qvPARAM_U), 2);
    EXPECT_EQ(extractor.num_curvature_continuous_breaks(qvPARAM_V), 1);

    extractor.patch_curves(qvPARAM_U);
    EXPECT_EQ(extractor.curves().size(), 4u);
    extractor.clear();
    extractor.patch_curves(qvPARAM_V);
    EXPECT_EQ(extractor.curves().size(), 3u);
    extractor.clear();

    // The u parameter runs with x here: control column i stands at x = i, and a clamped cubic
    // over 0 to 3 with simple inner knots maps u to x one for one only at the ends, so compare
    // against the surface itself.
    extractor.interior_curves(qvPARAM_U, 2);
    ASSERT_EQ(extractor.curves().size(), 6u);
    const double expected[] = {1 / 3.0, 2 / 3.0, 4 / 3.0, 5 / 3.0, 7 / 3.0, 8 / 3.0};
    int k = 0;
    for (const gsSurfCurve& curve : extractor.curves()) {
        const giPoint3 start = curve.curve()->point(wbxT(curve.curve()->start()));
        EXPECT_LT(start.distance(extractor.wbx_surf()->point(expected[k], 0)), 1e-12) << k;
        ++k;
    }
    extractor.clear();
    extractor.interior_curves(qvPARAM_V, 0);
    EXPECT_TRUE(extractor.curves().empty());
}

TEST(SurfCurveExtractor, LeavesSmoothInteriorBreaksOutOnlyWhenAsked) {
    gsSurfCurveExtractor extractor(bicubic());
    extractor.ignore_curvature_continuous_breaks(1);
    extractor.patch_curves(qvPARAM_U);
    ASSERT_EQ(extractor.curves().size(), 2u) << "the first and the last break stay";
    const std::vector<double> x = fixed_parameters(extractor, qvPARAM_U);
    EXPECT_NEAR(x[0], 0, 1e-12);
    EXPECT_NEAR(x[1], 5, 1e-12);
}

TEST(FaceCurveExtractor, CutsIsoCurvesToTheFaceAndEndsThemOnTheHole) {
    gsFaceCurveExtractor::set_trimming_polygonization_tolerance(0.001);
    topFace face(plate());
    face.add_loop().add_halfedge(param_rectangle({0, 0}, {1, 1}));
    face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.2));
    gsFaceCurveExtractor extractor(face);
    gsFaceCurveExtractor::set_trimming_polygonization_tolerance(0.1);

    // u = 0.25 and 0.75 pass the hole by; u = 0.5 is cut by it in two.
    extractor.interior_curves(qvPARAM_U, 3);
    ASSERT_EQ(extractor.curves().size(), 4u);
    int on_hole = 0;
    for (const gsSurfCurve& curve : extractor.curves()) {
        for (const double t : {curve.curve()->start(), curve.curve()->end()}) {
            const giPoint3 p = curve.curve()->point(wbxT(t));
            const double from_centre = std::hypot(p.x - 5, p.y - 5);
            if (std::abs(p.y) > 1e-9 && std::abs(p.y - 10) > 1e-9) {
                EXPECT_NEAR(from_centre, 2, 0.001) << p;
                ++on_hole;
            }
        }
    }
    EXPECT_EQ(on_hole, 2);
}

TEST(FaceCurveExtractor, TakesOnlyInteriorBreaksThatMeetTheFace) {
    const wbxSurfPtr surface = bicubic();
    topFace face(surface);
    face.add_loop().add_halfedge(param_rectangle({0, 0}, {1.5, 2}));
    face.add_loop().add_halfedge(param_circle({1.2, 1}, 0.4));
    gsFaceCurveExtractor extractor(face);
    // u = 1 crosses the hole; u = 2 misses the face; the ends of the domain are the loops' part.
    extractor.patch_curves(qvPARAM_U);
    EXPECT_EQ(extractor.curves().size(), 2u);
}

TEST(FaceCurveExtractor, DrawsIsoParametricLoopsAsTheSurfacesOwnCurves) {
    const wbxSurfPtr surface = plate();
    topFace face(surface);
    face.add_loop().add_halfedge(param_rectangle({0.2, 0.2}, {0.8, 0.6}));
    face.add_loop().add_halfedge(param_circle({0.5, 0.4}, 0.1));
    gsFaceCurveExtractor extractor(face);
    extractor.face_loops();
    // Four sides as iso-curves of the plate, and the circle as a curve on it.
    ASSERT_EQ(extractor.curves().size(), 5u);
    int on_surface = 0;
    for (const gsSurfCurve& curve : extractor.curves()) {
        on_surface += wbxCurveOnSurf3::ut_dynamic_cast(curve.curve().get()) != nullptr;
        const giPoint3 a = curve.curve()->point(wbxT(curve.curve()->start()));
        const giPoint3 b = curve.curve()->point(wbxT(curve.curve()->end()));
        if (!wbxCurveOnSurf3::ut_dynamic_cast(curve.curve().get())) {
            EXPECT_NEAR(a.distance(b), a.x == b.x ? 4 : 6, 1e-9) << a << " " << b;
        }
    }
    EXPECT_EQ(on_surface, 1);
}

TEST(FaceCurveExtractor, UsesAnEdgeCurveOnlyWhenItLiesOnTheFacesSurface) {
    const wbxSurfPtr surface = plate();
    topFace face(surface);
    topLoop& loop = face.add_loop();
    const wbxCurvePtr2 outline = param_circle({0.5, 0.5}, 0.3);
    loop.add_halfedge(outline, wbxCurvePtr3(new wbxCurveOnSurf3(outline, saddle(1))));
    gsFaceCurveExtractor extractor(face);
    extractor.face_loops();
    ASSERT_EQ(extractor.curves().size(), 1u);
    const auto* curve = wbxCurveOnSurf3::ut_dynamic_cast(extractor.curves().front().curve().get());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->surface(), surface);
}

} // namespace
