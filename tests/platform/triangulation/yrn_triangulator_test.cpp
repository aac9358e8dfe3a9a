/*
 * Runs two triangulators, one for whole surfaces and one for faces bounded by loops in parameter
 * space, on shapes whose distance, normal and area are known as formulas. The two triangulate
 * overloads configure a triangulator, check its status and return the block. The measuring helpers
 * then reduce that block to one worst value or a yes or no, which the tests compare with the
 * tolerance they asked for. Helpers that read normals or parameters dereference the feature array
 * straight away, so the mesh must have been made with that attribute switched on.
 */
#include <qvs/platform/curve/wbx_line.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/curve/wbx_plane.h>
#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/topology/top_face.h>
#include <qvs/platform/triangulation/yrn_triangulator.h>

#include "support/kernel_shapes.h"
#include "support/meshes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>

namespace {

using Distance = std::function<double(const giPoint3&)>;
using Normal = std::function<giVector3(const giPoint3&)>;

// Asks for normals, curvatures and parameters, so the block suits the measuring helpers below. An
// unexpected status is a non-fatal failure and the block is returned either way, which lets the
// failure tests look at what is left in it.
giTriBlock triangulate(const wbxSurfPtr& surface, double tolerance, yrnStatus expected = yrnOK) {
    yrnUntrimmedTriangulator triangulator;
    for (const int attribute : {yrnNORMALS, yrnCURVATURES, yrnPARAMETERS})
        triangulator.set_attribute(attribute, 1);
    triangulator.set_tolerance(tolerance);
    giTriBlock block;
    EXPECT_EQ(triangulator.triangulate_surface(surface, block), expected) << tolerance;
    return block;
}

// Asks for normals and parameters but not for curvatures, unlike the overload for surfaces, so a
// test must not read giNodeCurv from this block. The first tolerance is a length in space, while
// tolerance_2d is measured in the units of the surface's parameters.
giTriBlock triangulate(const topFace& face, double tolerance, yrnStatus expected = yrnOK,
                       double tolerance_2d = 1e-5) {
    yrnMorvaneTriangulator triangulator;
    triangulator.set_attribute(yrnNORMALS, 1);
    triangulator.set_attribute(yrnPARAMETERS, 1);
    triangulator.set_tolerance(tolerance);
    triangulator.set_tolerance_2d(tolerance_2d);
    giTriBlock block;
    EXPECT_EQ(triangulator.triangulate_face(face, block), expected) << tolerance;
    return block;
}

// The list must not be empty, because its size is the divisor.
giPoint3 mean(std::initializer_list<giPoint3> points) {
    giVector3 sum(0, 0, 0);
    for (const giPoint3& p : points)
        sum = sum + p.vector();
    return giPoint3(sum / static_cast<double>(points.size()));
}

/// The furthest that a triangle's centroid or an edge's middle lies from the true surface.
double greatest_distance(const giTriBlock& mesh, const Distance& distance) {
    // A mesh without triangles leaves this at 0, which passes every upper bound. A caller that
    // could get an empty mesh has to check the triangle count first.
    double worst = 0;
    const giBoxArrPoint3& nodes = mesh.nodes();
    for (const giTriangle& t : mesh.triangles()) {
        const giPoint3 &a = nodes[t[0]], &b = nodes[t[1]], &c = nodes[t[2]];
        // The nodes are left out because they are meant to lie on the surface; a flat triangle
        // strays furthest between them. The distances are signed, and a chord of a sphere lies on
        // the negative side, so without the absolute value such errors would vanish in the
        // maximum.
        for (const giPoint3& p : {mean({a, b, c}), mean({a, b}), mean({b, c}), mean({c, a})})
            worst = std::max(worst, std::abs(distance(p)));
    }
    return worst;
}

// Takes the length of the difference between two unit vectors, so a normal that points the
// opposite way counts as 2 and cannot pass for a good one. Entry i of the normals belongs to node
// i.
double greatest_normal_error(const giTriBlock& mesh, const Normal& normal) {
    double worst = 0;
    const giNormArr& normals = *mesh.get<giNodeNorm>();
    for (int i = 0; i < mesh.num_nodes(); ++i)
        worst = std::max(worst, (normals[i] - normal(mesh.nodes()[i])).length());
    return worst;
}

/// How far the surface at each node's parameters is from the node.
double greatest_parameter_error(const giTriBlock& mesh, const wbxSurf& surface) {
    double worst = 0;
    // Runs parallel to the nodes: entry i holds the surface parameters of node i.
    const giBoxArrPoint2& parameters = *mesh.get<giNodeTU>();
    for (int i = 0; i < mesh.num_nodes(); ++i)
        worst = std::max(worst,
                         surface.point(parameters[i].x, parameters[i].y).distance(mesh.nodes()[i]));
    return worst;
}

/// Every triangle turns the same way as the surface normals at its corners.
bool faces_along_normals(const giTriBlock& mesh) {
    const giNormArr& normals = *mesh.get<giNodeNorm>();
    for (const giTriangle& t : mesh.triangles()) {
        const giPoint3 &a = mesh.nodes()[t[0]], &b = mesh.nodes()[t[1]], &c = mesh.nodes()[t[2]];
        // The cross product is as long as twice the triangle's area, so a triangle with no area
        // gives 0 and fails just like one that is turned round. The three normals are summed
        // without scaling, since only the sign of the result matters.
        if (dot(cross(b - a, c - a), normals[t[0]] + normals[t[1]] + normals[t[2]]) <= 0)
            return false;
    }
    return true;
}

/// The edges that only one triangle has, by their nodes' parameters, where nodes that coincide
/// at a pole or a seam count as one.
std::vector<std::pair<giPoint2, giPoint2>> free_parameter_edges(const giTriBlock& mesh) {
    std::vector<std::pair<giPoint2, giPoint2>> edges;
    const giBoxArrPoint2& parameters = *mesh.get<giNodeTU>();
    // Matching nodes by position makes the two sides of a seam one edge with two triangles, which
    // therefore drops out. The pairs are still node indices, so the parameters looked up here are
    // those of the particular nodes in the edge.
    for (const auto& [a, b] : ::free_edges(mesh, true))
        edges.emplace_back(parameters[a], parameters[b]);
    return edges;
}

// Pairs a surface with its exact description: distance is signed and zero on the surface, and
// normal gives the unit vector on the side where the mesh's normals must point.
struct Shape {
    const char* name;
    wbxSurfPtr surface;
    Distance distance;
    Normal normal;
};

std::vector<Shape> shapes() {
    return {
        {"sphere", sphere_octant(10), [](const giPoint3& p) { return p.vector().length() - 10; },
         [](const giPoint3& p) { return p.vector().unit(); }},
        {"cylinder", quarter_cylinder(2, 3),
         [](const giPoint3& p) { return std::hypot(p.x, p.y) - 2; },
         [](const giPoint3& p) { return giVector3(p.x, p.y, 0).unit(); }},
        {"saddle", saddle(10), [](const giPoint3& p) { return p.z - p.x * p.y / 10; },
         [](const giPoint3& p) { return giVector3(-p.y / 10, -p.x / 10, 1).unit(); }},
    };
}

TEST(UntrimmedTriangulation, StaysWithinEachToleranceOfTheTrueSurface) {
    for (const Shape& shape : shapes()) {
        for (const double tolerance : {0.5, 0.05, 0.001}) {
            const giTriBlock mesh = triangulate(shape.surface, tolerance);
            // Has to stop the test, because an empty mesh would satisfy all the checks that
            // follow.
            ASSERT_GT(mesh.num_triangles(), 0) << shape.name;
            EXPECT_LE(greatest_distance(mesh, shape.distance), tolerance)
                << shape.name << " " << tolerance;
            // The bound does not depend on the tolerance, so the normals must be those of the
            // surface itself. Normals averaged from the flat triangles would be far outside it at
            // a tolerance of 0.5.
            EXPECT_LE(greatest_normal_error(mesh, shape.normal), 1e-6) << shape.name;
            EXPECT_LE(greatest_parameter_error(mesh, *shape.surface), 1e-12) << shape.name;
            EXPECT_TRUE(faces_along_normals(mesh)) << shape.name;
        }
    }
}

TEST(UntrimmedTriangulation, ConvergesToTheAreaWithoutCracksAtPolesAndSeams) {
    // The mesh's free edges lie on the patch's border, where the sphere's pole and the
    // cylinder's seam close it.
    const auto on_border = [](const giPoint2& p) {
        // Compares exactly, so nodes on the border must have parameters of precisely 0 or 1, with
        // no rounding left from the subdivision.
        return p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1;
    };
    const giTriBlock sphere = triangulate(sphere_octant(10), 0.001);
    // An eighth of a sphere of radius 10 has an area of 400 pi / 8, about 157.08.
    EXPECT_NEAR(area(sphere), 4 * std::numbers::pi * 100 / 8, 0.01);
    for (const auto& [a, b] : free_parameter_edges(sphere)) {
        EXPECT_TRUE(on_border(a) && on_border(b)) << a << " " << b;
        // The whole row y == 1 is a single point in space. Once its nodes count as one, no edge
        // along it may be left over.
        EXPECT_FALSE(a.y == 1 && b.y == 1) << "along the pole: " << a << " " << b;
    }
    const giTriBlock tube = triangulate(cylinder(2, 3), 0.001);
    EXPECT_NEAR(area(tube), 2 * std::numbers::pi * 2 * 3, 0.01);
    // The seam joins x == 0 to x == 1, so a free edge there would be a crack. What may stay open
    // is the rim at either end, and both ends of an edge must lie on the same rim.
    for (const auto& [a, b] : free_parameter_edges(tube))
        EXPECT_TRUE((a.y == 0 && b.y == 0) || (a.y == 1 && b.y == 1)) << a << " " << b;
}

TEST(UntrimmedTriangulation, HasTheSphereCurvaturesEvenAtThePole) {
    const giTriBlock mesh = triangulate(sphere_octant(10), 0.05);
    for (const giPoint2& k : *mesh.get<giNodeCurv>()) {
        // Both principal curvatures of a sphere are 1 / radius, here 1 / 10. Their sign depends on
        // the side the normal takes, so it is left out of the comparison.
        EXPECT_NEAR(std::abs(k.x), 0.1, 1e-6);
        EXPECT_NEAR(std::abs(k.y), 0.1, 1e-6);
    }
}

TEST(UntrimmedTriangulation, HasTheSphereNormalsAtThePoleOverEveryParameterRange) {
    // At the pole the normal is the limit from nearby, which must be near as a part of the
    // patch's parameter range, whatever that range is.
    for (const double range : {1e-4, 1.0, 1e4}) {
        const giTriBlock mesh = triangulate(sphere_octant(10, range), 0.05);
        // Dividing by the radius of 10 gives the unit normal of a point on this sphere.
        EXPECT_LT(greatest_normal_error(mesh, [](const giPoint3& p) { return p.vector() / 10; }),
                  1e-5)
            << range;
        for (const giPoint2& k : *mesh.get<giNodeCurv>()) {
            EXPECT_NEAR(std::abs(k.x), 0.1, 1e-6) << range;
            EXPECT_NEAR(std::abs(k.y), 0.1, 1e-6) << range;
        }
    }
}

TEST(UntrimmedTriangulation, RefinesOnlyWhereTheSurfaceBends) {
    // The cylinder is straight along its axis, so no node lies between its two ends.
    const giTriBlock mesh = triangulate(quarter_cylinder(2, 3), 0.001);
    // Shows that the arc itself was refined. A chord that stays within 0.001 of a circle of radius
    // 2 spans at most about 0.063 radians, so a quarter turn needs some 25 strips of two
    // triangles.
    EXPECT_GT(mesh.num_triangles(), 20);
    for (const giPoint3& p : mesh.nodes())
        EXPECT_TRUE(std::abs(p.z) < 1e-12 || std::abs(p.z - 3) < 1e-12) << p;
}

TEST(UntrimmedTriangulation, CostsAboutAHundredTimesTheTrianglesForAHundredthOfTheTolerance) {
    const int coarse = triangulate(sphere_octant(10), 0.05).num_triangles();
    const int fine = triangulate(sphere_octant(10), 0.0005).num_triangles();
    // The gap between a chord and its arc grows with the square of the chord's length. A tolerance
    // 100 times finer therefore needs edges 10 times shorter and about 100 times the triangles;
    // the wide bounds leave room for subdivision in whole steps.
    EXPECT_GT(fine, 50 * coarse);
    EXPECT_LT(fine, 150 * coarse);
}

TEST(UntrimmedTriangulation, GivesACoarseMeshAtTheDefaultTolerance) {
    // The tolerance is larger than the sphere's radius of 10, so it asks for no refinement at all,
    // yet the surface must still produce a triangle.
    const giTriBlock mesh = triangulate(sphere_octant(10), 50);
    EXPECT_GE(mesh.num_triangles(), 1);
    EXPECT_LE(mesh.num_triangles(), 8);
}

TEST(UntrimmedTriangulation, FailsCleanly) {
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN has a row of its own because it compares false with everything, so a plain test for
    // tolerance <= 0 does not catch it. At 1e-9 the octant would take billions of triangles.
    const struct {
        wbxSurfPtr surface;
        double tolerance;
        yrnStatus status;
    } cases[] = {
        {sphere_octant(10), 0, yrnBAD_TOLERANCE},
        {sphere_octant(10), -1, yrnBAD_TOLERANCE},
        {sphere_octant(10), std::nan(""), yrnBAD_TOLERANCE},
        {sphere_octant(10), infinity, yrnBAD_TOLERANCE},
        {wbxSurfPtr(new wbxPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0})), 0.1, yrnUNBOUNDED},
        {wbxSurfPtr(), 0.1, yrnUNBOUNDED},
        {sphere_octant(10), 1e-9, yrnTOO_MANY_TRIANGLES},
    };
    for (const auto& c : cases) {
        const giTriBlock mesh = triangulate(c.surface, c.tolerance, c.status);
        // After a failure the block holds no nodes, and the normals are absent rather than an
        // empty array, although the helper asked for them.
        EXPECT_EQ(mesh.num_nodes(), 0);
        EXPECT_EQ(mesh.get<giNodeNorm>(), nullptr);
    }
}

TEST(UntrimmedTriangulation, DeliversOnlyTheFeaturesAskedFor) {
    yrnUntrimmedTriangulator triangulator;
    triangulator.set_tolerance(0.1);
    triangulator.set_attribute(yrnCURVATURES, 1);
    triangulator.set_attribute(yrnNORMALS, 1);
    // Switching the attribute on and off again shows that 0 withdraws an earlier request. The
    // parameters below are the other case, an attribute that was not asked for.
    triangulator.set_attribute(yrnNORMALS, 0);
    EXPECT_EQ(triangulator.attribute(yrnCURVATURES), 1);
    EXPECT_EQ(triangulator.attribute(yrnNORMALS), 0);
    giTriBlock block;
    ASSERT_EQ(triangulator.triangulate_surface(quarter_cylinder(2, 3), block), yrnOK);
    EXPECT_EQ(block.get<giNodeNorm>(), nullptr);
    EXPECT_EQ(block.get<giNodeTU>(), nullptr);
    // Has to stop the test, since the next line dereferences the array.
    ASSERT_NE(block.get<giNodeCurv>(), nullptr);
    EXPECT_EQ(block.get<giNodeCurv>()->size(), block.num_nodes());
}

TEST(FaceTriangulation, LeavesASquareHoleEmpty) {
    topFace face(xy_plane());
    face.add_loop().add_halfedge(param_rectangle({0, 0}, {10, 10}));
    // The hole runs the same way as the outer loop; only nesting tells them apart.
    topLoop& hole = face.add_loop();
    // The halfedges of a loop must follow on from one another: the line ends at (6, 4), where the
    // polyline starts, and the polyline returns to the line's start at (4, 4).
    hole.add_halfedge(wbxCurvePtr2(new wbxLine2(giPoint2(4, 4), giPoint2(6, 4))));
    hole.add_halfedge(wbxCurvePtr2(new wbxPolyline2({{6, 4}, {6, 6}, {4, 6}, {4, 4}})));
    for (const double tolerance : {0.5, 0.001}) {
        const giTriBlock mesh = triangulate(face, tolerance);
        EXPECT_NEAR(area(mesh), 100 - 4, tolerance);
        for (const giTriangle& t : mesh.triangles()) {
            const giPoint3 c = mean({mesh.nodes()[t[0]], mesh.nodes()[t[1]], mesh.nodes()[t[2]]});
            // All borders are straight, so the mesh can follow them exactly, and even at the
            // coarse tolerance no centroid may fall inside the hole.
            EXPECT_FALSE(c.x > 4 && c.x < 6 && c.y > 4 && c.y < 6) << c;
            EXPECT_TRUE(c.x > 0 && c.x < 10 && c.y > 0 && c.y < 10) << c;
        }
    }
}

TEST(FaceTriangulation, HasTheAreaOfADisc) {
    topFace face(xy_plane());
    face.add_loop().add_halfedge(param_circle({5, 5}, 3));
    for (const double tolerance : {0.5, 0.05, 0.001}) {
        const giTriBlock mesh = triangulate(face, tolerance);
        // A polygon that keeps within the tolerance of the circle can lose at most a strip of that
        // width along the rim. At a tolerance of 0.5 this allows about 18.85 * 0.5 = 9.4 of the
        // area of 28.3.
        const double perimeter = 2 * std::numbers::pi * 3;
        EXPECT_NEAR(area(mesh), std::numbers::pi * 9, perimeter * tolerance) << tolerance;
        for (const giPoint3& p : mesh.nodes())
            EXPECT_LE(std::hypot(p.x - 5, p.y - 5), 3 + 1e-9) << p;
    }
}

TEST(FaceTriangulation, MeshesCurvedFacesWithAHoleWithoutCracks) {
    const giPoint2 centre(0.5, 0.4);
    for (const Shape& shape : {shapes()[0], shapes()[1]}) {
        topFace face(shape.surface);
        face.add_loop().add_halfedge(param_rectangle({0, 0}, {1, 1}));
        face.add_loop().add_halfedge(param_circle(centre, 0.25));
        for (const double tolerance : {0.5, 0.05, 0.001}) {
            const giTriBlock mesh = triangulate(face, tolerance);
            EXPECT_LE(greatest_distance(mesh, shape.distance), tolerance) << shape.name;
            EXPECT_LE(greatest_parameter_error(mesh, *shape.surface), 1e-12);
            EXPECT_TRUE(faces_along_normals(mesh));
            // Every free edge lies on the outer rectangle or on the hole's polygon, which keeps
            // within the tolerance of the circle (the parameters are longer than the surface).
            const auto on_boundary = [&](const giPoint2& p) {
                const bool on_rectangle = p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1;
                // Positive inside the circle. The polygon's corners lie on the circle and its
                // chords cut inside, so a valid point is at zero or slightly positive; the 1e-12
                // absorbs rounding on the corners.
                const double from_circle = 0.25 - p.distance(centre);
                return on_rectangle || (from_circle > -1e-12 && from_circle < tolerance);
            };
            for (const auto& [a, b] : free_parameter_edges(mesh))
                EXPECT_TRUE(on_boundary(a) && on_boundary(b))
                    << shape.name << " " << tolerance << ": " << a << " " << b;
            const giBoxArrPoint2& uv = *mesh.get<giNodeTU>();
            for (const giTriangle& t : mesh.triangles()) {
                const giPoint2 c((uv[t[0]].vector() + uv[t[1]].vector() + uv[t[2]].vector()) / 3);
                // The limit is 0.2 and not the radius of 0.25, because triangles that rest on the
                // hole's polygon reach a little way inside the circle.
                EXPECT_GT(c.distance(centre), 0.2) << c;
            }
        }
    }
}

TEST(FaceTriangulation, NeedsItsLoopsClosedWithinTheTwoDimensionalTolerance) {
    const struct {
        // The gap occurs at both joints of the loop, and the loop is accepted when the gap is
        // within tolerance_2d: 1e-7 passes at 1e-5 but not at 1e-10, and 1e-3 is too wide for
        // 1e-5.
        double gap, tolerance_2d;
        yrnStatus status;
    } cases[] = {
        {1e-7, 1e-5, yrnOK},
        {1e-7, 1e-10, yrnBAD_LOOPS},
        {1e-3, 1e-5, yrnBAD_LOOPS},
    };
    for (const auto& c : cases) {
        topFace face(xy_plane());
        topLoop& loop = face.add_loop();
        loop.add_halfedge(wbxCurvePtr2(new wbxPolyline2({{0, 0}, {1, 0}, {1, 1}})));
        // Starts a gap above the end of the first polyline at (1, 1), and ends a gap above its
        // start at (0, 0).
        loop.add_halfedge(wbxCurvePtr2(new wbxPolyline2({{1, 1 + c.gap}, {0, 1}, {0, c.gap}})));
        const giTriBlock mesh = triangulate(face, 0.1, c.status, c.tolerance_2d);
        if (c.status == yrnOK) {
            EXPECT_NEAR(area(mesh), 1, 1e-6);
        }
    }
}

TEST(FaceTriangulation, KeepsItsLoopsWithinToleranceOverEveryRangeOfParameters) {
    // A plate of 10 by 10 with a hole of radius 2: the same face, whatever its parameters span,
    // also when they span very different ranges each way.
    const double tolerance = 0.001;
    for (const auto& [range, v_range] :
         {std::pair{1e-4, 1e-4}, {1e-3, 1e-3}, {1.0, 1.0}, {1e4, 1e4}, {1e-4, 1e4}}) {
        const giPoint3 corners[] = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}};
        const double u_knots[] = {0, 0, range, range}, v_knots[] = {0, 0, v_range, v_range};
        topFace face(
            wbxSurfPtr(new wbxNurbSurf(csNurbSurf(2, 2, 2, 2, corners, u_knots, v_knots))));
        face.add_loop().add_halfedge(param_rectangle({0, 0}, {range, v_range}));
        // The hole's circle of radius 2 in space is an ellipse in the parameters.
        const double ku = range / 10, kv = v_range / 10;
        face.add_loop().add_halfedge(
            wbxCurvePtr2(new wbxNurbCurve2(nine_point_circle({5 * ku, 5 * kv}, 2 * ku, 2 * kv))));
        // Declared outside the loop so that the mesh of the successful attempt outlives it. The
        // triangulate helper does not fit here, because it expects one fixed status and the first
        // attempt may fail.
        giTriBlock mesh;
        yrnMorvaneTriangulator triangulator;
        triangulator.set_tolerance(tolerance);
        // Where merging and snapping at the usual 2-D tolerance would move the loops further
        // than the 3-D tolerance, the face fails, and the fine one serves.
        for (const double tolerance_2d : {1e-5, 1e-10}) {
            triangulator.set_tolerance_2d(tolerance_2d);
            const yrnStatus status = triangulator.triangulate_face(face, mesh);
            if (status == yrnOK)
                break;
            // Bad loops are the one acceptable reason for an attempt to fail. If the fine
            // tolerance fails as well, the mesh stays empty and the assertion after the loop stops
            // the test.
            EXPECT_EQ(status, yrnBAD_LOOPS) << range;
        }
        ASSERT_GT(mesh.num_triangles(), 0) << range;
        // The edges that one triangle alone has are the mesh's boundary: those inside the
        // square are the hole's, and they stay within the tolerance of its circle.
        const auto off = [](const giPoint3& p) { return std::hypot(p.x - 5, p.y - 5) - 2; };
        double worst = 0;
        int hole_edges = 0;
        for (const auto& [from, to] : free_edges(mesh, false)) {
            const giPoint3 &a = mesh.nodes()[from], &b = mesh.nodes()[to];
            // Tells the two borders apart: a node on the hole is about 0 from its circle, while
            // the square's border is at least 5 - 2 = 3 away from it.
            if (std::abs(off(a)) > 1)
                continue;
            ++hole_edges;
            // The ends show whether the corners lie on the circle, and the middle is where a chord
            // is furthest from it.
            for (const double s : {0.0, 0.5, 1.0})
                worst = std::max(worst, std::abs(off(a + (b - a) * s)));
        }
        // With no hole edges found, worst would stay 0 and the next check would prove nothing. A
        // circle of radius 2 needs about 100 chords at this tolerance.
        EXPECT_GT(hole_edges, 20) << range;
        EXPECT_LE(worst, tolerance) << range;
        // The allowance is a strip of the tolerance's width along the hole's rim, about 0.0126.
        EXPECT_NEAR(area(mesh), 100 - std::numbers::pi * 4, 2 * std::numbers::pi * 2 * tolerance)
            << range;
    }
}

TEST(FaceTriangulation, FailsCleanly) {
    topFace unbounded(xy_plane());
    // Without loops the face is its whole surface, and a plane has no bounds, so the surface's own
    // status comes through.
    triangulate(unbounded, 0.1, yrnUNBOUNDED);
    topFace no_curve(xy_plane());
    no_curve.add_loop().add_halfedge(wbxCurvePtr2());
    triangulate(no_curve, 0.1, yrnBAD_LOOPS);
    topFace disc(xy_plane());
    disc.add_loop().add_halfedge(param_circle({0, 0}, 1));
    triangulate(disc, 0, yrnBAD_TOLERANCE);
    // The 2-D tolerance is checked as well, and a negative one gives the same status as a bad 3-D
    // tolerance.
    triangulate(disc, 0.1, yrnBAD_TOLERANCE, -1);
}

TEST(FaceTriangulation, MeshesAFaceWithoutLoopsAsItsWholeSurface) {
    const topFace face(sphere_octant(10));
    const giTriBlock mesh = triangulate(face, 0.01);
    // The allowance is wider than the 0.01 in the test of the bare surface because the tolerance
    // here is ten times coarser.
    EXPECT_NEAR(area(mesh), 4 * std::numbers::pi * 100 / 8, 0.2);
}

} // namespace
