/*
 * Meshes parametric surfaces and trimmed faces at chosen chordal tolerances, then inspects the
 * mesh or the cache that the element keeps. The fixture counts outcomes through two callbacks set
 * on the library, so a test can tell a fresh attempt from an answer out of the cache. Accuracy is
 * judged against closed formulas for distance and area. The last test leaves meshing aside and
 * checks that copies of trimmed surfaces keep their trim curves.
 */
#include <qvs/element/surface_primitives.h>

#include <qvs/base/handle.h>
#include <qvs/element/surface_attributes.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/wbx/tess_surf.h>

#include "support/kernel_shapes.h"
#include "support/meshes.h"
#include "support/open_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// Both counters stand outside the fixture because the callbacks are lambdas without captures. The
// fixture's constructor zeroes them, so each test counts from 0.
int failures = 0;
int successes = 0;

class SurfacePrimitives : public OpenLibrary {
protected:
    SurfacePrimitives() {
        failures = successes = 0;
        qvS::set_tessellation_failure_callback([](const qvGraphicalElement&) { ++failures; });
        qvS::set_tessellation_ok_callback(
            [](const qvGraphicalElement&, giTriBlock&) { ++successes; });
    }
    // The callbacks outlive the fixture unless cleared, and would go on counting for tests that do
    // not expect them.
    ~SurfacePrimitives() override {
        qvS::set_tessellation_failure_callback(nullptr);
        qvS::set_tessellation_ok_callback(nullptr);
    }

    // The handle takes the first reference to the new object. One tolerance serves for both
    // numeric arguments.
    static qvHandle<qvSurfApprox> approx(double tolerance) {
        return new qvSurfApprox(qvSURF_APPROX_DC_CHORDAL_SIZE, tolerance, tolerance);
    }
    // Null either when there is no cache, as after a change of feature flags, or when the cache
    // records a failure and has no block. Tests that must tell the two apart look at tri_cache()
    // themselves.
    static const giTriBlock* mesh_of(const qvTessellatedSurface& surface) {
        const gsTriCache* cache = surface.tri_cache();
        return cache && cache->triangle_block() ? cache->triangle_block()->triangle_block()
                                                : nullptr;
    }
};

giPoint3 mean(const giPoint3& a, const giPoint3& b) {
    return giPoint3((a.vector() + b.vector()) / 2);
}

/// The furthest that the middle of an edge or a triangle lies from the true surface.
double greatest_distance(const giTriBlock& mesh, const std::function<double(giPoint3)>& distance) {
    // A mesh without triangles gives 0, so this measure alone does not show that anything was
    // meshed; the comparison of areas does.
    double worst = 0;
    for (const giTriangle& t : mesh.triangles()) {
        const giPoint3 &a = mesh.nodes()[t[0]], &b = mesh.nodes()[t[1]], &c = mesh.nodes()[t[2]];
        const giPoint3 centroid((a.vector() + b.vector() + c.vector()) / 3);
        // The corners are left out: a flat facet strays from a curved surface between them.
        for (const giPoint3& p : {centroid, mean(a, b), mean(b, c), mean(c, a)})
            worst = std::max(worst, std::abs(distance(p)));
    }
    return worst;
}

TEST_F(SurfacePrimitives, MeshSphereCylinderAndTorusWithinToleranceAndToTheirAreas) {
    constexpr double pi = std::numbers::pi;
    // The torus area integrates r (R + r cos v) over a quarter turn each way: with R = 5 and r = 1
    // the inner integral is 5 pi / 2 + 1, and the total about 13.9. The sphere's octant comes to
    // about 157.1 and the cylinder to about 37.7.
    const struct {
        const char* name;
        wbxSurfPtr surface;
        std::function<double(giPoint3)> distance;
        double area;
    } shapes[] = {
        {"sphere", sphere_octant(10), [](giPoint3 p) { return p.vector().length() - 10; },
         4 * pi * 100 / 8},
        {"cylinder", cylinder(2, 3), [](giPoint3 p) { return std::hypot(p.x, p.y) - 2; },
         2 * pi * 2 * 3},
        {"torus", torus_patch(5, 1),
         [](giPoint3 p) { return std::hypot(std::hypot(p.x, p.y) - 5, p.z) - 1; },
         pi / 2 * (5 * pi / 2 + 1)},
    };
    for (const auto& shape : shapes) {
        const qvSurf surface(shape.surface);
        // Starts at infinity so that the first tolerance passes the test for a smaller error; each
        // later one must beat the one before.
        double error = HUGE_VAL;
        for (const double tolerance : {0.5, 0.05, 0.005}) {
            const qvHandle<qvSurfApprox> asked = approx(tolerance);
            surface.triangulate(*asked);
            const giTriBlock* mesh = mesh_of(surface);
            ASSERT_NE(mesh, nullptr) << shape.name;
            EXPECT_LE(greatest_distance(*mesh, shape.distance), tolerance) << shape.name;
            const double now = std::abs(area(*mesh) - shape.area);
            EXPECT_LT(now, error) << shape.name << " converges";
            error = now;
        }
        // Here error belongs to the finest tolerance, 0.005. For the sphere it must stay below
        // about 0.157.
        EXPECT_LT(error / shape.area, 1e-3) << shape.name;
    }
}

TEST_F(SurfacePrimitives, DeliverTheTorusCurvaturesWhenAsked) {
    qvSurf surface(torus_patch(5, 1));
    // The flags go in before triangulate, since the node curvatures are read from the mesh without
    // a check for null.
    surface.set_tri_feature_flags(qvTRI_FEATURE_NORMALS | qvTRI_FEATURE_CURVATURES);
    const qvHandle<qvSurfApprox> asked = approx(0.05);
    surface.triangulate(*asked);
    const giTriBlock* mesh = mesh_of(surface);
    ASSERT_NE(mesh, nullptr);
    const giCurvArr& curvatures = *mesh->get<giNodeCurv>();
    for (int i = 0; i < mesh->num_nodes(); ++i) {
        const giPoint3& p = mesh->nodes()[i];
        // Across the tube 1 / r; along it cos v / (R + r cos v), cos v being (rho - R) / r. On
        // the outer half both bend away from the outward normal, so both are negative, and the
        // one along the tube is the larger.
        const double rho = std::hypot(p.x, p.y);
        // With r = 1, cos v is rho - 5. At the outer equator rho is 6, which gives -1/6; at the
        // top of the tube rho is 5, which gives 0. Neither falls below the -1 across the tube, so
        // x holds the larger value throughout.
        EXPECT_NEAR(curvatures[i].x, -(rho - 5) / rho, 1e-6) << p;
        EXPECT_NEAR(curvatures[i].y, -1, 1e-6) << p;
    }
}

TEST_F(SurfacePrimitives, TriangulateOnceForEqualApproximations) {
    const qvSurf surface(sphere_octant(10));
    // Two separate objects of equal tolerance, so reuse of the mesh must come from comparing
    // values, not pointers.
    const qvHandle<qvSurfApprox> first = approx(0.5), same = approx(0.5), finer = approx(0.1);
    surface.triangulate(*first);
    const gsTriCache* cache = surface.tri_cache();
    surface.triangulate(*same);
    // The same cache object and a count still at 1 together show that no second mesh was made.
    EXPECT_EQ(surface.tri_cache(), cache);
    EXPECT_EQ(successes, 1);
    surface.triangulate(*finer);
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(surface.tri_cache()->surf_approx(), finer.get());
    // One reference is held by the handle above and the other by the cache.
    EXPECT_EQ(finer->reference_count(), 2) << "the cache holds the very approximation";
}

TEST_F(SurfacePrimitives, GiveOnlyTheFeaturesAskedForAndForgetTheMeshWhenTheyChange) {
    qvSurf surface(sphere_octant(10));
    EXPECT_EQ(surface.get_tri_feature_flags(), qvTRI_FEATURE_NORMALS);
    surface.set_tri_feature_flags(qvTRI_FEATURE_NORMALS | qvTRI_FEATURE_PARAMETERS);
    const qvHandle<qvSurfApprox> asked = approx(0.5);
    surface.triangulate(*asked);
    const giTriBlock* mesh = mesh_of(surface);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->get<giNodeNorm>(), nullptr);
    EXPECT_NE(mesh->get<giNodeTU>(), nullptr);
    // Curvatures were not in the flags, so their array is absent, not empty.
    EXPECT_EQ(mesh->get<giNodeCurv>(), nullptr);

    // The new flags replace the old ones, so normals are no longer asked for. The pointer in mesh
    // must not be used from here on, as the cache it came from is dropped.
    surface.set_tri_feature_flags(qvTRI_FEATURE_CURVATURES);
    EXPECT_EQ(surface.tri_cache(), nullptr);
    // The approximation is the one used before; it meshes again only because the cache is gone.
    surface.triangulate(*asked);
    EXPECT_EQ(mesh_of(surface)->get<giNodeNorm>(), nullptr);
    EXPECT_NE(mesh_of(surface)->get<giNodeCurv>(), nullptr);
}

TEST_F(SurfacePrimitives, KeepAFailureAndEndForEveryTolerance) {
    // An unbounded plane cannot be meshed; neither can anything at a tolerance of 0, infinity or
    // no number at all, which once retried for ever.
    const wbxSurfPtr plane(new wbxPlane(giORIGIN, giVector3(1, 0, 0), giVector3(0, 1, 0)));
    const struct {
        wbxSurfPtr surface;
        double tolerance;
    } cases[] = {{plane, 50},
                 {sphere_octant(1), 0},
                 {sphere_octant(1), -1},
                 {sphere_octant(1), std::numeric_limits<double>::infinity()},
                 {sphere_octant(1), std::numeric_limits<double>::quiet_NaN()}};
    // Resets the counter, so it always ends at 1 when the check holds. A cache without a block is
    // the record of a failure, whereas no cache would mean that nothing was tried. The ASSERT
    // leaves only this lambda, and the remaining cases still run.
    const auto fails_once = [&](const qvTessellatedSurface& element, double tolerance) {
        failures = 0;
        const qvHandle<qvSurfApprox> asked = approx(tolerance);
        element.triangulate(*asked);
        EXPECT_EQ(failures, 1) << element.class_name() << " " << tolerance;
        ASSERT_NE(element.tri_cache(), nullptr);
        EXPECT_EQ(element.tri_cache()->triangle_block(), nullptr);
    };
    // Each case gets a new element, so no failure kept from an earlier case can answer for it.
    for (const auto& c : cases)
        fails_once(qvSurf(c.surface), c.tolerance);
    // A face also retries with a finer 2-D tolerance, and ends as surely.
    const topTopologyPtr topology(new topTopology);
    topFace& disc = topology->add_face(sphere_octant(1));
    // The circle lies in the parameter plane, where the trimming loops are defined.
    disc.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.2));
    for (const double tolerance : {0.0, std::numeric_limits<double>::infinity()})
        fails_once(qvFace(disc, topology), tolerance);
    // The failure is kept: an equal approximation does not try again.
    const qvSurf unbounded(plane);
    const qvHandle<qvSurfApprox> first = approx(50), same = approx(50);
    unbounded.triangulate(*first);
    unbounded.triangulate(*same);
    // The last call of fails_once left the counter at 1, and the first triangulate here adds one.
    // A second attempt for the equal approximation would make it 3.
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(qvSurf(plane).bounding_box().empty()) << "an unbounded surface has no box";

    // Without a callback the failure is error 2820.
    qvS::set_tessellation_failure_callback(nullptr);
    // A new element has no failure on record, so this one must be tried and reported.
    const qvSurf surface(plane);
    const qvHandle<qvSurfApprox> asked = approx(1);
    surface.triangulate(*asked);
    // Compares the whole list, so a second report of the same failure would show too.
    EXPECT_EQ(errors.take(), std::vector<int>{2820});
}

/// A parameter polyline that counts how often its breaks are asked for: once for each attempt
/// at meshing the face that it bounds.
class CountingPolyline2 : public wbxPolyline2 {
public:
    // The counter belongs to the caller and must outlive this curve and its copies.
    CountingPolyline2(std::initializer_list<giPoint2> points, int* count)
        : wbxPolyline2(points), the_count(count) {}
    std::vector<double> breaks() const override {
        ++*the_count;
        return wbxPolyline2::breaks();
    }
    // The copy shares the counter through the copied pointer. Breaks asked of a copy are therefore
    // counted as well, which a plain wbxPolyline2 copy would miss.
    CountingPolyline2* copy() const override { return new CountingPolyline2(*this); }

private:
    int* the_count;
};

TEST_F(SurfacePrimitives, TryAFaceAtThreeTolerancesEachWithACoarseAndAFineTwoDimensionalOne) {
    // A loop whose ends miss each other by more than either 2-D tolerance never closes.
    int attempts = 0;
    const topTopologyPtr topology(new topTopology);
    topFace& face = topology->add_face(sphere_octant(1));
    topLoop& loop = face.add_loop();
    // This part ends at (1, 1) and the next begins at (1, 1.001); the next ends at (0, 0.001) and
    // this one begins at (0, 0). Both joints thus gape by 0.001.
    loop.add_halfedge(wbxCurvePtr2(new CountingPolyline2({{0, 0}, {1, 0}, {1, 1}}, &attempts)));
    loop.add_halfedge(wbxCurvePtr2(new wbxPolyline2({{1, 1.001}, {0, 1}, {0, 0.001}})));
    const qvFace element(face, topology);
    // Taken after the element is built, so breaks asked for during construction do not count as
    // attempts.
    const int before = attempts;
    const qvHandle<qvSurfApprox> asked = approx(0.1);
    element.triangulate(*asked);
    // Three tolerances times two 2-D tolerances make six attempts, and only the last of them leads
    // to a reported failure.
    EXPECT_EQ(attempts - before, 6);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(mesh_of(element), nullptr);
}

TEST_F(SurfacePrimitives, MeshAPlateWithAHoleAndLeaveTheHoleEmpty) {
    // With order 2 and two points each way the surface is a flat bilinear square of side 10. A
    // parameter step of 0.1 is a length of 1, so the circle of radius 0.2 about (0.5, 0.5) becomes
    // a hole of radius 2 about (5, 5).
    const giPoint3 points[] = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}};
    const double knots[] = {0, 0, 1, 1};
    const topTopologyPtr topology(new topTopology);
    topFace& face = topology->add_face(
        wbxSurfPtr(new wbxNurbSurf(csNurbSurf(2, 2, 2, 2, points, knots, knots))));
    face.add_loop().add_halfedge(param_rectangle({0, 0}, {1, 1}));
    face.add_loop().add_halfedge(param_circle({0.5, 0.5}, 0.2));
    const qvFace element(face, topology);
    EXPECT_NEAR(element.bounding_box().max.x, 10, 0.02);
    for (const double tolerance : {0.5, 0.05, 0.005}) {
        const qvHandle<qvSurfApprox> asked = approx(tolerance);
        element.triangulate(*asked);
        const giTriBlock* mesh = mesh_of(element);
        ASSERT_NE(mesh, nullptr);
        for (const giTriangle& t : mesh->triangles()) {
            const giPoint3 c((mesh->nodes()[t[0]].vector() + mesh->nodes()[t[1]].vector() +
                              mesh->nodes()[t[2]].vector()) /
                             3);
            // Chords of the hole's edge cut inside the circle, so a centroid may come nearer than
            // 2, but by no more than the tolerance: 1.5 at a tolerance of 0.5.
            EXPECT_GE(std::hypot(c.x - 5, c.y - 5), 2 - tolerance) << c;
        }
        // The hole's polygon lies inside the circle, within the tolerance of it.
        const double hole_perimeter = 2 * std::numbers::pi * 2;
        EXPECT_NEAR(area(*mesh), 100 - std::numbers::pi * 4, hole_perimeter * tolerance);
    }
}

TEST_F(SurfacePrimitives, CopyATrimmedSurfaceWithItsTrimCurves) {
    const double knots[] = {0, 0, 1, 1};
    const giPoint3 points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    auto* trimmed =
        new csTrimmedSurf(std::make_unique<csNurbSurf>(2, 2, 2, 2, points, knots, knots));
    // The first point is repeated at the end to close the trim curve.
    trimmed->add_trim_curve(
        std::make_unique<csPolyline2>(csPolyline2{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}, {0.2, 0.2}}));
    const qvNurbSurf nurb(trimmed, 1);
    const std::unique_ptr<qvGraphicalElement> copy(nurb.copy());
    const auto& copied = static_cast<const qvNurbSurf&>(*copy);
    EXPECT_EQ(copied.t_surface().num_trim_curves(), 1);
    // A distinct surface object shows that the copy does not share the original's.
    EXPECT_NE(&copied.t_surface(), &nurb.t_surface());
    EXPECT_EQ(copied.purge(), 1);
    // The point (1, 1) lies outside the trim triangle, yet evaluating the underlying surface there
    // still gives its corner.
    EXPECT_EQ(copied.surface().point(1, 1), giPoint3(1, 1, 0));

    auto* bezier = new csTrimmedSurf(std::make_unique<csBezSurf>(2, 2, points));
    bezier->add_trim_curve(
        std::make_unique<csPolyline2>(csPolyline2{{0, 0}, {1, 0}, {0, 1}, {0, 0}}));
    const qvBezSurf bez(bezier, 1);
    const std::unique_ptr<qvGraphicalElement> bez_copy(bez.copy());
    EXPECT_EQ(static_cast<const qvBezSurf&>(*bez_copy).t_surface().num_trim_curves(), 1);
    EXPECT_EQ(bez.bounding_box().max.x, 1);
}

} // namespace
