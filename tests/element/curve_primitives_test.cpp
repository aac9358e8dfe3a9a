/*
 * Checks what a copied curve element shares and what it duplicates, where its bounding box comes
 * from, and who owns the evaluation curve behind it. Kernel curves are shared between copies while
 * their polygons are duplicated; evaluation curves are borrowed or owned according to the purge
 * flag. Polygons are made on request through the polygonizer, even on a const element, and change
 * the box that the element reports afterwards.
 */
#include <qvs/element/curve_primitives.h>

#include <qvs/platform/curve/wbx_curve_on_surf.h>
#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/wbx/tess_curve.h>

#include "support/kernel_shapes.h"
#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

class CurvePrimitives : public OpenLibrary {};

TEST_F(CurvePrimitives, CopyTheKernelCurvesPolygonsButShareTheCurve) {
    const qvCurve curve(circle(2));
    curve.polygonizer().polygonize(0.01, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    const std::unique_ptr<qvCurve> copy(static_cast<qvCurve*>(curve.copy()));
    EXPECT_EQ(copy->wbx_curve(), curve.wbx_curve());
    double tolerance = 0;
    // polygonization writes the tolerance of the stored polygon into its argument, so the 0.01
    // checked next shows that the copy brought its polygon along without a new polygonize call.
    ASSERT_NE(copy->polygonizer().polygonization(tolerance), nullptr);
    EXPECT_EQ(tolerance, 0.01);
    EXPECT_NE(copy->polygonizer().polygonization(tolerance),
              curve.polygonizer().polygonization(tolerance));
    EXPECT_EQ(copy->type(), qvCURVE);
    EXPECT_EQ(copy->prim_type(), qvCURVE_PRIMITIVE);
}

TEST_F(CurvePrimitives, HaveNoBoxWhenUnbounded) {
    const qvCurve bounded(circle(2));
    EXPECT_EQ(bounded.bounding_box().max.y, 2);
    // The line's range runs to DBL_MAX. The element answers with an empty box instead of one with
    // huge coordinates.
    const qvCurve line(wbxCurvePtr3(new wbxLine3(giORIGIN, giVector3(1, 0, 0), 0, DBL_MAX)));
    EXPECT_TRUE(line.bounding_box().empty());
}

TEST_F(CurvePrimitives, BoundACurveOnASurfaceByItsLatestPolygon) {
    const wbxSurfPtr surface = sphere_octant(10);
    const wbxCurvePtr3 curve(
        new wbxCurveOnSurf3(wbxCurvePtr2(new wbxLine2(giPoint2(0, 0), giPoint2(1, 0))), surface));
    const qvCurveOnSurf element(curve, surface);
    EXPECT_EQ(element.wbx_surf(), surface);
    // No polygon exists yet, so this box comes from the curve itself. After polygonize the box is
    // that of the polygon and may be tighter, hence the one-sided comparison at the end.
    const giBox3 before = element.bounding_box();
    EXPECT_FALSE(before.empty());
    element.polygonizer().polygonize(0.001, qvCURVE_POLYGONIZE_METHOD_TRP, 0);
    const giBox3 after = element.bounding_box();
    // The quarter of the equator from +x to +y.
    EXPECT_NEAR(after.min.x, 0, 1e-12);
    EXPECT_NEAR(after.max.x, 10, 1e-12);
    EXPECT_NEAR(after.max.z, 0, 1e-12);
    EXPECT_GE(before.max.x, after.max.x) << "the curve's own box holds its polygon";
}

TEST_F(CurvePrimitives, OwnTheirEvaluationCurvesOnlyWhenTheyPurge) {
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const giPoint3 points[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    csNurbCurve3 kept(3, 3, points, knots);
    {
        // The flag 0 leaves the curve with the caller, so kept must outlive this element. The copy
        // gets a curve of its own and reports purge as 1, although the original was only
        // borrowing.
        const qvNurbCurve borrowed(&kept, 0);
        const std::unique_ptr<qvGraphicalElement> copy(borrowed.copy());
        const auto& copied = static_cast<const qvNurbCurve&>(*copy);
        EXPECT_NE(&copied.curve(), &kept);
        EXPECT_EQ(copied.purge(), 1);
        // The 1 is the height of the middle control point. The curve itself peaks at 0.5, so the
        // box encloses the control points and not just the curve.
        EXPECT_EQ(copied.bounding_box().max.y, 1);
    }
    EXPECT_EQ(kept.num_points(), 3) << "the borrowed curve lives on";

    const qvBezCurve own(3, points);
    EXPECT_EQ(own.purge(), 1);
    const std::unique_ptr<qvGraphicalElement> copy(own.copy());
    EXPECT_EQ(static_cast<const qvBezCurve&>(*copy).curve().point(1), giPoint3(1, 1, 0));
    EXPECT_EQ(own.bounding_box_with_xform(giXform3(giXformTranslate, 0, 0, 5)).min.z, 5);
}

TEST_F(CurvePrimitives, PrintTheirCurves) {
    const giPoint3 points[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    const std::string bez = printed(qvBezCurve(3, points));
    // rfind with position 0 can match at the start alone, so this tests for a prefix. The kernel
    // curve's first line below has a space after its brace.
    EXPECT_EQ(bez.rfind("qvBezCurve {\n", 0), 0u) << bez;
    const std::string kernel = printed(qvCurve(circle(1)));
    EXPECT_EQ(kernel.rfind("qvCurve { \n", 0), 0u) << kernel;
    EXPECT_NE(kernel.find("gsTessCurve"), std::string::npos);
}

} // namespace
