/*
 * Draws one element of each curve and surface kind and checks which driver entry it reaches first,
 * and which attribute groups still wait at that moment. The recorder turns a driver call into a
 * line of text, the entry's name and three marks, which it adds to `calls`. The test compares the
 * first line of each frame with a list kept in the same order as the elements.
 */
#include "render/recording_driver.h"

#include <qvs/element/conic_curve.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/render/attribute_pipeline.h>

#include "support/kernel_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A test driver that names the curve and surface operations it is given, with the deferred groups
/// still pending when each arrives.
class CurveRecorder : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;

    void curve(const qvCurve&) override { note("curve"); }
    void curve_on_surf(const qvCurveOnSurf&) override { note("curve on surf"); }
    void surf(const qvSurf&) override { note("surf"); }
    void face(const qvFace&) override { note("face"); }
    void nurb_curve(const qvNurbCurve&) override { note("nurb curve"); }
    void nurb_surf(const qvNurbSurf&) override { note("nurb surf"); }
    void bez_curve(const qvBezCurve&) override { note("bez curve"); }
    void bez_surf(const qvBezSurf&) override { note("bez surf"); }
    void conic_curve(const qvConicCurve&) override { note("conic"); }

private:
    void note(const std::string& name) {
        const qvPipeContextStack& stack = qvRendererUtestAcc::get_stack(*the_renderer);
        std::string pending;
        // The marks stand in the order line, shading, surface, with x for a group that still has
        // something pending. So "curve -x-" is a curve that arrived when only the shading group
        // was waiting.
        for (const auto group : {qvLINE_ATTRIBUTE, qvSHADING_ATTRIBUTE, qvSURF_ATTRIBUTE})
            pending += stack.pending(group).size() ? "x" : "-";
        calls.push_back(name + " " + pending);
    }
};

class CurveEntries : public RendererTest {};

TEST_F(CurveEntries, HandEachCurveAndSurfaceToTheDriverAfterItsGroups) {
    auto* recorder = new CurveRecorder(window);
    use(recorder);
    CurveRecorder& driver = *recorder;
    const wbxSurfPtr surface = sphere_octant(1);
    topFace face(surface);
    const giPoint3 points[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // A knot vector needs order plus point count entries: 3 + 3 = 6 for the curve. The surface has
    // 2 + 2 = 4 each way, so it starts at `knots + 1` and reads 0, 0, 1, 1.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const std::vector<std::shared_ptr<qvGraphicalElement>> elements = {
        std::make_shared<qvCurve>(circle(1)),
        std::make_shared<qvCurveOnSurf>(circle(1), surface),
        std::make_shared<qvNurbCurve>(3, 3, points, knots),
        std::make_shared<qvBezCurve>(4, points),
        std::make_shared<qvConicCurve>(points[0], points[1], points[2], 1),
        std::make_shared<qvSurf>(surface),
        std::make_shared<qvFace>(face),
        std::make_shared<qvNurbSurf>(2, 2, 2, 2, points, knots + 1, knots + 1),
        std::make_shared<qvBezSurf>(2, 2, points)};
    // Curves need the line and surface groups, surfaces the shading group too.
    const std::vector<std::string> expected = {
        "curve -x-", "curve on surf -x-", "nurb curve -x-", "bez curve -x-", "conic -x-",
        "surf ---",  "face ---",          "nurb surf ---",  "bez surf ---"};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        renderer->begin();
        // Cleared after begin(), so that front() is the first call the element itself causes.
        driver.calls.clear();
        renderer->draw(*elements[i]);
        renderer->end();
        // Must stop the test, as front() of an empty vector is undefined.
        ASSERT_FALSE(driver.calls.empty()) << i;
        EXPECT_EQ(driver.calls.front(), expected[i]);
    }
}

} // namespace
